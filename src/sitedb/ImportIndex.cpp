// The index behind the duplicate test of a bookmark import.
#include "sitedb/ImportIndex.h"

#include "sitedb/SearchText.h"
#include "sitedb/SiteRecords.h"

#include <algorithm>
#include <array>

namespace wavenest {

namespace {

constexpr std::size_t kRun = 4;
// Candidates must be in this many of the rarest runs' lists.
constexpr std::size_t kListsToMeet = 3;

unsigned char lowered(char c) { return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c); }

// The runs of a text, A to Z lowered, one after another.
template <typename F>
void forEachRun(std::string_view text, F&& f)
{
    if (text.size() < kRun)
        return;
    std::uint32_t run = 0;
    for (std::size_t i = 0; i + 1 < kRun; ++i)
        run = run >> 8 | static_cast<std::uint32_t>(lowered(text[i])) << 24;
    for (std::size_t i = kRun - 1; i < text.size(); ++i) {
        run = run >> 8 | static_cast<std::uint32_t>(lowered(text[i])) << 24;
        f(run);
    }
}

} // namespace

NameAndAddressIndex::NameAndAddressIndex(const TSiteList& list) : list_(list)
{
    // Room for the runs of a large list at once, rather than growing by steps.
    sitesWithRun_.reserve(std::min<std::size_t>(64 * static_cast<std::size_t>(list.Count()), 1 << 16));
    for (int i = 0; i < list.Count(); ++i)
        add(i);
}

void NameAndAddressIndex::add(int index)
{
    const BaseInternetInfo& site = *list_[index];
    for (const std::string* text : {&site.SiteName(), &site.HostName(), &site.IPAddress()})
        forEachRun(*text, [&](std::uint32_t run) {
            Sites& sites = sitesWithRun_[run];
            if (sites.empty() || sites.back() != index)
                sites.push_back(static_cast<std::int16_t>(index));
        });
}

int NameAndAddressIndex::firstHolding(std::string_view pattern) const
{
    if (pattern.size() < kRun) {
        for (int i = 0; i < list_.Count(); ++i)
            if (nameOrAddressHolds(*list_[i], pattern))
                return i;
        return -1;
    }
    // The lists of the rarest runs, rarest first.
    std::array<const Sites*, kListsToMeet> rarest{};
    bool absent = false;
    forEachRun(pattern, [&](std::uint32_t run) {
        const auto found = sitesWithRun_.find(run);
        if (found == sitesWithRun_.end()) {
            absent = true;
            return;
        }
        const Sites* sites = &found->second;
        if (std::find(rarest.begin(), rarest.end(), sites) != rarest.end())
            return;
        for (std::size_t k = 0; k < rarest.size() && sites; ++k)
            if (!rarest[k] || sites->size() < rarest[k]->size())
                std::swap(sites, rarest[k]);
    });
    if (absent)
        return -1;
    // Walks the rarest list in order, keeping a place in each other list.
    std::array<Sites::const_iterator, kListsToMeet> places{};
    for (std::size_t k = 1; k < rarest.size() && rarest[k]; ++k)
        places[k] = rarest[k]->begin();
    for (const std::int16_t index : *rarest[0]) {
        bool inAll = true;
        for (std::size_t k = 1; k < rarest.size() && rarest[k] && inAll; ++k) {
            places[k] = std::lower_bound(places[k], rarest[k]->end(), index);
            inAll = places[k] != rarest[k]->end() && *places[k] == index;
        }
        if (inAll && nameOrAddressHolds(*list_[index], pattern))
            return index;
    }
    return -1;
}

} // namespace wavenest
