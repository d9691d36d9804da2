/*
 * Saves and loads whole site databases in a temporary folder and checks the lines of the file,
 * what a load gives back, and that a failed load or save leaves the sites in memory and the file
 * on disk as they were. Many tests save a database, take it apart with splitLines, change lines by
 * their index and write it back with joinLines; their index arithmetic rests on the layout that
 * the first test pins down. Other tests bring about failing allocations, a full disk, killed
 * processes and a second process that saves the same file.
 */
#include "AllocationFailure.h"
#include "SiteDbTestSupport.h"

#include "settings/Errors.h"
#include "sitedb/AtomicFile.h"
#include "sitedb/AvailableMemory.h"
#include "sitedb/DatabaseFileKind.h"
#include "support/ChildProcess.h"
#include "support/FullDisk.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <unistd.h>

using namespace wavenest;
using namespace wavenest::test;
namespace T = wavenest::SiteTypes;
namespace F = wavenest::SiteFields;
namespace fs = std::filesystem;

namespace {

// Line numbers of a saved 1.20 file (1 is the header).
constexpr std::size_t ListColorLine = 52;
// Line numbers count from 1, as in the error messages, and vector indexes from 0:
// lines[SiteTypeCountLine - 1] is the count itself, and lines[ListColorLine] is the line after the
// colour. The 52 comes from 5 lines up to the type count, 14 for seven pairs of name and bitmap,
// and 32 categories, which makes 51 lines before the colour.
constexpr std::size_t SiteTypeCountLine = 5;

// Every line has to end in CR LF, the last one too, since each step goes on two bytes past the
// line end found. The last line end adds no empty line, so joinLines gives the same bytes back.
std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

std::string fixture(const std::string& name) { return std::string(WAVENEST_TEST_DATA) + "/sitedb/" + name; }

std::vector<std::string> folderEntries()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives the names in no fixed order, so they are sorted to make two
    // listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

struct DatabaseFileTest : ::testing::Test {
    TempCurrentDir dir;
};

} // namespace

TEST_F(DatabaseFileTest, SavedFileBeginsWithVersionSiteTypesAndCategories)
{
    Database db;
    db.SaveToFile("db.sdb", nullptr);
    const std::vector<std::string> lines = splitLines(readFileBytes("db.sdb"));
    // The empty line is the header of a file without a password, 1 and 20 give the version 1.20,
    // and 7 is the number of name and bitmap pairs that follow.
    std::vector<std::string> expected = {"", "1", "20", "0", "7"};
    for (int t = 0; t < T::Used; ++t) {
        expected.emplace_back(DefaultSiteTypeNames[t]);
        expected.emplace_back(DefaultBitmapFiles[t]);
    }
    for (int c = 1; c <= CategoryCount; ++c)
        expected.push_back("Group " + std::to_string(c));
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())), expected);
    // The list font takes five lines after its colour, beginning with name, height and size. Each
    // of the 13 fields takes six, one line before its name and then the same five. The total below
    // is 52 + 5 + 78 + 189 = 324 lines for a database without sites.
    EXPECT_EQ(lines[ListColorLine - 1], std::to_string(0x00800080));
    EXPECT_EQ(lines[ListColorLine], "Arial");
    EXPECT_EQ(lines[ListColorLine + 1], "-12");
    EXPECT_EQ(lines[ListColorLine + 2], "9");
    // Fonts, then seven sections of count and 13 labels with their flags.
    EXPECT_EQ(lines.size(), ListColorLine + 5 + 13 * 6 + 7 * (1 + 26));
}

TEST_F(DatabaseFileTest, SaveAndLoadGiveBackEverything)
{
    // Once unprotected and once with a password that holds a character of two bytes.
    for (const std::string password : {"", "pass\xC3\xA9"}) {
        Database saved;
        fillSampleDatabase(saved);
        saved.DataFile.SetPassword(password);
        ASSERT_EQ(saved.SaveToFile("db.sdb", nullptr), 0);

        Database loaded;
        loaded.DataFile.SetPassword(password);
        ASSERT_EQ(loaded.LoadFromFile("db.sdb", nullptr), 0);
        expectSameDatabase(saved, loaded);
        // The count is not summed over the databases alive: saved and loaded hold 8 sites each,
        // and the result is 8, not 16.
        EXPECT_EQ(TotalSites(), 8);
        EXPECT_EQ(loaded.FTPList[0]->Category(), 31);
        EXPECT_EQ(loaded.WWWList[1]->SummaryIndex(), 3);
    }
}

