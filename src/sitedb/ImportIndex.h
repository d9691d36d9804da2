#pragma once
// The index behind the duplicate test of a bookmark import.

#include "sitedb/SiteList.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wavenest {

// The duplicate test of an import is a new name-and-address search of the
// WWW list for each title. Scanning the whole list for every bookmark makes
// a large import quadratic, so the import answers the same question from an
// index of the four-byte runs of every WWW site's name, host name and IP
// address (A to Z lowered, as the search compares). A site holds a pattern
// only when it holds all of the pattern's runs, so the only candidates are
// the sites listed for each of the pattern's rarest runs; each candidate is
// checked with the search's own test, in list order. The list changes only
// through the import while the import runs, so the index stays exact.
class NameAndAddressIndex {
public:
    explicit NameAndAddressIndex(const TSiteList& list);

    // Takes in the site at the index (appended to the list since).
    void add(int index);

    // The first index at which a site's name or address holds the (lowered)
    // pattern, or -1.
    int firstHolding(std::string_view pattern) const;

private:
    using Sites = std::vector<std::int16_t>; // ascending indexes

    const TSiteList& list_;
    std::unordered_map<std::uint32_t, Sites> sitesWithRun_;
};

} // namespace wavenest
