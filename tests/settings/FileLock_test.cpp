#include "settings/Errors.h"
#include "settings/FileLock.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <thread>

using namespace wavenest;
using namespace wavenest::test;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct FileLockTest : ::testing::Test {
    TempCurrentDir dir;
};

// A program that ended while it held the lock leaves the lock file; the
// next writer takes it over at once and removes it when done.
TEST_F(FileLockTest, ALockLeftByAProgramThatEndedIsTakenOverAtOnce)
{
    ChildProcess killed([] {
        const FileLock lock("f.txt");
        ::raise(SIGKILL);
    });
    ASSERT_EQ(killed.wait(), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(lockFileName("f.txt")));

    const auto start = Clock::now();
    std::optional<FileLock> lock;
    ASSERT_NO_THROW(lock.emplace("f.txt"));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
    lock.reset();
    EXPECT_FALSE(fs::exists(lockFileName("f.txt")));
}

// A lock that another program keeps is waited for ten seconds, then the
// write is refused with a reason.
TEST_F(FileLockTest, ALockThatStaysTakenIsWaitedForTenSecondsAtMost)
{
    Signal held;
    ChildProcess holder([&held] {
        const FileLock lock("f.txt");
        held.give();
        std::this_thread::sleep_for(std::chrono::minutes(1));
    });
    held.await();
    const auto start = Clock::now();
    try {
        const FileLock lock("f.txt");
        ADD_FAILURE() << "the lock was taken while another program held it";
    } catch (const InOutError& error) {
        EXPECT_STREQ(error.what(), "Cannot write the file \"f.txt\": another program keeps writing it.");
    }
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    EXPECT_LT(waited, std::chrono::seconds(30));
}

} // namespace