TEST_F(DatabaseFileTest, EmptyDescriptionAndRecordsStandingTwice)
{
    Database db;
    auto gopher =
        std::make_shared<GopherInfo>("G", "h", "--", "--", std::vector<std::string>{}, userFields(), 1, 70, 0);
    db.AddGopherSite(gopher);
    // AddGopherSite has already put the record in the list, so the same object now stands there
    // twice. The save writes it twice, and the load makes two separate objects of it.
    db.GopherList.Add(gopher);
    db.SaveToFile("db.sdb", nullptr);
    const std::string bytes = readFileBytes("db.sdb");
    // An empty description is written as a count of 1 and the line "--", so it reads back as one
    // line "--" and not as an empty list.
    EXPECT_NE(bytes.find("G\r\nh\r\n--\r\n1\r\n--\r\n"), std::string::npos);

    Database loaded;
    ASSERT_EQ(loaded.LoadFromFile("db.sdb", nullptr), 0);
    ASSERT_EQ(loaded.GopherList.Count(), 2);
    EXPECT_NE(loaded.GopherList[0], loaded.GopherList[1]);
    EXPECT_EQ(loaded.GopherList[1]->Description(), std::vector<std::string>{"--"});
    EXPECT_EQ(TotalSites(), 2);
}

TEST_F(DatabaseFileTest, OlderVersionsKeepWhatTheyDoNotHold)
{
    struct Case {
        const char* file;
        // The first two numbers say how many categories and fields a file of that version holds.
        // What lies beyond them must stay as it was set before the load.
        int categories;
        int fields;
        bool siteTypes;
    };
    const Case cases[] = {
        {"v105.sdb", 8, 12, false},
        {"v110.sdb", 16, 12, false},
        {"v111.sdb", 16, 13, false},
        {"v200.sdb", 32, 13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Database db;
        for (int i = 0; i < CategoryCount; ++i)
            db.SetCategoryName(i, "Mine " + std::to_string(i));
        db.SetFieldLabel(T::FTP, F::URLType, "Kept label");
        db.GetFieldFont(F::URLType).SetName("Kept font");
        db.SetSiteType(T::Telnet, "Mine", "MINE.BMP");
        db.AddWWWSite(makeWww("gone", "h"));
        ASSERT_EQ(db.LoadFromFile(fixture(c.file), nullptr), 0);

        // The last category of the file comes from the file, and the one after it keeps its own
        // name. For v105.sdb, which holds 8, number 7 begins with "Cat " and number 8 is still
        // "Mine 8".
        EXPECT_EQ(db.GetCategoryName(c.categories - 1).substr(0, 4), "Cat ");
        if (c.categories < CategoryCount) {
            EXPECT_EQ(db.GetCategoryName(c.categories), "Mine " + std::to_string(c.categories));
        }
        // Site types behave differently from labels and categories: a file that holds none puts
        // the built-in Telnet back in place of "Mine". A file that holds some of them leaves the
        // others alone, as SiteTypeCounts shows.
        EXPECT_EQ(db.GetSiteTypeName(T::Telnet), c.siteTypes ? "Type6 2.00" : "Telnet");
        EXPECT_EQ(db.GetSiteTypeBitmap(T::Telnet), c.siteTypes ? "T6.BMP" : "TELNET.BMP");
        EXPECT_EQ(db.GetFieldLabel(T::FTP, F::User2).substr(0, 6), "L2.11 ");
        EXPECT_FALSE(db.GetFieldVisible(T::FTP, F::Description));
        if (c.fields == 12) {
            EXPECT_EQ(db.GetFieldLabel(T::FTP, F::URLType), "Kept label");
            EXPECT_EQ(db.GetFieldFont(F::URLType).Name(), "Kept font");
        } else {
            EXPECT_EQ(db.GetFieldLabel(T::FTP, F::URLType).substr(0, 6), "L2.12 ");
            EXPECT_EQ(db.GetFieldFont(F::URLType).Name(), "Courier New");
        }
        EXPECT_EQ(db.GetListBoxFont().Name(), "Times New Roman");
        EXPECT_EQ(db.GetListBoxFont().Size(), 12);
        EXPECT_TRUE(db.GetListBoxFont().Style().bold);
        EXPECT_TRUE(db.GetFieldFont(F::SiteName).Style().italic);
        // The site added before the load is gone, because a load replaces the lists and does not
        // add to them.
        ASSERT_EQ(db.WWWList.Count(), 1);
        EXPECT_EQ(db.WWWList[0]->Description(), (std::vector<std::string>{"line one", "line two"}));
        EXPECT_EQ(db.WWWList[0]->Category(), 3);
        EXPECT_EQ(static_cast<const WWWInfo&>(*db.WWWList[0]).URLType(), 1);
        ASSERT_EQ(db.FTPList.Count(), 1);
        EXPECT_EQ(static_cast<const FTPInfo&>(*db.FTPList[0]).LoginPassword(), "guest@");
        EXPECT_EQ(db.FTPList[0]->SummaryIndex(), 1);
        EXPECT_EQ(TotalSites(), 2);
    }
    Database db;
    ASSERT_EQ(db.LoadFromFile(fixture("v105.sdb"), nullptr), 0);
    EXPECT_EQ(db.GetCategoryName(1), "Caf\xC3\xA9 1.05"); // an 8-bit line is Windows-1252
}

TEST_F(DatabaseFileTest, FontBlocksAsRead)
{
    Database db;
    db.GetListBoxFont().SetName("Before");
    db.SaveToFile("db.sdb", nullptr);
    std::vector<std::string> lines = splitLines(readFileBytes("db.sdb"));
    // The offsets count from the list font's name at ListColorLine: height, size and style are at
    // + 1, + 2 and + 4. The block of field 0 starts at + 5 with a line of its own, so its name is
    // at + 6, its size at + 8 and its style at + 10.
    lines[ListColorLine] = std::string(40, 'N'); // list font name
    lines[ListColorLine + 1] = "-40"; // height that disagrees with the size
    lines[ListColorLine + 2] = "11";
    lines[ListColorLine + 4] = "1011";
    lines[ListColorLine + 6] = ""; // field 0: empty name keeps the font's
    lines[ListColorLine + 10] = "12";
    writeFileBytes("db.sdb", joinLines(lines));

    Database loaded;
    loaded.GetFieldFont(F::SiteName).SetName("Own name");
    ASSERT_EQ(loaded.LoadFromFile("db.sdb", nullptr), 0);
    EXPECT_EQ(loaded.GetListBoxFont().Name(), std::string(31, 'N'));
    EXPECT_EQ(loaded.GetListBoxFont().Size(), 11);
    // The size decides and the -40 of the file is dropped: 11 points at 96 pixels per inch are
    // 14.67 pixels, which rounds to 15.
    EXPECT_EQ(loaded.GetListBoxFont().Height(), -15);
    EXPECT_EQ(loaded.GetListBoxFont().Style(), (FontStyle{true, true, false, true}));
    EXPECT_EQ(loaded.GetFieldFont(F::SiteName).Name(), "Own name");
    EXPECT_EQ(loaded.GetFieldFont(F::SiteName).Style(), (FontStyle{false, true, false, false}));
}

// Whatever font size a file holds, the database it loads into can be saved
// again and reads back with that size.
TEST_F(DatabaseFileTest, AHugeStoredFontSizeStillSaves)
{
    Database db;
    db.SaveToFile("db.sdb", nullptr);
    std::vector<std::string> lines = splitLines(readFileBytes("db.sdb"));
    // At 96 pixels per inch 30,000 points make a height of 40,000 pixels, more than a signed
    // 16-bit number holds. The height goes into the file along with the size, so saving must cope
    // with it and the next load must accept what was written.
    lines[ListColorLine + 2] = "30000";
    lines[ListColorLine + 8] = "-30000"; // field 0
    writeFileBytes("db.sdb", joinLines(lines));

    Database loaded;
    ASSERT_EQ(loaded.LoadFromFile("db.sdb", nullptr), 0);
    ASSERT_NO_THROW(loaded.SaveToFile("again.sdb", nullptr));
    Database again;
    ASSERT_EQ(again.LoadFromFile("again.sdb", nullptr), 0);
    EXPECT_EQ(again.GetListBoxFont().Size(), 30000);
    EXPECT_EQ(again.GetFieldFont(F::SiteName).Size(), -30000);
}

TEST_F(DatabaseFileTest, SiteTypeCounts)
{
    Database db;
    db.SetSiteType(T::Archie, "Five", "5.BMP");
    db.SetSiteType(T::Telnet, "Six", "6.BMP");
    db.SaveToFile("db.sdb", nullptr);
    std::vector<std::string> lines = splitLines(readFileBytes("db.sdb"));
    lines[SiteTypeCountLine - 1] = "5";
    // The pairs start at index 5, so type 5 is at 5 + 2 * 5 = 15 and type 6 at 17. Erasing 15 up
    // to but not including 19 takes out both pairs and leaves the lines after them in step with
    // the lowered count.
    lines.erase(lines.begin() + 15, lines.begin() + 19); // the pairs of types 5 and 6
    writeFileBytes("five.sdb", joinLines(lines));

    Database loaded;
    loaded.SetSiteType(T::WWW, "Zero", "0.BMP");
    loaded.SetSiteType(T::Telnet, "Mine", "MINE.BMP");
    ASSERT_EQ(loaded.LoadFromFile("five.sdb", nullptr), 0);
    // The file holds types 0 to 4, so "Zero" is replaced by the file's name, while type 6 is not
    // in it and keeps "Mine".
    EXPECT_EQ(loaded.GetSiteTypeName(T::WWW), "WWW");
    EXPECT_EQ(loaded.GetSiteTypeName(T::Telnet), "Mine");

    lines = splitLines(readFileBytes("db.sdb"));
    lines[SiteTypeCountLine - 1] = "8";
    // An eighth pair goes in to match the count, so the load fails on the count being too high and
    // not on lines that have shifted.
    lines.insert(lines.begin() + 19, {"Eight", "8.BMP"});
    writeFileBytes("eight.sdb", joinLines(lines));
    EXPECT_THROW(loaded.LoadFromFile("eight.sdb", nullptr), ListError);
    EXPECT_EQ(loaded.GetSiteTypeName(T::Telnet), "Mine");
}

TEST_F(DatabaseFileTest, WrongOrCancelledPasswordChangesNothing)
{
    {
        Database protectedDb;
        fillSampleDatabase(protectedDb);
        protectedDb.DataFile.SetPassword("right");
        protectedDb.SaveToFile("p.sdb", nullptr);
    }
    // Goes through the same steps as db, because there is nothing else to compare db with once the
    // loads have been tried on it.
    Database reference;
    fillSampleDatabase(reference);
    reference.SetCategoryName(0, "Open one");
    Database db;
    fillSampleDatabase(db);
    db.SetCategoryName(0, "Open one");
    db.GopherList.Delete(0);
    reference.GopherList.Delete(0);

    // An empty optional from the prompt stands for a cancelled question. A cancelled prompt, a
    // wrong password and an empty file name all make the load return 1 and throw nothing.
    FakePrompt cancel(std::nullopt), wrong("wrong");
    db.DataFile.SetPasswordPrompt(&cancel);
    EXPECT_EQ(db.LoadFromFile("p.sdb", nullptr), 1);
    db.DataFile.SetPasswordPrompt(&wrong);
    EXPECT_EQ(db.LoadFromFile("p.sdb", nullptr), 1);
    EXPECT_EQ(db.LoadFromFile("", nullptr), 1);
    expectSameDatabase(reference, db);
    // The wrong password that was typed must not stay set, or the next save would protect the file
    // with it.
    EXPECT_FALSE(db.DataFile.HasPassword());

    FakePrompt right("right");
    db.DataFile.SetPasswordPrompt(&right);
    ASSERT_EQ(db.LoadFromFile("p.sdb", nullptr), 0);
    EXPECT_EQ(db.DataFile.GetPassword(), "right");
    EXPECT_EQ(db.GetCategoryName(0), "Group 1");
}

TEST_F(DatabaseFileTest, BadFilesGiveAClearErrorAndChangeNothing)
{
    Database source;
    fillSampleDatabase(source);
    source.SaveToFile("good.sdb", nullptr);
    source.DataFile.SetPassword("pw");
    source.SaveToFile("good-pw.sdb", nullptr);
    const std::string good = readFileBytes("good.sdb");
    const std::vector<std::string> lines = splitLines(good);
    // The FTP site's category, and the Telnet section's count (one record follows its labels).
    const std::size_t categoryLine =
        static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "Archive") - lines.begin()) + 9;
    // Counted from the end, since Telnet is the last section: its one record takes 14 lines, the
    // 13 labels with their flags take 26 before that, and the count is the line above them.
    const std::size_t telnetCount = lines.size() - 14 - 26 - 1;

    struct Case {
        std::string name;
        std::string bytes;
        std::string lineText; // part of the message
    };
    std::vector<std::string> garbage = lines;
    garbage[SiteTypeCountLine - 1] = "7x";
    std::vector<std::string> tooMany = lines;
    tooMany[telnetCount] = "30000";
    std::vector<std::string> byte300 = lines;
    byte300[categoryLine - 1] = "300";
    std::vector<std::string> manyLines = lines;
    // Announces a second record and starts it with proper lines up to the description count, where
    // the file ends. The load has to notice that 32,767 lines cannot follow.
    manyLines[telnetCount] = "2";
    manyLines.push_back("n");
    manyLines.push_back("h");
    manyLines.push_back("ip");
    manyLines.push_back("32767"); // description lines that are not there
    std::vector<std::string> zeroMajor = lines;
    zeroMajor[1] = "0";
    // The first lines are not a database's (DatabaseFileKind_test has more).
    const std::string NotADatabase = "is not a site database";
    const std::vector<Case> cases = {
        {"truncated", good.substr(0, good.size() / 2), "line "},
        {"cut after a record's first line", good.substr(0, good.size() - 16 * 2), "line "},
        {"garbage number", joinLines(garbage), "line " + std::to_string(SiteTypeCountLine)},
        {"counts beyond the file", joinLines(tooMany), "line "},
        {"description beyond the file", joinLines(manyLines), "line "},
        {"byte of 300", joinLines(byte300), "line " + std::to_string(categoryLine)},
        {"huge line", "\r\n1\r\n20\r\n0\r\n7\r\n" + std::string(100 << 20, 'x') + "\r\n", "line 6"},
        {"empty", "", NotADatabase},
        {"only a header", "\r\n", NotADatabase},
        {"version 0", joinLines(zeroMajor), NotADatabase},
        {"no line ends", "\r\n" + std::string(1000, '7'), NotADatabase},
    };

    Database db;
    fillSampleDatabase(db);
    db.SetCategoryName(2, "Before");
    // The same db goes through all the cases, so each refused load has to leave it whole for the
    // next.
    for (const Case& c : cases) {
        writeFileBytes("bad.sdb", c.bytes);
        try {
            db.LoadFromFile("bad.sdb", nullptr);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const WavenestError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.lineText), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find("bad.sdb"), std::string::npos) << c.name << ": " << message;
        }
        EXPECT_EQ(db.GetCategoryName(2), "Before") << c.name;
        EXPECT_EQ(TotalSites(), 8) << c.name;
        ASSERT_EQ(db.FTPList.Count(), 1) << c.name;
        EXPECT_EQ(db.GetSiteTypeName(T::Gopher), "Go") << c.name;
    }

    // A damaged protected file keeps the password that was set.
    std::string protectedBytes = readFileBytes("good-pw.sdb");
    // The first half still has its header, so the password is accepted before the damage is found.
    writeFileBytes("bad-pw.sdb", protectedBytes.substr(0, protectedBytes.size() / 2));
    db.DataFile.SetPassword("pw");
    EXPECT_THROW(db.LoadFromFile("bad-pw.sdb", nullptr), InOutError);
    EXPECT_EQ(db.DataFile.GetPassword(), "pw");
    FakePrompt prompt("pw");
    // Now the password comes from the prompt. It is the right one, but the load fails after it, so
    // the empty password set here must be back afterwards.
    db.DataFile.SetPassword("");
    db.DataFile.SetPasswordPrompt(&prompt);
    EXPECT_THROW(db.LoadFromFile("bad-pw.sdb", nullptr), InOutError);
    EXPECT_EQ(db.DataFile.GetPassword(), "");

    fs::create_directory("folder");
    EXPECT_THROW(db.LoadFromFile("folder", nullptr), InOutError);
    EXPECT_THROW(db.LoadFromFile("missing.sdb", nullptr), InOutError);
    // Root can read a file whatever its permissions say, so the load would succeed for that user.
    if (::geteuid() != 0) {
        fs::permissions("good.sdb", fs::perms::none);
        EXPECT_THROW(db.LoadFromFile("good.sdb", nullptr), InOutError);
    }
    EXPECT_EQ(TotalSites(), 8);
}

