// How much more memory the program may take.
#include "sitedb/AvailableMemory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace wavenest {

namespace {

std::optional<std::uint64_t> cap;

// The kB figures of the named lines of a /proc file, added up; nothing when
// one is missing.
std::optional<std::uint64_t> kilobytes(const char* file, std::initializer_list<std::string_view> names)
{
    std::ifstream in(file);
    std::string line;
    std::uint64_t total = 0;
    std::size_t found = 0;
    while (std::getline(in, line))
        for (const std::string_view name : names)
            if (line.starts_with(name) && line.size() > name.size() && line[name.size()] == ':') {
                std::istringstream value(line.substr(name.size() + 1));
                std::uint64_t kB = 0;
                if (value >> kB) {
                    total += kB * 1024;
                    ++found;
                }
            }
    if (found != names.size())
        return std::nullopt;
    return total;
}

// What a resource limit leaves beside what is in use.
std::optional<std::uint64_t> leftUnder(int resource, const char* usedName)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const std::uint64_t used = kilobytes("/proc/self/status", {usedName}).value_or(0);
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

} // namespace

std::optional<std::uint64_t> AvailableMemory()
{
    std::optional<std::uint64_t> result = kilobytes("/proc/meminfo", {"MemAvailable", "SwapFree"});
    for (const std::optional<std::uint64_t>& limit :
         {leftUnder(RLIMIT_AS, "VmSize"), leftUnder(RLIMIT_DATA, "VmData"), cap})
        if (limit)
            result = result ? std::min(*result, *limit) : *limit;
    return result;
}

void SetMemoryCap(std::optional<std::uint64_t> bytes) { cap = bytes; }

} // namespace wavenest
