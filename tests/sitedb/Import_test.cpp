#include "AllocationFailure.h"
#include "BookmarkTestSupport.h"
#include "SiteDbTestSupport.h"

#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/BookmarkReaders.h"
#include "sitedb/Database.h"
#include "sitedb/ImportDialog.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <streambuf>

using namespace wavenest;
using namespace wavenest::test;

namespace {

// Records what the import asks of its dialog, in order.
class FakeImportDialog : public ImportDialog {
public:
    void AddImportTitle(const std::string& title) override
    {
        titles.push_back(title);
        calls.push_back("title");
    }
    void InitImportDialog(std::uint8_t cat, Database& db) override
    {
        category = cat;
        database = &db;
        calls.push_back("init");
    }
    void SiteLimitReached() override { calls.push_back("full"); }
    void ShowModal() override { calls.push_back("show"); }
    void NoBookmarksFound() override { calls.push_back("none"); }

    std::vector<std::string> titles;
    // One word per call in the order received, which lets a test check that the titles come before
    // "init" and that "show" comes last.
    std::vector<std::string> calls;
    // A category handed over is unsigned, so -1 can only mean that InitImportDialog was not
    // called.
    int category = -1;
    Database* database = nullptr;
};

class BookmarkImport : public ::testing::Test {
protected:
    // SearchState is global and outlives a test, so it is reset here to keep one test's searches
    // out of the next.
    BookmarkImport() { ResetSearchState(); }

    // Imports the bytes as the import command does: the first line read first.
    FakeImportDialog import(const std::string& bytes, bool mosaic = false, std::uint8_t category = 3)
    {
        std::istringstream in(bytes);
        readBookmarkFirstLine(in);
        FakeImportDialog dialog;
        db.ImportBookmarks(mosaic, category, in, dialog);
        return dialog;
    }

    std::vector<std::string> wwwNames() const
    {
        std::vector<std::string> names;
        for (const auto& site : *db.GetSiteList(SiteTypes::WWW))
            names.push_back(site->SiteName());
        return names;
    }

    Database db;
};

} // namespace

TEST_F(BookmarkImport, MakesOneWwwSitePerNewBookmarkAndHandsTheTitlesToTheDialog)
{
    // This site takes summary place 0, so the bookmarks start at 1 and the third of them,
    // "Yahoo!", gets the 3 checked at the end.
    db.AddFTPSite(makeFtp("Some FTP", "ftp.example.org"));
    const FakeImportDialog dialog = import(importFixture("old_netscape.htm"), false, 3);

    // A title that runs over a line end keeps its line break, both in the dialog and in the stored
    // name.
    const std::vector<std::string> titles = {"Netscape\r\nHome Page", "Search", "Yahoo!", "Lycos Caf\xC3\xA9"};
    EXPECT_EQ(dialog.titles, titles);
    EXPECT_EQ(wwwNames(), titles);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"title", "title", "title", "title", "init", "show"}));
    EXPECT_EQ(dialog.category, 3);
    EXPECT_EQ(dialog.database, &db);
    EXPECT_EQ(TotalSites(), 5);

    const auto& yahoo = dynamic_cast<const WWWInfo&>(*db.GetSiteList(SiteTypes::WWW)->At(2));
    EXPECT_EQ(yahoo.HostName(), "http://www.yahoo.com/");
    // A bookmark brings only a title and an address. The other text fields are filled with "--",
    // and rating, port and URL type get fixed starting values; the category comes from the caller.
    EXPECT_EQ(yahoo.IPAddress(), "--");
    EXPECT_EQ(yahoo.Notes(), "--");
    EXPECT_EQ(yahoo.Description(), (std::vector<std::string>{"--"}));
    EXPECT_EQ(yahoo.GetUserFieldValue(0), "--");
    EXPECT_EQ(yahoo.GetUserFieldValue(1), "--");
    EXPECT_EQ(yahoo.Rating(), 5);
    EXPECT_EQ(yahoo.Port(), 80);
    EXPECT_EQ(yahoo.Category(), 3);
    EXPECT_EQ(yahoo.URLType(), 0);
    EXPECT_EQ(yahoo.SummaryIndex(), 3);
}

