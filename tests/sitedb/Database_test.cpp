#include "SiteDbTestSupport.h"

#include "settings/Errors.h"

#include <gtest/gtest.h>

using namespace wavenest;
using namespace wavenest::test;
namespace T = wavenest::SiteTypes;

TEST(Database, NewDatabase)
{
    Database db;
    EXPECT_EQ(TotalSites(), 0);
    for (int t = 0; t < T::Used; ++t) {
        EXPECT_EQ(db.GetSiteList(static_cast<SiteType>(t))->Count(), 0);
        EXPECT_TRUE(db.GetIncludeInSiteList(static_cast<SiteType>(t)));
    }
    EXPECT_FALSE(db.GetIncludeInSiteList(7));
    EXPECT_THROW(db.GetIncludeInSiteList(11), RangeError);
    EXPECT_EQ(db.GetSiteList(7), nullptr);
    EXPECT_TRUE(db.UseHeaders);
    EXPECT_FALSE(db.OverrideInclusion || db.AddressOnly || db.IncludeKeyword);
    EXPECT_EQ(db.Keyword, "");
    EXPECT_FALSE(db.DataFile.HasPassword());
    const char* names[] = {"WWW", "E-Mail", "FTP", "FSP", "Gopher", "Archie", "Telnet"};
    const char* bitmaps[] = {"WWW.BMP", "EMAIL.BMP", "FTP.BMP", "FSP.BMP", "GOPHER.BMP", "ARCHIE.BMP", "TELNET.BMP"};
    for (SiteType t = 0; t < T::Used; ++t) {
        EXPECT_EQ(db.GetSiteTypeName(t), names[t]);
        EXPECT_EQ(db.GetSiteTypeBitmap(t), bitmaps[t]);
    }
    EXPECT_THROW(db.GetSiteTypeName(SiteType{7}), ListError);
    EXPECT_THROW(db.SetSiteType(SiteType{-1}, "x", "y"), ListError);
}

TEST(Database, AddingGivesSummaryPlacesAndIgnoresTheSameRecord)
{
    Database db;
    auto ftp = makeFtp("f", "h");
    auto www = makeWww("w", "h");
    db.AddFTPSite(ftp);
    db.AddWWWSite(www);
    // The repeated ftp changes no count. Summary places run across all types in the order of
    // adding: ftp gets 0, www 1 and "w2" 2.
    db.AddFTPSite(ftp);
    db.AddSite(makeWww("w2", "h"));
    EXPECT_EQ(TotalSites(), 3);
    EXPECT_EQ(db.FTPList.Count(), 1);
    EXPECT_EQ(ftp->SummaryIndex(), 0);
    EXPECT_EQ(www->SummaryIndex(), 1);
    EXPECT_EQ(db.WWWList[1]->SummaryIndex(), 2);
    // AddSite picks the list from the kind of record, as "w2" landing in WWWList shows; a bare
    // UserSiteInfo is refused.
    EXPECT_THROW(db.AddSite(std::make_shared<UserSiteInfo>()), RangeError);
}

TEST(Database, ClearSitesKeepsSiteTypesAndOptions)
{
    Database db;
    fillSampleDatabase(db);
    db.AddressOnly = true;
    db.Keyword = "key";
    db.ClearSites();
    EXPECT_EQ(TotalSites(), 0);
    EXPECT_EQ(db.GopherList.Count(), 0);
    EXPECT_EQ(db.GetSiteTypeName(T::Gopher), "Go");
    EXPECT_TRUE(db.AddressOnly);
    EXPECT_EQ(db.Keyword, "key");
}

