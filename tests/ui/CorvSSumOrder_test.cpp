/*
 * Checks how stored summary positions become a display order and how an order is written back to
 * the sites, with no window involved. The parameterised cases fill a new database, give its sites
 * positions and compare what placeSummaryEntries returns: names in order, names reported as
 * corrupt, and the misplaced flag. The plain tests cover an empty database, the way from a master
 * list to the index kept in each site, and the lookup of a single entry.
 */
#include "ui/CorvSSumOrder.h"

#include "sitedb/SiteList.h"
#include "ui/SummaryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wavenest {
namespace {

using test::addSite;

struct StoredSite {
    SiteType type;
    const char* name;
    // Signed and 32 bits wide, so that a case can hold -1 and 65536 unchanged.
    std::int32_t position;
};

struct PlacementCase {
    const char* label;
    std::vector<StoredSite> sites;
    SiteType filter;
    std::vector<std::string> expected; // names in display order
    std::vector<std::string> corrupt;
    // True when some site could not stand at its own position. Corrupt positions set it, but so do
    // two sites claiming place 0: neither is out of range, so corrupt stays empty, yet one of them
    // is listed at the end.
    bool misplaced;
};

class SummaryPlacementTest : public ::testing::TestWithParam<PlacementCase> { };

TEST_P(SummaryPlacementTest, PlacesSitesByTheirStoredPositions)
{
    const PlacementCase& c = GetParam();
    Database db;
    for (const StoredSite& stored : c.sites)
        addSite(db, stored.type, stored.name, "host.org")->SetSummaryIndex(stored.position);

    // The total is not narrowed by the filter. In the type view case three FTP sites are listed,
    // and "f2" at position 3 is in range only because the bound is the 4 sites of all types.
    const SummaryPlacement placed = placeSummaryEntries(db, c.filter, TotalSites());
    std::vector<std::string> names;
    for (const SummaryEntry& entry : placed.entries)
        names.push_back(entry.Name);
    EXPECT_EQ(names, c.expected);
    EXPECT_EQ(placed.corrupt, c.corrupt);
    EXPECT_EQ(placed.misplaced, c.misplaced);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryPlacementTest,
    ::testing::Values(
        PlacementCase{"order_of_positions_across_types",
                      {{SiteTypes::FTP, "ftp", 0}, {SiteTypes::WWW, "web", 2}, {SiteTypes::Telnet, "tel", 1}},
                      SiteTypes::All,
                      {"ftp", "tel", "web"},
                      {},
                      false},
        PlacementCase{"position_past_the_total_is_listed_last",
                      {{SiteTypes::WWW, "a", 0}, {SiteTypes::WWW, "b", 1}, {SiteTypes::WWW, "c", 5}},
                      SiteTypes::All,
                      {"a", "b", "c"},
                      {"c"},
                      true},
        PlacementCase{"negative_position",
                      {{SiteTypes::WWW, "a", -1}, {SiteTypes::Gopher, "b", 0}},
                      SiteTypes::All,
                      {"b", "a"},
                      {"a"},
                      true},
        // Narrowed to 16 bits, 65536 would be 0 and 65537 would be 1.
        PlacementCase{"position_beyond_sixteen_bits",
                      {{SiteTypes::WWW, "a", 65536}, {SiteTypes::WWW, "b", 65537}, {SiteTypes::FTP, "c", 0}},
                      SiteTypes::All,
                      {"c", "a", "b"},
                      {"a", "b"},
                      true},
        PlacementCase{"two_sites_claiming_one_place_are_both_listed",
                      {{SiteTypes::WWW, "same", 0}, {SiteTypes::WWW, "same", 0}, {SiteTypes::FTP, "other", 1}},
                      SiteTypes::All,
                      {"same", "other", "same"},
                      {},
                      true},
        PlacementCase{
            "type_view_keeps_summary_order",
            {{SiteTypes::FTP, "f2", 3}, {SiteTypes::WWW, "w", 0}, {SiteTypes::FTP, "f1", 1}, {SiteTypes::FTP, "f0", 2}},
            SiteTypes::FTP,
            {"f1", "f0", "f2"},
            {},
            false},
        PlacementCase{"empty_name_is_still_listed",
                      {{SiteTypes::WWW, "", 0}, {SiteTypes::WWW, "named", 1}},
                      SiteTypes::All,
                      {"", "named"},
                      {},
                      false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.label); });

TEST(SummaryPlacement, EmptyDatabasePlacesNothing)
{
    Database db;
    EXPECT_TRUE(placeSummaryEntries(db, SiteTypes::All, TotalSites()).entries.empty());
}

TEST(SummaryPositions, SitesOfOneNameTakeTheEntriesOfThatNameInTurn)
{
    Database db;
    auto first = addSite(db, SiteTypes::WWW, "Home", "a.org", 0);
    auto second = addSite(db, SiteTypes::WWW, "Home", "b.org", 3);
    auto ftp = addSite(db, SiteTypes::FTP, "Home", "ftp.org");
    auto lone = addSite(db, SiteTypes::WWW, "Lone", "lone.org");
    auto unlisted = addSite(db, SiteTypes::WWW, "Unlisted", "gone.org");
    const SummaryEntries master = {
        {"Lone", SiteTypes::WWW}, {"Home", SiteTypes::WWW}, {"Home", SiteTypes::FTP}, {"Home", SiteTypes::WWW}};

    const SummaryEntries unlistedSites = writeSummaryPositions(db, master);

    EXPECT_EQ(first->SummaryIndex(), 1);
    // The first WWW "Home" has used entry 1, and entry 2 is of another type, so the second takes
    // entry 3. If an entry could be taken twice, both sites would claim place 1 at the next
    // placement.
    EXPECT_EQ(second->SummaryIndex(), 3);
    EXPECT_EQ(ftp->SummaryIndex(), 2);
    EXPECT_EQ(lone->SummaryIndex(), 0);
    // A site without an entry gets -1, which is no valid place, and is also handed back in the
    // returned list.
    EXPECT_EQ(unlisted->SummaryIndex(), -1);
    EXPECT_EQ(unlistedSites, (SummaryEntries{{"Unlisted", SiteTypes::WWW}}));
}

TEST(SummaryPositions, IndexOfAnEntryComparesNameExactlyAndType)
{
    const SummaryEntries master = {{"foo", SiteTypes::WWW}, {"FOO", SiteTypes::FTP}, {"Foo", SiteTypes::FTP}};
    EXPECT_EQ(IndexOfSummaryEntry(master, "Foo", SiteTypes::FTP), 2);
    // "foo" exists only as WWW and the FTP entries differ in case, so nothing matches and the
    // result is -1.
    EXPECT_EQ(IndexOfSummaryEntry(master, "foo", SiteTypes::FTP), -1);
    EXPECT_EQ(IndexOfSummaryEntry(master, "foo", SiteTypes::WWW), 0);
}

} // namespace
} // namespace wavenest
