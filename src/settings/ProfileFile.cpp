#include "settings/ProfileFile.h"

#include "settings/AtomicFile.h"
#include "settings/Errors.h"
#include "settings/FileLock.h"
#include "settings/PathHelper.h"
#include "settings/Utf8Text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace wavenest {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Blanks = " \t\r\f\v";
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

std::string nameKey(std::string_view name) { return asciiLower(utf8Left(trimmed(name), ProfileNameLimit)); }

// One line of the file as the lookups see it. The raw bytes stay with the
// file and are written back unchanged unless the line itself is changed.
struct LineView {
    enum Kind { Other, Section, Key } kind = Other;
    std::string name; // section or key name as spelt in the file
    std::string folded; // the name as lookups compare it (nameKey)
    std::string value; // key value, blanks and quotes taken off
};

LineView classify(std::string_view raw, bool firstLine)
{
    if (firstLine && raw.starts_with(Utf8Bom))
        raw.remove_prefix(Utf8Bom.size());
    const std::string decoded = lineToUtf8(raw);
    const std::string_view text = trimmed(decoded);
    LineView line;
    if (text.starts_with('[')) {
        // A missing "]" still starts a section, so that the keys under a
        // damaged heading never join the section before it.
        const std::size_t close = text.find(']');
        const std::string_view inner =
            text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        line.kind = LineView::Section;
        line.name = std::string(trimmed(inner));
        line.folded = nameKey(line.name);
        return line;
    }
    if (text.starts_with(';'))
        return line;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return line;
    const std::string_view key = trimmed(text.substr(0, equals));
    if (key.empty())
        return line;
    std::string_view value = trimmed(text.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    line.kind = LineView::Key;
    line.name = std::string(key);
    line.folded = nameKey(line.name);
    line.value = utf8Left(value, ProfileValueLimit);
    return line;
}

} // namespace

// The file's lines as one read found them; no file has none.
struct ProfileLines {
    std::vector<std::string> raw;
    std::vector<LineView> views;
    bool unreadable = false; // a file is there but could not be read whole
};

namespace {

ProfileLines readLines(const fs::path& path)
{
    ProfileLines lines;
    FileBytes file;
    try {
        file = FileBytes::Read(path.string());
    } catch (const InOutError&) {
        // No file, or something that is not a file (a folder, a pipe), reads
        // as an empty file; a file that is there but cannot be read must
        // never be overwritten by what could be read of it.
        std::error_code ec;
        lines.unreadable = fs::is_regular_file(path, ec);
        return lines;
    }
    const std::string_view bytes = file.view();
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.raw.emplace_back(line);
        lines.views.push_back(classify(line, lines.views.empty()));
        start = end + 1;
    }
    return lines;
}

// Where a section's lines are: its heading and one past its last line.
struct SectionRange {
    std::size_t heading = 0;
    std::size_t end = 0;
    bool found = false;
};

SectionRange findSection(const ProfileLines& lines, std::string_view section)
{
    const std::string wanted = nameKey(section);
    SectionRange range;
    for (std::size_t i = 0; i < lines.views.size(); ++i) {
        const LineView& line = lines.views[i];
        if (line.kind != LineView::Section)
            continue;
        if (range.found) {
            range.end = i;
            return range;
        }
        if (line.folded == wanted) {
            range.heading = i;
            range.found = true;
        }
    }
    range.end = lines.views.size();
    return range;
}

// Index of the first line of the key inside the section, or npos.
std::size_t findKey(const ProfileLines& lines, const SectionRange& range, std::string_view key)
{
    if (!range.found)
        return std::string::npos;
    const std::string wanted = nameKey(key);
    for (std::size_t i = range.heading + 1; i < range.end; ++i)
        if (lines.views[i].kind == LineView::Key && lines.views[i].folded == wanted)
            return i;
    return std::string::npos;
}

// The value of a key line as it stands after the "=", nothing taken off.
std::string verbatimValue(std::string_view raw, bool firstLine)
{
    if (firstLine && raw.starts_with(Utf8Bom))
        raw.remove_prefix(Utf8Bom.size());
    const std::string decoded = lineToUtf8(raw);
    return utf8Left(std::string_view(decoded).substr(decoded.find('=') + 1), ProfileValueLimit);
}

