/*
 * Checks TIniData against a real settings file in a temporary folder: defaults, parsing, limits,
 * writing, memory use and the number of times the file is opened. A TIniData reads all its groups
 * when it is made; after that setters change only memory, a Write method stores its own group, and
 * a Read method replaces the group in memory with what is stored. Tests therefore prepare the file
 * first, then create the object, and check results through a fresh TIniData, a ProfileFile or the
 * raw bytes.
 */
#include "settings/Errors.h"
#include "settings/IniData.h"
#include "settings/Utf8Text.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace wavenest;
using wavenest::test::readFileBytes;
using wavenest::test::TempCurrentDir;
using wavenest::test::writeFileBytes;

namespace {

// The folder member is built before the constructor body, and a new fixture is made for each test,
// so no settings file is left over from the test before.
struct IniDataTest : ::testing::Test {
    TempCurrentDir dir;

    IniDataTest() { InitSettingsFileName(); }
    void given(const std::string& bytes) { writeFileBytes(dir.file("WAVENEST.INI"), bytes); }
    std::string bytes() const { return readFileBytes(dir.file("WAVENEST.INI")); }
    // Looks at the stored keys directly, without the values a TIniData holds in memory.
    ProfileFile file() const { return ProfileFile(SettingsFileName); }
};

} // namespace

TEST_F(IniDataTest, MissingFileGivesTheDefaults)
{
    EXPECT_EQ(SettingsFileName, ".\\WAVENEST.INI");
    const TIniData ini;
    for (const HeaderIndex h : AllHeaders)
        EXPECT_TRUE(ini.GetHeaderLines(h).empty());
    // The defaults differ by group: a tool has empty texts but launches TCP/IP, options start at 1
    // and desktop states at 0. Later tests store the opposite value where they must tell a key
    // that was read from one that was not.
    for (const ToolIndex t : AllTools) {
        EXPECT_EQ(ini.GetToolExecutable(t), "");
        EXPECT_EQ(ini.GetToolDescription(t), "");
        EXPECT_TRUE(ini.GetLaunchTcpip(t));
    }
    for (const ToolOptionIndex o : AllToolOptions)
        EXPECT_EQ(ini.GetToolOption(o), 1);
    for (const DesktopStateIndex d : AllDesktopStates)
        EXPECT_EQ(ini.GetDesktopState(d), 0);
    for (int r = 0; r < RecentFileCount; ++r)
        EXPECT_EQ(ini.GetRecentFile(r), "");
    EXPECT_EQ(ini.GetDefaultField(DefaultFieldIndex::FTPLogin), "");
    EXPECT_EQ(ini.GetDefaultField(DefaultFieldIndex::FTPPassword), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("WAVENEST.INI"))); // reading writes nothing
}

