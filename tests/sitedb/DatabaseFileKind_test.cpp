/*
 * Checks how site databases are told from other files, and that a site list does not replace one.
 * Each KindCase makes its file in the folder of its own test and states the answer expected from
 * IsSiteDatabaseFile. The last test turns GenerateSiteList on a saved database, which must be
 * refused, and then twice on a plain list, which must work.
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

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace wavenest;
using namespace wavenest::test;

namespace {

// A database of one site saved under the name, with the password.
void saveDatabase(const std::string& name, const std::string& password = {})
{
    Database db;
    db.DataFile.SetPassword(password);
    db.AddWWWSite(makeWww("Example", "www.example.com"));
    db.SaveToFile(name, nullptr);
}

struct KindCase {
    const char* name;
    // A function rather than a name, because the table is built before the tests run, while the
    // file has to be made inside the folder of the running test.
    std::function<std::string()> make; // makes the file, gives its name
    bool database;
};

class DatabaseFileKind : public ::testing::TestWithParam<KindCase> {
protected:
    // Constructed before the test body, so the relative names that make() uses belong to this test
    // alone.
    TempCurrentDir folder_;
};

TEST_P(DatabaseFileKind, TellsSiteDatabasesFromOtherFiles)
{
    const std::string name = GetParam().make();
    EXPECT_EQ(IsSiteDatabaseFile(name), GetParam().database) << name;
}

// "sites.txt" counts for its contents, "OLD.SDB" for its name alone; but the name is not enough
// where there is no file or a folder. "numbers.txt" opens with an empty line and numbers, much as
// a database does, so a loose look at the first lines would mistake it. Opening a pipe for reading
// can block until a writer comes.
const KindCase kKindCases[] = {
    {"saved_database",
     [] {
         saveDatabase("sites.sdb");
         return std::string("sites.sdb");
     },
     true},
    {"saved_database_under_a_text_name",
     [] {
         saveDatabase("sites.txt");
         return std::string("sites.txt");
     },
     true},
    {"protected_database_under_another_name",
     [] {
         saveDatabase("locked.lst", "secret");
         return std::string("locked.lst");
     },
     true},
    {"any_file_named_sdb_in_capitals",
     [] {
         writeFileBytes("OLD.SDB", "not really\r\n");
         return std::string("OLD.SDB");
     },
     true},
    {"a_site_list",
     [] {
         writeFileBytes("list.txt", "\r\n\r\n\r\nNumber of Entries: 1\r\n\r\n");
         return std::string("list.txt");
     },
     false},
    {"a_list_of_numbers_after_an_empty_line",
     [] {
         writeFileBytes("numbers.txt", "\r\n0\r\n5\r\n7\r\n");
         return std::string("numbers.txt");
     },
     false},
    {"an_empty_file",
     [] {
         writeFileBytes("empty.txt", "");
         return std::string("empty.txt");
     },
     false},
    {"a_missing_file", [] { return std::string("missing.sdb"); }, false},
    {"a_folder_named_sdb",
     [] {
         std::filesystem::create_directory("folder.sdb");
         return std::string("folder.sdb");
     },
     false},
    {"a_fifo_is_not_waited_on",
     [] {
         makeNamedPipe("pipe.txt");
         return std::string("pipe.txt");
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Files, DatabaseFileKind, ::testing::ValuesIn(kKindCases), CaseName());

TEST(SiteListOverDatabase, AListIsNeverWrittenOverASiteDatabase)
{
    TempCurrentDir folder;
    saveDatabase("sites.txt");
    // Taken before the refused write, to show that the file was not emptied before the refusal.
    const std::string before = readFileBytes("sites.txt");

    Database db;
    db.AddWWWSite(makeWww("Other", "www.other.org"));
    TIniData settings("none.ini");
    FakeGauge gauge;
    EXPECT_THROW(db.GenerateSiteList("sites.txt", settings, gauge), InOutError);
    EXPECT_EQ(readFileBytes("sites.txt"), before);

    // A list over an earlier list is written as usual.
    db.GenerateSiteList("list.txt", settings, gauge);
    db.GenerateSiteList("list.txt", settings, gauge);
    EXPECT_FALSE(IsSiteDatabaseFile("list.txt"));
}

} // namespace
