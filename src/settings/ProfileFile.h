#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wavenest {

// How a value stands in its key line. Trimmed: blanks around it do not
// count, and a value in double quotes keeps its blanks (the quotes are
// written when needed). Verbatim: the value is everything after the "=",
// written and read back exactly as it is (texts whose every character
// counts, such as the lines of a header).
enum class ProfileValueForm { Trimmed, Verbatim };

// Longest value a read gives back and a write stores, in characters.
inline constexpr std::size_t ProfileValueLimit = 255;
// Section and key names are cut to this many characters.
inline constexpr std::size_t ProfileNameLimit = 127;

struct ProfileLines;

// The reads of a profile file over its content as one read of the file found
// it: for a reader of many keys that needs the file once, not once a key.
// The reads are those of ProfileFile below.
class ProfileSnapshot {
public:
    // An empty file.
    ProfileSnapshot();
    ~ProfileSnapshot();
    ProfileSnapshot(ProfileSnapshot&&) noexcept;
    ProfileSnapshot& operator=(ProfileSnapshot&&) noexcept;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    std::int64_t ReadInteger(std::string_view section, std::string_view key, std::int64_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    std::vector<std::string> ReadSection(std::string_view section) const;
    std::vector<std::pair<std::string, std::string>>
    ReadSectionValues(std::string_view section, ProfileValueForm form = ProfileValueForm::Trimmed) const;
    bool SectionExists(std::string_view section) const;

private:
    friend class ProfileFile;
    explicit ProfileSnapshot(std::unique_ptr<ProfileLines> lines);

    std::unique_ptr<ProfileLines> lines_;
};

// A profile file: "[Section]" lines, each followed by "key=value" lines.
// Section and key names are found without regard to case; blanks around
// names and values do not count; a value in double quotes keeps its blanks.
// The file is never held open: every read and every write names it afresh,
// so edits by another program between two calls are seen. A write changes
// only its own line; every other line, section and comment stays as it was.
// Writes go to a temporary file in the same folder that is renamed over the
// file when complete; each write reads, changes and writes the file under
// the file's lock (settings/FileLock.h), so that programs writing the file at
// the same time lose none of each other's keys. A write the file system
// refuses raises InOutError "Unable to write to <file name>". Reads never
// fail: an unreadable file, section or key gives the default (a named pipe
// or a device in the file's place is never opened). Only an integer of
// integer form beyond 64 bits raises, see ReadInteger. A read, and the read
// of a write, take memory of about the file's size, however short its lines.
//
// The name keeps its Windows form (".\WAVENEST.INI"); it is mapped to the
// real file on every call (settings/PathHelper.h).
//
// Where a section or key occurs more than once, the first section of that
// name and the first key in it count, as with the platform's own files.
class ProfileFile {
public:
    // Records the name only.
    explicit ProfileFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    // Text of the key, at most ProfileValueLimit characters; defaultValue
    // when the key is absent.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // Integer in the forms of parseProfileInteger; defaultValue when the key
    // is absent or holds no such integer. An integer of that form beyond 64
    // bits raises RangeError, as any value out of its range does.
    std::int64_t ReadInteger(std::string_view section, std::string_view key, std::int64_t defaultValue) const;
    // An integer (as ReadInteger reads it), non-zero being true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    // Names of the keys of a section, in file order, without repeats.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The keys of a section with their values (as ReadString gives them), in
    // file order, the first of repeated keys only; one read of the file.
    std::vector<std::pair<std::string, std::string>>
    ReadSectionValues(std::string_view section, ProfileValueForm form = ProfileValueForm::Trimmed) const;
    // True when the file has a section of that name.
    bool SectionExists(std::string_view section) const;

    // The file as it is now, read once, for many reads.
    ProfileSnapshot Snapshot() const;

    // Sets the key's value, adding the key (and its section) when missing.
    // Line breaks in the value become blanks.
    void WriteString(std::string_view section, std::string_view key, std::string_view value,
                     ProfileValueForm form = ProfileValueForm::Trimmed);
    // Decimal, with a minus sign when negative.
    void WriteInteger(std::string_view section, std::string_view key, std::int64_t value);
    // "1" for true, "0" for false.
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Removes every line of the key from its section; nothing when absent.
    void DeleteKey(std::string_view section, std::string_view key);

private:
    std::string fileName_;
};

// The integer forms of the settings file: text that begins with "0x" (any
// case) is read as hexadecimal; otherwise leading blanks, at most one plus
// or minus sign, then decimal digits or "$" and hexadecimal digits, and
// nothing after them. Anything else, and a value beyond 64 bits, gives
// nothing.
std::optional<std::int64_t> parseProfileInteger(std::string_view text);

// The same, telling apart text of integer form whose value is beyond 64 bits.
struct ProfileIntegerForm {
    std::optional<std::int64_t> value;
    bool beyond64Bits = false;
};
ProfileIntegerForm profileIntegerForm(std::string_view text);

} // namespace wavenest