TEST_F(IniDataTest, ReadsEveryGroupFromItsSectionsAndKeys)
{
    // "[title]" and "line1" are in small letters on purpose: sections and keys are matched without
    // regard to case.
    given("[WWW Header]\nLine1=Web\n"
          "[title]\nline1=My sites\n"
          "[Winsock Tools Executables]\nWWW=C:\\WEB\\NETSCAPE.EXE\nUser1=C:\\U.EXE\n"
          "MinimizeWavenest=0\nCOMPort=3\n"
          "[Winsock Tools Descriptions]\nManager=Trumpet Winsock\n"
          "[Winsock Launch TCPIP]\nFTP=0\nGopher=2\n"
          "[Desktop State]\nCurrentSiteType=2\nCatSummaryOnTop=1\n"
          "[Recent Files]\nFile1=A.SDB\nFile3=C.SDB\n"
          "[Default Fields]\nFTPLogin=anonymous\nFTPPassword=me@host\n");
    const TIniData ini;
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::WWW), HeaderLineList{"Web"});
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::Title), HeaderLineList{"My sites"});
    EXPECT_EQ(ini.GetToolExecutable(ToolIndex::WWW), "C:\\WEB\\NETSCAPE.EXE");
    EXPECT_EQ(ini.GetToolExecutable(ToolIndex::User1), "C:\\U.EXE");
    EXPECT_EQ(ini.GetToolDescription(ToolIndex::Manager), "Trumpet Winsock");
    EXPECT_FALSE(ini.GetLaunchTcpip(ToolIndex::FTP));
    // Any number but 0 tested here counts as true, so the stored 2 does.
    EXPECT_TRUE(ini.GetLaunchTcpip(ToolIndex::Gopher));
    // WWW has no key in the launch section and falls back to true.
    EXPECT_TRUE(ini.GetLaunchTcpip(ToolIndex::WWW));
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::MinimizeWavenest), 0);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::MinimizeTCPIP), 1);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::COMPort), 3);
    EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::CurrentSiteType), 2);
    EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::CatSummaryOnTop), 1);
    EXPECT_EQ(ini.GetRecentFile(0), "A.SDB");
    // File2 is missing between File1 and File3. Unlike header lines, recent files do not end at a
    // gap: the slot stays empty and the next one is still read.
    EXPECT_EQ(ini.GetRecentFile(1), "");
    EXPECT_EQ(ini.GetRecentFile(2), "C.SDB");
    EXPECT_EQ(ini.GetDefaultField(DefaultFieldIndex::FTPLogin), "anonymous");
    EXPECT_EQ(ini.GetDefaultField(DefaultFieldIndex::FTPPassword), "me@host");
}

TEST_F(IniDataTest, HeaderTextsKeepEmptyLinesAndEndAtAGap)
{
    // "--" is the stored form of an empty line and keeps the text going, while a missing number
    // ends it: Gopher has no Line2, so its Line3 is not read.
    given("[FTP Header]\nLine1=Heading\nLine2=--\nLine3=Footer\n"
          "[Gopher Header]\nLine1=Only\nLine3=after the gap\n");
    TIniData ini;
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::FTP), (HeaderLineList{"Heading", "", "Footer"}));
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::Gopher), HeaderLineList{"Only"});

    ini.WriteHeaderLines();
    // The new variable hides the fixture's method of the same name, so the call needs "this".
    const ProfileFile file = this->file();
    EXPECT_EQ(
        file.ReadSectionValues("FTP Header"),
        (std::vector<std::pair<std::string, std::string>>{{"Line1", "Heading"}, {"Line2", "--"}, {"Line3", "Footer"}}));
    // The gap's stale key is gone, so the text reads back as written.
    EXPECT_EQ(file.ReadSection("Gopher Header"), std::vector<std::string>{"Line1"});
}

TEST_F(IniDataTest, WritingAShorterHeaderTextRemovesTheStaleLines)
{
    // Only keys of the form Line plus a plain number belong to the header text. "Line07" has a
    // leading zero and must survive every write, as must "Comment".
    given("[Title]\nComment=kept\nLine1=a\nLine2=b\nLine3=c\nLine4=d\nLine5=e\nLine07=not a line key\n");
    TIniData ini;
    // GetHeaderLines returns a reference, so assigning to it edits the text held in memory.
    ini.GetHeaderLines(HeaderIndex::Title) = {"  first", "second"};
    ini.SetHeaderLines(HeaderIndex::Telnet, {"x"});
    ini.WriteHeaderLines();
    // Two lines replace five: Line1 and Line2 are rewritten, Line3 to Line5 are removed, and the
    // foreign keys keep their order.
    EXPECT_EQ(file().ReadSection("Title"), (std::vector<std::string>{"Comment", "Line1", "Line2", "Line07"}));

    // Empties the text in memory only; the read that follows must bring back both stored lines,
    // with the blanks in front of "first".
    ini.GetHeaderLines(HeaderIndex::Title).clear();
    ini.ReadHeaderLines();
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::Title), (HeaderLineList{"  first", "second"}));
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::Telnet), HeaderLineList{"x"});

    // Writing an empty text removes all its line keys, but the section stays because it holds
    // other keys.
    ini.GetHeaderLines(HeaderIndex::Title).clear();
    ini.WriteHeaderLines();
    EXPECT_EQ(file().ReadSection("Title"), (std::vector<std::string>{"Comment", "Line07"}));
}

