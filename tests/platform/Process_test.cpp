#include "platform/Process.h"
#include "settings/CommandLine.h"
#include "support/TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <unistd.h>

namespace wavenest::test {
namespace {

TEST(Process, TheCommandLineIsCutByQuotesNotByAShell)
{
    EXPECT_EQ(splitCommandLine(R"("/opt/my tools/ftp" -v "a b" $HOME;ls "say """hi""")").words,
              (std::vector<std::string>{"/opt/my tools/ftp", "-v", "a b", "$HOME;ls", "say \"hi\""}));
    EXPECT_TRUE(splitCommandLine("   ").words.empty());
}

TEST(Process, AnAddressArgumentReachesTheProgramWholeInItsFolder)
{
    TempCurrentDir folder;
    std::filesystem::create_directory(folder.file("work"));
    const std::string address = "ftp://host/a b; touch hacked";
    writeFileBytes(folder.file("work") / "show.sh", "printf %s \"$1\" > out.txt\n");
    const ProcessStart start = startProgram("sh show.sh", {address}, folder.file("work").string());
    ASSERT_TRUE(start.Started()) << start.errorCode;
    const auto out = folder.file("work") / "out.txt";
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFileBytes(out) == address; }, 5000)) << readFileBytes(out);
    EXPECT_FALSE(std::filesystem::exists(folder.file("work") / "hacked"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.txt"))) << "the program's own folder stays";
}

TEST(Process, AStartedProgramRunsUntilItEnds)
{
    const ProcessStart start = startProgram("sleep 30");
    ASSERT_TRUE(start.Started());
    EXPECT_TRUE(isProcessRunning(start.processId));
    ::kill(static_cast<pid_t>(start.processId), SIGKILL);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(start.processId); }, 5000));
    EXPECT_FALSE(isProcessRunning(0));
    EXPECT_FALSE(isProcessRunning(-5));
}

TEST(Process, StartFailuresGiveTheirCodes)
{
    TempCurrentDir folder;
    writeFileBytes(folder.file("notes.txt"), "text");
    std::filesystem::create_directory(folder.file("dir"));
    const struct {
        std::string command;
        int code;
    } cases[] = {
        {"no-such-program-wavenest", StartError::FileNotFound},
        {"", StartError::FileNotFound},
        {folder.file("missing").string(), StartError::FileNotFound},
        {folder.file("nofolder/prog").string(), StartError::PathNotFound},
        {folder.file("notes.txt").string(), StartError::NotAProgram},
        {folder.file("dir").string(), StartError::AccessDenied},
    };
    for (const auto& c : cases) {
        const ProcessStart start = startProgram(c.command);
        EXPECT_FALSE(start.Started()) << c.command;
        EXPECT_EQ(start.errorCode, c.code) << c.command;
    }
}

TEST(Process, AProcessCountsAsItsAncestorsDescendant)
{
    const std::int64_t self = getpid();
    const std::int64_t parent = getppid();
    EXPECT_TRUE(isProcessOrDescendant(self, self));
    EXPECT_TRUE(isProcessOrDescendant(self, parent));
    EXPECT_FALSE(isProcessOrDescendant(parent, self));
    EXPECT_FALSE(isProcessOrDescendant(self, 0));
    // The number lies above the highest process id Linux gives out, so no such process can exist.
    EXPECT_FALSE(isProcessOrDescendant(999999999, self));
}

} // namespace
} // namespace wavenest::test
