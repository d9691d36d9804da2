#pragma once

#include "sitedb/SiteTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wavenest {

class Database;

// A line of the site summary: a site's name and its site type (the type
// picks the line's picture).
struct SummaryEntry {
    std::string Name;
    SiteType Type = -1;

    bool operator==(const SummaryEntry&) const = default;
};
using SummaryEntries = std::vector<SummaryEntry>;

// The sites of the database placed by their stored summary positions.
struct SummaryPlacement {
    // The sites in the order of their positions, then those that could not
    // take their position, in the order they were met.
    SummaryEntries entries;
    // The names of the sites whose position lies outside 0..TotalSites-1.
    std::vector<std::string> corrupt;
    // True when some site did not take its stored position (outside the range,
    // or a position another site had taken first).
    bool misplaced = false;
};

// Places the sites of the types that filter lets through (SiteTypes::All:
// every type), each type's list in list order, into totalSites slots by their
// SummaryIndex. A position is checked as the 32-bit value it is stored as.
SummaryPlacement placeSummaryEntries(const Database& database, SiteType filter, int totalSites);

// The first position in entries of the name (compared exactly) and type; -1
// when there is none.
int IndexOfSummaryEntry(const SummaryEntries& entries, std::string_view name, SiteType type);

// Writes every site's place in the master list into its SummaryIndex: the
// k-th site of a type and name, in its type's list order, takes the k-th
// entry of that name and type. A site without an entry gets -1; the result
// lists those sites, in type and list order.
SummaryEntries writeSummaryPositions(Database& database, const SummaryEntries& master);

} // namespace wavenest