TEST_F(IniDataTest, ReadHeaderLinesDropsEditsThatWereNotWritten)
{
    given("[Title]\nLine1=stored\n");
    TIniData ini;
    ini.GetHeaderLines(HeaderIndex::Title).push_back("unsaved");
    // The read replaces the list instead of adding to it, so "unsaved" is gone and "stored"
    // appears once.
    ini.ReadHeaderLines();
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::Title), HeaderLineList{"stored"});
}

TEST_F(IniDataTest, OptionsKeepTheirLowEightBits)
{
    // Numbers may be decimal or hexadecimal, with "0x" or "$" in front, and may follow blanks.
    // What does not fit a byte is cut to its low eight bits: 300 - 256 = 44, and -1 becomes 255. A
    // text that is no number gives the default 1.
    given("[Winsock Tools Executables]\nMinimizeWavenest=0x1F\nMinimizeTCPIP=no number\n"
          "UnloadTCPIP=300\nShowModemStatus=-1\nModemStatusOnTop=$10\nCOMPort=  2\n");
    TIniData ini;
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::MinimizeWavenest), 31);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::MinimizeTCPIP), 1);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::UnloadTCPIP), 44);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::ShowModemStatus), 255);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::ModemStatusOnTop), 16);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::COMPort), 2);

    // The setter cuts in the same way as the reader: 258 - 256 = 2.
    ini.SetToolOption(ToolOptionIndex::COMPort, 258);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::COMPort), 2);
    ini.WriteToolOptions();
    const ProfileFile file = this->file();
    // The file receives the reduced decimal value, so the stored 300 turns into 44 and 0x1F into
    // 31 after one write.
    EXPECT_EQ(file.ReadString("Winsock Tools Executables", "UnloadTCPIP", ""), "44");
    EXPECT_EQ(file.ReadString("Winsock Tools Executables", "ShowModemStatus", ""), "255");
    EXPECT_EQ(file.ReadString("Winsock Tools Executables", "MinimizeWavenest", ""), "31");
}

// A hand-edited number that does not fit its 16-bit field reads as the
// group's default, at creation and at every later read; the keys beside it
// read as they stand, and the edges of the field are kept.
TEST_F(IniDataTest, ValuesBeyondSixteenBitsGiveTheDefault)
{
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        // Exactly one of option and desktop is set in a case; it selects the getter, the setter
        // and the read method to use.
        std::optional<ToolOptionIndex> option;
        std::optional<DesktopStateIndex> desktop;
        int value;
    };
    const char* const tools = "Winsock Tools Executables";
    const char* const desktop = "Desktop State";
    // The 16-bit check comes before the cut to eight bits. So 70000 gives the default 1, not its
    // low byte 112, while -32768 and 32767 fit and are then cut for options: 0x8000 leaves 0 and
    // 0x7FFF leaves 255. Desktop states keep the full 16 bits.
    const Case cases[] = {
        {desktop, "CurrentCategory", "32768", {}, DesktopStateIndex::CurrentCategory, 0},
        {desktop, "CurrentCategory", "2147483647", {}, DesktopStateIndex::CurrentCategory, 0},
        {desktop, "CurrentCategory", "-32769", {}, DesktopStateIndex::CurrentCategory, 0},
        {desktop, "CurrentSiteType", "99999999999", {}, DesktopStateIndex::CurrentSiteType, 0},
        {desktop, "CurrentSiteType", "99999999999999999999999", {}, DesktopStateIndex::CurrentSiteType, 0},
        {desktop, "SiteSummaryOpen", "0x10000", {}, DesktopStateIndex::SiteSummaryOpen, 0},
        {desktop, "CurrentCategory", "-32768", {}, DesktopStateIndex::CurrentCategory, -32768},
        {desktop, "SiteSummaryOpen", "32767", {}, DesktopStateIndex::SiteSummaryOpen, 32767},
        {tools, "COMPort", "99999", ToolOptionIndex::COMPort, {}, 1},
        {tools, "ShowModemStatus", "70000", ToolOptionIndex::ShowModemStatus, {}, 1},
        {tools, "MinimizeWavenest", "-32769", ToolOptionIndex::MinimizeWavenest, {}, 1},
        {tools, "UnloadTCPIP", "$FFFFFFFFFFFFFFFFFF", ToolOptionIndex::UnloadTCPIP, {}, 1},
        {tools, "MinimizeWavenest", "-32768", ToolOptionIndex::MinimizeWavenest, {}, 0},
        {tools, "MinimizeTCPIP", "32767", ToolOptionIndex::MinimizeTCPIP, {}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // A key after it that no case uses: the read goes on past the value.
        given(std::string("[") + c.section + "]\n" + c.key + "=" + c.stored +
              "\nModemStatusOnTop=0\nCatSummaryOnTop=1\n");
        // Brings both kinds of value to int, so that one comparison serves the two groups.
        const auto value = [&c](const TIniData& ini) {
            return c.option ? int{ini.GetToolOption(*c.option)} : int{ini.GetDesktopState(*c.desktop)};
        };
        TIniData ini;
        EXPECT_EQ(value(ini), c.value);
        if (c.option) {
            // The stored 0 differs from the default 1, which proves that the key after the bad
            // value was really read.
            EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::ModemStatusOnTop), 0);
            // No case expects 5, so the second check can pass only if the read replaces this
            // value.
            ini.SetToolOption(*c.option, 5);
            ini.ReadToolOptions();
        } else {
            // Here the default is 0, so the stored 1 gives the same proof for the desktop group.
            EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::CatSummaryOnTop), 1);
            ini.SetDesktopState(*c.desktop, 5);
            ini.ReadDesktopState();
        }
        EXPECT_EQ(value(ini), c.value) << "read again";
    }
}

