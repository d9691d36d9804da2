#include "settings/ProfileFile.h"

#include "settings/AtomicFile.h"
#include "settings/Errors.h"
#include "settings/FileLock.h"
#include "settings/PathHelper.h"
#include "settings/Utf8Text.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace wavenest {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string nameKey(std::string_view name) { return asciiLower(utf8Left(trimmed(name), ProfileNameLimit)); }

// One line of the file as the lookups see it.
struct LineView {
    enum Kind { Other, Section, Key } kind = Other;
    std::string name; // section or key name as spelt in the file
    std::string folded; // the name as lookups compare it (nameKey)
    std::string value; // key value, blanks and quotes taken off
};

std::string_view withoutBom(std::string_view raw, bool firstLine)
{
    if (firstLine && raw.starts_with(Utf8Bom))
        raw.remove_prefix(Utf8Bom.size());
    return raw;
}

// The kind of a line and its name, blanks taken off. The marks "[", ";" and
// "=" and the blanks are the same bytes in the line as read and in its UTF-8
// form, so the line's bytes and its decoded text give the same answer.
LineView::Kind kindOf(std::string_view line, std::string_view* name = nullptr)
{
    const std::string_view text = trimmed(line);
    if (text.starts_with('[')) {
        // A missing "]" still starts a section, so that the keys under a
        // damaged heading never join the section before it.
        const std::size_t close = text.find(']');
        if (name)
            *name = trimmed(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return LineView::Section;
    }
    if (text.starts_with(';'))
        return LineView::Other;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return LineView::Other;
    const std::string_view key = trimmed(text.substr(0, equals));
    if (key.empty())
        return LineView::Other;
    if (name)
        *name = key;
    return LineView::Key;
}

LineView classify(std::string_view raw, bool firstLine)
{
    const std::string decoded = lineToUtf8(withoutBom(raw, firstLine));
    LineView line;
    std::string_view name;
    line.kind = kindOf(decoded, &name);
    if (line.kind == LineView::Other)
        return line;
    line.name = std::string(name);
    line.folded = nameKey(line.name);
    if (line.kind == LineView::Key) {
        std::string_view value = trimmed(std::string_view(decoded).substr(decoded.find('=') + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        line.value = utf8Left(value, ProfileValueLimit);
    }
    return line;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One line in the file's bytes: its text without the line end, and where
// the next line starts.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

LineSpan lineAt(std::string_view bytes, std::size_t begin)
{
    const std::size_t newline = bytes.find('\n', begin);
    LineSpan line{begin, newline == std::string_view::npos ? bytes.size() : newline, 0};
    line.next = newline == std::string_view::npos ? bytes.size() : newline + 1;
    if (line.end > line.begin && bytes[line.end - 1] == '\r')
        --line.end;
    return line;
}

} // namespace

// The file as one read found it: its bytes and where its section headings
// start. No line is copied: a lookup finds its lines in the bytes again, so
// that a read takes memory of about the file's size, however short its
// lines. A missing file has no bytes.
struct ProfileLines {
    FileBytes file;
    std::vector<std::uint32_t> headings; // offsets; a file holds at most 1 GiB
    bool unreadable = false; // a file is there but could not be read whole
};

namespace {

std::string_view rawLine(const ProfileLines& lines, const LineSpan& line)
{
    return lines.file.View().substr(line.begin, line.end - line.begin);
}

// The line's text as lookups see it: a first line without its byte order
// mark.
std::string_view lineText(const ProfileLines& lines, const LineSpan& line)
{
    return withoutBom(rawLine(lines, line), line.begin == 0);
}

// True when the line is a section heading or key line of that name (as
// nameKey gives it).
bool isNamed(const ProfileLines& lines, const LineSpan& line, LineView::Kind kind, const std::string& folded)
{
    std::string_view name;
    if (kindOf(lineText(lines, line), &name) != kind)
        return false;
    // A name of ASCII characters is the same in the bytes and in the
    // decoded line; any other is compared as the decoded line gives it.
    if (!isAscii(name))
        return classify(rawLine(lines, line), line.begin == 0).folded == folded;
    name = name.substr(0, ProfileNameLimit);
    return name.size() == folded.size() && std::equal(name.begin(), name.end(), folded.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

ProfileLines readLines(const fs::path& path)
{
    ProfileLines lines;
    try {
        lines.file = FileBytes::Read(path.string());
    } catch (const InOutError&) {
        // No file, or something that is not a file (a folder, a pipe), reads
        // as an empty file; a file that is there but cannot be read must
        // never be overwritten by what could be read of it.
        std::error_code ec;
        lines.unreadable = fs::is_regular_file(path, ec);
        return lines;
    }
    const std::string_view bytes = lines.file.View();
    for (std::size_t at = 0; at < bytes.size();) {
        const LineSpan line = lineAt(bytes, at);
        if (kindOf(lineText(lines, line)) == LineView::Section)
            lines.headings.push_back(static_cast<std::uint32_t>(at));
        at = line.next;
    }
    return lines;
}

// Where a section's lines are: from its first line after the heading to the
// start of the next heading (or the file's end).
struct SectionRange {
    std::size_t body = 0;
    std::size_t end = 0;
    bool found = false;
};

SectionRange findSection(const ProfileLines& lines, std::string_view section)
{
    const std::string wanted = nameKey(section);
    const std::string_view bytes = lines.file.View();
    for (std::size_t i = 0; i < lines.headings.size(); ++i) {
        const LineSpan heading = lineAt(bytes, lines.headings[i]);
        if (isNamed(lines, heading, LineView::Section, wanted))
            return {heading.next, i + 1 < lines.headings.size() ? lines.headings[i + 1] : bytes.size(), true};
    }
    return {};
}

// Calls visit(line) for each key line of the section, in file order, until
// it returns false.
template <typename Visit>
void forEachKeyLine(const ProfileLines& lines, const SectionRange& range, Visit visit)
{
    for (std::size_t at = range.body; range.found && at < range.end;) {
        const LineSpan line = lineAt(lines.file.View(), at);
        if (kindOf(lineText(lines, line)) == LineView::Key && !visit(line))
            return;
        at = line.next;
    }
}

// The first line of the key inside the section, or nothing.
std::optional<LineSpan> findKey(const ProfileLines& lines, const SectionRange& range, std::string_view key)
{
    const std::string wanted = nameKey(key);
    std::optional<LineSpan> found;
    forEachKeyLine(lines, range, [&](const LineSpan& line) {
        if (isNamed(lines, line, LineView::Key, wanted))
            found = line;
        return !found;
    });
    return found;
}

// The value of a key line as it stands after the "=", nothing taken off.
std::string verbatimValue(std::string_view raw, bool firstLine)
{
    const std::string decoded = lineToUtf8(withoutBom(raw, firstLine));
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
        (AsciiBlanks.find(text.front()) != std::string_view::npos ||
         AsciiBlanks.find(text.back()) != std::string_view::npos ||
         (text.size() >= 2 && text.front() == '"' && text.back() == '"'));
    return needsQuotes ? '"' + text + '"' : text;
}

std::string writeError(const std::string& fileName) { return "Unable to write to " + fileName; }

// A change of the file: lines put in before the line that starts at an
// offset (the file's size: at the end), and that line taken out or kept.
struct LineEdit {
    std::size_t at = 0;
    std::vector<std::string> inserted;
    bool removesLine = false;
};

// The file's lines with the edits (in the order of their offsets), each
// line ended by CR LF.
void writeLines(AtomicFileWriter& file, const ProfileLines& lines, const std::vector<LineEdit>& edits)
{
    const std::string_view bytes = lines.file.View();
    auto edit = edits.begin();
    const auto insert = [&](std::size_t at) {
        bool removed = false;
        for (; edit != edits.end() && edit->at == at; ++edit) {
            for (const std::string& line : edit->inserted) {
                file.Write(line);
                file.Write("\r\n");
            }
            removed = removed || edit->removesLine;
        }
        return removed;
    };
    for (std::size_t at = 0; at < bytes.size();) {
        const LineSpan line = lineAt(bytes, at);
        if (!insert(at)) {
            file.Write(rawLine(lines, line));
            file.Write("\r\n");
        }
        at = line.next;
    }
    insert(bytes.size());
}

// Reads the file, lets change() say how its lines change and writes them
// back when change() gives any edit. The whole step holds the file's lock,
// so that a change another program makes at the same time is never lost.
// The file is written whole to a temporary file that replaces it only when
// complete, so a failure leaves the old file.
template <typename Change>
void rewrite(const std::string& fileName, Change change)
{
    try {
        const FileLock lock(writeTarget(resolvePath(fileName).string()));
        // Found again under the lock: another program may have made the
        // file meanwhile, under another spelling of its name.
        const fs::path path = resolvePath(fileName);
        const ProfileLines lines = readLines(path);
        // Writing what could be read of a file would lose the rest of it.
        if (lines.unreadable)
            throw InOutError(writeError(fileName));
        const std::vector<LineEdit> edits = change(lines);
        if (edits.empty())
            return;
        AtomicFileWriter file;
        file.Open(path.string(), lock);
        writeLines(file, lines, edits);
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
    const std::optional<LineSpan> line = findKey(*lines_, findSection(*lines_, section), key);
    if (!line)
        return utf8Left(defaultValue, ProfileValueLimit);
    return classify(rawLine(*lines_, *line), line->begin == 0).value;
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
    std::vector<std::pair<std::string, std::string>> values;
    std::unordered_set<std::string> seen;
    forEachKeyLine(*lines_, findSection(*lines_, section), [&](const LineSpan& line) {
        const std::string_view raw = rawLine(*lines_, line);
        LineView key = classify(raw, line.begin == 0);
        if (seen.insert(key.folded).second)
            values.emplace_back(std::move(key.name),
                                form == ProfileValueForm::Verbatim ? verbatimValue(raw, line.begin == 0)
                                                                   : std::move(key.value));
        return true;
    });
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
    if (!isWritableTarget(resolvePath(fileName_).string()))
        throw InOutError(writeError(fileName_));
    rewrite(fileName_, [&](const ProfileLines& lines) -> std::vector<LineEdit> {
        const SectionRange range = findSection(lines, sectionName);
        if (const std::optional<LineSpan> at = findKey(lines, range, keyName)) {
            std::string line = classify(rawLine(lines, *at), at->begin == 0).name + '=' + stored;
            if (rawLine(lines, *at) == line)
                return {};
            return {{at->begin, {std::move(line)}, true}};
        }
        std::string line = keyName + '=' + stored;
        const std::string_view bytes = lines.file.View();
        if (!range.found) {
            std::vector<std::string> added;
            if (!bytes.empty()) {
                // The last line: the one the final line end closes, or the
                // text after the last line end.
                const std::size_t end = bytes.back() == '\n' ? bytes.size() - 1 : bytes.size();
                const std::size_t newline = end == 0 ? std::string_view::npos : bytes.rfind('\n', end - 1);
                if (!trimmed(rawLine(lines, lineAt(bytes, newline == std::string_view::npos ? 0 : newline + 1)))
                         .empty())
                    added.emplace_back();
            }
            added.push_back('[' + sectionName + ']');
            added.push_back(std::move(line));
            return {{bytes.size(), std::move(added), false}};
        }
        // After the section's last key, so that comments and blank lines
        // ahead of the next heading stay with that heading.
        std::size_t insertAt = range.body;
        forEachKeyLine(lines, range, [&insertAt](const LineSpan& key) {
            insertAt = key.next;
            return true;
        });
        return {{insertAt, {std::move(line)}, false}};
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
    rewrite(fileName_, [&](const ProfileLines& lines) {
        // Every line of the key goes: a later duplicate would otherwise
        // show through once the first is gone.
        const std::string wanted = nameKey(key);
        std::vector<LineEdit> edits;
        forEachKeyLine(lines, findSection(lines, section), [&](const LineSpan& line) {
            if (isNamed(lines, line, LineView::Key, wanted))
                edits.push_back({line.begin, {}, true});
            return true;
        });
        return edits;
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
