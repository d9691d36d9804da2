/*
 * Keeps the program's settings in memory as tables indexed by enumerations and moves them between
 * those tables and the sections of a profile file. Construction fills the tables from a single
 * snapshot; after that the getters and setters work on memory, and a change reaches the file when
 * the matching Write method is called. Fixed key arrays tie each index to its key name, so the
 * arrays, the index enumerations and the tables must keep the same order. Calling a Read method
 * without a snapshot takes a fresh one and replaces that group's table, dropping changes not yet
 * written.
 */
#include "settings/IniData.h"

#include "settings/Checked.h"
#include "settings/Utf8Text.h"

#include <charconv>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace wavenest {

// Read by the default constructor at the moment it runs; assigning another name later does not
// redirect an object already built.
std::string SettingsFileName = ".\\WAVENEST.INI";

void InitSettingsFileName() { SettingsFileName = ".\\WAVENEST.INI"; }

namespace {

// Applied by the setters. Texts loaded by readTexts go into the tables without passing through it.
constexpr std::size_t TextLimit = 255;
// Written in place of an empty header line, because the reader takes an empty value as the end of
// the text.
constexpr std::string_view EmptyLine = "--";

// keyOf picks an entry by the index's number, so the order here must be that of HeaderIndex.
// Swapped names would still compile but exchange the stored texts of two headers.
constexpr std::array<const char*, AllHeaders.size()> HeaderSections = {
    "WWW Header",    "EMail Header",  "FTP Header",    "FSP Header",
    "Gopher Header", "Archie Header", "Telnet Header", "Title",
};
// The same keys serve the executables, descriptions and launch sections; renaming one orphans a
// tool's stored values in all three.
constexpr std::array<const char*, AllTools.size()> ToolKeys = {
    "WWW", "EMail", "FTP", "FSP", "Gopher", "Archie", "Telnet", "Manager", "User1",
};
// These keys share a section with the tool executables, so a name here must not equal one in
// ToolKeys.
constexpr std::array<const char*, AllToolOptions.size()> ToolOptionKeys = {
    "MinimizeWavenest", "MinimizeTCPIP", "UnloadTCPIP", "ShowModemStatus", "ModemStatusOnTop", "COMPort",
};
constexpr std::array<const char*, AllDesktopStates.size()> DesktopStateKeys = {
    "CurrentSiteType",  "CurrentCategory", "SiteSummaryOpen", "SiteSummarySorted",
    "SiteSummaryOnTop", "CatSummaryOpen",  "CatSummaryOnTop",
};
constexpr std::array<const char*, AllDefaultFields.size()> DefaultFieldKeys = {"FTPLogin", "FTPPassword"};
constexpr std::array<const char*, RecentFileCount> RecentFileKeys = {"File1", "File2", "File3"};

// An index that grows without its key would read and write a null name.
template <std::size_t N>
constexpr bool everyKeyNamed(const std::array<const char*, N>& keys)
{
    for (const char* key : keys)
        if (key == nullptr)
            return false;
    return true;
}
// An array given too few initializers fills the rest with null pointers, which is what stops the
// build here. The order of the names is not checked.
static_assert(everyKeyNamed(HeaderSections) && everyKeyNamed(ToolKeys) && everyKeyNamed(ToolOptionKeys) &&
              everyKeyNamed(DesktopStateKeys) && everyKeyNamed(DefaultFieldKeys) && everyKeyNamed(RecentFileKeys));

constexpr const char* ExecutablesSection = "Winsock Tools Executables";
constexpr const char* DescriptionsSection = "Winsock Tools Descriptions";
constexpr const char* LaunchSection = "Winsock Launch TCPIP";
constexpr const char* DesktopSection = "Desktop State";
constexpr const char* RecentSection = "Recent Files";
constexpr const char* DefaultFieldsSection = "Default Fields";

// Numbers start at 1: the first line of a text is stored under "Line1".
std::string lineKey(std::size_t number) { return "Line" + std::to_string(number); }

// A group of texts: key k of the section holds entry k of the table.
template <std::size_t N, std::size_t M>
void readTexts(const ProfileSnapshot& file, const char* section, const std::array<const char*, N>& keys,
               std::array<std::string, M>& table)
{
    // The table may have more entries than there are keys; entries from N on are left as they
    // were.
    static_assert(N <= M);
    for (std::size_t k = 0; k < N; ++k)
        table[k] = file.ReadString(section, keys[k], "");
}

template <std::size_t N, std::size_t M>
void writeTexts(ProfileFile& file, const char* section, const std::array<const char*, N>& keys,
                const std::array<std::string, M>& table)
{
    static_assert(N <= M);
    for (std::size_t k = 0; k < N; ++k)
        file.WriteString(section, keys[k], table[k]);
}

// The number of a "LineN" key as the reader would ask for it (no sign, no
// leading zeros); nothing for any other key. Numbers too long to hold
// count as larger than any text.
std::optional<std::size_t> lineNumber(const std::string& key)
{
    // The length test rules out a bare "Line", so digits below holds at least one character and
    // digits[0] is valid.
    if (key.size() <= 4 || asciiLower(key.substr(0, 4)) != "line")
        return std::nullopt;
    const std::string digits = key.substr(4);
    // "line12" gives 12, while "Line0", "Line07" and "Line-3" give nothing, so WriteHeaderLines
    // leaves such keys alone.
    if (digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The largest value exceeds the size of any text, so the caller deletes such a key as a
    // leftover.
    if (error == std::errc::result_out_of_range)
        return SIZE_MAX;
    return number;
}

// Entry `index` (an index enumeration's or a plain number) of a table,
// checked against the table's bounds, which may be wider than the
// enumeration.
template <typename Index>
std::size_t checkedAt(Index index, std::size_t size)
{
    int number = 0;
    if constexpr (std::is_enum_v<Index>)
        number = indexNumber(index);
    else
        number = index;
    // For a table of 9 entries, 0 to 8 pass; -1 or 9 raises RangeError, the latter with "Index out
    // of range: 9 (allowed 0 to 8)".
    return static_cast<std::size_t>(checkedRange<int>(number, 0, static_cast<int>(size) - 1, "Index"));
}

template <typename T, std::size_t N, typename Index>
T& at(std::array<T, N>& table, Index index)
{
    return table[checkedAt(index, N)];
}

template <typename T, std::size_t N, typename Index>
const T& at(const std::array<T, N>& table, Index index)
{
    return table[checkedAt(index, N)];
}

// The settings file's key of an index.
template <std::size_t N, typename Index>
const char* keyOf(const std::array<const char*, N>& keys, Index index)
{
    // Not bounds-checked, unlike at(): pass only indexes taken from the All... list that gave the
    // key array its size.
    return keys[static_cast<std::size_t>(indexNumber(index))];
}

// A stored option or desktop value: a 16-bit signed number. A number that
// does not fit (a hand-edited file) reads as no number, giving the default,
// as a number that fits but means nothing does at its use.
std::int16_t readSmallInt(const ProfileSnapshot& file, const char* section, const char* key, std::int16_t defaultValue)
{
    // Parsed as 64 bits first, so that 70000 is seen not to fit and gives the default instead of
    // wrapping to 4464.
    const std::optional<std::int64_t> value = parseProfileInteger(file.ReadString(section, key, ""));
    return value && std::in_range<std::int16_t>(*value) ? static_cast<std::int16_t>(*value) : defaultValue;
}

// A stored flag: any number but 0 is on; what is no number (also one beyond
// 64 bits) gives the default.
bool readFlag(const ProfileSnapshot& file, const char* section, const char* key, bool defaultValue)
{
    const std::optional<std::int64_t> value = parseProfileInteger(file.ReadString(section, key, ""));
    return value ? *value != 0 : defaultValue;
}

} // namespace

TIniData::TIniData() : TIniData(SettingsFileName) { }

// iniFile_ must exist before ReadAll takes its snapshot, which the initializer list ensures. The
// tables are filled once the constructor returns.
TIniData::TIniData(std::string fileName) : iniFile_(std::move(fileName)) { ReadAll(); }

// Calls no Write method: changes still only in the tables are not saved here.
TIniData::~TIniData() = default;

void TIniData::ReadAll()
{
    // One read of the file for all groups: a large file would otherwise be
    // read once for every key.
    const ProfileSnapshot file = iniFile_.Snapshot();
    // Each call fills a table of its own from the same snapshot, so no group depends on another
    // having been read first.
    ReadHeaderLines(file);
    ReadToolExecutables(file);
    ReadToolDescriptions(file);
    ReadLaunchTcpip(file);
    ReadToolOptions(file);
    ReadRecentFiles(file);
    ReadDefaultFields(file);
    ReadDesktopState(file);
}

// Hands out the stored list itself, so edits through the reference change the table at once, but
// the file only after WriteHeaderLines.
HeaderLineList& TIniData::GetHeaderLines(HeaderIndex index) { return at(HeaderLines, index); }
const HeaderLineList& TIniData::GetHeaderLines(HeaderIndex index) const { return at(HeaderLines, index); }
void TIniData::SetHeaderLines(HeaderIndex index, HeaderLineList lines) { at(HeaderLines, index) = std::move(lines); }

const std::string& TIniData::GetToolExecutable(ToolIndex index) const { return at(ToolExecutables, index); }
void TIniData::SetToolExecutable(ToolIndex index, const std::string& commandLine)
{
    at(ToolExecutables, index) = utf8Left(commandLine, TextLimit);
}

const std::string& TIniData::GetToolDescription(ToolIndex index) const { return at(ToolDescriptions, index); }
void TIniData::SetToolDescription(ToolIndex index, const std::string& description)
{
    at(ToolDescriptions, index) = utf8Left(description, TextLimit);
}

bool TIniData::GetLaunchTcpip(ToolIndex index) const { return at(LaunchTcpip, index); }
void TIniData::SetLaunchTcpip(ToolIndex index, bool launch) { at(LaunchTcpip, index) = launch; }

std::uint8_t TIniData::GetToolOption(ToolOptionIndex index) const { return at(ToolOptions, index); }
void TIniData::SetToolOption(ToolOptionIndex index, std::int16_t value)
{
    // Only the low byte is kept: 300 becomes 44 and -1 becomes 255.
    at(ToolOptions, index) = static_cast<std::uint8_t>(value & 0xFF);
}

std::int16_t TIniData::GetDesktopState(DesktopStateIndex index) const { return at(DesktopState, index); }
void TIniData::SetDesktopState(DesktopStateIndex index, std::int16_t value) { at(DesktopState, index) = value; }

// Takes a plain number counted from 0, so index 0 is the entry stored under "File1". A number
// outside the table raises RangeError.
const std::string& TIniData::GetRecentFile(int index) const { return at(RecentFiles, index); }
void TIniData::SetRecentFile(int index, const std::string& fileName)
{
    at(RecentFiles, index) = utf8Left(fileName, TextLimit);
}

const std::string& TIniData::GetDefaultField(DefaultFieldIndex index) const { return at(DefaultFields, index); }
void TIniData::SetDefaultField(DefaultFieldIndex index, const std::string& value)
{
    at(DefaultFields, index) = utf8Left(value, TextLimit);
}

void TIniData::ReadHeaderLines() { ReadHeaderLines(iniFile_.Snapshot()); }

void TIniData::ReadHeaderLines(const ProfileSnapshot& file)
{
    for (const HeaderIndex h : AllHeaders) {
        HeaderLineList& lines = at(HeaderLines, h);
        // Without this a second read would append to the lines of the first.
        lines.clear();
        // One read of the section, then "Line1", "Line2", ... until the
        // first one missing or empty.
        std::unordered_map<std::string, std::string> values;
        // A header line is text to the last blank: read and written verbatim.
        for (auto& [key, value] : file.ReadSectionValues(keyOf(HeaderSections, h), ProfileValueForm::Verbatim))
            values.emplace(asciiLower(key), std::move(value));
        // Both sides are lower-cased, so "LINE1" is found too, and emplace keeps the first of keys
        // that differ only in case. With Line1=A, Line2=-- and Line4=B the result is "A" and an
        // empty line: the search ends at the missing Line3.
        for (std::size_t n = 1;; ++n) {
            const auto found = values.find(asciiLower(lineKey(n)));
            if (found == values.end() || found->second.empty())
                break;
            lines.push_back(found->second == EmptyLine ? std::string() : std::move(found->second));
        }
    }
}

void TIniData::WriteHeaderLines()
{
    for (const HeaderIndex h : AllHeaders) {
        const HeaderLineList& lines = at(HeaderLines, h);
        const char* section = keyOf(HeaderSections, h);
        // j counts from 0 and the keys from 1. Numbering without gaps matters, as the reader stops
        // at the first gap.
        for (std::size_t j = 0; j < lines.size(); ++j)
            iniFile_.WriteString(section, lineKey(j + 1), lines[j].empty() ? EmptyLine : lines[j],
                                 ProfileValueForm::Verbatim);
        // Keys left from an earlier, longer text would come back on reading.
        for (const std::string& key : iniFile_.ReadSection(section)) {
            const std::optional<std::size_t> number = lineNumber(key);
            // With two lines left, Line1 and Line2 stay while Line3 and Line10 are deleted. An
            // empty list deletes every numbered line key, so the header reads back empty.
            if (number && *number > lines.size())
                iniFile_.DeleteKey(section, key);
        }
    }
}

void TIniData::ReadToolExecutables() { ReadToolExecutables(iniFile_.Snapshot()); }
void TIniData::ReadToolExecutables(const ProfileSnapshot& file)
{
    readTexts(file, ExecutablesSection, ToolKeys, ToolExecutables);
}
void TIniData::WriteToolExecutables() { writeTexts(iniFile_, ExecutablesSection, ToolKeys, ToolExecutables); }
void TIniData::ReadToolDescriptions() { ReadToolDescriptions(iniFile_.Snapshot()); }
void TIniData::ReadToolDescriptions(const ProfileSnapshot& file)
{
    readTexts(file, DescriptionsSection, ToolKeys, ToolDescriptions);
}
void TIniData::WriteToolDescriptions() { writeTexts(iniFile_, DescriptionsSection, ToolKeys, ToolDescriptions); }

void TIniData::ReadLaunchTcpip() { ReadLaunchTcpip(iniFile_.Snapshot()); }

void TIniData::ReadLaunchTcpip(const ProfileSnapshot& file)
{
    // A tool with no usable stored value gets true.
    for (const ToolIndex t : AllTools)
        at(LaunchTcpip, t) = readFlag(file, LaunchSection, keyOf(ToolKeys, t), true);
}

void TIniData::WriteLaunchTcpip()
{
    for (const ToolIndex t : AllTools)
        iniFile_.WriteBool(LaunchSection, keyOf(ToolKeys, t), at(LaunchTcpip, t));
}

void TIniData::ReadToolOptions() { ReadToolOptions(iniFile_.Snapshot()); }

void TIniData::ReadToolOptions(const ProfileSnapshot& file)
{
    // A missing or unusable value gives 1. Going through SetToolOption applies the cut to one
    // byte, so a stored 256 fits readSmallInt but ends up as 0.
    for (const ToolOptionIndex o : AllToolOptions)
        SetToolOption(o, readSmallInt(file, ExecutablesSection, keyOf(ToolOptionKeys, o), 1));
}

void TIniData::WriteToolOptions()
{
    // Writes the byte as kept, 0 to 255, so an option read as -1 goes back to the file as 255.
    for (const ToolOptionIndex o : AllToolOptions)
        iniFile_.WriteInteger(ExecutablesSection, keyOf(ToolOptionKeys, o), at(ToolOptions, o));
}

void TIniData::ReadDesktopState() { ReadDesktopState(iniFile_.Snapshot()); }

void TIniData::ReadDesktopState(const ProfileSnapshot& file)
{
    // Stored with its full 16 bits and sign, unlike the tool options; the default is 0.
    for (const DesktopStateIndex d : AllDesktopStates)
        at(DesktopState, d) = readSmallInt(file, DesktopSection, keyOf(DesktopStateKeys, d), 0);
}

void TIniData::WriteDesktopState()
{
    for (const DesktopStateIndex d : AllDesktopStates)
        iniFile_.WriteInteger(DesktopSection, keyOf(DesktopStateKeys, d), at(DesktopState, d));
}

void TIniData::ReadRecentFiles() { ReadRecentFiles(iniFile_.Snapshot()); }
void TIniData::ReadRecentFiles(const ProfileSnapshot& file)
{
    readTexts(file, RecentSection, RecentFileKeys, RecentFiles);
}
void TIniData::WriteRecentFiles() { writeTexts(iniFile_, RecentSection, RecentFileKeys, RecentFiles); }
void TIniData::ReadDefaultFields() { ReadDefaultFields(iniFile_.Snapshot()); }
void TIniData::ReadDefaultFields(const ProfileSnapshot& file)
{
    // Keys that the file lacks give empty texts, replacing what the table held before.
    readTexts(file, DefaultFieldsSection, DefaultFieldKeys, DefaultFields);
}

} // namespace wavenest
