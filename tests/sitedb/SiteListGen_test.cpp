/*
 * Checks the text file that Database::GenerateSiteList writes, line by line. The fixture holds one
 * web site and two FTP sites, generates "list.txt" and splits it into lines, and the tests build
 * the expected file by joining blocks: title, type header with count, entries and closing empty
 * lines. Options such as UseHeaders, AddressOnly and the keyword are set on the database before a
 * run and stay set for later runs in the same test. The last test covers what happens to an
 * existing file when writing fails.
 */
#include "SiteDbTestSupport.h"
#include "support/TempDir.h"

#include "settings/Errors.h"
#include "settings/IniData.h"
#include "sitedb/Database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

using namespace wavenest;
using namespace wavenest::test;

namespace {

using Lines = std::vector<std::string>;

// The lines of a file in which every line ends with CR LF.
Lines linesOf(const std::string& bytes)
{
    // An empty file gives no lines, and "\r\n\r\n" gives two empty ones. The function returns a
    // value, so it has to use EXPECT, which records a failure and goes on.
    Lines lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "last line without CR LF";
        // Without this break the loop would never end: npos + 2 wraps around to 1, and the search
        // would start again near the beginning of the text.
        if (end == std::string::npos)
            break;
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// Joins two blocks of expected lines. The left operand is taken by value, so a long chain appends
// to the intermediate result and leaves named blocks unchanged.
Lines operator+(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SiteListGeneration : public ::testing::Test {
protected:
    // The three records are chosen for their gaps: the web site has no IP address, Sunsite has all
    // address and login texts, and Wuarchive has neither a host name nor a login. "--" marks a
    // value that is not there.
    SiteListGeneration()
    {
        ResetSearchState();
        db.AddWWWSite(makeWww("Example", "www.example.com"));
        db.AddFTPSite(std::make_shared<FTPInfo>("Sunsite", "sunsite.unc.edu", "152.2.254.81", "--",
                                                Lines{"Linux archive", "Mirrors of everything"},
                                                userFields("Fast mirror", "--"), 5, 21, 0, "anonymous", "secret"));
        db.AddFTPSite(std::make_shared<FTPInfo>("Wuarchive", "--", "128.252.135.4", "--", Lines{"--"}, userFields(), 3,
                                                21, 1, "--", "--"));
    }

    // The gauge is shared by all runs of a test and keeps adding to its record, so positions and
    // message passes are checked after the first run only.
    Lines generate(TIniData& settings)
    {
        db.GenerateSiteList("list.txt", settings, gauge);
        return linesOf(readFileBytes("list.txt"));
    }
    // Nothing in these tests creates "none.ini", so this run has no header texts to use.
    Lines generate()
    {
        TIniData none("none.ini");
        return generate(none);
    }

    static Lines wwwEntry()
    {
        // The web entry calls its address URL, and the missing IP address takes its label and tab
        // with it. The line of dashes is as long as the label "Site Name:", 10 characters,
        // whatever the length of the name.
        return {"Site Name: Example", "----------", "URL: www.example.com\tPort: 80", "Rating: 5", "", ""};
    }
    static Lines sunsiteEntry()
    {
        return {"Site Name: Sunsite",
                "----------",
                "Host Name: sunsite.unc.edu\tIP Address: 152.2.254.81\tPort: 21",
                "Login Name: anonymous",
                "Description:",
                "\tLinux archive",
                "\tMirrors of everything",
                "User1: Fast mirror",
                "Rating: 5",
                "",
                ""};
    }
    static Lines wuarchiveEntry()
    {
        // The missing host name leaves the tab in front of the IP address, and the missing login
        // leaves an empty line. A missing description or user field, in contrast, leaves no line
        // at all.
        return {"Site Name: Wuarchive", "----------", "\tIP Address: 128.252.135.4\tPort: 21", "", "Rating: 3", "", ""};
    }

    TempCurrentDir dir;
    Database db;
    FakeGauge gauge;
};

} // namespace

TEST_F(SiteListGeneration, DefaultOptionsWriteCountsAndEntriesOfTheIncludedTypes)
{
    // Types without records write no block, although Gopher, for one, is included by default, as
    // the address-only test shows.
    const Lines expected = Lines{"", ""} // empty title, two empty lines
        + Lines{"", "Number of Entries: 1", ""} + wwwEntry() + Lines{"", ""} + Lines{"", "Number of Entries: 2", ""} +
        sunsiteEntry() + wuarchiveEntry() + Lines{"", ""};
    EXPECT_EQ(generate(), expected);
    // Each list written moves the gauge to its type's place in steps of 100 / 7 = 14: web is the
    // first type and gives 14, FTP is the third and gives 42.
    EXPECT_EQ(gauge.positions, (std::vector<int>{0, 14, 42, 0}));
    EXPECT_EQ(gauge.messagePasses, 3);
}

TEST_F(SiteListGeneration, HeaderTextsComeFromTheSettingsFile)
{
    std::filesystem::copy_file(std::string(WAVENEST_TEST_DATA) + "/sitelist/headers.ini", "headers.ini");
    TIniData settings("headers.ini");
    // An edit never saved does not count.
    settings.GetHeaderLines(HeaderIndex::Title) = {"Unsaved title"};
    const Lines expected = Lines{"My Internet Sites", "", "Compiled for the club", "", ""} +
        Lines{"World Wide Web", "", "Number of Entries: 1", ""} + wwwEntry() + Lines{"", ""} +
        Lines{"FTP Sites", std::string(9, '='), "", "Number of Entries: 2", ""} + sunsiteEntry() + wuarchiveEntry() +
        Lines{"", ""};
    EXPECT_EQ(generate(settings), expected);

    // With the headers off the whole title block goes, including its empty lines. In the run
    // without header texts above, the title block still left two of them.
    db.UseHeaders = false;
    EXPECT_EQ(generate(settings),
              (Lines{"", "Number of Entries: 1", ""} + wwwEntry() + Lines{"", ""} +
               Lines{"", "Number of Entries: 2", ""} + sunsiteEntry() + wuarchiveEntry() + Lines{"", ""}));
}

TEST_F(SiteListGeneration, AddressOnlyWritesOneAddressPerSite)
{
    std::filesystem::copy_file(std::string(WAVENEST_TEST_DATA) + "/sitelist/headers.ini", "headers.ini");
    TIniData settings("headers.ini");
    db.AddressOnly = true;
    // This site has neither host nor IP address. Its line is then "--", so the list still has one
    // line for each site.
    db.AddGopherSite(std::make_shared<GopherInfo>("Hole", "--", "--", "--", Lines{"--"}, userFields(), 1, 70, 0));
    EXPECT_EQ(generate(settings), (Lines{"www.example.com", "sunsite.unc.edu", "128.252.135.4", "--"}));
    // In this mode the gauge is set once for the list and once more for each record: 14 twice for
    // one web site, 42 three times for two FTP sites. Gopher, the fifth type, gives 5 * 14 = 70,
    // because the step is rounded down before it is multiplied.
    EXPECT_EQ(gauge.positions, (std::vector<int>{0, 14, 14, 42, 42, 42, 70, 70, 0}));
    EXPECT_EQ(gauge.messagePasses, 4);

    db.SetIncludeInSiteList(SiteTypes::WWW, false);
    db.SetIncludeInSiteList(SiteTypes::Gopher, false);
    EXPECT_EQ(generate(settings), (Lines{"sunsite.unc.edu", "128.252.135.4"}));
}

TEST_F(SiteListGeneration, KeywordModeListsTheSitesFoundInAllFields)
{
    std::filesystem::copy_file(std::string(WAVENEST_TEST_DATA) + "/sitelist/headers.ini", "headers.ini");
    TIniData settings("headers.ini");
    // Only the password of this site holds the keyword. The password is searched but not printed,
    // so the entry appears without showing why.
    db.AddFTPSite(std::make_shared<FTPInfo>("Third", "ftp.third.org", "--", "--", Lines{"--"}, userFields(), 2, 21, 0,
                                            "--", "mirror-pw"));
    db.IncludeKeyword = true;
    db.Keyword = "MIRROR";
    // A search made before (a find, a click in the site summary) does not matter.
    SearchState = {SiteTypes::FTP, 2};
    const Lines thirdEntry = {
        "Site Name: Third", "----------", "Host Name: ftp.third.org\tPort: 21", "", "Rating: 2", "", ""};
    // The count of entries is left out in keyword mode, and Wuarchive is missing because none of
    // its fields match. A type that has records but no match keeps its header, unlike a type
    // without records.
    const Lines expected = Lines{"My Internet Sites", "", "Compiled for the club", "", ""} +
        Lines{"World Wide Web", "", ""} // no site holds the keyword
        + Lines{"FTP Sites", std::string(9, '=')} + sunsiteEntry() + thirdEntry + Lines{"", ""};
    EXPECT_EQ(generate(settings), expected);

    db.AddressOnly = true;
    EXPECT_EQ(generate(settings), (Lines{"sunsite.unc.edu", "ftp.third.org"}));
}

TEST_F(SiteListGeneration, LabelsAndVisibilityShapeEachEntry)
{
    TIniData none("none.ini");
    db.UseHeaders = false;
    db.SetIncludeInSiteList(SiteTypes::WWW, false);
    db.SetFieldVisible(SiteTypes::FTP, SiteFields::SiteName, false);
    db.SetFieldLabel(SiteTypes::FTP, SiteFields::HostName, "Server:");
    db.SetFieldLabel(SiteTypes::FTP, SiteFields::SiteName, "Name:");
    db.SetFieldVisible(SiteTypes::FTP, SiteFields::Port, false);
    db.SetFieldVisible(SiteTypes::FTP, SiteFields::Rating, false);
    db.SetFieldVisible(SiteTypes::FTP, SiteFields::User1, false);
    db.SetFieldVisible(SiteTypes::FTP, SiteFields::Description, false);
    // Hiding the site name removes the name line but not the dashes, whose 5 characters come from
    // the label "Name:". The hidden rating, user field and description leave nothing behind, while
    // the empty login line of the second entry remains.
    const Lines expected = Lines{"", "Number of Entries: 2", ""} +
        Lines{"-----", "Server: sunsite.unc.edu\tIP Address: 152.2.254.81", "Login Name: anonymous", "", ""} +
        Lines{"-----", "\tIP Address: 128.252.135.4", "", "", ""} + Lines{"", ""};
    EXPECT_EQ(generate(none), expected);

    // The underline counts characters, not bytes.
    db.SetFieldVisible(SiteTypes::FTP, SiteFields::SiteName, true);
    db.SetFieldLabel(SiteTypes::FTP, SiteFields::SiteName, "Nom du caf\xC3\xA9:");
    EXPECT_EQ(generate(none).at(3), "Nom du caf\xC3\xA9: Sunsite");
    EXPECT_EQ(generate(none).at(4), std::string(12, '-'));
}

TEST_F(SiteListGeneration, ExcludedTypesGiveTheTitleBlockAloneOrAnEmptyFile)
{
    for (int t = 0; t < SiteTypes::Used; ++t)
        db.SetIncludeInSiteList(static_cast<SiteType>(t), false);
    generate();
    // The title block alone: an empty title text still ends in its two line ends.
    EXPECT_EQ(readFileBytes("list.txt"), "\r\n\r\n");
    db.UseHeaders = false;
    generate();
    EXPECT_TRUE(std::filesystem::exists("list.txt"));
    EXPECT_EQ(readFileBytes("list.txt"), "");
}

TEST_F(SiteListGeneration, AFailedWriteLeavesTheFileThatWasThere)
{
    // The old file is far longer than any list generated here, so a cut or partly overwritten file
    // could not pass for the old one, nor leftovers for a new list.
    const std::string old = std::string(100000, 'x') + "\r\n";
    writeFileBytes("list.txt", old);
    TIniData none("none.ini");
    EXPECT_THROW(db.GenerateSiteList("missing-folder/list.txt", none, gauge), InOutError);
    // A folder as the target is a different failure from a missing folder: the path exists but
    // cannot be replaced by a file.
    std::filesystem::create_directory("folder");
    EXPECT_THROW(db.GenerateSiteList("folder", none, gauge), InOutError);
    // Write permission is taken from the folder, not from "list.txt" itself. The error expected
    // below therefore comes from the folder, and the old content must still be complete
    // afterwards.
    std::filesystem::permissions(".", std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    if (::access(".", W_OK) != 0) { // root may write anyway
        EXPECT_THROW(db.GenerateSiteList("list.txt", none, gauge), InOutError);
        EXPECT_EQ(readFileBytes("list.txt"), old);
    }
    // The permission has to come back before the last run, which writes into this folder.
    std::filesystem::permissions(".", std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // A complete list replaces the longer old file entirely.
    EXPECT_EQ(generate(none).size(),
              2u + 3 + wwwEntry().size() + 2 + 3 + sunsiteEntry().size() + wuarchiveEntry().size() + 2);
}
