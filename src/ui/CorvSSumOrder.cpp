// The site summary's order: placing the sites by their stored positions and
// writing the positions back.
#include "ui/CorvSSumOrder.h"

#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"

#include <functional>
#include <unordered_map>

namespace wavenest {

namespace {

// Key for the position lookup in writeSummaryPositions. Name is only a view, so a key stored in
// the map stays valid just as long as the master entry whose string it points into.
struct EntryKey {
    std::string_view Name;
    SiteType Type;
    bool operator==(const EntryKey&) const = default;
};

struct EntryKeyHash {
    std::size_t operator()(const EntryKey& key) const
    {
        return std::hash<std::string_view>()(key.Name) * 31 + static_cast<std::size_t>(key.Type);
    }
};

bool passes(SiteType filter, SiteType type) { return filter == SiteTypes::All || filter == type; }

} // namespace

// Sites go into slots by stored position, and those that can't are appended in the order met. With
// totalSites 4 and positions 2, 0, 2, 9 for A, B, C, D, the result is B, A, C, D: C finds slot 2
// taken, D is out of range and is also named in corrupt. totalSites bounds positions across all
// types, even under a filter, so an entry's index in the result can differ from its stored
// position.
SummaryPlacement placeSummaryEntries(const Database& database, SiteType filter, int totalSites)
{
    SummaryPlacement result;
    if (totalSites <= 0)
        return result;
    std::vector<SummaryEntry> slots(static_cast<std::size_t>(totalSites));
    SummaryEntries after;
    for (SiteType type = 0; type < SiteTypes::Used; ++type) {
        if (!passes(filter, type))
            continue;
        for (const auto& site : *database.GetSiteList(type)) {
            const std::int32_t position = site->SummaryIndex();
            SummaryEntry entry{site->SiteName(), type};
            if (position < 0 || position >= totalSites) {
                // The name is copied here before the next line moves the entry away.
                result.corrupt.push_back(entry.Name);
                after.push_back(std::move(entry));
                result.misplaced = true;
            } else if (SummaryEntry& slot = slots[static_cast<std::size_t>(position)]; slot.Type >= 0) {
                // Another site holds this place already: this one is listed
                // after the slots rather than dropped.
                after.push_back(std::move(entry));
                result.misplaced = true;
            } else {
                slot = std::move(entry);
            }
        }
    }
    result.entries.reserve(slots.size() + after.size());
    // A negative Type marks a slot no site took; skipping these closes the gaps.
    for (SummaryEntry& slot : slots)
        if (slot.Type >= 0)
            result.entries.push_back(std::move(slot));
    for (SummaryEntry& entry : after)
        result.entries.push_back(std::move(entry));
    return result;
}

// Linear search giving the first match, so later entries of the same name and type are not
// reached.
int IndexOfSummaryEntry(const SummaryEntries& entries, std::string_view name, SiteType type)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Type == type && entries[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

// If master holds X, Y, X of one type, X owns positions 0 and 2: the first X in the database's
// list gets 0, the second 2, and a third gets -1 and is returned.
SummaryEntries writeSummaryPositions(Database& database, const SummaryEntries& master)
{
    // The positions of each name and type, in master order; each site takes
    // the next one of its name and type.
    struct Places {
        std::vector<std::int32_t> positions;
        std::size_t taken = 0;
    };
    std::unordered_map<EntryKey, Places, EntryKeyHash> places;
    SummaryEntries unlisted;
    places.reserve(master.size());
    for (std::size_t i = 0; i < master.size(); ++i)
        places[EntryKey{master[i].Name, master[i].Type}].positions.push_back(static_cast<std::int32_t>(i));
    for (SiteType type = 0; type < SiteTypes::Used; ++type) {
        for (const auto& site : *database.GetSiteList(type)) {
            const auto found = places.find(EntryKey{site->SiteName(), type});
            if (found == places.end() || found->second.taken >= found->second.positions.size()) {
                // placeSummaryEntries counts -1 as out of range, so the site needs a real position
                // before the next placing.
                site->SetSummaryIndex(-1);
                unlisted.push_back(SummaryEntry{site->SiteName(), type});
                continue;
            }
            site->SetSummaryIndex(found->second.positions[found->second.taken++]);
        }
    }
    return unlisted;
}

} // namespace wavenest
