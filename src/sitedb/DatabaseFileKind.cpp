// Telling site database files from other files by their first lines.
#include "sitedb/DatabaseFileKind.h"

#include "settings/InputFile.h"
#include "settings/Utf8Text.h"
#include "sitedb/Scramble.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include <sys/stat.h>

namespace wavenest {

namespace {

// Room for the longest header (a password of 255 four-byte characters,
// every byte escaped, after the mark) and the version lines after it.
constexpr std::size_t LookedAt = 4096;

// The first bytes of a regular file (openForReading's errors, and a read
// error raises InOutError too).
std::string firstBytes(const std::string& fileName)
{
    InputFileBuffer file(fileName);
    std::string bytes(LookedAt, '\0');
    bytes.resize(static_cast<std::size_t>(file.sgetn(bytes.data(), static_cast<std::streamsize>(bytes.size()))));
    return bytes;
}

bool isRegularFile(const std::string& fileName)
{
    struct stat info { };
    return ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Takes one line (LF or CR LF ended) off the front; false when no whole line
// is left. A lone CR ends no line, as in the reader of the database.
bool takeLine(std::string_view& bytes, std::string_view& line)
{
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos)
        return false;
    line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    bytes.remove_prefix(end + 1);
    return true;
}

// A version number: decimal digits after blanks, with an optional minus
// sign, that fit the 16 bits the reader takes.
std::optional<std::int16_t> versionNumber(std::string_view line)
{
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    std::int16_t value = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (line.empty() || error != std::errc() || end != line.data() + line.size())
        return std::nullopt;
    return value;
}

// Whether the three lines after the header restore to the version numbers
// with the password (none for an unprotected file).
bool versionFollows(std::string_view rest, const std::string& password, bool lineSafe)
{
    std::int16_t keyPosition = 1;
    std::optional<std::int16_t> major;
    for (int i = 0; i < 3; ++i) {
        std::string_view line;
        if (!takeLine(rest, line))
            return false;
        std::optional<std::int16_t> number;
        if (password.empty()) {
            number = versionNumber(line);
        } else {
            try {
                number = versionNumber(descrambleLine(line, password, keyPosition, lineSafe));
            } catch (const InOutError&) {
                return false; // an escape that no writer makes
            }
        }
        if (!number)
            return false;
        if (i == 0)
            major = number;
    }
    return *major >= 1;
}

bool beginsAsSiteDatabase(std::string_view bytes)
{
    std::string_view header;
    if (!takeLine(bytes, header))
        return false;
    if (header.empty())
        return versionFollows(bytes, std::string(), false);
    // A header may read in both schemes (a plain one can begin with the
    // mark's bytes); the file is a database when either reading restores it.
    if (header.starts_with(Scramble::HeaderMark)) {
        try {
            if (versionFollows(bytes, unscrambleHeader(header, true), true))
                return true;
        } catch (const InOutError&) {
            // not a line-safe header after all
        }
    }
    return versionFollows(bytes, unscrambleHeader(header, false), false);
}

} // namespace

void requireSiteDatabase(const std::string& fileName)
{
    if (!beginsAsSiteDatabase(firstBytes(fileName)))
        throw NotSiteDatabaseError("The file \"" + fileName + "\" is not a site database.");
}

bool mayBeSiteDatabase(const std::string& fileName)
{
    if (fileName.empty() || !isRegularFile(fileName))
        return false;
    if (asciiLower(fileName).ends_with(".sdb"))
        return true;
    try {
        requireSiteDatabase(fileName);
        return true;
    } catch (const InOutError&) {
        return false;
    }
}

} // namespace wavenest
