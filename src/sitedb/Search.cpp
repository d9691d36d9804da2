/*
 * Finds sites by a text match that ignores the case of A to Z, one hit per call, so that a caller
 * can step through the hits. SearchSites makes the pattern and chooses the type lists;
 * SearchSiteList walks one list, and containsPattern decides on each field. The place to go on
 * from lives in SearchState, one record for the whole program, so a search started in between, or
 * a list changed between two calls, alters what a continued search finds.
 */
#include "settings/Checked.h"
#include "settings/Utf8Text.h"
#include "sitedb/Database.h"
#include "sitedb/ProgressGauge.h"
#include "sitedb/SearchText.h"

namespace wavenest {

SearchStateRecord SearchState;

void ResetSearchState() { SearchState = SearchStateRecord{}; }

namespace {

constexpr auto SearchTextLimit = static_cast<std::size_t>(FieldLengthLimits::TextLine);

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool anyFieldHolds(const BaseInternetInfo& site, std::string_view pattern, SiteType siteType)
{
    if (nameOrAddressHolds(site, pattern) || containsPattern(site.GetUserFieldValue(0), pattern) ||
        containsPattern(site.GetUserFieldValue(1), pattern))
        return true;
    // Both tests must pass: the type carries a login and the record really is a UserSiteInfo. The
    // password is compared too, so a hit can come from a text that no visible field explains.
    if (carriesLogin(siteType)) {
        if (const auto* user = dynamic_cast<const UserSiteInfo*>(&site))
            if (containsPattern(user->LoginName(), pattern) || containsPattern(user->LoginPassword(), pattern))
                return true;
    }
    for (const std::string& line : site.Description())
        if (containsPattern(line, pattern))
            return true;
    return false;
}

} // namespace

std::string searchPattern(std::string_view text)
{
    const std::size_t zero = text.find('\0');
    if (zero != std::string_view::npos)
        text = text.substr(0, zero);
    return asciiLower(utf8Left(text, SearchTextLimit));
}

bool containsPattern(std::string_view field, std::string_view pattern)
{
    // Needed before pattern[0] is read and before the subtraction below, which would wrap to a
    // huge value for a field shorter than the pattern.
    if (pattern.empty() || field.size() < pattern.size())
        return false;
    // The pattern is lowered already; the field is lowered on the fly, which
    // spares a copy of every field of every site.
    const char first = pattern[0];
    // The last start that leaves room for the whole pattern: "Radio" with "dio" gives 5 - 3 = 2,
    // where it matches, and field[i + k] reaches index 4 at most.
    const std::size_t last = field.size() - pattern.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (lowerAscii(field[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < pattern.size() && lowerAscii(field[i + k]) == pattern[k])
            ++k;
        if (k == pattern.size())
            return true;
    }
    return false;
}

bool nameOrAddressHolds(const BaseInternetInfo& site, std::string_view pattern)
{
    return containsPattern(site.SiteName(), pattern) || containsPattern(site.HostName(), pattern) ||
        containsPattern(site.IPAddress(), pattern);
}

std::shared_ptr<BaseInternetInfo> Database::SearchSiteList(const std::string& pattern, TSiteList& list,
                                                           bool nameAndAddressOnly, SiteType siteType)
{
    const std::int16_t start = checkedNarrow<std::int16_t>(SearchState.Position, "Search position");
    if (start < 0)
        throw RangeError("Search position out of range: " + std::to_string(start));
    // A position at or past the end, as after a hit on the last entry, runs no round and counts as
    // a miss.
    for (int i = start; i < list.Count(); ++i) {
        const auto& site = list[i];
        const bool hit =
            nameAndAddressOnly ? nameOrAddressHolds(*site, pattern) : anyFieldHolds(*site, pattern, siteType);
        if (hit) {
            SearchState.Position = i + 1;
            return site;
        }
    }
    // In a search over all types the next list must start at its first entry, not at the position
    // kept for this one.
    SearchState.Position = 0;
    return nullptr;
}

std::shared_ptr<BaseInternetInfo> Database::SearchSites(const std::string& text, bool nameAndAddressOnly,
                                                        SiteType& siteType, ProgressGauge* gauge, bool continueSearch)
{
    checkedRange<int>(siteType, 0, SiteTypes::All, "Site type");
    const std::string pattern = searchPattern(text);
    moveGauge(gauge, 0);
    if (!continueSearch)
        SearchState = SearchStateRecord{};

    auto listOf = [this](int type) -> TSiteList& {
        // The range is narrower than the one checked on entry: All is a valid request but has no
        // list of its own.
        TSiteList* list = GetSiteList(static_cast<SiteType>(checkedRange(type, 0, SiteTypes::Used - 1, "Site type")));
        return *list;
    };

    if (siteType == SiteTypes::All) {
        for (int t = SearchState.SiteType; t < SiteTypes::Used; ++t) {
            if (auto site = SearchSiteList(pattern, listOf(t), nameAndAddressOnly, static_cast<SiteType>(t))) {
                // Overwrites the caller's All with the type of the hit. To go on through all types
                // the caller must pass All again; otherwise the continued search stays in this one
                // list.
                siteType = static_cast<SiteType>(t);
                SearchState.SiteType = siteType;
                moveGauge(gauge, 0);
                return site;
            }
            moveGauge(gauge, ((t + 1) * 100) / SiteTypes::Used);
        }
    } else if (auto site = SearchSiteList(pattern, listOf(siteType), nameAndAddressOnly, siteType)) {
        SearchState.SiteType = siteType;
        moveGauge(gauge, 0);
        return site;
    }
    moveGauge(gauge, 0);
    // After a miss, a continued search starts over like a new one.
    SearchState = SearchStateRecord{};
    return nullptr;
}

} // namespace wavenest