// The record found is the one the text stands for.
TEST(Database, FindSiteByListLineInsertKeyAndName)
{
    Database db;
    auto first = makeFtp("Twin", "a.example.com");
    auto second = makeFtp("Twin", "b.example.com");
    auto big = makeFtp("Big", "big.example.com");
    auto bigApple = makeFtp("Big Apple", "apple.example.com");
    // With "--" as the host, the IP address takes its place in the text this site is found by.
    auto shortName = makeFtp("ftp", "--", 0, "10.0.0.9");
    auto other = makeFtp("Mirror", "ftp.mirror.org");
    // A third "Twin", but in category 4, so no search in category 0 may return it.
    auto elsewhere = makeFtp("Twin", "c.example.com", 4);
    for (const auto& site : {first, second, big, bigApple, shortName, other, elsewhere})
        db.AddFTPSite(site);

    struct Case {
        std::string text;
        std::shared_ptr<FTPInfo> expected;
    };
    // After a tab the address must match as well, so "Twin\tz.example.com" finds nothing although
    // two twins exist. After a blank the name decides: "Twin third.example.com" gives the twin
    // added first. "Big Apple apple2.example.com" must give bigApple, although "Big" was added
    // earlier and also begins the text.
    const Case cases[] = {
        {"Twin\tb.example.com", second}, // twins told apart by the address
        {"Twin\ta.example.com", first},
        {"Twin third.example.com", first}, // insert key: name only, first in order
        {"Twin", first},
        {"Big Apple\tapple.example.com", bigApple}, // a name that begins with another name
        {"Big Apple apple2.example.com", bigApple},
        {"Big\tbig.example.com", big},
        {"Big new.example.com", big},
        {"Mirror\tftp.mirror.org", other}, // "ftp" stands inside its host name
        {"ftp\t10.0.0.9", shortName},
        {"ftp 10.0.0.7", shortName},
        {"Twin\tz.example.com", nullptr}, // no such address
        {"Tw", nullptr},
        {"Mirror\tftp", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db.FindSite(T::FTP, 0, c.text), c.expected) << c.text;
    EXPECT_EQ(db.FindSite(T::FTP, 4, "Twin\tc.example.com"), elsewhere);
    EXPECT_EQ(db.FindSite(T::FTP, 1, "Twin"), nullptr); // another category
    EXPECT_EQ(db.FindSite(T::WWW, 0, "Twin"), nullptr); // another type
    EXPECT_EQ(db.FindSite(7, 0, "Twin"), nullptr);
}

// The insert key of a new site whose name begins with a stored site's name
// and a blank stands for the new site, not for the stored one.
TEST(Database, InsertKeyOfANewNameNeverFindsTheSiteOfItsFirstWord)
{
    Database db;
    auto big = makeFtp("Big", "big.example.com");
    db.AddFTPSite(big);
    EXPECT_EQ(db.FindSite(T::FTP, 0, insertKey("Big Apple", "apple.example.com", "--")), nullptr);
    EXPECT_EQ(db.FindSite(T::FTP, 0, insertKey("Big Apple Pie", "", "10.0.0.1")), nullptr);
    // The stored site's own key, and its name with another address, still find it.
    EXPECT_EQ(db.FindSite(T::FTP, 0, insertKey("Big", "big.example.com", "--")), big);
    EXPECT_EQ(db.FindSite(T::FTP, 0, insertKey("Big", "other.example.com", "--")), big);
    auto blanks = makeFtp("Blank", "my host");
    db.AddFTPSite(blanks);
    EXPECT_EQ(db.FindSite(T::FTP, 0, insertKey("Blank", "my host", "--")), blanks);
}

TEST(Database, RemoveSiteTakesOnlyTheNamedRecord)
{
    Database db;
    auto big = makeFtp("Big", "big.example.com");
    auto bigApple = makeFtp("Big Apple", "apple.example.com");
    auto first = makeFtp("Twin", "a.example.com");
    auto second = makeFtp("Twin", "b.example.com");
    for (const auto& site : {big, bigApple, first, second})
        db.AddFTPSite(site);

    // A name that is not there (an edited name, an insert key) removes nothing,
    // and the look-up before a removal agrees.
    EXPECT_EQ(db.FindRemovableSite(T::FTP, 0, "Big X"), nullptr);
    EXPECT_EQ(db.FindRemovableSite(T::FTP, 0, "Big"), big);
    // The look-up of an update passes over the site being updated.
    EXPECT_EQ(db.FindOtherSite(T::FTP, 0, "Twin c.example.com", first.get()), second);
    // The text fits big alone, and big is the site passed over, so an update does not clash with
    // its own record.
    EXPECT_EQ(db.FindOtherSite(T::FTP, 0, "Big big.example.com", big.get()), nullptr);
    // FindSite would accept a text of this form as an insert key for bigApple. Removal is stricter
    // and takes nothing, which the unchanged count of 4 confirms.
    EXPECT_EQ(db.RemoveSite(T::FTP, 0, "Big Apple new.host"), nullptr);
    EXPECT_EQ(db.RemoveSite(T::FTP, 0, "Twin\tq.example.com"), nullptr);
    EXPECT_EQ(db.RemoveSite(T::FTP, 1, "Big"), nullptr);
    EXPECT_EQ(TotalSites(), 4);

    // The address in the list line picks the second twin, although the first stands before it in
    // the list.
    EXPECT_EQ(db.RemoveSite(T::FTP, 0, "Twin\tb.example.com"), second);
    EXPECT_EQ(db.RemoveSite(T::FTP, 0, "Big"), big);
    EXPECT_EQ(TotalSites(), 2);
    EXPECT_EQ(db.FTPList.Count(), 2);
    // The records left over close up and keep their order of adding.
    EXPECT_EQ(db.FTPList[0], bigApple);
    EXPECT_EQ(db.FTPList[1], first);
}

TEST(Database, NamesHoldingTabsAndBlanks)
{
    Database db;
    auto tabbed = makeWww("A\tB", "host.one");
    auto plain = makeWww("A", "B");
    db.AddWWWSite(plain);
    db.AddWWWSite(tabbed);
    EXPECT_EQ(db.FindSite(T::WWW, 0, siteListLine(*tabbed)), tabbed);
    EXPECT_EQ(db.FindSite(T::WWW, 0, siteListLine(*plain)), plain);
}

TEST(Database, MoveCategoryRenumbersSites)
{
    Database db;
    std::vector<std::shared_ptr<FTPInfo>> sites;
    for (int c = 0; c < 8; ++c) {
        sites.push_back(makeFtp("s" + std::to_string(c), "h", static_cast<std::uint8_t>(c)));
        db.AddFTPSite(sites.back());
    }
    // AddFTPSite ignores a record it already holds, so the second entry goes straight into the
    // list. Renumbering once per entry would send sites[5] from 5 to 2 and then, as a member of
    // category 2, on to 3.
    db.FTPList.Add(sites[5]); // a record standing twice moves once
    auto www = makeWww("w", "h", 3);
    db.AddWWWSite(www);

    // Category 5 goes to place 2, and categories 2 to 4 each move up by one. The names travel
    // along: "Group 6" now stands at 2 and "Group 3" at 3.
    db.MoveCategory(5, 2);
    EXPECT_EQ(db.GetCategoryName(2), "Group 6");
    EXPECT_EQ(db.GetCategoryName(3), "Group 3");
    EXPECT_EQ(db.GetCategoryName(5), "Group 5");
    // The index is the old category and the value the new one: 2, 3 and 4 become 3, 4 and 5, while
    // 5 becomes 2. The WWW site from category 3 follows the same rule and ends in 4.
    const int after[] = {0, 1, 3, 4, 5, 2, 6, 7};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(sites[c]->Category(), after[c]) << c;
    EXPECT_EQ(www->Category(), 4);

    db.MoveCategory(2, 5); // the inverse
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(sites[c]->Category(), c);
    EXPECT_EQ(db.GetCategoryName(5), "Group 6");
    EXPECT_EQ(db.GetCategoryName(2), "Group 3");

    db.MoveCategory(4, 4);
    EXPECT_EQ(sites[4]->Category(), 4);
    // Category indexes end at 31, so 32 is refused as a target.
    EXPECT_THROW(db.MoveCategory(0, 32), ListError);
}
