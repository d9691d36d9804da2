#include "SiteDbTestSupport.h"

#include "settings/Errors.h"
#include "sitedb/SiteList.h"

#include <gtest/gtest.h>

using namespace wavenest;
using namespace wavenest::test;

namespace {
struct SiteListTest : ::testing::Test {
    void SetUp() override { resetTotalSites(); }
    void TearDown() override { resetTotalSites(); }
};
} // namespace

TEST_F(SiteListTest, CountingOperationsKeepTheTotal)
{
    TSiteList www, ftp;
    EXPECT_EQ(www.Add(makeWww("a", "h")), 0);
    EXPECT_EQ(www.Add(makeWww("b", "h")), 1);
    ftp.Add(makeFtp("c", "h"));
    EXPECT_EQ(TotalSites(), 3);
    www.Delete(0);
    EXPECT_EQ(TotalSites(), 2);
    EXPECT_EQ(www[0]->SiteName(), "b");

    // One record is left, so 1 is the first index past the end. A refused delete changes neither
    // the list nor the total.
    EXPECT_THROW(www.Delete(1), ListError);
    EXPECT_THROW(www.Delete(-1), ListError);
    EXPECT_EQ(TotalSites(), 2);
    EXPECT_EQ(www.Count(), 1);

    // Clear sets the total to 0, whatever other lists hold.
    www.Clear();
    EXPECT_EQ(TotalSites(), 0);
    EXPECT_EQ(ftp.Count(), 1);
}

TEST_F(SiteListTest, PlainOperationsLeaveTheTotal)
{
    TSiteList list, clipboard;
    list.Add(makeWww("a", "h"));
    // Both lists now point to the same record. Clearing the clipboard drops its pointer only, and
    // the record stays in the first list.
    clipboard.PlainAdd(list[0]);
    clipboard.PlainAdd(makeWww("b", "h"));
    clipboard.PlainClear();
    EXPECT_EQ(TotalSites(), 1);
    EXPECT_EQ(clipboard.IndexOf(list[0].get()), -1);
    EXPECT_EQ(list.IndexOf(list[0].get()), 0);
}

TEST_F(SiteListTest, SharedRecordsLiveUntilTheLastHolderLetsGo)
{
    std::weak_ptr<BaseInternetInfo> watch;
    TSiteList clipboard;
    {
        TSiteList list;
        auto site = makeWww("twice", "h");
        watch = site;
        list.Add(site);
        // The same record may be in a list twice, and it counts twice in the total.
        list.Add(site);
        EXPECT_EQ(TotalSites(), 2);
        clipboard.PlainAdd(site);
        // The test gives up its own pointer, so from here on only the lists keep the record alive.
        site.reset();
        list.Delete(0);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_FALSE(watch.expired()); // the clipboard still holds it
    clipboard.PlainClear();
    EXPECT_TRUE(watch.expired());
}

TEST_F(SiteListTest, TheSiteThatWouldPass32767IsNotAdded)
{
    TSiteList a, b;
    auto site = makeWww("s", "h");
    // List a takes 32,766 entries and b one more, which makes 32,767. The next Add to b fails
    // although b holds a single record, because the limit is on the total.
    for (int i = 0; i < MaxSites - 1; ++i)
        a.Add(site);
    b.Add(site);
    EXPECT_EQ(TotalSites(), MaxSites);
    EXPECT_THROW(b.Add(site), RangeError);
    EXPECT_EQ(TotalSites(), MaxSites);
    EXPECT_EQ(b.Count(), 1);
    a.PlainAdd(site); // a list alone may reach 32,767 entries
    EXPECT_THROW(a.PlainAdd(site), RangeError);
    EXPECT_EQ(a.Count(), MaxSites);
}

TEST_F(SiteListTest, AddAllAppendsInOrderAndRefusesWhatWouldPass32767)
{
    TSiteList www, ftp;
    const auto first = makeWww("first", "h");
    www.AddAll({first, makeWww("second", "h")});
    www.AddAll({makeWww("third", "h")});
    www.AddAll({});
    ASSERT_EQ(www.Count(), 3);
    EXPECT_EQ(www[0], first);
    EXPECT_EQ(www[2]->SiteName(), "third");
    EXPECT_EQ(TotalSites(), 3);

    // Three sites are counted already: 3 + 32,764 is exactly 32,767, and one more would pass it.
    // The larger batch is refused as a whole, with no part of it added.
    std::vector<TSiteList::Item> many(MaxSites - 3, first);
    std::vector<TSiteList::Item> oneMore(MaxSites - 2, first);
    EXPECT_THROW(ftp.AddAll(std::move(oneMore)), RangeError);
    EXPECT_EQ(ftp.Count(), 0);
    EXPECT_EQ(TotalSites(), 3);
    ftp.AddAll(std::move(many));
    EXPECT_EQ(ftp.Count(), MaxSites - 3);
    EXPECT_EQ(TotalSites(), MaxSites);
}
