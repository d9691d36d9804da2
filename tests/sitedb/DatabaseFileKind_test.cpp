/*
 * Opens files of many kinds and checks that each one loads as a site database, is refused as not
 * being one, or cannot be read. Each KindCase makes its file in the test's temporary folder, and
 * one parameterised test runs mayBeSiteDatabase and then LoadFromFile on it. The password prompt
 * is a fake that counts its calls, which shows that a refused file is turned down before a
 * password is asked. The last test checks that a site list is not written over a database.
 */
#include "SiteDbTestSupport.h"
#include "support/CaseName.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include "settings/Errors.h"
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "sitedb/DatabaseFileKind.h"
#include "sitedb/ProgressGauge.h"
#include "sitedb/Scramble.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace wavenest;
using namespace wavenest::test;

namespace {

// A database of one site saved under the name, with the password; gives the name.
std::string saveDatabase(const std::string& name, const std::string& password = {})
{
    Database db;
    db.DataFile.SetPassword(password);
    db.AddWWWSite(makeWww("Example", "www.example.com"));
    db.SaveToFile(name, nullptr);
    return name;
}

// Every CR LF of the file replaced.
std::string withLineEnds(const std::string& name, const std::string& lineEnd)
{
    std::string bytes = readFileBytes(name);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before an LF is replaced; either of them standing alone is kept. The
        // file is rewritten in place under the same name.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += lineEnd;
            ++i;
        } else {
            out += bytes[i];
        }
    }
    writeFileBytes(name, out);
    return name;
}

std::string fileOf(const std::string& name, const std::string& bytes)
{
    writeFileBytes(name, bytes);
    return name;
}

// What opening the file does.
enum class Opens { AsDatabase, NotADatabase, CannotRead };

struct KindCase {
    const char* name;
    // A function and not a ready name, because the table is built before any test runs, while the
    // file has to be made in the temporary folder of the test that uses it.
    std::function<std::string()> make; // makes the file, gives its name
    Opens opens;
    // True also for a file that merely has a name ending in .sdb and holds something else; opens
    // is NotADatabase for those.
    bool refusedAsSiteList; // mayBeSiteDatabase
    std::string password = {}; // of a database
};

class DatabaseFileKind : public ::testing::TestWithParam<KindCase> {
protected:
    TempCurrentDir folder_;
};

TEST_P(DatabaseFileKind, ContentTellsSiteDatabasesFromOtherFilesBeforeAnyPassword)
{
    const KindCase& c = GetParam();
    const std::string name = c.make();
    EXPECT_EQ(mayBeSiteDatabase(name), c.refusedAsSiteList) << name;

    Database db;
    // A site of another type than the one in the saved files: after a load that is refused,
    // FTPList must still count one and WWWList none.
    db.AddFTPSite(makeFtp("Mine", "ftp.mine.org"));
    FakePrompt prompt(c.password);
    db.DataFile.SetPasswordPrompt(&prompt);
    // With no password set, a protected file has to get its password from the prompt, which counts
    // the call.
    db.DataFile.SetPassword({});
    Opens opens = Opens::AsDatabase;
    std::string message;
    try {
        ASSERT_EQ(db.LoadFromFile(name, nullptr), 0);
    } catch (const NotSiteDatabaseError& error) {
        opens = Opens::NotADatabase;
        message = error.what();
    } catch (const InOutError& error) {
        opens = Opens::CannotRead;
        message = error.what();
    }
    ASSERT_EQ(opens, c.opens) << message;
    if (opens == Opens::AsDatabase) {
        EXPECT_EQ(db.WWWList.Count(), 1);
        // A protected database asks exactly once, an unprotected one not at all.
        EXPECT_EQ(prompt.calls, c.password.empty() ? 0 : 1);
        return;
    }
    if (opens == Opens::NotADatabase)
        EXPECT_EQ(message, "The file \"" + name + "\" is not a site database.");
    else
        EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_EQ(prompt.calls, 0) << "a password was asked";
    EXPECT_EQ(db.FTPList.Count(), 1);
    EXPECT_EQ(db.WWWList.Count(), 0);
    EXPECT_EQ(db.DataFile.GetPassword(), "");
}

// The limit counts characters, so with four bytes to each this is as long as a password can be in
// bytes. It has to stand before KindCases, which copies it: variables of one file are initialised
// in the order of their definitions.
const std::string LongestPassword = [] {
    std::string password;
    for (int i = 0; i < PasswordFile::PasswordLimit; ++i)
        password += "\xF0\x9F\x98\x80"; // four bytes a character
    return password;
}();

