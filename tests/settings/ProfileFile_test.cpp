/*
 * Pins down how INI files are read and written: the exact bytes after a write, and the values that
 * come back. Each test puts raw bytes into a temporary current directory, works on them through
 * ProfileFile and compares the file afterwards. Reads fall back to the default when the file or
 * value is unusable, while writes that cannot be done raise InOutError and leave the file as it
 * was. Later tests run child processes against the same file to show that concurrent writes lose
 * no key and do not starve each other. Counting the folder's entries reveals leftover temporary or
 * lock files.
 */
#include "settings/Errors.h"
#include "settings/ProfileFile.h"
#include "settings/Utf8Text.h"

#include "support/ChildProcess.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include <unistd.h>

using namespace wavenest;
using wavenest::test::ChildProcess;
using wavenest::test::makeNamedPipe;
using wavenest::test::readFileBytes;
using wavenest::test::returnsWithoutAWriter;
using wavenest::test::Signal;
using wavenest::test::TempCurrentDir;
using wavenest::test::writeFileBytes;

namespace fs = std::filesystem;

namespace {

// A relative name with a backslash; it reaches WAVENEST.INI in the current directory, which the
// fixture's TempCurrentDir provides.
const char* const IniName = ".\\WAVENEST.INI";

struct ProfileFileTest : ::testing::Test {
    TempCurrentDir dir;
    ProfileFile ini{IniName};

    void given(const std::string& bytes) { writeFileBytes(dir.file("WAVENEST.INI"), bytes); }
    std::string bytes() const { return readFileBytes(dir.file("WAVENEST.INI")); }
    // Counts the entries directly in the folder, of whatever kind, without descending into
    // subfolders. A result of 1 means the INI file stands alone.
    std::size_t filesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    }
};

} // namespace

TEST_F(ProfileFileTest, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    EXPECT_EQ(ini.ReadString("Title", "Line1", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("Desktop State", "CurrentCategory", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Winsock Launch TCPIP", "FTP", true));
    EXPECT_TRUE(ini.ReadSection("Title").empty());

    ini.WriteInteger("Desktop State", "CurrentCategory", -5);
    ini.WriteBool("Desktop State", "SiteSummaryOpen", true);
    EXPECT_EQ(bytes(), "[Desktop State]\r\nCurrentCategory=-5\r\nSiteSummaryOpen=1\r\n");
    EXPECT_EQ(filesInFolder(), 1u); // no temporary file left behind
}

TEST_F(ProfileFileTest, NamesMatchWithoutRegardToCaseAndBlanks)
{
    // Blanks around the key and at both ends of the value are dropped on reading, but the blanks
    // inside the section name count.
    given("[winsock TOOLS executables]\n  ftp   =  C:\\NET\\FTP.EXE  \n");
    EXPECT_EQ(ini.ReadString("Winsock Tools Executables", "FTP", ""), "C:\\NET\\FTP.EXE");
    ini.WriteString("WINSOCK TOOLS EXECUTABLES", "Ftp", "X.EXE");
    // Section and key keep the spelling they had in the file, not that of the caller. The line is
    // rebuilt without its blanks, and the LF line ends become CRLF.
    EXPECT_EQ(bytes(), "[winsock TOOLS executables]\r\nftp=X.EXE\r\n");
}

TEST_F(ProfileFileTest, WriteChangesOnlyItsOwnLine)
{
    // Holds comments, a blank line and a line that is no key, all of which must come through the
    // three writes below unchanged.
    const std::string before = "; written by hand\r\n"
                               "[Alpha]\r\n"
                               "Key = old\r\n"
                               "Other=1\r\n"
                               "\r\n"
                               "; about beta\r\n"
                               "[Beta]\r\n"
                               "x=y\r\n"
                               "a line without an equals sign\r\n";
    given(before);

    ini.WriteString("alpha", "key", "new");
    ini.WriteString("Alpha", "Added", "2");
    ini.WriteString("Gamma", "z", "3");

    // Added goes after the last key of Alpha but before the blank line, so the gap and the comment
    // about beta stay with the next section. A new section goes to the end, set off by one blank
    // line.
    EXPECT_EQ(bytes(),
              "; written by hand\r\n"
              "[Alpha]\r\n"
              "Key=new\r\n"
              "Other=1\r\n"
              "Added=2\r\n"
              "\r\n"
              "; about beta\r\n"
              "[Beta]\r\n"
              "x=y\r\n"
              "a line without an equals sign\r\n"
              "\r\n"
              "[Gamma]\r\n"
              "z=3\r\n");
}

TEST_F(ProfileFileTest, EveryReadSeesTheFileAsItIsNow)
{
    given("[S]\nk=1\n");
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 1);
    given("[S]\nk=2\n");
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 2);
    ini.WriteString("S", "other", "x");
    given("[S]\nk=3\n"); // another program replaced the file
    // This object has just written k=2 back itself. Had it kept that text for the next write, k=3
    // would be lost; a write must start from the file's present content.
    ini.WriteString("S", "k2", "y");
    EXPECT_EQ(bytes(), "[S]\r\nk=3\r\nk2=y\r\n");
}

TEST_F(ProfileFileTest, ValuesKeepTheirBlanksThroughQuotes)
{
    // Reading trims blanks, so a value such as "  indented" survives only if it is stored in
    // quotes. A value that has quotes of its own must come back with them, and an empty value must
    // come back empty, not as the default.
    for (const std::string value : {"  indented", "trailing  ", "\"quoted\"", "", "a=b", "plain \"inner\" text"}) {
        ini.WriteString("S", "k", value);
        EXPECT_EQ(ini.ReadString("S", "k", "default"), value) << value;
    }
    // CR and LF each turn into one blank, hence two blanks in the result. Written as they are,
    // they would split the value over two lines of the file.
    ini.WriteString("S", "k", "two\r\nlines");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "two  lines");
    EXPECT_EQ(ini.ReadSection("S").size(), 1u);
}

