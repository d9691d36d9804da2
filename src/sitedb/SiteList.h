#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace wavenest {

class BaseInternetInfo;

// TotalSites: the number of sites in all type lists, one 16-bit count for
// the whole program. Read it with TotalSites(); only the counting
// operations of TSiteList and the Database (resetTotalSites) change it.
inline constexpr int MaxSites = 32767;
std::int16_t TotalSites();
void resetTotalSites();

// The ordered list of the site records of one site type (and the main
// window's site clipboard). Records are shared: every entry, and every
// caller that took a record out, keeps it alive; the last one to let go
// destroys it. Indexes and counts are 16-bit.
class TSiteList {
public:
    using Item = std::shared_ptr<BaseInternetInfo>;

    TSiteList() = default;
    TSiteList(const TSiteList&) = delete;
    TSiteList& operator=(const TSiteList&) = delete;

    std::int16_t Count() const { return static_cast<std::int16_t>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // The entry at an index 0..Count-1; another index raises ListError.
    const Item& At(int index) const;
    const Item& operator[](int index) const { return At(index); }
    // The records lie apart in memory: a walk through the list that works on
    // the entry at the index asks for the record a few places ahead and the
    // texts of one nearer by to be fetched meanwhile.
    void FetchAhead(int index) const;
    // First index of the record, -1 when absent.
    std::int16_t IndexOf(const BaseInternetInfo* site) const;

    // Counting operations: they keep TotalSites.
    // Appends and returns the index. A record that would make the list or
    // TotalSites pass 32,767 raises RangeError and is not added.
    std::int16_t Add(Item site);
    // Appends all the records, as Add of each would; when they would make
    // the list or TotalSites pass 32,767, RangeError and none is added.
    void AddAll(std::vector<Item>&& sites);
    // Deletes the entry (ListError outside 0..Count-1, nothing changes).
    void Delete(int index);
    // Deletes, in one pass, every entry for which leaves is true (asked once
    // for each entry, in list order), as Delete of each would; returns how
    // many went.
    int DeleteWhere(const std::function<bool(const Item&)>& leaves);
    // Empties the list; TotalSites := 0.
    void Clear();

    // Plain operations, for the site clipboard: TotalSites stays.
    std::int16_t PlainAdd(Item site); // RangeError past 32,767 entries
    void PlainClear();
    void Pack(); // drops empty entries

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Item> items_;
};

} // namespace wavenest
