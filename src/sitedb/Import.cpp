#include "settings/Checked.h"
#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/BookmarkReaders.h"
#include "sitedb/Database.h"
#include "sitedb/ImportDialog.h"
#include "sitedb/NameAndAddressIndex.h"
#include "sitedb/SearchText.h"

#include <array>
#include <new>
#include <vector>

namespace wavenest {

namespace {

// Thrown by the import's sink to end the reading at the site limit.
struct SiteLimitStop { };

} // namespace

void Database::ImportBookmarks(bool mosaicHotlist, std::uint8_t category, std::istream& file, ImportDialog& dialog)
{
    checkedRange<int>(category, 0, CategoryCount - 1, "Category");

    const std::int16_t sitesBefore = WWWList.Count();
    const SearchStateRecord searchBefore = SearchState;
    ImportOutcome outcome;
    try {
        outcome = ImportInto(mosaicHotlist, category, file, dialog);
    } catch (const std::bad_alloc&) {
        // The sites of this import go again (which takes no memory), so
        // that the database is as it was.
        while (WWWList.Count() > sitesBefore)
            WWWList.Delete(WWWList.Count() - 1);
        SearchState = searchBefore;
        throw InOutError("There is not enough memory to import the file. The database is as it was.");
    }

    if (outcome.bookmarksRead == 0) {
        dialog.NoBookmarksFound();
        return;
    }
    dialog.InitImportDialog(category, *this);
    if (outcome.full)
        dialog.SiteLimitReached();
    dialog.ShowModal();
}

Database::ImportOutcome Database::ImportInto(bool mosaicHotlist, std::uint8_t category, std::istream& file,
                                             ImportDialog& dialog)
{
    // Made once and handed to every new site, which keeps its own copies.
    const std::vector<std::string> description{std::string(EmptyFieldMarker)};
    const std::array<UserFieldInfo, UserFieldCount> userFields{};
    const std::string empty(EmptyFieldMarker);
    constexpr std::int16_t Rating = 5;
    constexpr std::int32_t Port = 80;
    constexpr std::uint8_t WorldWideWebPrefix = 0;

    ImportOutcome outcome;
    NameAndAddressIndex known(WWWList);
    const BookmarkSink importOne = [&](const std::string& address, const std::string& title) {
        ++outcome.bookmarksRead;
        const std::string name = utf8Left(title, FieldLengthLimits::SiteName);
        // Known by title: a new search, so the search state ends as that
        // search leaves it.
        const int hit = known.FirstHolding(searchPattern(name));
        SearchState = hit >= 0 ? SearchStateRecord{SiteTypes::WWW, hit + 1} : SearchStateRecord{};
        if (hit >= 0)
            return;
        // The database is full: the rest of the file is not read, and the
        // sites added so far still go to the dialog.
        if (TotalSites() >= MaxSites)
            throw SiteLimitStop{};
        auto site = std::make_shared<WWWInfo>(name, address, empty, empty, description, userFields, Rating, Port,
                                              category, WorldWideWebPrefix);
        AddWWWSite(std::move(site));
        known.Add(WWWList.Count() - 1);
        dialog.AddImportTitle(name);
    };
    try {
        if (mosaicHotlist)
            readMosaicHotlist(file, importOne);
        else
            readNetscapeBookmarks(file, importOne);
    } catch (const SiteLimitStop&) {
        outcome.full = true;
    }
    return outcome;
}

} // namespace wavenest