TEST_F(DatabaseFileTest, APipeOrDeviceIsRefusedAtOnceAndChangesNothing)
{
    makeNamedPipe("pipe.sdb");
    Database db;
    fillSampleDatabase(db);
    // Opening a pipe for reading waits for a writer, while /dev/null opens at once and reads as
    // empty. The same message for both shows that they are refused for what they are and not for
    // what they hold.
    for (const std::string name : {"pipe.sdb", "/dev/null"}) {
        std::string message = "no error";
        EXPECT_TRUE(returnsWithoutAWriter("pipe.sdb",
                                          [&] {
                                              try {
                                                  (void)db.LoadFromFile(name, nullptr);
                                              } catch (const InOutError& error) {
                                                  message = error.what();
                                              }
                                          }))
            << name << ": the load waited for a writer";
        EXPECT_EQ(message, "Cannot read the file \"" + name + "\": it is not a regular file.");
        EXPECT_EQ(TotalSites(), 8) << name;
    }
}

TEST_F(DatabaseFileTest, MoreThan32767SitesInAFileAreRefused)
{
    Database db;
    auto site = makeWww("w", "h");
    // One object is added again and again, which fills the list without making a record for each
    // entry. The file still gets a full record for each.
    for (int i = 0; i < MaxSites; ++i)
        db.WWWList.Add(site);
    db.SaveToFile("full.sdb", nullptr);
    std::vector<std::string> lines = splitLines(readFileBytes("full.sdb"));
    // The Telnet section comes last and is empty, so its count stands 27 lines from the end,
    // before 13 labels and 13 flags. Set to 1 and followed by the 14 lines of one record, it takes
    // the file one site over the limit, with no single type over it.
    lines[lines.size() - 27] = "1";
    for (const char* line : {"t", "h", "--", "1", "--", "--", "0", "23", "0", "0", "--", "--", "l", "p"})
        lines.push_back(line);
    writeFileBytes("over.sdb", joinLines(lines));

    Database loaded;
    loaded.AddWWWSite(makeWww("mine", "h"));
    EXPECT_THROW(loaded.LoadFromFile("over.sdb", nullptr), RangeError);
    // The 32,767 WWW sites come first in the file and fit the limit, yet none of them may be left
    // after the error.
    EXPECT_EQ(TotalSites(), 1);
    ASSERT_EQ(loaded.LoadFromFile("full.sdb", nullptr), 0);
    EXPECT_EQ(TotalSites(), MaxSites);
}