TEST_F(IniDataTest, DesktopStateReachesTheFileOnlyThroughItsWriter)
{
    given("[Desktop State]\nCurrentCategory=-5\n");
    TIniData ini;
    EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::CurrentCategory), -5);
    ini.SetDesktopState(DesktopStateIndex::CurrentSiteType, 4);
    // The setter has not touched the file: even its bare line feeds are unchanged.
    EXPECT_EQ(bytes(), "[Desktop State]\nCurrentCategory=-5\n");

    ini.WriteDesktopState();
    // The writer stores all seven states, not just the changed one, and the file's line ends
    // become CR LF.
    EXPECT_EQ(bytes(),
              "[Desktop State]\r\nCurrentCategory=-5\r\nCurrentSiteType=4\r\nSiteSummaryOpen=0\r\n"
              "SiteSummarySorted=0\r\nSiteSummaryOnTop=0\r\nCatSummaryOpen=0\r\nCatSummaryOnTop=0\r\n");
    EXPECT_EQ(TIniData().GetDesktopState(DesktopStateIndex::CurrentCategory), -5);
}

TEST_F(IniDataTest, ToolGroupsAndRecentFilesRoundTrip)
{
    TIniData ini;
    ini.SetToolExecutable(ToolIndex::FTP, "C:\\NET\\FTP.EXE");
    ini.SetToolDescription(ToolIndex::Manager, "Trumpet Winsock");
    ini.SetLaunchTcpip(ToolIndex::Telnet, false);
    ini.SetRecentFile(0, "NEW.SDB");
    ini.SetRecentFile(1, "OLD.SDB");
    // No writer is called for this group, so the value must not show up in the file.
    ini.SetDefaultField(DefaultFieldIndex::FTPLogin, "in memory only");
    ini.WriteToolExecutables();
    ini.WriteToolDescriptions();
    ini.WriteLaunchTcpip();
    ini.WriteRecentFiles();

    const ProfileFile file = this->file();
    // Tool options live in this same section, yet none appear: writing the executables stores only
    // the nine tool keys, including those with empty values.
    EXPECT_EQ(
        file.ReadSection("Winsock Tools Executables"),
        (std::vector<std::string>{"WWW", "EMail", "FTP", "FSP", "Gopher", "Archie", "Telnet", "Manager", "User1"}));
    EXPECT_EQ(file.ReadString("Winsock Launch TCPIP", "Telnet", ""), "0");
    EXPECT_EQ(file.ReadString("Winsock Launch TCPIP", "WWW", ""), "1");
    // The key exists with an empty value. Had it been left out, the fallback "absent" would come
    // back.
    EXPECT_EQ(file.ReadString("Recent Files", "File3", "absent"), "");
    EXPECT_FALSE(file.SectionExists("Default Fields"));

    // A second object has only the file to read from, so these values must have been stored.
    const TIniData again;
    EXPECT_EQ(again.GetToolExecutable(ToolIndex::FTP), "C:\\NET\\FTP.EXE");
    EXPECT_EQ(again.GetToolDescription(ToolIndex::Manager), "Trumpet Winsock");
    EXPECT_FALSE(again.GetLaunchTcpip(ToolIndex::Telnet));
    EXPECT_TRUE(again.GetLaunchTcpip(ToolIndex::WWW));
    EXPECT_EQ(again.GetRecentFile(0), "NEW.SDB");
    EXPECT_EQ(again.GetRecentFile(1), "OLD.SDB");
    EXPECT_EQ(again.GetRecentFile(2), "");
}

