#include "sitedb/SiteList.h"

#include "settings/Checked.h"
#include "settings/Errors.h"
#include "sitedb/SiteRecords.h"

#include <algorithm>

namespace wavenest {

namespace {
std::int16_t totalSites = 0;

void checkRoom(std::size_t count)
{
    if (count >= static_cast<std::size_t>(MaxSites))
        throw RangeError("A site list holds at most " + std::to_string(MaxSites) + " sites.");
}
} // namespace

std::int16_t TotalSites() { return totalSites; }
void ResetTotalSites() { totalSites = 0; }

const TSiteList::Item& TSiteList::At(int index) const { return Items_[checkedIndex(index, Items_.size())]; }

void TSiteList::FetchAhead(int index) const
{
    const auto record = static_cast<std::size_t>(index) + 8;
    const auto texts = static_cast<std::size_t>(index) + 4;
    if (record < Items_.size())
        __builtin_prefetch(Items_[record].get());
    if (texts < Items_.size()) {
        const BaseInternetInfo& site = *Items_[texts];
        __builtin_prefetch(site.SiteName().data());
        __builtin_prefetch(site.HostName().data());
        __builtin_prefetch(site.Description().data());
        __builtin_prefetch(site.Notes().data());
    }
}

std::int16_t TSiteList::IndexOf(const BaseInternetInfo* site) const
{
    const auto found =
        std::find_if(Items_.begin(), Items_.end(), [site](const Item& item) { return item.get() == site; });
    return found == Items_.end() ? std::int16_t{-1} : static_cast<std::int16_t>(found - Items_.begin());
}

std::int16_t TSiteList::Add(Item site)
{
    if (totalSites >= MaxSites)
        throw RangeError("The database holds at most " + std::to_string(MaxSites) + " sites.");
    const std::int16_t index = PlainAdd(std::move(site));
    ++totalSites;
    return index;
}

void TSiteList::AddAll(std::vector<Item>&& sites)
{
    const std::size_t count = sites.size();
    if (count > static_cast<std::size_t>(MaxSites - totalSites))
        throw RangeError("The database holds at most " + std::to_string(MaxSites) + " sites.");
    if (count == 0)
        return;
    checkRoom(Items_.size() + count - 1);
    if (Items_.empty())
        Items_ = std::move(sites);
    else
        Items_.insert(Items_.end(), std::make_move_iterator(sites.begin()), std::make_move_iterator(sites.end()));
    totalSites = static_cast<std::int16_t>(totalSites + static_cast<int>(count));
}

void TSiteList::Delete(int index)
{
    const std::size_t at = checkedIndex(index, Items_.size());
    Items_.erase(Items_.begin() + static_cast<std::ptrdiff_t>(at));
    totalSites = checkedNarrow<std::int16_t>(totalSites - 1, "Total of sites");
}

int TSiteList::DeleteWhere(const std::function<bool(const Item&)>& leaves)
{
    // Asked first, so that a question that fails leaves the list as it was.
    std::vector<bool> going(Items_.size());
    for (std::size_t i = 0; i < Items_.size(); ++i)
        going[i] = leaves(Items_[i]);
    auto kept = Items_.begin();
    for (std::size_t i = 0; i < Items_.size(); ++i) {
        if (going[i])
            continue;
        if (kept != Items_.begin() + static_cast<std::ptrdiff_t>(i))
            *kept = std::move(Items_[i]);
        ++kept;
    }
    const auto gone = static_cast<int>(Items_.end() - kept);
    Items_.erase(kept, Items_.end());
    totalSites = checkedNarrow<std::int16_t>(totalSites - gone, "Total of sites");
    return gone;
}

void TSiteList::Clear()
{
    Items_.clear();
    totalSites = 0;
}

std::int16_t TSiteList::PlainAdd(Item site)
{
    checkRoom(Items_.size());
    Items_.push_back(std::move(site));
    return static_cast<std::int16_t>(Items_.size() - 1);
}

void TSiteList::PlainClear() { Items_.clear(); }

void TSiteList::Pack() { Items_.erase(std::remove(Items_.begin(), Items_.end(), nullptr), Items_.end()); }

} // namespace wavenest