TEST_F(DatabaseFileTest, RunningOutOfMemoryWhileLoadingChangesNothing)
{
    {
        Database big;
        for (int i = 0; i < 50; ++i)
            fillSampleDatabase(big);
        big.SaveToFile("big.sdb", nullptr);
    }
    Database reference;
    fillSampleDatabase(reference);
    reference.SaveToFile("mine.sdb", nullptr);
    Database db;
    fillSampleDatabase(db);

    // The first load makes what the later ones use again; the next one counts.
    ASSERT_EQ(db.LoadFromFile("big.sdb", nullptr), 0);
    ASSERT_EQ(db.LoadFromFile("mine.sdb", nullptr), 0);
    // Counts the allocations of one undisturbed load, which gives the range that the failing ones
    // are chosen from below.
    const std::uint64_t start = AllocationCount();
    ASSERT_EQ(db.LoadFromFile("big.sdb", nullptr), 0);
    const std::uint64_t allocations = AllocationCount() - start;
    // Puts the small database back, so that each failing load starts from the 8 sites that
    // reference holds.
    ASSERT_EQ(db.LoadFromFile("mine.sdb", nullptr), 0);
    ASSERT_GT(allocations, 1000u);

    // The first allocation, the last, and some on the way.
    for (const std::uint64_t n : {std::uint64_t{1}, allocations / 3, allocations / 2, allocations - 1, allocations}) {
        FailingAllocation failing(n);
        try {
            db.LoadFromFile("big.sdb", nullptr);
            ADD_FAILURE() << n << ": no error";
        } catch (const InOutError& error) {
            EXPECT_NE(std::string(error.what()).find("not enough memory"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("big.sdb"), std::string::npos) << error.what();
        }
        EXPECT_TRUE(failing.failed()) << n;
        // A load that throws must still close its file, because the next round loads with the same
        // object.
        EXPECT_FALSE(db.DataFile.IsOpen()) << n;
        EXPECT_EQ(TotalSites(), 8) << n;
        expectSameDatabase(reference, db);
    }
    ASSERT_EQ(db.LoadFromFile("big.sdb", nullptr), 0); // and then it loads
    EXPECT_EQ(TotalSites(), 400);
}

TEST_F(DatabaseFileTest, AnErrorOnTheFirstLineNamesTheFileAndTheLine)
{
    // A long password: the header's reading and checking take memory of their own.
    const std::string password = "a password of more than a few letters";
    {
        Database locked;
        fillSampleDatabase(locked);
        locked.DataFile.SetPassword(password);
        locked.SaveToFile("locked.sdb", nullptr);
    }
    Database db;
    fillSampleDatabase(db);
    FakePrompt prompt(password);
    db.DataFile.SetPasswordPrompt(&prompt);
    // A load that succeeds keeps the password typed at the prompt. It is cleared first so that
    // each call asks again and goes the same way as the one whose allocations were counted.
    const auto load = [&] {
        db.DataFile.SetPassword({});
        return db.LoadFromFile("locked.sdb", nullptr);
    };
    ASSERT_EQ(load(), 0); // what later loads use again is made
    fillSampleDatabase(db);
    const std::uint64_t start = AllocationCount();
    ASSERT_EQ(load(), 0);
    const std::uint64_t allocations = AllocationCount() - start;
    ASSERT_GT(allocations, 10u);

    std::vector<std::string> firstLine;
    // Makes each allocation of the load fail in turn, since it is not known beforehand which of
    // them belong to the header.
    for (std::uint64_t n = 1; n <= allocations; ++n) {
        FailingAllocation failing(n);
        try {
            load();
            // The load may get by without the memory it was refused, so finishing is no failure
            // here.
            continue;
        } catch (const InOutError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("\"locked.sdb\" cannot be read: "), std::string::npos) << n << ": " << message;
            EXPECT_EQ(message.find("line 0"), std::string::npos) << n << ": " << message;
            if (message.find("line 1: ") != std::string::npos)
                firstLine.push_back(message);
        }
    }
    // Without this check the loop below would pass on an empty list and show nothing.
    EXPECT_FALSE(firstLine.empty()) << "no failure while the header was read";
    for (const std::string& message : firstLine)
        EXPECT_TRUE(message.starts_with("The database file \"locked.sdb\" cannot be read: line 1: ")) << message;
}

