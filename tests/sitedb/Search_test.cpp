/*
 * Exercises Database::SearchSites through a small fixture: records are added to the per-type
 * lists, a text is searched, and the hit is turned back into its list index. A search takes the
 * site type by reference and may write the type of the hit into it, while the place to go on from
 * lives in the global SearchState. A continued search therefore depends on the search before it,
 * and the order of the calls inside a test matters. The fixture clears that state when it is
 * built, so one test's position cannot leak into the next.
 */
#include "SiteDbTestSupport.h"

#include "settings/Errors.h"
#include "sitedb/Database.h"

#include <gtest/gtest.h>

using namespace wavenest;
using namespace wavenest::test;

namespace {

// The Gopher lists here only need a name and a host; the other texts get "--" as their value.
std::shared_ptr<GopherInfo> makeGopher(const std::string& name, const std::string& host)
{
    return std::make_shared<GopherInfo>(name, host, "--", "--", std::vector<std::string>{"--"}, userFields(), 2, 70, 0);
}

class SiteSearch : public ::testing::Test {
protected:
    SiteSearch() { ResetSearchState(); }

    // The type is a by-value parameter, so whatever the search writes into it is lost on return.
    // Tests that check the reported type call db.SearchSites directly with a variable of their
    // own.
    std::shared_ptr<BaseInternetInfo> find(const std::string& text, SiteType type = SiteTypes::WWW,
                                           bool nameAndAddressOnly = true, bool continueSearch = false)
    {
        return db.SearchSites(text, nameAndAddressOnly, type, nullptr, continueSearch);
    }

    // Index of the record in its type's list; -1 for none.
    int indexOf(const std::shared_ptr<BaseInternetInfo>& site) const
    {
        // The list is picked by the record's own type, so an index alone does not say which list a
        // hit came from. IndexOf looks for this very object, not for one with equal fields.
        return site ? db.GetSiteList(site->GetSiteType())->IndexOf(site.get()) : -1;
    }

    Database db;
};

} // namespace

TEST_F(SiteSearch, ComparesWithoutRegardToTheCaseOfAsciiLettersOnly)
{
    db.AddWWWSite(makeWww("Lower", "www.example.com"));
    db.AddWWWSite(makeWww("UPPER SITE", "FTP.GNU.ORG"));
    db.AddWWWSite(makeWww("Caf\xC3\xA9 Paris", "cafe.example"));
    EXPECT_EQ(indexOf(find("EXAMPLE.COM")), 0);
    EXPECT_EQ(indexOf(find("gnu.org")), 1);
    // The query has the capital letters C, A and F but the same two bytes for é as the record. The
    // ASCII letters are folded and the other bytes have to agree exactly.
    EXPECT_EQ(indexOf(find("CAF\xC3\xA9")), 2);
    EXPECT_EQ(find("CAF\xC3\x89"), nullptr); // É is not é
}

TEST_F(SiteSearch, FindNextWalksTheHitsThenAnswersNoneOnceAndStartsOver)
{
    // Seven records with matches at indexes 1, 4 and 6. Gaps before and between the hits make a
    // wrong start position show up as a wrong index.
    for (int i = 0; i < 7; ++i)
        db.AddWWWSite(
            makeWww((i == 1 || i == 4 || i == 6) ? "Match " + std::to_string(i) : "Other", "host" + std::to_string(i)));
    EXPECT_EQ(indexOf(find("match")), 1);
    // The position is the index after the hit, 1 + 1 = 2, so that the next continued search does
    // not report the same record again.
    EXPECT_EQ(SearchState.Position, 2);
    EXPECT_EQ(indexOf(find("match", SiteTypes::WWW, true, true)), 4);
    EXPECT_EQ(indexOf(find("match", SiteTypes::WWW, true, true)), 6);
    // The hit at 6 leaves nothing after it. Answering none also clears the state, which is why the
    // continued search after this one finds index 1 again instead of failing a second time.
    EXPECT_EQ(find("match", SiteTypes::WWW, true, true), nullptr);
    EXPECT_EQ(SearchState.SiteType, 0);
    EXPECT_EQ(SearchState.Position, 0);
    EXPECT_EQ(indexOf(find("match", SiteTypes::WWW, true, true)), 1);
    // A new search starts at the first record again.
    EXPECT_EQ(indexOf(find("match", SiteTypes::WWW, true, true)), 4);
    // Without the continue flag the stored position, 5 after the hit at index 4, is ignored.
    EXPECT_EQ(indexOf(find("match")), 1);
}

