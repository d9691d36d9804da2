#pragma once
// The index behind the duplicate test of a bookmark import.

#include "sitedb/SiteList.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace wavenest {

// The duplicate test of an import is a new name-and-address search of the
// WWW list for each title. Scanning the whole list for every bookmark makes
// a large import quadratic, so the import answers the same question from an
// index of the four-byte runs of every WWW site's name, host name and IP
// address (A to Z lowered, as the search compares). A site holds a pattern
// only when it holds all of the pattern's runs, so the only candidates are
// the sites listed for every one of the pattern's runs; each candidate is
// checked with the search's own test, in list order.
//
// Runs are hashed into a fixed number of buckets, each listing its sites in
// ascending order; runs that share a bucket only widen the candidates, never
// narrow them. Real titles share common words ("How to", "Python",
// "- YouTube"), so most runs stand in thousands of sites: the candidates are
// the rarest bucket's sites, narrowed by further buckets in turn until only
// a few are left (first those of runs apart from the runs used, since
// neighbouring runs share letters and so mostly their sites), so that a run
// that only some sites share does not leave thousands to check. The sites the list held when the index was
// made are laid out in one array; those added since (the import's own) are
// kept in growing lists. The list changes only through the import while the
// import runs, so the index stays exact.
class NameAndAddressIndex {
public:
    explicit NameAndAddressIndex(const TSiteList& list);

    // Takes in the site at the index (appended to the list since).
    void Add(int index);

    // The first index at which a site's name or address holds the (lowered)
    // pattern, or -1.
    int FirstHolding(std::string_view pattern) const;

private:
    using Sites = std::span<const std::int16_t>; // ascending indexes

    Sites HeldSites(std::uint32_t bucket) const;
    Sites AddedSites(std::uint32_t bucket) const;
    // The first site that holds the pattern among the held or the added
    // ones (sitesOf gives a bucket's sites among them); patternBuckets_
    // holds the buckets of the pattern's runs. -1 when none does.
    template <typename SitesOf>
    int FirstCandidateHolding(std::string_view pattern, SitesOf sitesOf) const;
    std::uint32_t BucketOf(std::uint32_t run) const;

    const TSiteList& list_;
    unsigned bucketBits_ = 0;
    // The sites of the list when the index was made: bucket b lists
    // held_[start_[b]] up to held_[start_[b + 1]].
    std::vector<std::uint32_t> start_;
    std::vector<std::int16_t> held_;
    // The sites added since, by bucket (made with the first one).
    std::vector<std::vector<std::int16_t>> added_;
    // Room for the work of one test, used again by the next.
    struct RankedBucket {
        std::uint32_t size; // of its list
        std::uint32_t bucket;
        std::uint32_t at; // where its run starts in the pattern
    };
    mutable std::vector<std::uint32_t> patternBuckets_;
    mutable std::vector<RankedBucket> ranked_;
    mutable std::vector<std::int16_t> candidates_;
    mutable std::vector<std::int16_t> narrowed_;
};

} // namespace wavenest