TEST_F(DatabaseFileTest, AFileWhoseLinesCouldNotFitInMemoryIsRefusedBeforeTheyAreRead)
{
    // WWW sites of 32,767 empty description lines each: 64 KB of file that
    // take a megabyte of memory each.
    const auto writeSitesOfEmptyLines = [](const std::string& name, int count) {
        {
            Database one;
            one.AddWWWSite(makeWww("w", "h"));
            one.SaveToFile(name, nullptr);
        }
        const std::vector<std::string> lines = splitLines(readFileBytes(name));
        const auto record = static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "w") - lines.begin());
        const std::size_t wwwCount = record - 27; // before the 13 labels and their visibility
        std::vector<std::string> head(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(record));
        head[wwwCount] = std::to_string(count);
        // A WWW record has four lines up to the description count, then the description, then
        // eight more lines. The record saved above has one description line and so takes 13, which
        // is why the tail of the file is taken from record + 13.
        std::string site = joinLines({"w", "h", "--", "32767"});
        for (int i = 0; i < 32767; ++i)
            site += "\r\n";
        site += joinLines({"--", "5", "80", "0", "0", "--", "--", "0"});
        std::string file = joinLines(head);
        for (int i = 0; i < count; ++i)
            file += site;
        writeFileBytes(name, file + joinLines({lines.begin() + static_cast<std::ptrdiff_t>(record) + 13, lines.end()}));
    };
    // An empty line is 2 bytes in the file but a whole std::string in memory, 32 bytes with the
    // usual 64-bit libstdc++. So 1,000 sites come to about a gigabyte, far over the cap of 256 MiB
    // set below, and 20 sites to about 20 MB, well under it.
    writeSitesOfEmptyLines("thousand.sdb", 1000); // 66 MB, a gigabyte in memory
    writeSitesOfEmptyLines("twenty.sdb", 20);
    Database reference;
    fillSampleDatabase(reference);
    Database db;
    fillSampleDatabase(db);

    // The destructor lifts the cap, also when an ASSERT leaves the test early; otherwise it would
    // stay in force for the tests that follow in this process.
    struct Cap {
        Cap() { setMemoryCap(std::uint64_t{256} << 20); }
        ~Cap() { setMemoryCap(std::nullopt); }
    } cap;
    const std::uint64_t start = AllocationCount();
    try {
        db.LoadFromFile("thousand.sdb", nullptr);
        ADD_FAILURE() << "no error";
    } catch (const InOutError& error) {
        EXPECT_NE(std::string(error.what()).find("memory"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("thousand.sdb"), std::string::npos) << error.what();
    }
    // Storing 1,000 sites would take at least one allocation for each, so a count under 100 shows
    // that the load was refused before it kept any of them.
    EXPECT_LT(AllocationCount() - start, 100u); // nothing for the lines
    expectSameDatabase(reference, db);
    EXPECT_FALSE(db.DataFile.IsOpen());

    // What fits is read.
    ASSERT_EQ(db.LoadFromFile("twenty.sdb", nullptr), 0);
    ASSERT_EQ(db.WWWList.Count(), 20);
    EXPECT_EQ(db.WWWList[19]->Description().size(), 32767u);
    EXPECT_EQ(db.WWWList[19]->Notes(), "--"); // and the record goes on after them
}