TEST_F(BookmarkImport, TodaysExportImportsWithDecodedAddressesAndCutTitles)
{
    const FakeImportDialog dialog = import(importFixture("modern.htm"));
    // An assertion that stops the test, because the lines below index into the list of titles.
    ASSERT_EQ(dialog.titles.size(), 9u);
    EXPECT_EQ(dialog.titles[2], "Example & Co <Search>");
    EXPECT_EQ(db.GetSiteList(SiteTypes::WWW)->At(2)->HostName(), "https://example.com/search?q=a&lang=en");
    // The 100-character title gives an 80-character name, also in the dialog.
    const std::string longTitle = "A very long bookmark title that goes on and on "
                                  "A very long bookmark title that goes on and on A very";
    EXPECT_EQ(dialog.titles[7], longTitle.substr(0, 80));
    EXPECT_EQ(db.GetSiteList(SiteTypes::WWW)->At(7)->SiteName(), dialog.titles[7]);
    EXPECT_EQ(utf8Length(dialog.titles[7]), 80u);
}

TEST_F(BookmarkImport, TitleCutKeepsWholeCharacters)
{
    std::string title;
    for (int i = 0; i < 100; ++i)
        title += "\xE2\x82\xAC"; // €
    const FakeImportDialog dialog = import("netscape\n<A HREF=\"http://euro/\">" + title + "</A>");
    ASSERT_EQ(dialog.titles.size(), 1u);
    // The cut counts characters, not bytes: 80 signs of three bytes each make 240 bytes. Cutting
    // at 80 bytes would split the 27th sign.
    EXPECT_EQ(dialog.titles[0], title.substr(0, 240));
}

TEST_F(BookmarkImport, KnownTitlesAreSkippedAsTheNameAndAddressSearchFindsThem)
{
    db.AddWWWSite(makeWww("My Yahoo! page", "my.example", 9)); // holds "Yahoo!" in another category
    db.AddWWWSite(makeWww("Other", "http://search.example/", 0)); // holds "search" in its address
    db.AddFTPSite(makeFtp("Lycos Caf\xC3\xA9", "ftp.lycos.com")); // FTP sites do not count
    const FakeImportDialog dialog = import(importFixture("old_netscape.htm"));
    // A title counts as known when it stands anywhere inside a name or address, whatever its case,
    // so "Yahoo!" and "Search" are dropped. The equal name of the FTP site does not stop "Lycos
    // Café".
    EXPECT_EQ(dialog.titles, (std::vector<std::string>{"Netscape\r\nHome Page", "Lycos Caf\xC3\xA9"}));
    // A bookmark whose address is known under another name is imported.
    const FakeImportDialog again = import("netscape\n<A HREF=\"my.example\">Fresh name</A>");
    EXPECT_EQ(again.titles, (std::vector<std::string>{"Fresh name"}));
    // Each test is a new search: the find command starts over.
    EXPECT_EQ(SearchState.SiteType, 0);
    EXPECT_EQ(SearchState.Position, 0);
}

TEST_F(BookmarkImport, ImportingTwiceAddsOnlyWhatWasRemovedInBetween)
{
    import(importFixture("hotlist.hot"), true);
    EXPECT_EQ(wwwNames(), (std::vector<std::string>{"NCSA Mosaic Home Page", "The World Wide Web project"}));
    EXPECT_TRUE(import(importFixture("hotlist.hot"), true).titles.empty());
    ASSERT_NE(db.RemoveSite(SiteTypes::WWW, 3, "NCSA Mosaic Home Page"), nullptr);
    const FakeImportDialog third = import(importFixture("hotlist.hot"), true);
    EXPECT_EQ(third.titles, (std::vector<std::string>{"NCSA Mosaic Home Page"}));
    EXPECT_EQ(third.calls, (std::vector<std::string>{"title", "init", "show"}));
    // A file with nothing new still shows the dialog.
    EXPECT_EQ(import(importFixture("hotlist.hot"), true).calls, (std::vector<std::string>{"init", "show"}));
}

