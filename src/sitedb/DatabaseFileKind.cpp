// Telling site database files from other files by their name and first lines.
#include "sitedb/DatabaseFileKind.h"

#include "settings/Errors.h"
#include "settings/InputFile.h"
#include "settings/Utf8Text.h"
#include "sitedb/Scramble.h"

#include <charconv>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace wavenest {

namespace {

constexpr std::size_t kLookedAt = 512;

// The first bytes of a regular file; nothing for anything else (a named
// pipe or a device is never opened, so nothing waits).
std::string firstBytes(const std::string& fileName)
{
    std::string bytes;
    try {
        const FileDescriptor file = OpenForReading(fileName);
        bytes.resize(kLookedAt);
        const ssize_t n = ::read(file.get(), bytes.data(), bytes.size());
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    } catch (const InOutError&) {
        bytes.clear();
    }
    return bytes;
}

bool isRegularFile(const std::string& fileName)
{
    struct stat info { };
    return ::stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Takes one line (LF or CR LF ended) off the front; false when no whole line
// is left.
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

bool isNumberLine(std::string_view line, int& value)
{
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    return error == std::errc() && end == line.data() + line.size();
}

bool beginsLikeDatabase(std::string_view bytes)
{
    std::string_view header;
    if (!takeLine(bytes, header))
        return false;
    if (header.starts_with(Scramble::HeaderMark))
        return true;
    if (!header.empty())
        return false;
    // Major, minor and reserved version numbers of an unprotected file.
    int numbers[3] = {};
    for (int& number : numbers) {
        std::string_view line;
        if (!takeLine(bytes, line) || !isNumberLine(line, number))
            return false;
    }
    return numbers[0] >= 1;
}

} // namespace

bool IsSiteDatabaseFile(const std::string& fileName)
{
    if (fileName.empty() || !isRegularFile(fileName))
        return false;
    if (asciiLower(fileName).ends_with(".sdb"))
        return true;
    return beginsLikeDatabase(firstBytes(fileName));
}

} // namespace wavenest