// Another copy of the program on the same file, in a process of its own.
TEST_F(DatabaseFileTest, ASaveKeepsWhatAnotherProgramSavedSinceTheLoad)
{
    const auto savedByAnotherCopy = [](const std::string& site) {
        ChildProcess other([site] {
            // The other copy loads before it saves, so its own save finds the file unchanged and
            // goes through. What it leaves on disk is newer than what mine has loaded.
            Database theirs;
            if (theirs.LoadFromFile("shared.sdb", nullptr) != 0)
                throw InOutError("not loaded");
            theirs.AddWWWSite(makeWww(site, "www.theirs.org"));
            theirs.SaveToFile("shared.sdb", nullptr);
        });
        ASSERT_EQ(other.wait(), 0);
    };
    const auto holds = [](const std::string& site) {
        return readFileBytes("shared.sdb").find(site) != std::string::npos;
    };
    {
        Database first;
        first.AddWWWSite(makeWww("First", "www.first.org"));
        first.SaveToFile("shared.sdb", nullptr);
    }
    Database mine;
    ASSERT_EQ(mine.LoadFromFile("shared.sdb", nullptr), 0);
    mine.AddWWWSite(makeWww("Mine", "www.mine.org"));
    savedByAnotherCopy("Theirs");

    EXPECT_THROW(mine.SaveToFile("shared.sdb", nullptr), FileChangedError);
    EXPECT_TRUE(holds("Theirs"));
    EXPECT_FALSE(holds("Mine"));
    // The refused save must not leave a temporary file beside the database either.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"shared.sdb"});

    // Replace writes over the newer file and merges nothing, so the other copy's site is lost.
    mine.SaveToFile("shared.sdb", nullptr, Database::ChangedFile::Replace);
    EXPECT_TRUE(holds("Mine"));
    EXPECT_FALSE(holds("Theirs"));
    // What it wrote itself is the version it knows now.
    mine.AddWWWSite(makeWww("Later", "www.later.org"));
    EXPECT_NO_THROW(mine.SaveToFile("shared.sdb", nullptr));
    EXPECT_TRUE(holds("Later"));

    // Under another spelling of the name, the file is the same.
    savedByAnotherCopy("Again");
    EXPECT_THROW(mine.SaveToFile("./shared.sdb", nullptr), FileChangedError);
    EXPECT_TRUE(holds("Again"));

    // A file that is gone holds nothing to lose: it is written again.
    fs::remove("shared.sdb");
    EXPECT_NO_THROW(mine.SaveToFile("shared.sdb", nullptr));
    EXPECT_TRUE(holds("Later"));
}

