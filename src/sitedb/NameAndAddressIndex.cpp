// The index behind the duplicate test of a bookmark import.
#include "sitedb/NameAndAddressIndex.h"

#include "sitedb/SearchText.h"
#include "sitedb/SiteRecords.h"

#include <algorithm>
#include <bit>

namespace wavenest {

namespace {

constexpr std::size_t Run = 4;
// Enough buckets that the runs of a large list seldom share one, and room
// for the sites an import into an empty list adds.
constexpr unsigned FewestBucketBits = 16;
constexpr unsigned MostBucketBits = 18;
constexpr std::size_t RunsPerBucket = 32;
// Candidates this few are checked rather than narrowed further.
constexpr std::size_t FewCandidates = 2;

unsigned char lowered(char c) { return static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c); }

// The runs of a text, A to Z lowered, one after another.
template <typename F>
void forEachRun(std::string_view text, F&& f)
{
    if (text.size() < Run)
        return;
    std::uint32_t run = 0;
    for (std::size_t i = 0; i + 1 < Run; ++i)
        run = run >> 8 | static_cast<std::uint32_t>(lowered(text[i])) << 24;
    for (std::size_t i = Run - 1; i < text.size(); ++i) {
        run = run >> 8 | static_cast<std::uint32_t>(lowered(text[i])) << 24;
        f(run);
    }
}

template <typename F>
void forEachRunOfSite(const BaseInternetInfo& site, F&& f)
{
    for (const std::string* text : {&site.SiteName(), &site.HostName(), &site.IPAddress()})
        forEachRun(*text, f);
}

std::size_t runsOf(std::string_view text) { return text.size() < Run ? 0 : text.size() - Run + 1; }

// The first place from here whose index is not below the wanted one:
// strides that double, then a halving search, so that a walk through a long
// list costs little for each index it passes over.
const std::int16_t* seek(const std::int16_t* from, const std::int16_t* end, std::int16_t wanted)
{
    std::ptrdiff_t stride = 1;
    const std::int16_t* low = from;
    while (end - low > stride && low[stride] < wanted) {
        low += stride;
        stride *= 2;
    }
    return std::lower_bound(low, low + std::min(stride + 1, end - low), wanted);
}

} // namespace

NameAndAddressIndex::NameAndAddressIndex(const TSiteList& list) : list_(list)
{
    std::size_t runs = 0;
    for (const TSiteList::Item& site : list)
        runs += runsOf(site->SiteName()) + runsOf(site->HostName()) + runsOf(site->IPAddress());
    bucketBits_ = std::clamp<unsigned>(static_cast<unsigned>(std::bit_width(runs / RunsPerBucket)), FewestBucketBits,
                                       MostBucketBits);
    const std::size_t buckets = std::size_t{1} << bucketBits_;

    // Counted first, then laid out from the last site to the first, each
    // bucket filled from its end, so that every bucket lists its sites in
    // ascending order and the counts end as the buckets' starts. A site is
    // listed once in a bucket; the count and the last site listed lie side
    // by side, as both are wanted for every run.
    struct Tally {
        std::uint32_t count = 0;
        std::int16_t lastSite = -1;
    };
    std::vector<Tally> tallies(buckets);
    const int count = list.Count();
    for (int i = 0; i < count; ++i)
        forEachRunOfSite(*list[i], [&](std::uint32_t run) {
            Tally& tally = tallies[BucketOf(run)];
            if (tally.lastSite != i) {
                tally.lastSite = static_cast<std::int16_t>(i);
                ++tally.count;
            }
        });
    std::uint32_t end = 0;
    for (Tally& tally : tallies) {
        tally.count = end += tally.count;
        tally.lastSite = -1;
    }
    held_.resize(end);
    for (int i = count - 1; i >= 0; --i)
        forEachRunOfSite(*list[i], [&](std::uint32_t run) {
            Tally& tally = tallies[BucketOf(run)];
            if (tally.lastSite != i) {
                tally.lastSite = static_cast<std::int16_t>(i);
                held_[--tally.count] = static_cast<std::int16_t>(i);
            }
        });
    start_.resize(buckets + 1);
    for (std::size_t b = 0; b < buckets; ++b)
        start_[b] = tallies[b].count;
    start_[buckets] = end;
}