TEST_F(ProfileFileTest, ValuesAreCutAtWholeCharacters)
{
    // 300 characters of two bytes each make 600 bytes. The limit counts characters, so the cut
    // must not fall between the two bytes of one of them.
    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "\xC3\xBC"; // ü
    ini.WriteString("S", "k", umlauts);
    const std::string back = ini.ReadString("S", "k", "");
    EXPECT_EQ(utf8Length(back), ProfileValueLimit);
    EXPECT_TRUE(isValidUtf8(back));

    // The excess of an overlong line is dropped; it must not spill over into the key that follows.
    given("[S]\nk=" + std::string(10000, 'x') + "\nnext=ok\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), std::string(ProfileValueLimit, 'x'));
    EXPECT_EQ(ini.ReadString("S", "next", ""), "ok");
}

TEST_F(ProfileFileTest, DuplicatesFollowTheFirstSectionAndKey)
{
    // [S] and [s] are the same name, so the second section is hidden as a whole: even late, which
    // has no rival in the first, reads as absent.
    given("[S]\nk=first\nk=second\n[s]\nk=third\nlate=1\n");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("S", "late", "absent"), "absent");
    EXPECT_EQ(ini.ReadSection("S"), std::vector<std::string>{"k"});

    // Only the first k line takes the new value; k=second is still in the file behind it.
    ini.WriteString("S", "K", "changed");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "changed");
    // A deleted key stays deleted: the duplicate behind it goes too.
    ini.DeleteKey("s", "K");
    EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
    // The key is deleted from the first section alone. k=third stays in the file, yet the read
    // above does not see it.
    EXPECT_EQ(bytes(), "[S]\r\n[s]\r\nk=third\r\nlate=1\r\n");
}

TEST_F(ProfileFileTest, DeletingAnAbsentKeyWritesNothing)
{
    given("[S]\nk=1\n");
    ini.DeleteKey("S", "other");
    ini.DeleteKey("None", "k");
    // The bare LF line ends prove that nothing was written, because a write would have turned them
    // into CRLF.
    EXPECT_EQ(bytes(), "[S]\nk=1\n");
}