TEST_F(DatabaseFileTest, OpeningADatabaseRemovesWhatKilledSavesOfItLeft)
{
    {
        Database db;
        fillSampleDatabase(db);
        db.SaveToFile("db.sdb", nullptr);
    }
    writeFileBytes("notes.txt", "some notes\r\n");
    for (const char* name : {"db.sdb", "notes.txt"}) {
        // SIGKILL cannot be caught, so no destructor runs in the child and the temporary file of
        // its unfinished write stays in the folder.
        ChildProcess killed([name] {
            AtomicFileWriter file;
            file.Open(name);
            file.Write(std::string(3 << 20, 'x'));
            ::raise(SIGKILL);
        });
        // A child ended by a signal is reported as 128 plus the signal number, as shells do.
        ASSERT_EQ(killed.wait(), 128 + SIGKILL);
    }
    const auto temporaries = [](const std::string& name) {
        const std::vector<std::string> entries = folderEntries();
        return std::count_if(entries.begin(), entries.end(), [&](const std::string& entry) {
            // A temporary file is named after its target: a dot, the name, another dot and six
            // more characters, which makes 8 more than the name. For db.sdb that is .db.sdb. and
            // six characters.
            return entry.size() == name.size() + 8 && entry.starts_with("." + name + ".");
        });
    };
    ASSERT_EQ(temporaries("db.sdb"), 1);
    ASSERT_EQ(temporaries("notes.txt"), 1);

    Database db;
    ASSERT_EQ(db.LoadFromFile("db.sdb", nullptr), 0);
    EXPECT_EQ(temporaries("db.sdb"), 0);
    // A file that is no database is not the program's: what lies beside it
    // may be another program's.
    EXPECT_THROW(db.LoadFromFile("notes.txt", nullptr), NotSiteDatabaseError);
    EXPECT_EQ(temporaries("notes.txt"), 1);
}

