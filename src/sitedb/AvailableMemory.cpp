// How much more memory the program may take.
#include "sitedb/AvailableMemory.h"

#include "sitedb/KernelFigures.h"

#include <algorithm>

#include <sys/resource.h>

namespace wavenest {

namespace {

std::optional<std::uint64_t> cap;

// What a resource limit leaves beside what is in use.
std::optional<std::uint64_t> leftUnder(int resource, const char* usedName)
{
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const std::uint64_t used = KernelFigures::Read(KernelProcessStatusFile).Figure(usedName).value_or(0);
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

} // namespace

std::optional<std::uint64_t> availableMemory()
{
    // Only the kernel's own estimate: MemFree (all that kernels before 3.14
    // give) leaves out the cache that a load can take back, and would refuse
    // files that fit. Without it no limit is assumed.
    const KernelFigures memInfo = KernelFigures::Read(KernelMemInfoFile);
    const std::optional<std::uint64_t> available = memInfo.Figure("MemAvailable");
    const std::optional<std::uint64_t> freeSwap = memInfo.Figure("SwapFree");
    std::optional<std::uint64_t> result;
    if (available && freeSwap)
        result = *available + *freeSwap;
    for (const std::optional<std::uint64_t>& limit :
         {leftUnder(RLIMIT_AS, "VmSize"), leftUnder(RLIMIT_DATA, "VmData"), cap})
        if (limit)
            result = result ? std::min(*result, *limit) : *limit;
    return result;
}

void setMemoryCap(std::optional<std::uint64_t> bytes) { cap = bytes; }

} // namespace wavenest