TEST_F(BookmarkImport, AFileWithoutAnyBookmarkIsToldToTheDialogWhichIsNotShown)
{
    struct Case {
        const char* name;
        bool mosaic;
        std::string bytes;
    };
    const Case cases[] = {
        {"an empty export", false, importFixture("no_bookmarks.htm")},
        {"links without titles", false, "netscape\n<A HREF=\"http://a/\"></A><A HREF=\"http://b/\"></A>\n"},
        {"a cut-off bookmark", false, "netscape\n<A HREF=\"http://a/\">Cut"},
        {"the first line only", false, "netscape"},
        {"a hotlist's header", true, "mosaic\nDefault\n"},
        {"hotlist pairs without titles", true, "mosaic\nDefault\nhttp://a/ d\n\nhttp://b/ d\n\n"},
    };
    db.AddWWWSite(makeWww("Known", "known.example"));
    SearchState = {SiteTypes::FTP, 4};
    for (const Case& c : cases) {
        EXPECT_EQ(import(c.bytes, c.mosaic).calls, (std::vector<std::string>{"none"})) << c.name;
        EXPECT_EQ(wwwNames(), (std::vector<std::string>{"Known"})) << c.name;
        EXPECT_EQ(SearchState.SiteType, SiteTypes::FTP) << c.name;
        EXPECT_EQ(SearchState.Position, 4) << c.name;
    }
}

TEST_F(BookmarkImport, TheDuplicateTestAgreesWithTheSiteSearch)
{
    // Names and addresses that overlap the titles in many ways: short
    // titles, case, runs across field borders, titles of one another.
    const std::vector<std::string> known = {"ab", "Alpha Beta", "GAMMA", "delta.example", "x", "Ep", "silon"};
    // The hosts run from "host0.ORG" to "host6.ORG", so "host3" and "3.org" are found in an
    // address, the second despite its case, while "Host9.org" is not.
    for (std::size_t i = 0; i < known.size(); ++i)
        db.AddWWWSite(makeWww(known[i], "host" + std::to_string(i) + ".ORG", static_cast<std::uint8_t>(i)));
    // Some titles are duplicates only because of earlier ones in this list: "title" stands inside
    // "new title", and the second "zz" equals the first. "Epsilon" is new, because "Ep" and
    // "silon" belong to two different sites; once added, it makes "psilon" a duplicate. "yz" and
    // "yzw" are new, since a shorter stored name does not hold a longer title.
    const std::vector<std::string> titles = {"a",
                                             "AB",
                                             "b",
                                             "alpha",
                                             "ha be",
                                             "beta",
                                             "gamma",
                                             "gam",
                                             "Delta",
                                             "DELTA.EX",
                                             "host3",
                                             "3.org",
                                             "Epsilon",
                                             "psilon",
                                             "silo",
                                             "y",
                                             "yz",
                                             "yzw",
                                             "new title",
                                             "new",
                                             "title",
                                             "ne",
                                             "w t",
                                             "Host9.org",
                                             "\xC3\xA9",
                                             "caf\xC3\xA9",
                                             "CAF\xC3\xA9 bar",
                                             "caf\xC3\xA9 BAR",
                                             "zz",
                                             "zz"};
    std::string file = "netscape\n";
    // The index serves as the host, so no two bookmarks share an address.
    for (std::size_t i = 0; i < titles.size(); ++i)
        file += "<A HREF=\"http://" + std::to_string(i) + "/\">" + titles[i] + "</A>\n";

    // The plain way: one new search per bookmark.
    Database reference;
    // Sites are copied in list order, because the search state compared at the end names a
    // position. The categories are left out, as the duplicate test looks across all of them.
    for (const auto& site : *db.GetSiteList(SiteTypes::WWW))
        reference.AddWWWSite(makeWww(site->SiteName(), site->HostName()));
    std::vector<std::string> expected;
    std::istringstream in(file);
    std::string firstLine;
    std::getline(in, firstLine);
    readNetscapeBookmarks(in, [&](const std::string& address, const std::string& title) {
        SiteType type = SiteTypes::WWW;
        if (reference.SearchSites(title, true, type, nullptr, false))
            return;
        // A new title is stored at once, so it already counts when the next bookmark is searched
        // for.
        reference.AddWWWSite(makeWww(title, address));
        expected.push_back(title);
    });
    // The import below writes the same global, so the state left by the plain searches has to be
    // saved first.
    const SearchStateRecord expectedState = SearchState;

    EXPECT_EQ(import(file).titles, expected);
    EXPECT_EQ(SearchState.SiteType, expectedState.SiteType);
    EXPECT_EQ(SearchState.Position, expectedState.Position);
}