TEST_F(DatabaseFileTest, FailedSaveLeavesTheOldFile)
{
    Database db;
    fillSampleDatabase(db);
    db.SaveToFile("db.sdb", nullptr);
    const std::string before = readFileBytes("db.sdb");
    const auto entries = folderEntries();

    // Made after the entries were listed, so it has to be taken out again before the two listings
    // are compared.
    fs::create_directory("folder");
    EXPECT_THROW(db.SaveToFile("folder", nullptr), InOutError);
    EXPECT_THROW(db.SaveToFile("", nullptr), InOutError);
    EXPECT_THROW(db.SaveToFile("no/such/dir/db.sdb", nullptr), InOutError);

    // A full disk: the file size limit makes the write fail part way.
    for (int i = 0; i < 2000; ++i)
        db.AddFTPSite(makeFtp("site " + std::to_string(i), "ftp" + std::to_string(i) + ".example.com"));
    {
        // The limit holds for this block only; the saves further down need the disk back.
        FullDisk full;
        EXPECT_THROW(db.SaveToFile("db.sdb", nullptr), InOutError);
    }

    EXPECT_EQ(readFileBytes("db.sdb"), before);
    auto now = folderEntries();
    now.erase(std::remove(now.begin(), now.end(), "folder"), now.end());
    EXPECT_EQ(now, entries); // no temporary file is left behind

    if (::geteuid() != 0) {
        // Without write permission on the folder no new file can be made in it, so the save fails
        // before the old one is touched. Root is not bound by this and is left out. The permission
        // is given back at once, as the rest of the test still writes here.
        fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(db.SaveToFile("db.sdb", nullptr), InOutError);
        fs::permissions(".", fs::perms::owner_all);
        EXPECT_EQ(readFileBytes("db.sdb"), before);
    }
    // A read-only file stays, also for a user whom the system would let write.
    fs::permissions("db.sdb", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_THROW(db.SaveToFile("db.sdb", nullptr), InOutError);
    fs::permissions("db.sdb", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readFileBytes("db.sdb"), before);

    ASSERT_EQ(db.SaveToFile("db.sdb", nullptr), 0);
    EXPECT_NE(readFileBytes("db.sdb"), before);
}

TEST_F(DatabaseFileTest, GaugeMovesAfterEachSiteType)
{
    Database db;
    fillSampleDatabase(db);
    FakeGauge save, load;
    db.SaveToFile("db.sdb", &save);
    // The gauge moves by 100 / 7 = 14 in whole numbers for each of the seven types, so it gets to
    // 98 and not 100, and then goes back to 0. With the 0 at the start that makes nine positions.
    const std::vector<int> expected = {0, 14, 28, 42, 56, 70, 84, 98, 0};
    EXPECT_EQ(save.positions, expected);
    EXPECT_EQ(save.messagePasses, 9);
    db.LoadFromFile("db.sdb", &load);
    EXPECT_EQ(load.positions, expected);
}

TEST_F(DatabaseFileTest, SaveKeepsPermissionsAndFollowsLinks)
{
    Database db;
    db.SaveToFile("real.sdb", nullptr);
    fs::permissions("real.sdb", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.sdb", "link.sdb");
    db.SetCategoryName(0, "Changed");
    db.SaveToFile("link.sdb", nullptr);
    // A save that put a new file in the place of the name it was given would turn the link into a
    // plain file and leave real.sdb with the old content.
    EXPECT_TRUE(fs::is_symlink("link.sdb"));
    EXPECT_NE(readFileBytes("real.sdb").find("Changed"), std::string::npos);
    // A newly made file would get the default permissions, so those of the old file have to be
    // carried over by the save.
    EXPECT_EQ(fs::status("real.sdb").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