// A value as a key line stores it: one line, at most the value limit; in the
// trimmed form in quotes when blanks at its ends or quotes around it would
// be lost.
std::string storedValue(std::string_view value, ProfileValueForm form)
{
    std::string text = utf8Left(value, ProfileValueLimit);
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    const bool needsQuotes = form == ProfileValueForm::Trimmed && !text.empty() &&
        (Blanks.find(text.front()) != std::string_view::npos || Blanks.find(text.back()) != std::string_view::npos ||
         (text.size() >= 2 && text.front() == '"' && text.back() == '"'));
    return needsQuotes ? '"' + text + '"' : text;
}

std::string writeError(const std::string& fileName) { return "Unable to write to " + fileName; }

std::string joinLines(const std::vector<std::string>& raw)
{
    std::string bytes;
    for (const std::string& line : raw) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// Reads the file, lets change() edit its lines and writes them back when
// change() reports a change. The whole step holds the file's lock, so that a
// change another program makes at the same time is never lost. The file is
// written whole to a temporary file that replaces it only when complete, so
// a failure leaves the old file.
template <typename Change>
void rewrite(const std::string& fileName, Change change)
{
    try {
        const FileLock lock(WriteTarget(resolvePath(fileName).string()));
        // Found again under the lock: another program may have made the
        // file meanwhile, under another spelling of its name.
        const fs::path path = resolvePath(fileName);
        ProfileLines lines = readLines(path);
        // Writing what could be read of a file would lose the rest of it.
        if (lines.unreadable)
            throw InOutError(writeError(fileName));
        if (!change(lines))
            return;
        AtomicFileWriter file;
        file.Open(path.string(), lock);
        file.Write(joinLines(lines.raw));
        file.Commit();
    } catch (const InOutError&) {
        throw InOutError(writeError(fileName));
    }
}

} // namespace

ProfileSnapshot::ProfileSnapshot() : lines_(std::make_unique<ProfileLines>()) { }
ProfileSnapshot::ProfileSnapshot(std::unique_ptr<ProfileLines> lines) : lines_(std::move(lines)) { }
ProfileSnapshot::~ProfileSnapshot() = default;
ProfileSnapshot::ProfileSnapshot(ProfileSnapshot&&) noexcept = default;
ProfileSnapshot& ProfileSnapshot::operator=(ProfileSnapshot&&) noexcept = default;

std::string ProfileSnapshot::ReadString(std::string_view section, std::string_view key,
                                        std::string_view defaultValue) const
{
    const std::size_t at = findKey(*lines_, findSection(*lines_, section), key);
    if (at == std::string::npos)
        return utf8Left(defaultValue, ProfileValueLimit);
    return lines_->views[at].value;
}

std::int64_t ProfileSnapshot::ReadInteger(std::string_view section, std::string_view key,
                                          std::int64_t defaultValue) const
{
    const std::string text = ReadString(section, key, "");
    const ProfileIntegerForm form = profileIntegerForm(text);
    if (form.beyond64Bits)
        throw RangeError(std::string(trimmed(key)) + " out of range: " + text);
    return form.value.value_or(defaultValue);
}

bool ProfileSnapshot::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::pair<std::string, std::string>> ProfileSnapshot::ReadSectionValues(std::string_view section,
                                                                                    ProfileValueForm form) const
{
    const SectionRange range = findSection(*lines_, section);
    std::vector<std::pair<std::string, std::string>> values;
    if (!range.found)
        return values;
    std::vector<std::string> seen;
    for (std::size_t i = range.heading + 1; i < range.end; ++i) {
        const LineView& line = lines_->views[i];
        if (line.kind != LineView::Key)
            continue;
        if (std::find(seen.begin(), seen.end(), line.folded) != seen.end())
            continue;
        seen.push_back(line.folded);
        values.emplace_back(line.name,
                            form == ProfileValueForm::Verbatim ? verbatimValue(lines_->raw[i], i == 0) : line.value);
    }
    return values;
}

std::vector<std::string> ProfileSnapshot::ReadSection(std::string_view section) const
{
    std::vector<std::string> keys;
    for (auto& [key, value] : ReadSectionValues(section))
        keys.push_back(std::move(key));
    return keys;
}

bool ProfileSnapshot::SectionExists(std::string_view section) const { return findSection(*lines_, section).found; }