TEST_F(IniDataTest, IndexesOutsideTheTablesRaiseTheRangeError)
{
    TIniData ini;
    // The tables are wider than the enumerations: the numbers up to 10 are
    // taken, beyond them refused.
    EXPECT_NO_THROW(ini.GetToolExecutable(ToolIndex{10}));
    EXPECT_NO_THROW(ini.GetHeaderLines(HeaderIndex{10}));
    // 11 is the first number above the header table and -1 the first below it; getters and setters
    // must both check.
    EXPECT_THROW(ini.GetHeaderLines(HeaderIndex{11}), RangeError);
    EXPECT_THROW(ini.SetHeaderLines(HeaderIndex{-1}, {}), RangeError);
    EXPECT_THROW(ini.GetToolExecutable(ToolIndex{11}), RangeError);
    EXPECT_THROW(ini.SetToolDescription(ToolIndex{-1}, "x"), RangeError);
    EXPECT_THROW(ini.GetLaunchTcpip(ToolIndex{11}), RangeError);
    // The smaller tables end sooner. The refused numbers are the first ones past the end: 6 for
    // options, 7 for desktop states, 3 for recent files and 2 for default fields.
    EXPECT_THROW(ini.SetToolOption(ToolOptionIndex{6}, 1), RangeError);
    EXPECT_THROW(ini.GetDesktopState(DesktopStateIndex{7}), RangeError);
    EXPECT_THROW(ini.SetRecentFile(3, "x"), RangeError);
    EXPECT_THROW(ini.GetDefaultField(DefaultFieldIndex{2}), RangeError);
}

TEST_F(IniDataTest, TextsAreCutTo255Characters)
{
    TIniData ini;
    std::string longText;
    // Each sign takes three bytes, so the text has 300 characters in 900 bytes. The limit counts
    // characters: 255 of them, or 765 bytes, must remain.
    for (int i = 0; i < 300; ++i)
        longText += "\xE2\x82\xAC"; // €
    ini.SetToolExecutable(ToolIndex::WWW, longText);
    ini.SetRecentFile(0, longText);
    EXPECT_EQ(utf8Length(ini.GetToolExecutable(ToolIndex::WWW)), 255u);
    EXPECT_EQ(utf8Length(ini.GetRecentFile(0)), 255u);
    // A cut at 255 bytes would also fall between two signs here, so the length checks above are
    // what tell a byte limit from a character limit.
    EXPECT_TRUE(isValidUtf8(ini.GetToolExecutable(ToolIndex::WWW)));
}

