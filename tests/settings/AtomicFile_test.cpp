#include "settings/AtomicFile.h"
#include "settings/Errors.h"
#include "settings/InputFile.h"

#include "support/ChildProcess.h"
#include "support/FullDisk.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace wavenest;
using namespace wavenest::test;

namespace fs = std::filesystem;

namespace {

// Sees every fsync of the test program while it is set.
std::function<void(int)> fsyncWatcher;

} // namespace

// Defined in the test program, this takes the place of the C library's fsync for the code linked
// with it. The watcher runs before the sync itself. The raw system call does the real work, since
// calling fsync by name here would call this function again.
extern "C" int fsync(int fd)
{
    if (fsyncWatcher)
        fsyncWatcher(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

struct AtomicFileTest : ::testing::Test {
    TempCurrentDir dir;

    // The watcher a test sets refers to that test's local variables, so it has to be gone before a
    // later test syncs a file.
    ~AtomicFileTest() override { fsyncWatcher = nullptr; }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order; sorting lets the tests compare against a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

void save(const std::string& fileName, const std::string& bytes)
{
    AtomicFileWriter file;
    file.Open(fileName);
    file.Write(bytes);
    file.Commit();
}

// A descriptor carries no name, so the two are matched by device and inode number. A path that
// does not exist gives false.
bool sameFile(int fd, const fs::path& path)
{
    struct stat a { };
    struct stat b { };
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

TEST_F(AtomicFileTest, TheFolderIsSyncedOnceTheNewFileHasItsName)
{
    fs::create_directory("sub");
    writeFileBytes("sub/f.txt", "old");
    std::vector<std::string> syncs;
    // The entry for the folder includes what f.txt holds at that moment. A folder synced before
    // the new file got its name would be recorded with "old", and the comparison below would fail.
    // Syncs of the current directory are left out of the record.
    fsyncWatcher = [&](int fd) {
        if (sameFile(fd, "sub"))
            syncs.push_back("folder, file holds " + readFileBytes("sub/f.txt"));
        else if (!sameFile(fd, "."))
            syncs.push_back("file");
    };
    save("sub/f.txt", "new");
    EXPECT_EQ(syncs, (std::vector<std::string>{"file", "folder, file holds new"}));
}

// The next save of the file and the removal that opening it runs take the
// same files away.
TEST_F(AtomicFileTest, TemporaryFilesOfEndedWritersGoAtTheNextSaveOrOpen)
{
    struct Case {
        const char* name;
        std::function<void()> clean;
        std::string content; // of f.sdb afterwards
    };
    const Case cases[] = {
        {"save", [] { save("f.sdb", "new"); }, "new"},
        {"open", [] { removeLeftTemporaries("f.sdb"); }, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        writeFileBytes("f.sdb", "old");
        {
            ChildProcess killed([] {
                AtomicFileWriter file;
                file.Open("f.sdb");
                file.Write(std::string(3 << 20, 'x'));
                ::raise(SIGKILL);
            });
            ASSERT_EQ(killed.wait(), 128 + SIGKILL);
        }
        EXPECT_EQ(readFileBytes("f.sdb"), "old");
        const auto entriesNow = entries();
        ASSERT_EQ(
            std::count_if(entriesNow.begin(), entriesNow.end(),
                          [](const std::string& name) { return name.size() == 13 && name.starts_with(".f.sdb."); }),
            1)
            << "the killed writer's temporary file";

        // Names that are no temporary file of f.sdb stay.
        const std::vector<std::string> others = {
            "f.sdb.AbC123", // not hidden
            ".f.sdb.AbC12", // five characters where mkstemp puts six
            ".f.sdb.AbC1234", // seven
            ".f.sdb.Ab-123", // not a letter or digit
            ".g.sdb.AbC123", // another file's
            ".f.sdb.bak",
        };
        for (const std::string& name : others)
            writeFileBytes(name, "mine");
        fs::create_directory(".f.sdb.Dir123");
        fs::create_symlink("f.sdb.AbC123", ".f.sdb.Lnk123");

        c.clean();
        EXPECT_EQ(readFileBytes("f.sdb"), c.content);
        std::vector<std::string> expected = others;
        expected.insert(expected.end(), {".f.sdb.Dir123", ".f.sdb.Lnk123", "f.sdb"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries(), expected);
    }
}

TEST_F(AtomicFileTest, OpeningLeavesTheTemporaryFileOfAWriterAtWork)
{
    writeFileBytes("f.sdb", "old");
    Signal opened;
    ChildProcess writer([&] {
        AtomicFileWriter file;
        file.Open("f.sdb");
        opened.give();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        file.Write("written");
        file.Commit(); // raises when its temporary file went
    });
    opened.await();
    removeLeftTemporaries("f.sdb"); // waits for the writer's commit
    EXPECT_EQ(writer.wait(), 0) << "the writer lost its temporary file";
    EXPECT_EQ(readFileBytes("f.sdb"), "written");
    EXPECT_EQ(entries(), std::vector<std::string>{"f.sdb"});
}

// A writer that knows the version it replaces replaces nothing else.
TEST_F(AtomicFileTest, AKnownVersionIsReplacedOnlyWhileNoOtherProgramChangedIt)
{
    struct Case {
        const char* name;
        std::function<void()> change; // what another program does to f.txt
        bool replaced;
        std::string content; // of f.txt afterwards
    };
    const auto touchedBy = [](long nanoseconds) {
        struct stat info { };
        ASSERT_EQ(::stat("f.txt", &info), 0);
        timespec times[2] = {info.st_atim, info.st_mtim};
        times[1].tv_nsec = (times[1].tv_nsec + nanoseconds) % 1000000000;
        ASSERT_EQ(::utimensat(AT_FDCWD, "f.txt", times, 0), 0);
    };
    const Case cases[] = {
        {"unchanged", [] {}, true, "new"},
        {"saved by another writer in another process",
         [] {
             ChildProcess other([] { save("f.txt", "theirs"); });
             ASSERT_EQ(other.wait(), 0);
         },
         false, "theirs"},
        {"written in place, same size",
         [&] {
             writeFileBytes("f.txt", "MINE");
             touchedBy(1000);
         },
         false, "MINE"},
        {"only its time changed, by a microsecond", [&] { touchedBy(1000); }, false, "mine"},
        {"grown in place", [] { writeFileBytes("f.txt", "mine and more"); }, false, "mine and more"},
        {"removed", [] { fs::remove("f.txt"); }, true, "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtomicFileWriter first;
        first.Open("f.txt");
        first.Write("mine");
        first.Commit();
        const FileIdentity known = first.CommittedIdentity();
        EXPECT_EQ(identityOf("f.txt"), std::optional<FileIdentity>(known));

        c.change();
        AtomicFileWriter again;
        again.Open("f.txt");
        again.ReplaceOnlyVersion(known);
        again.Write("new");
        if (c.replaced)
            EXPECT_NO_THROW(again.Commit());
        else
            EXPECT_THROW(again.Commit(), FileChangedError);
        EXPECT_EQ(readFileBytes("f.txt"), c.content);
        EXPECT_EQ(entries(), std::vector<std::string>{"f.txt"});
    }
    EXPECT_EQ(identityOf("missing.txt"), std::nullopt);
}

TEST_F(AtomicFileTest, BlocksWrittenWhileTheCallerGoesOnKeepTheirOrderAndRaiseTheirErrors)
{
    // Blocks of the caller's own in turn with buffered bytes, as a saver
    // that fills one block while the other is written.
    std::string blocks[2] = {std::string(1 << 20, '\0'), std::string(1 << 20, '\0')};
    std::string expected;
    writeFileBytes("f.sdb", "old");
    // Counts the open descriptors of this process. The one used for the listing is included each
    // time, so it cancels out when two counts are compared.
    const auto openFiles = [] {
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
    };
    const auto filesBefore = openFiles();
    auto file = std::make_unique<AtomicFileWriter>();
    file->Open("f.sdb");
    for (int i = 0; i < 5; ++i) {
        // The two buffers alternate, so i = 2 refills the one that i = 0 handed over. The first
        // block has to be out by then, or the file would hold 'c' where expected has 'a'.
        std::string& block = blocks[i % 2];
        std::fill(block.begin(), block.end(), static_cast<char>('a' + i));
        file->WriteBlock(block);
        expected += block;
        const std::string small = "small " + std::to_string(i) + "\r\n";
        file->Write(small);
        expected += small;
    }
    file->Commit();
    EXPECT_EQ(readFileBytes("f.sdb"), expected);
    // The replaced file, which the writer's thread closes, is closed by the
    // writer's end at the latest.
    file.reset();
    EXPECT_EQ(openFiles(), filesBefore);

    // A block that cannot be written (a full disk) fails the write at the
    // next step, and the old file stays with no temporary file beside it.
    const auto before = entries();
    // With one block, Commit is the step left to report a failure met while the block is written;
    // with three, a later WriteBlock can report it already.
    const auto failedWrite = [&](int blocksBeforeCommit) {
        AtomicFileWriter failing;
        failing.Open("f.sdb");
        for (int i = 0; i < blocksBeforeCommit; ++i)
            failing.WriteBlock(blocks[i % 2]);
        failing.Commit();
    };
    {
        FullDisk full;
        EXPECT_THROW(failedWrite(1), InOutError);
        EXPECT_THROW(failedWrite(3), InOutError);
    }
    EXPECT_EQ(readFileBytes("f.sdb"), expected);
    EXPECT_EQ(entries(), before);
}

TEST_F(AtomicFileTest, WritersOfOneFileTakeTurns)
{
    // Given once the first writer has opened the file, so the second save starts while the first
    // is still at work. The child's pause then leaves time for the two to collide. Without taking
    // turns the second save could finish first and be overwritten with "first".
    Signal opened;
    ChildProcess first([&] {
        AtomicFileWriter file;
        file.Open("f.txt");
        opened.give();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        file.Write("first");
        file.Commit();
    });
    opened.await();
    save("f.txt", "second"); // waits for the first writer's commit
    // An exception in the child, such as a Commit that no longer finds its temporary file, would
    // show as an exit code other than 0.
    EXPECT_EQ(first.wait(), 0) << "the first writer lost its temporary file";
    EXPECT_EQ(readFileBytes("f.txt"), "second");
    EXPECT_EQ(entries(), std::vector<std::string>{"f.txt"});
}

TEST_F(AtomicFileTest, PipesAndDevicesAreRefusedWithoutBeingWaitedOn)
{
    makeNamedPipe("pipe");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> read;
    };
    const Case readers[] = {
        {"whole file", [](const std::string& name) { (void)FileBytes::Read(name); }},
        {"stream",
         [](const std::string& name) {
             // The constructor and the first read both stand inside the guarded call, so it does
             // not matter for the test which of them raises the error.
             InputFileBuffer buffer(name);
             std::istream in(&buffer);
             (void)in.get();
         }},
    };
    for (const Case& reader : readers) {
        for (const std::string name : {"pipe", "/dev/null"}) {
            std::string message = "no error";
            // Opening a pipe for reading normally blocks until some process opens it for writing.
            // returnsWithoutAWriter turns such a wait into a false result in place of a hanging
            // test.
            const bool inTime = returnsWithoutAWriter("pipe", [&] {
                try {
                    reader.read(name);
                } catch (const InOutError& error) {
                    message = error.what();
                }
            });
            EXPECT_TRUE(inTime) << reader.name << ", " << name << ": waited for a writer";
            EXPECT_EQ(message, "Cannot read the file \"" + name + "\": it is not a regular file.")
                << reader.name << ", " << name;
        }
    }
    EXPECT_THROW(save("pipe", "x"), InOutError);
    // A save that went ahead by renaming would have put a regular file in the pipe's place.
    EXPECT_EQ(fs::status("pipe").type(), fs::file_type::fifo);
}

TEST_F(AtomicFileTest, StreamReadsTheWholeFileInBlocks)
{
    std::string bytes;
    // Every line holds a different number, so a block that is lost, repeated or out of place
    // changes the text.
    for (int i = 0; bytes.size() < 200000; ++i)
        bytes += std::to_string(i) + '\n';
    writeFileBytes("big.txt", bytes);
    InputFileBuffer buffer("big.txt");
    std::istream in(&buffer);
    const std::string back{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Compared with == inside EXPECT_TRUE so that a failure does not print two texts of 200,000
    // bytes.
    EXPECT_TRUE(back == bytes);
    EXPECT_THROW(InputFileBuffer("missing.txt"), InOutError);
}