TEST_F(SiteSearch, AllTypesSearchReportsTheTypeAndContinuesThroughLaterTypes)
{
    db.AddWWWSite(makeWww("www one", "a"));
    db.AddFTPSite(makeFtp("ftp zero", "b"));
    db.AddFTPSite(makeFtp("ftp one", "c"));
    db.AddGopherSite(makeGopher("gopher zero", "d"));
    db.AddGopherSite(makeGopher("gopher one", "e"));

    SiteType type = SiteTypes::All;
    auto site = db.SearchSites("one", true, type, nullptr, false);
    EXPECT_EQ(type, SiteTypes::WWW);
    EXPECT_EQ(indexOf(site), 0);
    // The call before left WWW in this variable. Without setting it back to All, the next call
    // would search the web list alone and never reach the FTP hit.
    type = SiteTypes::All;
    site = db.SearchSites("one", true, type, nullptr, true);
    EXPECT_EQ(type, SiteTypes::FTP);
    // The search goes on behind index 0 of the web list, finds no more there and starts the FTP
    // list at its first record, where "ftp zero" is passed over and "ftp one" at index 1 matches.
    EXPECT_EQ(indexOf(site), 1);
    type = SiteTypes::All;
    site = db.SearchSites("one", true, type, nullptr, true);
    EXPECT_EQ(type, SiteTypes::Gopher);
    EXPECT_EQ(indexOf(site), 1);
    EXPECT_EQ(SearchState.SiteType, SiteTypes::Gopher);
    EXPECT_EQ(SearchState.Position, 2);
    type = SiteTypes::All;
    EXPECT_EQ(db.SearchSites("one", true, type, nullptr, true), nullptr);
    // A search that finds nothing leaves the caller's type at All, so the value alone cannot be
    // taken for a hit.
    EXPECT_EQ(type, SiteTypes::All);

    // The only match in the Gopher list.
    type = SiteTypes::All;
    site = db.SearchSites("gopher zero", true, type, nullptr, false);
    EXPECT_EQ(type, SiteTypes::Gopher);
    EXPECT_EQ(SearchState.SiteType, SiteTypes::Gopher);
    EXPECT_EQ(SearchState.Position, 1);

    // A single-type search never changes the caller's type.
    type = SiteTypes::FTP;
    EXPECT_NE(db.SearchSites("ftp", true, type, nullptr, false), nullptr);
    EXPECT_EQ(type, SiteTypes::FTP);
}

TEST_F(SiteSearch, ThePositionBelongsToNoParticularList)
{
    for (int i = 0; i < 4; ++i)
        db.AddWWWSite(makeWww("www " + std::to_string(i), "w"));
    for (int i = 0; i < 6; ++i)
        db.AddFTPSite(makeFtp("ftp target " + std::to_string(i), "f"));
    // The hit at index 3 stores position 4. The FTP list has six matching records, so a search
    // from its start would answer 0.
    EXPECT_EQ(indexOf(find("www 3")), 3);
    // Find Next in the FTP list starts at index 4, after the WWW hit.
    EXPECT_EQ(indexOf(find("target", SiteTypes::FTP, true, true)), 4);
}

