/*
 * Turns the kernel's memory figures into the percentages and byte total of a FreeResources. Both
 * public functions obtain a KernelFigures, one from a text in hand and the other from a file, and
 * pass it to freeResourcesOf, so the arithmetic and the rules for absent figures exist once.
 * Nothing is kept between calls.
 */
#include "platform/FreeResources.h"

#include <QFile>

#include <algorithm>
#include <string_view>

namespace wavenest {

namespace {

// Multiplies before dividing, because part / whole in integers would be 0 for every share below
// the whole; 2000 of 8000 gives 200000 / 8000 = 25. The result rounds down and is capped at 100,
// and a whole of 0 gives 0 instead of a division by zero.
int percentOf(std::uint64_t part, std::uint64_t whole)
{
    if (whole == 0)
        return 0;
    // Whole bytes of a machine stay far below 2^64 / 100.
    return static_cast<int>(std::min<std::uint64_t>(100, part * 100 / whole));
}

FreeResources freeResourcesOf(const KernelFigures& memInfo)
{
    const auto value = [&memInfo](const char* name) { return memInfo.Figure(name).value_or(0); };
    const std::uint64_t memory = value("MemTotal");
    // A figure to show: kernels before 3.14 give no MemAvailable, and MemFree
    // is the nearest they have.
    const std::uint64_t available = memInfo.Figure("MemAvailable").value_or(value("MemFree"));
    const std::uint64_t swap = value("SwapTotal");
    // The cap keeps free swap from exceeding total swap; without a SwapTotal it becomes 0, so
    // freeBytes counts no swap either.
    const std::uint64_t freeSwap = std::min(value("SwapFree"), swap);

    FreeResources free;
    free.user = percentOf(available, memory);
    free.gdi = percentOf(freeSwap, swap);
    // The share of the sums, not the mean of the two gauges: 2000 of 8000 memory and 1000 of 2000
    // swap show 25 and 50, but 3000 of 10000 gives 30 here.
    free.system = percentOf(available + freeSwap, memory + swap);
    free.freeBytes = available + freeSwap;
    return free;
}

} // namespace

FreeResources parseMemInfo(const QByteArray& text)
{
    return freeResourcesOf(
        KernelFigures::Parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
}

FreeResources readFreeResources(const QString& memInfoFile)
{
    return freeResourcesOf(KernelFigures::Read(QFile::encodeName(memInfoFile).toStdString()));
}

} // namespace wavenest
