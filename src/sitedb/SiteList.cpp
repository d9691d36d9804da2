/*
 * Keeps ordered lists of shared site records together with one program-wide total, both held
 * within 16 bits. Adding checks the limits before it changes anything, and the total follows once
 * the list has changed. PlainAdd, PlainClear and Pack leave the total alone, so a list filled by
 * one kind of operation and emptied by the other puts the total out of step.
 */
#include "sitedb/SiteList.h"

#include "settings/Checked.h"
#include "settings/Errors.h"
#include "sitedb/SiteRecords.h"

#include <algorithm>

namespace wavenest {

namespace {
std::int16_t totalSites = 0;

// Asks whether one more entry fits behind count others: 32,766 passes, 32,767 raises. The highest
// index is thus 32,766, which keeps the 16-bit casts of indexes exact.
void checkRoom(std::size_t count)
{
    if (count >= static_cast<std::size_t>(MaxSites))
        throw RangeError("A site list holds at most " + std::to_string(MaxSites) + " sites.");
}
} // namespace

std::int16_t TotalSites() { return totalSites; }
void resetTotalSites() { totalSites = 0; }

const TSiteList::Item& TSiteList::At(int index) const { return items_[checkedIndex(index, items_.size())]; }

void TSiteList::FetchAhead(int index) const
{
    // A record is requested eight places ahead, so that four steps later its text pointers can be
    // read from memory already on its way.
    const auto record = static_cast<std::size_t>(index) + 8;
    const auto texts = static_cast<std::size_t>(index) + 4;
    if (record < items_.size())
        __builtin_prefetch(items_[record].get());
    if (texts < items_.size()) {
        // This reads the record itself, so the entry four places ahead must not be empty.
        const BaseInternetInfo& site = *items_[texts];
        __builtin_prefetch(site.SiteName().data());
        __builtin_prefetch(site.HostName().data());
        __builtin_prefetch(site.Description().data());
        __builtin_prefetch(site.Notes().data());
    }
}

std::int16_t TSiteList::IndexOf(const BaseInternetInfo* site) const
{
    // Compares addresses, not contents: an equal copy of a record is not found.
    const auto found =
        std::find_if(items_.begin(), items_.end(), [site](const Item& item) { return item.get() == site; });
    return found == items_.end() ? std::int16_t{-1} : static_cast<std::int16_t>(found - items_.begin());
}

std::int16_t TSiteList::Add(Item site)
{
    if (totalSites >= MaxSites)
        throw RangeError("The database holds at most " + std::to_string(MaxSites) + " sites.");
    // PlainAdd may still raise at the list's own limit, so the total is raised only after it
    // returns.
    const std::int16_t index = PlainAdd(std::move(site));
    ++totalSites;
    return index;
}

void TSiteList::AddAll(std::vector<Item>&& sites)
{
    const std::size_t count = sites.size();
    if (count > static_cast<std::size_t>(MaxSites - totalSites))
        throw RangeError("The database holds at most " + std::to_string(MaxSites) + " sites.");
    // Without this return, count - 1 would wrap for an empty list and raise RangeError for adding
    // nothing.
    if (count == 0)
        return;
    // Tests the place of the last new entry: 32,760 entries plus 7 ask for 32,766 and pass, plus 8
    // ask for 32,767 and raise.
    checkRoom(items_.size() + count - 1);
    if (items_.empty())
        items_ = std::move(sites);
    else
        items_.insert(items_.end(), std::make_move_iterator(sites.begin()), std::make_move_iterator(sites.end()));
    totalSites = static_cast<std::int16_t>(totalSites + static_cast<int>(count));
}

void TSiteList::Delete(int index)
{
    const std::size_t at = checkedIndex(index, items_.size());
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    totalSites = checkedNarrow<std::int16_t>(totalSites - 1, "Total of sites");
}

int TSiteList::DeleteWhere(const std::function<bool(const Item&)>& leaves)
{
    // Asked first, so that a question that fails leaves the list as it was.
    std::vector<bool> going(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i)
        going[i] = leaves(items_[i]);
    // Kept entries close up in order: with B leaving A B C D, C moves to 1 and D to 2, kept ends
    // at 3 and one entry is cut off.
    auto kept = items_.begin();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (going[i])
            continue;
        // An entry already in its place is not moved onto itself.
        if (kept != items_.begin() + static_cast<std::ptrdiff_t>(i))
            *kept = std::move(items_[i]);
        ++kept;
    }
    const auto gone = static_cast<int>(items_.end() - kept);
    items_.erase(kept, items_.end());
    totalSites = checkedNarrow<std::int16_t>(totalSites - gone, "Total of sites");
    return gone;
}

void TSiteList::Clear()
{
    items_.clear();
    totalSites = 0;
}

std::int16_t TSiteList::PlainAdd(Item site)
{
    checkRoom(items_.size());
    items_.push_back(std::move(site));
    return static_cast<std::int16_t>(items_.size() - 1);
}

void TSiteList::PlainClear() { items_.clear(); }

// Later entries move down, so indexes taken before are no longer valid.
void TSiteList::Pack() { items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end()); }

} // namespace wavenest