TEST_F(IniDataTest, RefusedWriteNamesTheSettingsFile)
{
    given("[Recent Files]\nFile1=A.SDB\n");
    // The owner may still read, so the object below is created normally and only the write is
    // refused.
    std::filesystem::permissions(dir.file("WAVENEST.INI"), std::filesystem::perms::owner_read);
    TIniData ini;
    ini.SetRecentFile(0, "B.SDB");
    try {
        ini.WriteRecentFiles();
        FAIL() << "the write was not refused";
    } catch (const InOutError& error) {
        // The message shows the name as the settings use it, with the backslash, not the resolved
        // path.
        EXPECT_STREQ(error.what(), "Unable to write to .\\WAVENEST.INI");
    }
    // A refused write must leave the old content whole, down to its line ends.
    EXPECT_EQ(bytes(), "[Recent Files]\nFile1=A.SDB\n");
}

TEST_F(IniDataTest, ValuesBeyondSixtyFourBitsGiveTheDefault)
{
    // 99999999999999999999 is above 2^64, about 1.8 * 10^19, and -$10000000000000000 is exactly
    // -2^64. Text after such a number, as in "sites", does not change the outcome. Each section
    // also holds a normal key whose value differs from its default, to show that reading goes on.
    given("[Winsock Tools Executables]\nCOMPort=99999999999999999999\nMinimizeTCPIP=-$10000000000000000\n"
          "ShowModemStatus=0\n"
          "[Winsock Launch TCPIP]\nFTP=99999999999999999999\nWWW=0\n"
          "[Desktop State]\nCurrentSiteType=99999999999999999999\nCurrentCategory=99999999999999999999 sites\n"
          "SiteSummaryOpen=1\n");
    const TIniData ini;
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::COMPort), 1);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::MinimizeTCPIP), 1);
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::ShowModemStatus), 0);
    // The launch flag falls back to true for a number that is too large, as it does for a missing
    // key.
    EXPECT_TRUE(ini.GetLaunchTcpip(ToolIndex::FTP));
    EXPECT_FALSE(ini.GetLaunchTcpip(ToolIndex::WWW));
    EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::CurrentSiteType), 0);
    EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::CurrentCategory), 0);
    EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::SiteSummaryOpen), 1);
}

// The peak memory of this process so far, in bytes.
std::int64_t peakMemory()
{
    struct rusage usage { };
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports the peak in kilobytes, hence the factor 1024.
    return std::int64_t{usage.ru_maxrss} * 1024;
}

// A large file of short lines is read, and a key written to it, in memory
// of about the file's size, not in some for every line.
TEST_F(IniDataTest, ALargeFileOfShortLinesTakesMemoryOfAboutItsSize)
{
    {
        // Binary mode keeps the CR LF pairs as written. The enclosing block closes the stream, so
        // all data is in the file before its size is taken.
        std::ofstream out(dir.file("WAVENEST.INI"), std::ios::binary);
        out << "[Desktop State]\r\nCurrentCategory=5\r\n";
        std::string block;
        const char* const shortLines[] = {"\r\n", ";\r\n", "a=1\r\n", "b = 2\r\n"};
        // Builds a block of at least 64 KiB. A heading comes at n = 0, 50, 100 and so on; the
        // other lines take turns by n % 4: empty line, comment and two keys.
        for (int n = 0; block.size() < 64 * 1024; ++n)
            block += n % 50 == 0 ? "[Notes]\r\n" : shortLines[n % 4];
        // Whole blocks are written until 20 MiB is reached, so the file ends up slightly larger
        // than that.
        for (std::size_t size = 0; size < (20u << 20); size += block.size())
            out << block;
        // This section is last, so finding File1 takes a pass over the entire file.
        out << "[Recent Files]\r\nFile1=LAST.SDB\r\n";
    }
    const auto fileSize = static_cast<std::int64_t>(std::filesystem::file_size(dir.file("WAVENEST.INI")));

    // In a process of its own, whose peak is this reading's.
    const std::filesystem::path report = dir.file("report.txt");
    wavenest::test::ChildProcess reader([&report] {
        // A peak never falls, so only the growth beyond what the process had already used is
        // measured.
        const std::int64_t before = peakMemory();
        const TIniData ini;
        // The write is inside the measured stretch too, because it has to work through the large
        // file as well.
        ProfileFile(SettingsFileName).WriteString("Recent Files", "File2", "NEXT.SDB");
        // The unnamed stream is closed at the end of this statement, so the report is complete
        // before the process ends.
        std::ofstream(report) << peakMemory() - before << ' ' << ini.GetDesktopState(DesktopStateIndex::CurrentCategory)
                              << ' ' << ini.GetRecentFile(0);
    });
    // The report may be read only after the child has ended; a failed child stops the test here.
    ASSERT_EQ(reader.wait(), 0);
    std::int64_t grown = 0;
    int category = 0;
    std::string recent;
    std::ifstream(report) >> grown >> category >> recent;

    EXPECT_LT(grown, 2 * fileSize) << "the file has " << fileSize << " bytes";
    EXPECT_EQ(category, 5);
    EXPECT_EQ(recent, "LAST.SDB");
    EXPECT_EQ(file().ReadString("Recent Files", "File2", ""), "NEXT.SDB");
    // The file grows by exactly the new line: 14 characters and CR LF, 16 bytes in all.
    EXPECT_EQ(std::int64_t(std::filesystem::file_size(dir.file("WAVENEST.INI"))),
              fileSize + std::int64_t(std::string_view("File2=NEXT.SDB\r\n").size()))
        << "the other lines stay as they were";
}

