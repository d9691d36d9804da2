/*
 * Checks that kernel report lines of the form "name: value kB" become byte figures that can be
 * looked up by name. The table runs one short report through Parse per case, and the last test
 * runs Read on a file rewritten between two reads, on a missing path and on the kernel's own
 * files. A figure that cannot be given comes back as an empty optional, not as an exception.
 */
#include "sitedb/KernelFigures.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace wavenest {
namespace {

struct ReportCase {
    const char* name;
    const char* text;
    const char* figure;
    // Empty when the lookup must find nothing, which is not the same as a figure of 0.
    std::optional<std::uint64_t> bytes;
};

class KernelReportLines : public ::testing::TestWithParam<ReportCase> { };

TEST_P(KernelReportLines, GiveTheirFigureInBytes)
{
    const ReportCase& c = GetParam();
    EXPECT_EQ(KernelFigures::Parse(c.text).Figure(c.figure), c.bytes);
}

// The overflow case is 2^54 kB: times 1024 that makes 2^64, one more than 64 bits hold, so the
// figure is dropped and not wrapped to 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, KernelReportLines,
    ::testing::Values(
        ReportCase{"KibibytesAreBytes", "MemTotal:       16777216 kB\n", "MemTotal", 17179869184ull},
        ReportCase{"AFigureWithoutUnitStandsAsItIs", "HugePages_Total:       0\nHugePages_Free: 12\n", "HugePages_Free",
                   12},
        ReportCase{"TheLastLineHasNoLineEnd", "MemFree: 100 kB\nSwapFree: 3 kB", "SwapFree", 3072},
        ReportCase{"BlanksAroundTheNameAndTheValue", "  VmSize :\t 8 kB \r\n", "VmSize", 8192},
        ReportCase{"ANameGivenTwiceCountsItsLast", "MemAvailable: 1 kB\nMemAvailable: 2 kB\n", "MemAvailable", 2048},
        ReportCase{"AValueThatIsNoNumberIsLeftOut", "MemAvailable: 12x kB\n", "MemAvailable", std::nullopt},
        ReportCase{"ASignedValueIsLeftOut", "MemAvailable: -5 kB\n", "MemAvailable", std::nullopt},
        ReportCase{"AValueTooLargeForBytesIsLeftOut", "MemTotal: 18014398509481984 kB\n", "MemTotal", std::nullopt},
        ReportCase{"AnotherNameIsNoFigure", "MemFree: 1 kB\n", "MemAvailable", std::nullopt},
        ReportCase{"ALineWithoutColonIsNoFigure", "MemFree 1 kB\n", "MemFree", std::nullopt}),
    test::CaseName());

TEST(KernelFigures, ReadsTheFileAfreshAndAFileThatCannotBeReadGivesNone)
{
    test::TempCurrentDir dir;
    test::writeFileBytes(dir.file("meminfo"), "MemAvailable: 4 kB\n");
    EXPECT_EQ(KernelFigures::Read(dir.file("meminfo").string()).Figure("MemAvailable"), 4096u);
    test::writeFileBytes(dir.file("meminfo"), "MemAvailable: 5 kB\n");
    EXPECT_EQ(KernelFigures::Read(dir.file("meminfo").string()).Figure("MemAvailable"), 5120u);

    EXPECT_EQ(KernelFigures::Read("/nonexistent/meminfo").Figure("MemAvailable"), std::nullopt);
    // The machine's real values are unknown, so the test asks only for more than 0; value_or(0)
    // makes a missing figure fail as well.
    EXPECT_GT(KernelFigures::Read(KernelMemInfoFile).Figure("MemTotal").value_or(0), 0u);
    EXPECT_GT(KernelFigures::Read(KernelProcessStatusFile).Figure("VmSize").value_or(0), 0u);
}

} // namespace
} // namespace wavenest