const KindCase KindCases[] = {
    {"saved_database", [] { return saveDatabase("sites.sdb"); }, Opens::AsDatabase, true},
    {"saved_database_under_a_text_name", [] { return saveDatabase("sites.txt"); }, Opens::AsDatabase, true},
    {"with_lf_line_ends", [] { return withLineEnds(saveDatabase("lf.sdb"), "\n"); }, Opens::AsDatabase, true},
    {"protected_under_another_name", [] { return saveDatabase("locked.lst", "secret"); }, Opens::AsDatabase, true,
     "secret"},
    {"protected_with_lf_line_ends", [] { return withLineEnds(saveDatabase("locked.sdb", "secret"), "\n"); },
     Opens::AsDatabase, true, "secret"},
    {"protected_by_one_character", [] { return saveDatabase("one.sdb", "q"); }, Opens::AsDatabase, true, "q"},
    {"protected_by_the_longest_password", [] { return saveDatabase("long.sdb", LongestPassword); }, Opens::AsDatabase,
     true, LongestPassword},
    {"protected_in_the_older_plain_scheme",
     [] {
         // ASCII text scrambles alike in both schemes; only the mark tells them apart.
         const std::string bytes = readFileBytes(saveDatabase("old.lst", "Secret"));
         // The mark stands at the very start of the file, so cutting off its length leaves the
         // header as the older scheme has it.
         return fileOf("old.lst", bytes.substr(Scramble::HeaderMark.size()));
     },
     Opens::AsDatabase, true, "Secret"},

    {"any_file_named_sdb_in_capitals", [] { return fileOf("OLD.SDB", "not really\r\n"); }, Opens::NotADatabase, true},
    {"one_byte_named_sdb", [] { return fileOf("x.sdb", "x"); }, Opens::NotADatabase, true},
    {"empty_named_sdb", [] { return fileOf("empty.sdb", ""); }, Opens::NotADatabase, true},
    {"one_line_end", [] { return fileOf("end.txt", "\n"); }, Opens::NotADatabase, false},
    {"an_empty_header_alone", [] { return fileOf("header.txt", "\r\n"); }, Opens::NotADatabase, false},
    {"a_text_file", [] { return fileOf("notes.txt", "Some notes\nand more\n1\n20\n0\n"); }, Opens::NotADatabase, false},
    {"a_bookmark_file",
     [] {
         return fileOf("bookmark.htm",
                       "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n"
                       "<H1>Bookmarks</H1>\n<DL><p>\n<DT><A HREF=\"http://a.org/\">A</A>\n</DL><p>\n");
     },
     Opens::NotADatabase, false},
    {"a_site_list", [] { return fileOf("list.txt", "\r\n\r\n\r\nNumber of Entries: 1\r\n\r\n"); }, Opens::NotADatabase,
     false},
    {"numbers_of_version_0", [] { return fileOf("numbers.txt", "\r\n0\r\n5\r\n7\r\n"); }, Opens::NotADatabase, false},
    {"a_version_that_is_no_number", [] { return fileOf("garbage.txt", "\r\n1\r\n20x\r\n0\r\n"); }, Opens::NotADatabase,
     false},
    {"a_database_with_cr_only_line_ends", [] { return withLineEnds(saveDatabase("cr.lst"), "\r"); },
     Opens::NotADatabase, false},
    {"a_protected_database_with_cr_only_line_ends",
     [] { return withLineEnds(saveDatabase("cr-locked.lst", "secret"), "\r"); }, Opens::NotADatabase, false},
    {"a_protected_header_over_other_lines",
     [] {
         // Keeps the first line with its line end (the + 2) and puts unscrambled lines under it.
         // The header alone would call for a password, but the lines after it do not fit, so the
         // file is refused without asking.
         const std::string bytes = readFileBytes(saveDatabase("swapped.lst", "secret"));
         return fileOf("swapped.lst", bytes.substr(0, bytes.find("\r\n") + 2) + "1\r\n20\r\n0\r\n");
     },
     Opens::NotADatabase, false},
    {"a_first_line_longer_than_any_header",
     [] { return fileOf("long.txt", std::string(70000, 'x') + "\r\n1\r\n20\r\n0\r\n"); }, Opens::NotADatabase, false},

    {"a_missing_file", [] { return std::string("missing.sdb"); }, Opens::CannotRead, false},
    {"a_folder_named_sdb",
     [] {
         // The ending .sdb is enough for a file that can be read, but not for a folder or a
         // missing file: mayBeSiteDatabase is false for both.
         std::filesystem::create_directory("folder.sdb");
         return std::string("folder.sdb");
     },
     Opens::CannotRead, false},
    {"a_fifo_is_not_waited_on",
     [] {
         // Opening a named pipe for reading normally waits until somebody opens it for writing.
         // Nobody does here, so a load that waited would hang the test.
         makeNamedPipe("pipe.txt");
         return std::string("pipe.txt");
     },
     Opens::CannotRead, false},
};

INSTANTIATE_TEST_SUITE_P(Files, DatabaseFileKind, ::testing::ValuesIn(KindCases), CaseName());

TEST(SiteListOverDatabase, AListIsNeverWrittenOverASiteDatabase)
{
    TempCurrentDir folder;
    saveDatabase("sites.txt");
    // One byte that is no database, but the name ends in .sdb, and that is enough for the list to
    // be refused.
    writeFileBytes("junk.sdb", "x");
    const std::string before = readFileBytes("sites.txt");

    Database db;
    db.AddWWWSite(makeWww("Other", "www.other.org"));
    TIniData settings("none.ini");
    FakeGauge gauge;
    EXPECT_THROW(db.GenerateSiteList("sites.txt", settings, gauge), InOutError);
    EXPECT_EQ(readFileBytes("sites.txt"), before);
    EXPECT_THROW(db.GenerateSiteList("junk.sdb", settings, gauge), InOutError);
    EXPECT_EQ(readFileBytes("junk.sdb"), "x");

    // A list over an earlier list is written as usual.
    db.GenerateSiteList("list.txt", settings, gauge);
    db.GenerateSiteList("list.txt", settings, gauge);
    EXPECT_FALSE(mayBeSiteDatabase("list.txt"));
}

} // namespace