TEST_F(SiteSearch, TheModesCompareTheirFieldsOnly)
{
    // Each searched field holds a word of its own, so a hit shows which field was compared. The
    // notes and the port hold text too, but neither mode looks at them.
    auto ftp = std::make_shared<FTPInfo>("Archive", "ftp.example.org", "10.0.0.1", "notes word",
                                         std::vector<std::string>{"first line", "holds the needle"},
                                         userFields("userzero", "userone"), 4, 2121, 7, "loginname", "secretpw");
    db.AddFTPSite(ftp);
    db.AddWWWSite(makeWww("Plain", "www.plain.example"));

    struct Case {
        const char* text;
        bool inNameAndAddress;
        bool inAllFields;
    };
    for (const Case& c :
         {Case{"archive", true, true}, Case{"10.0.0", true, true}, Case{"NEEDLE", false, true},
          Case{"userzero", false, true}, Case{"userone", false, true}, Case{"loginname", false, true},
          Case{"secretpw", false, true}, Case{"notes word", false, false}, Case{"2121", false, false}}) {
        // Both ways into the search are tried: the FTP list alone, and all lists, where the web
        // record is passed before the FTP one.
        for (const SiteType type : {SiteTypes::FTP, SiteTypes::All}) {
            SiteType t = type;
            EXPECT_EQ(db.SearchSites(c.text, true, t, nullptr, false) == ftp, c.inNameAndAddress) << c.text;
            // A hit of the first search may have changed t from All to FTP, so it is set again
            // before the second one.
            t = type;
            EXPECT_EQ(db.SearchSites(c.text, false, t, nullptr, false) == ftp, c.inAllFields) << c.text;
        }
    }
}

TEST_F(SiteSearch, AnEmptyTextFindsNothingAndResetsTheState)
{
    db.AddWWWSite(makeWww("Anything", "host"));
    // This hit at index 0 stores position 1. Without it the state would be zero already and the
    // checks for the reset would prove nothing.
    ASSERT_NE(find("any"), nullptr);
    SiteType type = SiteTypes::All;
    EXPECT_EQ(db.SearchSites("", false, type, nullptr, true), nullptr);
    EXPECT_EQ(SearchState.SiteType, 0);
    EXPECT_EQ(SearchState.Position, 0);
    EXPECT_EQ(find("", SiteTypes::WWW, false), nullptr);
}

TEST_F(SiteSearch, TheGaugeEndsAtZeroAndMessagesPassBetweenLists)
{
    db.AddGopherSite(makeGopher("Found", "g"));
    FakeGauge gauge;
    SiteType type = SiteTypes::All;
    EXPECT_EQ(db.SearchSites("missing", false, type, &gauge, false), nullptr);
    // After the k-th of the seven lists the gauge stands at 100 * k / 7 in whole numbers: 100 / 7
    // gives 14, 500 / 7 gives 71, and the last list gives 100. The leading and the closing 0 frame
    // the run.
    EXPECT_EQ(gauge.positions, (std::vector<int>{0, 14, 28, 42, 57, 71, 85, 100, 0}));
    EXPECT_EQ(gauge.messagePasses, 9);

    FakeGauge hitGauge;
    type = SiteTypes::All;
    EXPECT_NE(db.SearchSites("found", false, type, &hitGauge, false), nullptr);
    // Gopher is the fifth list, so four lists are finished before the hit. The gauge goes from 57
    // straight back to 0.
    EXPECT_EQ(hitGauge.positions, (std::vector<int>{0, 14, 28, 42, 57, 0}));

    FakeGauge singleGauge;
    type = SiteTypes::Gopher;
    EXPECT_NE(db.SearchSites("found", false, type, &singleGauge, false), nullptr);
    // A search of one type has no steps between lists and sets only the two zeros.
    EXPECT_EQ(singleGauge.positions, (std::vector<int>{0, 0}));
}

TEST_F(SiteSearch, BadSiteTypesAndPositionsRaiseTheRangeError)
{
    SiteType type = 8;
    EXPECT_THROW(db.SearchSites("x", true, type, nullptr, false), RangeError);
    type = -1;
    EXPECT_THROW(db.SearchSites("x", true, type, nullptr, false), RangeError);
    // The continue flag makes the search read this position. It is refused as out of range rather
    // than treated as the end of the list.
    SearchState.Position = 40000;
    type = SiteTypes::WWW;
    EXPECT_THROW(db.SearchSites("x", true, type, nullptr, true), RangeError);
    // SearchState outlives the test, so the bad position is removed here as well.
    ResetSearchState();
}