// Names and titles of a few words of a small vocabulary, so that most runs
// of letters stand in many sites: titles whose runs all stand in sites that
// do not hold the title, titles that several sites hold (the first of them
// counting), and titles that an earlier bookmark of the same file holds.
struct SharedWordsCase {
    const char* name;
    std::vector<std::string> words;
    bool joinedAtRandom; // words joined with a blank or nothing, else always a blank
    int sites;
    int nameWords;
    int titles;
    int titleWords;
    const char* lastTitle; // stands in many sites: the search state names the first
};

class DuplicateTestOverSharedWords : public BookmarkImport, public ::testing::WithParamInterface<SharedWordsCase> { };

TEST_P(DuplicateTestOverSharedWords, AgreesWithTheSiteSearch)
{
    const SharedWordsCase& c = GetParam();
    std::mt19937 random(3);
    const auto phrase = [&](int most) {
        std::string text = c.words[random() % c.words.size()];
        for (int i = 1, n = 1 + static_cast<int>(random() % static_cast<unsigned>(most)); i < n; ++i)
            text += (!c.joinedAtRandom || random() % 4 ? " " : "") + c.words[random() % c.words.size()];
        return text;
    };
    Database reference;
    for (int i = 0; i < c.sites; ++i) {
        const std::string name = phrase(c.nameWords);
        const std::string host = "www." + phrase(2) + ".example";
        db.AddWWWSite(makeWww(name, host, static_cast<std::uint8_t>(i % 32)));
        reference.AddWWWSite(makeWww(name, host));
    }
    std::vector<std::string> titles;
    std::vector<std::string> expected;
    std::string file = "netscape\n";
    for (int i = 0; i < c.titles; ++i) {
        titles.push_back(i < c.titles - 1 ? phrase(c.titleWords) : c.lastTitle);
        file += "<A HREF=\"http://" + std::to_string(i) + ".example/\">" + titles.back() + "</A>\n";
    }
    std::size_t repeats = 0;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SiteType type = SiteTypes::WWW;
        if (const auto known = reference.SearchSites(titles[i], true, type, nullptr, false)) {
            repeats += reference.WWWList.IndexOf(known.get()) >= c.sites;
            continue;
        }
        reference.AddWWWSite(makeWww(titles[i], "http://" + std::to_string(i) + ".example/"));
        expected.push_back(titles[i]);
    }
    ASSERT_GT(expected.size(), 10u); // all kinds occur
    ASSERT_LT(expected.size(), titles.size() - 10);
    ASSERT_GT(repeats, 0u);
    const SearchStateRecord expectedState = SearchState;
    ResetSearchState();

    EXPECT_EQ(import(file).titles, expected);
    EXPECT_EQ(SearchState.SiteType, expectedState.SiteType);
    EXPECT_EQ(SearchState.Position, expectedState.Position);
}

const SharedWordsCase SharedWords[] = {
    {"similar_fragments",
     {"Alp", "alpha", "Beta", "bet", "gamma", "Amma", "delta", "ELT", "ta", "a"},
     true,
     400,
     4,
     300,
     3,
     "Gamma"},
    // As real titles share them: "How to", "Python", "- YouTube".
    {"common_words",
     {"How",      "to",    "the",      "and",     "for",       "with",      "in",          "of",       "your",
      "Python",   "Linux", "Tutorial", "Guide",   "Beginners", "Best",      "Top",         "10",       "Free",
      "Online",   "Learn", "Make",     "Easy",    "Recipe",    "Review",    "News",        "Video",    "Music",
      "Official", "Home",  "Page",     "Install", "Code",      "- YouTube", "- Wikipedia", "| Reddit", "- GitHub"},
     false,
     2000,
     9,
     1500,
     6,
     "Python"},
};

