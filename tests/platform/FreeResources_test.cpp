/*
 * Checks the memory figures taken from the kernel's meminfo text, first on fixed texts through
 * parseMemInfo, then on the running machine through readFreeResources. Each row of the case table
 * runs as a test of its own, named by its name field.
 */
#include "platform/FreeResources.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace wavenest {
namespace {

struct MemInfoCase {
    const char* name;
    const char* text;
    // Available memory as a percentage of MemTotal: 250 of 1000 kB gives 25. MemFree is used when
    // the text has no MemAvailable.
    int user;
    // Free swap as a percentage of SwapTotal; a total of zero gives 0, not a division by zero.
    int gdi;
    // Memory and swap taken together: (100 + 1000) of (1000 + 1000) kB gives 55.
    int system;
    // The same sum in bytes: 1100 kB times 1024 is 1126400.
    std::uint64_t freeBytes;
};

class MemInfoFigures : public ::testing::TestWithParam<MemInfoCase> { };

TEST_P(MemInfoFigures, GiveTheFreeSharesAndBytes)
{
    const MemInfoCase& c = GetParam();
    const FreeResources free = parseMemInfo(c.text);
    EXPECT_EQ(free.user, c.user);
    EXPECT_EQ(free.gdi, c.gdi);
    EXPECT_EQ(free.system, c.system);
    EXPECT_EQ(free.freeBytes, c.freeBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemInfoFigures,
    ::testing::Values(
        // 12 GiB free: a 32-bit count would show 4 GiB less.
        MemInfoCase{"MoreThanFourGigabytesFree",
                    "MemTotal:       16777216 kB\nMemFree:         1048576 kB\n"
                    "MemAvailable:    8388608 kB\nBuffers:           1024 kB\n"
                    "SwapTotal:       8388608 kB\nSwapFree:        4194304 kB\n",
                    50, 50, 50, 12884901888ull},
        MemInfoCase{"NoSwapLeavesItsGaugeEmpty",
                    "MemTotal: 1000 kB\nMemFree: 100 kB\nMemAvailable: 250 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n", 25,
                    0, 25, 256000},
        MemInfoCase{"AnOldKernelWithoutMemAvailableCountsMemFree",
                    "MemTotal: 1000 kB\nMemFree: 100 kB\nSwapTotal: 1000 kB\nSwapFree: 1000 kB\n", 10, 100, 55,
                    1126400},
        MemInfoCase{"SharesAreCutToWholePercents", "MemTotal: 3 kB\nMemAvailable: 2 kB\n", 66, 0, 66, 2048},
        MemInfoCase{"AnEmptyOrForeignTextGivesZero", "Nothing here\n", 0, 0, 0, 0}),
    test::CaseName());

TEST(FreeResources, ReadsTheKernelsFigures)
{
    const FreeResources free = readFreeResources();
    EXPECT_GT(free.freeBytes, 0u);
    for (int share : {free.user, free.gdi, free.system}) {
        EXPECT_GE(share, 0);
        EXPECT_LE(share, 100);
    }
    // Shares are cut, not rounded, so the machine needs at least one percent of its memory
    // available here.
    EXPECT_GT(free.user, 0);
}

TEST(FreeResources, AFileThatCannotBeReadGivesZero)
{
    const FreeResources free = readFreeResources("/nonexistent/meminfo");
    EXPECT_EQ(free.freeBytes, 0u);
    EXPECT_EQ(free.user + free.gdi + free.system, 0);
}

} // namespace
} // namespace wavenest