TEST_F(ProfileFileTest, DamagedFilesReadWithoutHarm)
{
    std::string garbage;
    // 131 is odd, so every 256 steps run through all byte values once, and 4096 steps make 16
    // rounds. For i = 0 the byte is 7, for i = 1 it is 138, and for i = 2 it is 269 - 256 = 13, a
    // CR, which is left out. Without line breaks the garbage forms one long line.
    for (int i = 0; i < 4096; ++i) {
        const char c = static_cast<char>((i * 131 + 7) % 256);
        if (c != '\n' && c != '\r')
            garbage += c;
    }
    given(garbage);
    EXPECT_EQ(ini.ReadString("Title", "Line1", "d"), "d");
    ini.WriteString("Title", "Line1", "ok");
    EXPECT_EQ(ini.ReadString("Title", "Line1", ""), "ok");
    // The garbage stays byte for byte; only the new section follows it.
    EXPECT_TRUE(bytes() == garbage + "\r\n\r\n[Title]\r\nLine1=ok\r\n");

    // A heading without its bracket still starts its section, so its keys
    // never land in the section above.
    given("[Desktop State]\nCurrentSiteType=3\n[Recent Files\nFile1=a.sdb\n=no key\n[]\nx=1\n");
    // The headings below it, and the lines with an empty key or an empty section name, do not
    // disturb the keys around them.
    EXPECT_EQ(ini.ReadString("Recent Files", "File1", ""), "a.sdb");
    EXPECT_EQ(ini.ReadString("Desktop State", "File1", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("Desktop State", "CurrentSiteType", 0), 3);

    // Old 8-bit files: a value that is not UTF-8 is Windows-1252.
    given("\xEF\xBB\xBF[S]\r\nk=caf\xE9\r\n");
    // The byte order mark before [S] does not hide the section. The single byte E9 comes back as
    // the two UTF-8 bytes of the same letter.
    EXPECT_EQ(ini.ReadString("S", "k", ""), "caf\xC3\xA9");
}

TEST_F(ProfileFileTest, FileNameIsFoundWithoutRegardToCase)
{
    writeFileBytes(dir.file("wavenest.ini"), "[Window]\nPlaceFlags=2\n");
    ProfileFile lower(".\\wavenest.ini");
    EXPECT_EQ(ini.ReadInteger("Window", "PlaceFlags", 0), 2);
    // The write must land in the file found under the other spelling. On a file system that
    // respects case, a second file would otherwise appear beside it, and the count below would be
    // 2.
    ini.WriteInteger("Window", "PlaceFlags", 3);
    EXPECT_EQ(lower.ReadInteger("Window", "PlaceFlags", 0), 3);
    EXPECT_EQ(filesInFolder(), 1u);
    EXPECT_TRUE(fs::exists(dir.file("wavenest.ini")));
}

TEST_F(ProfileFileTest, RefusedWritesRaiseAndChangeNothing)
{
    given("[S]\nk=1\n");
    // Reading is still allowed, so the refusal can come only from the missing write permission.
    fs::permissions(dir.file("WAVENEST.INI"), fs::perms::owner_read | fs::perms::group_read);
    try {
        ini.WriteString("S", "k", "2");
        FAIL() << "a read-only file was written";
    } catch (const InOutError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to .\\WAVENEST.INI");
    }
    EXPECT_THROW(ini.WriteString("S", "k", "1"), InOutError); // also when nothing would change
    EXPECT_THROW(ini.DeleteKey("S", "k"), InOutError);
    EXPECT_EQ(bytes(), "[S]\nk=1\n");
    // A refused write must also leave no temporary file behind.
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNotOverwritten)
{
    // Permission bits do not hold back the superuser, so the read below would succeed and the test
    // would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the file system lets this user read every file";
    given("[S]\nk=1\nother=kept\n");
    // Write-only: a read gives the default, as for a missing file. A write must not treat it as
    // missing too, or it would replace the whole file with one key and lose other=kept.
    fs::permissions(dir.file("WAVENEST.INI"), fs::perms::owner_write);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    EXPECT_THROW(ini.WriteString("S", "k", "2"), InOutError);
    // Reading has to be allowed again before bytes() can look at the content.
    fs::permissions(dir.file("WAVENEST.INI"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(bytes(), "[S]\nk=1\nother=kept\n");
}

TEST_F(ProfileFileTest, FolderInPlaceOfTheFile)
{
    // A folder has the INI file's name. Reads take the default, and a write must neither remove
    // the folder nor put a file beside it.
    fs::create_directory(dir.file("WAVENEST.INI"));
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    EXPECT_THROW(ini.WriteString("S", "k", "v"), InOutError);
    EXPECT_TRUE(fs::is_directory(dir.file("WAVENEST.INI")));
    EXPECT_EQ(filesInFolder(), 1u);

    // The first write creates a missing file, but not a missing folder.
    ProfileFile nowhere(".\\NOFOLDER\\X.INI");
    EXPECT_THROW(nowhere.WriteString("S", "k", "v"), InOutError);
}

TEST_F(ProfileFileTest, ReplacingKeepsTheFilesPermissions)
{
    given("[S]\nk=1\n");
    // Mode 0640 in octal. A replacement file created afresh would get its mode from the process's
    // defaults, so the old mode must be carried over.
    const auto mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir.file("WAVENEST.INI"), mode);
    ini.WriteString("S", "k", "2");
    EXPECT_EQ(fs::status(dir.file("WAVENEST.INI")).permissions(), mode);
}

TEST_F(ProfileFileTest, WritesGoThroughALinkToItsTarget)
{
    fs::create_directory(dir.file("real"));
    writeFileBytes(dir.file("real/settings.ini"), "[S]\nk=1\n");
    // The target is relative to the folder that holds the link.
    fs::create_symlink("real/settings.ini", dir.file("WAVENEST.INI"));
    ini.WriteString("S", "k", "2");
    // Renaming a new file over the link would turn it into a plain file and leave the target with
    // k=1, so the link must be followed first.
    EXPECT_TRUE(fs::is_symlink(dir.file("WAVENEST.INI")));
    EXPECT_EQ(readFileBytes(dir.file("real/settings.ini")), "[S]\r\nk=2\r\n");
}

TEST_F(ProfileFileTest, WritesReadBackOverAnyDamagedFile)
{
    // Random files built from the characters that matter to the format.
    const std::string alphabet("[]=;\"\r\n \tSskK\0\xC3\xFF", 16);
    // The fixed seed gives the same texts in each run, so a failing round can be repeated. The
    // explicit length 16 above is needed because the alphabet contains a NUL byte, where a plain C
    // string would end.
    std::mt19937 random(20261221);
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 0 to 199, so an empty file can occur as well.
        std::string text(random() % 200, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        given(text);
        (void)ini.ReadString("S", "k", "");
        (void)ini.ReadSectionValues("s");
        const std::string value = "v" + std::to_string(round);
        ini.WriteString("S", "k", value);
        // The leading blank forces the quoted form, so both ways of storing a value are tried on
        // each damaged text.
        ini.WriteString("S", "k2", " " + value);
        ASSERT_EQ(ini.ReadString("S", "k", ""), value) << round;
        ASSERT_EQ(ini.ReadString("S", "k2", ""), " " + value) << round;
        ini.DeleteKey("S", "k");
        // The random text may hold further k lines in the same section; none of them may show up
        // once the key is deleted.
        ASSERT_EQ(ini.ReadString("S", "k", "gone"), "gone") << round;
        ASSERT_EQ(ini.ReadString("S", "k2", ""), " " + value) << round;
    }
}

TEST(ProfileInteger, Forms)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // A sign may come first, then decimal digits, or hexadecimal ones after 0x or $: "-$10" is
    // -16. Leading blanks are accepted before decimal digits but not before 0x, and trailing
    // blanks are not accepted at all. The negative side reaches one further than the positive, so
    // 9223372036854775808 fits only with a minus sign.
    const Case cases[] = {
        {"42", 42},
        {"-5", -5},
        {"+7", 7},
        {"  12", 12},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$FF", 255},
        {"-$10", -16},
        {"007", 7},
        {"0", 0},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"--1", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"0xZZ", std::nullopt},
        {" 0x1F", std::nullopt},
        {"1F", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseProfileInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(ProfileFileTest, IntegersBeyondSixtyFourBitsRaiseTheRangeError)
{
    struct Case {
        const char* stored;
        std::optional<std::int64_t> value; // nothing: the range error
    };
    // A well-formed number too large for 64 bits raises an error, while text that is no number
    // quietly gives the default 7. One stray character decides: twenty nines raise, the same
    // digits followed by x do not.
    const Case cases[] = {
        {"99999999999999999999", std::nullopt},
        {"-99999999999999999999", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"0x10000000000000000", std::nullopt},
        {"$FFFFFFFFFFFFFFFFFF", std::nullopt},
        {"+000099999999999999999999", std::nullopt},
        {"-9223372036854775808", INT64_MIN},
        {"99999999999999999999x", 7}, // no integer: the default
        {"9999999999 9999999999", 7},
        {"0x1FFFFFFFFFFFFFFFFZ", 7},
    };
    for (const Case& c : cases) {
        given(std::string("[S]\nk=") + c.stored + "\n");
        if (c.value) {
            EXPECT_EQ(ini.ReadInteger("S", "k", 7), *c.value) << c.stored;
            continue;
        }
        try {
            (void)ini.ReadInteger("S", "k", 7);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.stored << ": no range error";
        } catch (const RangeError& error) {
            // The message names the key and repeats the stored text as it is, with its sign and
            // leading zeros.
            EXPECT_EQ(std::string(error.what()), std::string("k out of range: ") + c.stored);
        }
        EXPECT_THROW((void)ini.ReadBool("S", "k", false), RangeError) << c.stored;
    }
}

TEST_F(ProfileFileTest, TwoProgramsWritingAtOnceLoseNoKey)
{
    constexpr int Keys = 200;
    Signal go;
    // The returned function keeps its own copy of section, since the parameter is gone once writer
    // returns. It holds go by reference, and go outlives both children because they are waited for
    // in this test.
    const auto writer = [&go](std::string section) {
        return [&go, section] {
            // Holds each child until the parent gives the signal, so that their writes overlap
            // instead of running one after the other.
            go.await();
            ProfileFile file(IniName);
            for (int k = 0; k < Keys; ++k)
                file.WriteString(section, "Key" + std::to_string(k), section + std::to_string(k));
        };
    };
    ChildProcess first(writer("First"));
    ChildProcess second(writer("Second"));
    // One signal for each of the two waiting children.
    go.give();
    go.give();
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);

    const ProfileSnapshot file = ini.Snapshot();
    // Each program wrote to its own section, so a missing key means that one write put back a text
    // read before the other's write. The comparison adds 1 for each key that holds its value.
    for (const std::string section : {"First", "Second"}) {
        int kept = 0;
        for (int k = 0; k < Keys; ++k)
            kept += file.ReadString(section, "Key" + std::to_string(k), "") == section + std::to_string(k);
        EXPECT_EQ(kept, Keys) << section;
    }
    EXPECT_EQ(filesInFolder(), 1u); // neither a lock file nor a temporary file is left
}

// Beside a program that writes keys without a pause, each of another
// program's writes waits about one write of that program, not until the
// lock's longest wait runs out.
TEST_F(ProfileFileTest, AWriterBesideABusyWriterWaitsAboutOneOfItsWrites)
{
    // A file of some size, so that each write holds the lock a few
    // milliseconds, as a write to a slower disk does.
    given("[Notes]\n" + std::string(400000, ';') + "\n");
    // Given after the first busy write, so Count is already in the file when the parent reads it,
    // and the waiting begins beside a program that is really writing.
    Signal started;
    ChildProcess busy([&started] {
        ProfileFile file(IniName);
        // Runs until a file named stop appears in the shared current directory.
        for (int n = 0; !fs::exists("stop"); ++n) {
            file.WriteInteger("Busy", "Count", n);
            if (n == 0)
                started.give();
        }
    });
    started.await();
    const auto busyCount = [this] { return ini.ReadInteger("Busy", "Count", -1); };
    const std::int64_t countBefore = busyCount();

    constexpr int Writes = 40;
    auto longest = std::chrono::steady_clock::duration::zero();
    for (int k = 0; k < Writes; ++k) {
        const auto start = std::chrono::steady_clock::now();
        try {
            ini.WriteString("Waiter", "Key" + std::to_string(k), std::to_string(k));
        } catch (const InOutError& error) {
            // Leaves the loop but not the test: the stop file must still be written below, or the
            // child would go on for good.
            ADD_FAILURE() << "write " << k << ": " << error.what();
            break;
        }
        // The slowest single write matters, not the average, since one starved write among forty
        // fast ones would hardly move the average.
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    // Read before the stop file is made, so the growth covers the time in which the parent was
    // writing.
    const std::int64_t countAfter = busyCount();
    writeFileBytes(dir.file("stop"), "");
    EXPECT_EQ(busy.wait(), 0);

    EXPECT_LT(longest, std::chrono::seconds(1))
        << "longest wait " << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count() << " ms";
    // Without this check a stalled child would let the time limit pass with no competition for the
    // lock.
    EXPECT_GT(countAfter, countBefore) << "the other program wrote all the while";
    const ProfileSnapshot file = ini.Snapshot();
    int kept = 0;
    for (int k = 0; k < Writes; ++k)
        kept += file.ReadString("Waiter", "Key" + std::to_string(k), "") == std::to_string(k);
    EXPECT_EQ(kept, Writes);
}

TEST_F(ProfileFileTest, NamedPipeInPlaceOfTheFile)
{
    // Opening a named pipe for reading normally blocks until some program opens it for writing, so
    // a plain open would hang here. The read must come back with the default instead.
    makeNamedPipe(dir.file("WAVENEST.INI"));
    std::string read;
    EXPECT_TRUE(returnsWithoutAWriter(dir.file("WAVENEST.INI"), [&] { read = ini.ReadString("S", "k", "d"); }));
    EXPECT_EQ(read, "d");
    try {
        ini.WriteString("S", "k", "v");
        FAIL() << "a pipe was written";
    } catch (const InOutError& error) {
        EXPECT_STREQ(error.what(), "Unable to write to .\\WAVENEST.INI");
    }
    // The pipe must still be a pipe, not replaced by a regular file.
    EXPECT_EQ(fs::status(dir.file("WAVENEST.INI")).type(), fs::file_type::fifo);
    EXPECT_EQ(filesInFolder(), 1u);
}