INSTANTIATE_TEST_SUITE_P(Vocabularies, DuplicateTestOverSharedWords, ::testing::ValuesIn(SharedWords), CaseName());

// A memory failure is treated differently from a read error: no site of the import may stay, and
// the search state must be the one from before the call. The test first counts the allocations of
// a run that succeeds, then repeats the import with a failure at chosen points.
TEST_F(BookmarkImport, RunningOutOfMemoryWhileImportingChangesNothing)
{
    std::string file = "netscape\n";
    for (int i = 0; i < 300; ++i)
        file += "<DT><A HREF=\"http://site" + std::to_string(i) + ".example/\">Bookmark " + std::to_string(i) +
            (i % 7 == 0 ? " Known" : "") + "</A>\n";
    // Each try starts from the same database: two sites, one holding a title.
    // failAt: the allocation of the import that fails (0: none).
    const auto importInto = [&](Database& into, std::uint64_t failAt) {
        into.AddWWWSite(makeWww("Bookmark 0 Known", "known.example"));
        into.AddFTPSite(makeFtp("Other", "ftp.example"));
        // This state points at an FTP site and not at the start, so the checks after a failure can
        // tell whether the import touched it.
        SearchState = {SiteTypes::FTP, 1};
        std::istringstream in(file);
        std::string firstLine;
        std::getline(in, firstLine);
        FakeImportDialog dialog;
        // Stays empty in the measuring run. Otherwise it is filled only after the sites, stream
        // and dialog are set up, so the failure falls into the import and not into the
        // preparation.
        std::optional<FailingAllocation> failing;
        if (failAt)
            failing.emplace(failAt);
        const std::uint64_t start = AllocationCount();
        try {
            into.ImportBookmarks(false, 3, in, dialog);
        } catch (const InOutError& error) {
            // The lack of memory arrives as an InOutError. It must stem from the planned failure;
            // an error in the measuring run, where none is planned, fails here.
            EXPECT_TRUE(failing && failing->failed());
            return std::string(error.what());
        }
        return std::to_string(AllocationCount() - start) + " allocations, " + std::to_string(dialog.titles.size()) +
            " titles";
    };
    std::uint64_t allocations = 0;
    {
        Database measured;
        const std::string result = importInto(measured, 0);
        // The first title, "Bookmark 0 Known", is already stored, so 299 of the 300 bookmarks are
        // new.
        ASSERT_NE(result.find(" 299 titles"), std::string::npos) << result;
        // The result text begins with the allocation count, and stoull stops at the first
        // character that is not a digit.
        allocations = std::stoull(result);
    }
    // Fails at the very first allocation, twice in the middle of the work and once close to its
    // end. The numbers must not exceed the measured count, or the import would finish without a
    // failure.
    for (const std::uint64_t n : {std::uint64_t{1}, allocations / 3, allocations / 2, allocations - 1}) {
        Database tried;
        EXPECT_NE(importInto(tried, n).find("not enough memory"), std::string::npos) << n;
        // The two sites are those importInto adds before the import starts; none of the bookmarks
        // may be left.
        EXPECT_EQ(TotalSites(), 2) << n;
        ASSERT_EQ(tried.WWWList.Count(), 1) << n;
        EXPECT_EQ(tried.WWWList[0]->SiteName(), "Bookmark 0 Known");
        EXPECT_EQ(SearchState.SiteType, SiteTypes::FTP) << n;
        EXPECT_EQ(SearchState.Position, 1) << n;
    }
}