TEST_F(IniDataTest, CreationReadsTheFileOnceAndEachWriteReadsItAfresh)
{
    given("[WWW Header]\nLine1=Web\nLine2=--\nLine3=end\n[Title]\nLine1=Sites\n"
          "[Winsock Tools Executables]\nWWW=web\nCOMPort=2\n[Winsock Tools Descriptions]\nWWW=Browser\n"
          "[Winsock Launch TCPIP]\nWWW=0\n[Desktop State]\nCurrentCategory=4\n"
          "[Recent Files]\nFile1=a.sdb\n[Default Fields]\nFTPLogin=anonymous\n");
    // Non-blocking, so that reading an empty queue fails at once and ends the loop in opens
    // instead of hanging the test.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // Closes are watched too: the system merges repeated events that follow
    // each other, and an open and a close differ.
    ASSERT_GE(::inotify_add_watch(watch, dir.file("WAVENEST.INI").c_str(), IN_OPEN | IN_CLOSE), 0);
    // Counts the opens since the last call: reading takes the events out of the queue, and the
    // count starts again at 0.
    const auto opens = [watch] {
        int count = 0;
        // The buffer is read as inotify_event structures and so needs their alignment.
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                count += (event->mask & IN_OPEN) != 0;
                // An event is followed by len bytes of name, so the step to the next one is the
                // structure plus that length.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    };

    TIniData ini;
    // One open serves all the groups, although they come from seven sections.
    EXPECT_EQ(opens(), 1);
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::WWW), (HeaderLineList{"Web", "", "end"}));
    EXPECT_EQ(ini.GetToolOption(ToolOptionIndex::COMPort), 2);
    EXPECT_FALSE(ini.GetLaunchTcpip(ToolIndex::WWW));
    EXPECT_EQ(ini.GetDesktopState(DesktopStateIndex::CurrentCategory), 4);
    EXPECT_EQ(ini.GetRecentFile(0), "a.sdb");
    EXPECT_EQ(ini.GetDefaultField(DefaultFieldIndex::FTPLogin), "anonymous");
    ini.ReadHeaderLines();
    // This is one new open, not the one from creation: the getters read memory, and
    // ReadHeaderLines goes to the file again.
    EXPECT_EQ(opens(), 1);
    ::close(watch);

    // Another program changes the file after the creation: a write keeps its change.
    ProfileFile other(SettingsFileName);
    // From here on the file says 9 while ini still holds the 4 it read at creation.
    other.WriteString("Desktop State", "CurrentCategory", "9");
    ini.SetRecentFile(0, "b.sdb");
    ini.WriteRecentFiles();
    // Writing the recent files must start from the file's present content and change only its own
    // section; a copy kept since creation would put the 4 back.
    EXPECT_EQ(file().ReadString("Desktop State", "CurrentCategory", ""), "9");
    EXPECT_EQ(file().ReadString("Recent Files", "File1", ""), "b.sdb");
}
