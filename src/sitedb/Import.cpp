#include "settings/Checked.h"
#include "settings/Utf8Text.h"
#include "sitedb/BookmarkReaders.h"
#include "sitedb/Database.h"
#include "sitedb/ImportDialog.h"
#include "sitedb/SearchText.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace wavenest {

namespace {

// The duplicate test of an import is a new name-and-address search of the
// WWW list for each title. Scanning the whole list for every bookmark makes
// a large import quadratic, so the import answers the same question from an
// index of the three-byte runs of every WWW site's name, host name and IP
// address (A to Z lowered, as the search compares). A site holds a pattern
// only when it holds all of the pattern's runs, so the sites listed for the
// pattern's rarest run are the only candidates; each is checked with the
// search's own test, in list order. The WWW list changes only through the
// import while the import runs, so the index stays exact.
class NameAndAddressIndex {
public:
    explicit NameAndAddressIndex(const TSiteList& list) : list_(list)
    {
        for (int i = 0; i < list.Count(); ++i)
            add(i);
    }

    // Takes in the site at the index (appended to the list since).
    void add(int index)
    {
        const BaseInternetInfo& site = *list_[index];
        for (const std::string* text : {&site.SiteName(), &site.HostName(), &site.IPAddress()}) {
            const std::string lowered = asciiLower(*text);
            for (std::size_t i = 0; i + kRun <= lowered.size(); ++i) {
                std::vector<std::int16_t>& sites = sitesWithRun_[run(lowered.data() + i)];
                if (sites.empty() || sites.back() != index)
                    sites.push_back(static_cast<std::int16_t>(index));
            }
        }
    }

    // The first index at which a site's name or address holds the pattern, or -1.
    int firstHolding(std::string_view pattern) const
    {
        if (pattern.size() < kRun) {
            for (int i = 0; i < list_.Count(); ++i)
                if (nameOrAddressHolds(*list_[i], pattern))
                    return i;
            return -1;
        }
        const std::vector<std::int16_t>* rarest = nullptr;
        for (std::size_t i = 0; i + kRun <= pattern.size(); ++i) {
            const auto found = sitesWithRun_.find(run(pattern.data() + i));
            if (found == sitesWithRun_.end())
                return -1;
            if (!rarest || found->second.size() < rarest->size())
                rarest = &found->second;
        }
        for (const std::int16_t index : *rarest)
            if (nameOrAddressHolds(*list_[index], pattern))
                return index;
        return -1;
    }

private:
    static constexpr std::size_t kRun = 3;

    static std::uint32_t run(const char* bytes)
    {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) |
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2])) << 16;
    }

    const TSiteList& list_;
    std::unordered_map<std::uint32_t, std::vector<std::int16_t>> sitesWithRun_;
};

// Thrown by the import's sink to end the reading at the site limit.
struct SiteLimitStop { };

} // namespace

void Database::ImportBookmarks(bool mosaicHotlist, std::uint8_t category, std::istream& file, ImportDialog& dialog)
{
    checkedRange<int>(category, 0, CategoryCount - 1, "Category");

    // Made once and handed to every new site, which keeps its own copies.
    const std::vector<std::string> description{std::string(EmptyFieldMarker)};
    const std::array<UserFieldInfo, UserFieldCount> userFields{};
    const std::string empty(EmptyFieldMarker);
    constexpr std::int16_t kRating = 5;
    constexpr std::int32_t kPort = 80;
    constexpr std::uint8_t kWorldWideWebPrefix = 0;

    NameAndAddressIndex known(WWWList);
    const BookmarkSink importOne = [&](const std::string& address, const std::string& title) {
        const std::string name = utf8Left(title, FieldLengthLimits::SiteName);
        // Known by title: a new search, so the search state ends as that
        // search leaves it.
        const int hit = known.firstHolding(searchPattern(name));
        SearchState = hit >= 0 ? SearchStateRecord{SiteTypes::WWW, hit + 1} : SearchStateRecord{};
        if (hit >= 0)
            return;
        // The database is full: the rest of the file is not read, and the
        // sites added so far still go to the dialog.
        if (TotalSites() >= MaxSites)
            throw SiteLimitStop{};
        auto site = std::make_shared<WWWInfo>(name, address, empty, empty, description, userFields, kRating, kPort,
                                              category, kWorldWideWebPrefix);
        AddWWWSite(site);
        known.add(WWWList.Count() - 1);
        dialog.AddImportTitle(name);
    };
    bool full = false;
    try {
        if (mosaicHotlist)
            readMosaicHotlist(file, importOne);
        else
            readNetscapeBookmarks(file, importOne);
    } catch (const SiteLimitStop&) {
        full = true;
    }

    dialog.InitImportDialog(category, *this);
    if (full)
        dialog.SiteLimitReached();
    dialog.showModal();
}

} // namespace wavenest