TEST_F(BookmarkImport, AReadErrorKeepsTheSitesBeforeItAndShowsNoDialog)
{
    // More than one read block, so that bookmarks come before the error.
    std::string start;
    // The length of the text so far serves as a number that grows with each line, giving every
    // bookmark its own address and title.
    while (start.size() < 200000)
        start += "<A HREF=\"http://" + std::to_string(start.size()) + "/\">T" + std::to_string(start.size()) + "</A>\n";
    // Delivers the text and then reports an error in place of a normal end.
    FailingStreamBuffer buffer(start);
    std::istream in(&buffer);
    FakeImportDialog dialog;
    EXPECT_THROW(db.ImportBookmarks(false, 0, in, dialog), InOutError);
    EXPECT_FALSE(dialog.titles.empty());
    // A title handed to the dialog always has its site in the database, so the two counts agree
    // even when the import breaks off.
    EXPECT_EQ(db.GetSiteList(SiteTypes::WWW)->Count(), static_cast<int>(dialog.titles.size()));
    EXPECT_EQ(std::count(dialog.calls.begin(), dialog.calls.end(), "show"), 0);

    // The stream is empty and causes no error of its own, so the exception comes from category 32,
    // one past the last.
    std::istringstream none("");
    EXPECT_THROW(db.ImportBookmarks(false, 32, none, dialog), RangeError);
}

TEST_F(BookmarkImport, BookmarksCompleteBeforeAReadErrorInTheSameBlockAreKept)
{
    // The third bookmark breaks off inside its title, before the closing tag, so it is not
    // complete and must not be stored. The two before it are kept although the error follows
    // directly after them.
    FailingStreamBuffer buffer("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<A HREF=\"http://a/\">Alpha</A>\n"
                               "<A HREF=\"http://b/\">Beta</A>\n<A HREF=\"http://c/\">Gam");
    std::istream in(&buffer);
    std::string firstLine;
    std::getline(in, firstLine);
    FakeImportDialog dialog;
    EXPECT_THROW(db.ImportBookmarks(false, 3, in, dialog), InOutError);
    EXPECT_EQ(wwwNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(std::count(dialog.calls.begin(), dialog.calls.end(), "show"), 0);
}

TEST_F(BookmarkImport, AtTheSiteLimitTheImportStopsAndTheDialogStillShowsTheSitesAdded)
{
    // Two places left; the known title in between takes none.
    db.AddWWWSite(makeWww("Known", "known.example.org"));
    // FTP sites use up places under the limit but play no part in the duplicate test, so they can
    // fill the database without hiding a title.
    for (int i = TotalSites(); i < MaxSites - 2; ++i)
        db.AddFTPSite(makeFtp("F" + std::to_string(i), "ftp.example.org"));
    const std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                             "<A HREF=\"http://a/\">First</A>\n"
                             "<A HREF=\"http://k/\">Known</A>\n"
                             "<A HREF=\"http://b/\">Second</A>\n"
                             "<A HREF=\"http://c/\">Third</A>\n"
                             "<A HREF=\"http://d/\">Fourth</A>\n";

    // Declared outside the macro, because a variable created in its statement would not be visible
    // to the checks below.
    FakeImportDialog dialog;
    ASSERT_NO_THROW(dialog = import(file));
    EXPECT_EQ(dialog.titles, (std::vector<std::string>{"First", "Second"}));
    // "Third" is the first bookmark without a place, and the import ends there: the notice comes
    // once, although "Fourth" would not fit either. It comes after "init" and before "show".
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"title", "title", "init", "full", "show"}));
    EXPECT_EQ(TotalSites(), MaxSites);
    EXPECT_EQ(wwwNames(), (std::vector<std::string>{"Known", "First", "Second"}));

    // A full database still shows the dialog, with nothing new in it.
    const FakeImportDialog again = import(file);
    EXPECT_TRUE(again.titles.empty());
    // "First", "Known" and "Second" are all known titles by now and are skipped, so it is "Third"
    // again that meets the limit.
    EXPECT_EQ(again.calls, (std::vector<std::string>{"init", "full", "show"}));
}

TEST_F(BookmarkImport, AFileThatFitsSaysNothingOfTheLimit)
{
    // Leaves exactly two places for the two bookmarks. The database is full afterwards, but no
    // bookmark was turned away, so the notice must not appear.
    for (int i = TotalSites(); i < MaxSites - 2; ++i)
        db.AddFTPSite(makeFtp("F" + std::to_string(i), "ftp.example.org"));
    const FakeImportDialog dialog = import("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                                           "<A HREF=\"http://a/\">First</A>\n<A HREF=\"http://b/\">Second</A>\n");
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"title", "title", "init", "show"}));
}