std::uint32_t NameAndAddressIndex::BucketOf(std::uint32_t run) const
{
    return (run * 0x9E3779B1u) >> (32 - bucketBits_);
}

NameAndAddressIndex::Sites NameAndAddressIndex::HeldSites(std::uint32_t bucket) const
{
    return Sites(held_.data() + start_[bucket], start_[bucket + 1] - start_[bucket]);
}

NameAndAddressIndex::Sites NameAndAddressIndex::AddedSites(std::uint32_t bucket) const
{
    return added_.empty() ? Sites() : Sites(added_[bucket]);
}

void NameAndAddressIndex::Add(int index)
{
    if (added_.empty())
        added_.resize(std::size_t{1} << bucketBits_);
    forEachRunOfSite(*list_[index], [&](std::uint32_t run) {
        std::vector<std::int16_t>& sites = added_[BucketOf(run)];
        if (sites.empty() || sites.back() != index)
            sites.push_back(static_cast<std::int16_t>(index));
    });
}

int NameAndAddressIndex::FirstHolding(std::string_view pattern) const
{
    if (pattern.size() < Run) {
        for (int i = 0; i < list_.Count(); ++i)
            if (nameOrAddressHolds(*list_[i], pattern))
                return i;
        return -1;
    }
    patternBuckets_.clear();
    forEachRun(pattern, [&](std::uint32_t run) { patternBuckets_.push_back(BucketOf(run)); });
    // The sites held when the index was made come before those added since.
    const int held = FirstCandidateHolding(pattern, [this](std::uint32_t b) { return HeldSites(b); });
    if (held >= 0 || added_.empty())
        return held;
    return FirstCandidateHolding(pattern, [this](std::uint32_t b) { return AddedSites(b); });
}

template <typename SitesOf>
int NameAndAddressIndex::FirstCandidateHolding(std::string_view pattern, SitesOf sitesOf) const
{
    // A bucket without sites: no site holds the pattern.
    ranked_.clear();
    for (std::size_t at = 0; at < patternBuckets_.size(); ++at) {
        const std::size_t size = sitesOf(patternBuckets_[at]).size();
        if (size == 0)
            return -1;
        ranked_.push_back({static_cast<std::uint32_t>(size), patternBuckets_[at], static_cast<std::uint32_t>(at)});
    }
    // The rarest bucket's sites, narrowed by the next rarest bucket of a run
    // that overlaps none used yet (neighbouring runs share letters, and so
    // mostly their sites), then by the other runs, rarest first.
    std::size_t used = 0; // ranked_[0, used) are used
    const auto useNext = [&](bool apart) {
        std::size_t best = ranked_.size();
        for (std::size_t k = used; k < ranked_.size(); ++k) {
            if (best < ranked_.size() && ranked_[k].size >= ranked_[best].size)
                continue;
            bool overlaps = false;
            for (std::size_t u = 0; u < used && !overlaps; ++u)
                overlaps = ranked_[u].bucket == ranked_[k].bucket ||
                    (apart && std::max(ranked_[u].at, ranked_[k].at) - std::min(ranked_[u].at, ranked_[k].at) < Run);
            if (!overlaps)
                best = k;
        }
        if (best == ranked_.size())
            return false;
        std::swap(ranked_[used], ranked_[best]);
        ++used;
        return true;
    };
    useNext(false);
    Sites candidates = sitesOf(ranked_.front().bucket);
    while (candidates.size() > FewCandidates && (useNext(true) || useNext(false))) {
        const Sites other = sitesOf(ranked_[used - 1].bucket);
        narrowed_.clear();
        const std::int16_t* place = other.data();
        const std::int16_t* end = other.data() + other.size();
        for (const std::int16_t index : candidates) {
            place = seek(place, end, index);
            if (place == end)
                break;
            if (*place == index)
                narrowed_.push_back(index);
        }
        candidates_.swap(narrowed_);
        candidates = candidates_;
    }
    for (const std::int16_t index : candidates)
        if (nameOrAddressHolds(*list_[index], pattern))
            return index;
    return -1;
}

} // namespace wavenest