ProfileFile::ProfileFile(std::string fileName) : fileName_(std::move(fileName)) { }

ProfileSnapshot ProfileFile::Snapshot() const
{
    return ProfileSnapshot(std::make_unique<ProfileLines>(readLines(resolvePath(fileName_))));
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    return Snapshot().ReadString(section, key, defaultValue);
}

std::int64_t ProfileFile::ReadInteger(std::string_view section, std::string_view key, std::int64_t defaultValue) const
{
    return Snapshot().ReadInteger(section, key, defaultValue);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return Snapshot().ReadBool(section, key, defaultValue);
}

std::vector<std::pair<std::string, std::string>> ProfileFile::ReadSectionValues(std::string_view section,
                                                                                ProfileValueForm form) const
{
    return Snapshot().ReadSectionValues(section, form);
}

std::vector<std::string> ProfileFile::ReadSection(std::string_view section) const
{
    return Snapshot().ReadSection(section);
}

bool ProfileFile::SectionExists(std::string_view section) const { return Snapshot().SectionExists(section); }

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value,
                              ProfileValueForm form)
{
    const std::string sectionName = utf8Left(trimmed(section), ProfileNameLimit);
    const std::string keyName = utf8Left(trimmed(key), ProfileNameLimit);
    const std::string stored = storedValue(value, form);
    // Checked before the file is read, so that a refused write is refused
    // also when the value is already there.
    if (!IsWritableTarget(resolvePath(fileName_).string()))
        throw InOutError(writeError(fileName_));
    rewrite(fileName_, [&](ProfileLines& lines) {
        const SectionRange range = findSection(lines, sectionName);
        const std::size_t at = findKey(lines, range, keyName);
        if (at != std::string::npos) {
            std::string line = lines.views[at].name + '=' + stored;
            if (lines.raw[at] == line)
                return false;
            lines.raw[at] = std::move(line);
            return true;
        }
        std::string line = keyName + '=' + stored;
        if (!range.found) {
            if (!lines.raw.empty() && !trimmed(lines.raw.back()).empty())
                lines.raw.emplace_back();
            lines.raw.push_back('[' + sectionName + ']');
            lines.raw.push_back(std::move(line));
            return true;
        }
        // After the section's last key, so that comments and blank lines
        // ahead of the next heading stay with that heading.
        std::size_t insertAt = range.heading + 1;
        for (std::size_t i = range.heading + 1; i < range.end; ++i)
            if (lines.views[i].kind == LineView::Key)
                insertAt = i + 1;
        lines.raw.insert(lines.raw.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
        return true;
    });
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int64_t value)
{
    WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void ProfileFile::DeleteKey(std::string_view section, std::string_view key)
{
    rewrite(fileName_, [&](ProfileLines& lines) {
        const SectionRange range = findSection(lines, section);
        bool changed = false;
        // Every line of the key goes: a later duplicate would otherwise
        // show through once the first is gone.
        for (std::size_t at = findKey(lines, range, key); at != std::string::npos;
             at = findKey(lines, findSection(lines, section), key)) {
            lines.raw.erase(lines.raw.begin() + static_cast<std::ptrdiff_t>(at));
            lines.views.erase(lines.views.begin() + static_cast<std::ptrdiff_t>(at));
            changed = true;
        }
        return changed;
    });
}

ProfileIntegerForm profileIntegerForm(std::string_view text)
{
    std::string converted;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        converted = '$' + std::string(text.substr(2));
        text = converted;
    }
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i == text.size())
        return {};
    // Magnitude limit: 2^63 for a negative value, 2^63 - 1 otherwise.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    bool beyond = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return {};
        // The rest is still looked at: only text of integer form is a
        // number out of range.
        if (beyond || magnitude > (limit - digit) / base)
            beyond = true;
        else
            magnitude = magnitude * base + digit;
    }
    if (beyond)
        return {std::nullopt, true};
    if (negative)
        return {magnitude == (std::uint64_t{1} << 63) ? INT64_MIN : -static_cast<std::int64_t>(magnitude), false};
    return {static_cast<std::int64_t>(magnitude), false};
}

std::optional<std::int64_t> parseProfileInteger(std::string_view text) { return profileIntegerForm(text).value; }

} // namespace wavenest
