#pragma once

#include "sitedb/DatabaseFieldInfo.h"
#include "sitedb/PasswordFile.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"
#include "sitedb/SiteTypes.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wavenest {

class ImportDialog;
class ProgressGauge;
class TIniData; // settings/IniData.h

extern const std::array<std::string_view, SiteTypes::Used> DefaultSiteTypeNames;
extern const std::array<std::string_view, SiteTypes::Used> DefaultBitmapFiles;

// Where the next Find Next continues: one for the whole program.
struct SearchStateRecord {
    wavenest::SiteType SiteType = 0;
    std::int32_t Position = 0;
};
extern SearchStateRecord SearchState;
void ResetSearchState(); // (0, 0)

// Everything the user keeps: the field layout, one list per site type, the
// site-type names and bitmap files, the options of site-list generation and
// the line file with the database password. One instance for the run.
// Creating and destroying a Database sets TotalSites to 0.
class Database : public DatabaseFieldInfo {
public:
    Database();
    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Empties the seven lists; TotalSites := 0. Layout, site types and
    // options stay.
    void ClearSites();

    // Add the record to its type's list unless that list holds it already
    // (the same record). A new record's SummaryIndex := TotalSites, so it
    // takes the last place of the summary order. Past 32,767 sites: RangeError.
    void AddWWWSite(std::shared_ptr<WWWInfo> site);
    void AddEMailSite(std::shared_ptr<EMailInfo> site);
    void AddFTPSite(std::shared_ptr<FTPInfo> site);
    void AddFSPSite(std::shared_ptr<FSPInfo> site);
    void AddGopherSite(std::shared_ptr<GopherInfo> site);
    void AddArchieSite(std::shared_ptr<ArchieInfo> site);
    void AddTelnetSite(std::shared_ptr<TelnetInfo> site);
    // The same for a record of any of the seven classes (RangeError for a
    // record of no site type).
    void AddSite(std::shared_ptr<BaseInternetInfo> site);

    // The list of a site type 0..6; null for any other value.
    TSiteList* GetSiteList(SiteType siteType);
    const TSiteList* GetSiteList(SiteType siteType) const;

    // Finding a site by the text that stands for it, within one type and
    // category. The text is one of:
    //  - a site-list line (contains a TAB): the record whose SiteName is the
    //    text before the TAB and whose HostName or IPAddress is the text
    //    after it, both exactly (a name may itself hold TABs: the text must
    //    begin with SiteName + TAB and the rest must be the address);
    //  - a site name alone (a name, an imported title): the record whose
    //    SiteName is the whole text;
    //  - FindSite only: the insert key (name, one blank, address), which
    //    matches by name alone: when no SiteName equals the whole text, the
    //    record with the longest SiteName that the text begins with,
    //    followed by a blank and an address without blanks (or by the
    //    record's own host name or IP address).
    // So a name that is the first word of another name, or that stands
    // inside another site's address, never matches the other site. Among
    // equal candidates the first in list order wins. None: null.
    std::shared_ptr<BaseInternetInfo> FindSite(SiteType siteType, std::uint8_t category, std::string_view text) const;
    // Detaches the first record that FindSite's rule matches (no insert-key
    // form) and hands it to the caller; TotalSites drops by one. None: null,
    // nothing changes.
    std::shared_ptr<BaseInternetInfo> RemoveSite(SiteType siteType, std::uint8_t category, std::string_view text);
    // FindSite that passes over one record (the site being updated): does
    // another site answer to the text?
    std::shared_ptr<BaseInternetInfo> FindOtherSite(SiteType siteType, std::uint8_t category, std::string_view text,
                                                    const BaseInternetInfo* except) const;
    // The record that RemoveSite would detach for the text, left in its
    // list; null when RemoveSite would find none.
    std::shared_ptr<BaseInternetInfo> FindRemovableSite(SiteType siteType, std::uint8_t category,
                                                        std::string_view text) const;

    // Moves a category name to another position (0..31, else ListError) and
    // renumbers the Category of every site of the seven lists to match.
    void MoveCategory(int from, int to);

    bool GetIncludeInSiteList(SiteType siteType) const; // 0..10, else RangeError
    void SetIncludeInSiteList(SiteType siteType, bool include);

    // Site-type table 0..6 (ListError outside); texts cut to 255 characters.
    // Only a SiteType is taken: a plain number, a tool's or a header text's
    // index fails to compile.
    void SetSiteType(SiteType index, std::string_view name, std::string_view bitmapFile);
    const std::string& GetSiteTypeName(SiteType index) const;
    const std::string& GetSiteTypeBitmap(SiteType index) const;
    template <typename Other>
    void SetSiteType(Other, std::string_view, std::string_view) = delete;
    template <typename Other>
    const std::string& GetSiteTypeName(Other) const = delete;
    template <typename Other>
    const std::string& GetSiteTypeBitmap(Other) const = delete;

    // The database file, version 1.20 written, every version from 1.00 read.
    // SaveToFile writes a temporary file beside the target and replaces the
    // target only when complete; any error (InOutError and the others), also
    // an empty file name, leaves the old file as it was. Result 0. The gauge
    // may be null. The file that this database last loaded or saved is
    // replaced only while it is still the version read or written then:
    // when another program has changed it since, FileChangedError
    // (AtomicFile.h), unless changed is Replace. A file that is gone is
    // written.
    enum class ChangedFile { Refuse, Replace };
    int SaveToFile(const std::string& fileName, ProgressGauge* gauge, ChangedFile changed = ChangedFile::Refuse);
    // Reads the whole file into fresh objects and takes them over only when
    // the file was read to its end: 1 when the password check refuses the
    // file (or an empty name) and nothing changes but the password; 0 when
    // loaded. A file that is no site database (DatabaseFileKind.h) raises
    // NotSiteDatabaseError before any password is asked. A missing,
    // unreadable, truncated or damaged file raises its error, whose message
    // names the file and the line, and leaves the sites, layout, site types
    // and password as they were. So does a file whose lines could not
    // sensibly be held in memory (refused before they are read) and running
    // out of memory while reading (InOutError both). Temporary files that
    // saves of the file left when they were killed are removed
    // (removeLeftTemporaries).
    int LoadFromFile(const std::string& fileName, ProgressGauge* gauge);

    // Finding a site by text (search/import helper's files).
    std::shared_ptr<BaseInternetInfo> SearchSites(const std::string& text, bool nameAndAddressOnly, SiteType& siteType,
                                                  ProgressGauge* gauge, bool continueSearch);
    // Writes the site list file (replacing the file safely). A file that may
    // be a site database (mayBeSiteDatabase) is never written over: InOutError.
    void GenerateSiteList(const std::string& fileName, TIniData& settings, ProgressGauge& gauge);
    // Adds a WWW site in the category for each new bookmark of the file
    // (after its first line) and hands their titles to the dialog, which is
    // then shown. At MaxSites the reading stops and the dialog is told so
    // before it is shown. A file in which the reader finds no bookmark at
    // all is told to the dialog instead (NoBookmarksFound), which is then
    // not shown. A read error raises InOutError: the sites added
    // before it stay, the dialog is not shown. Running out of memory takes
    // the sites of the import away again and raises InOutError: the
    // database is as it was.
    void ImportBookmarks(bool mosaicHotlist, std::uint8_t category, std::istream& file, ImportDialog& dialog);

    // The seven type lists (declared in this order; walk them in SiteType
    // order through GetSiteList).
    TSiteList EMailList;
    TSiteList WWWList;
    TSiteList FTPList;
    TSiteList GopherList;
    TSiteList FSPList;
    TSiteList ArchieList;
    TSiteList TelnetList;

    // SiteListOptions: in memory only, kept through New and Open.
    std::array<bool, SiteTypes::TableSize> IncludeInSiteList{};
    bool UseHeaders = true;
    bool OverrideInclusion = false;
    bool AddressOnly = false;
    bool IncludeKeyword = false;
    std::string Keyword; // at most 255 characters

    PasswordFile DataFile;

private:
    std::shared_ptr<BaseInternetInfo> SearchSiteList(const std::string& pattern, TSiteList& list,
                                                     bool nameAndAddressOnly, SiteType siteType);
    void AddToList(TSiteList& list, std::shared_ptr<BaseInternetInfo> site);
    // The reading of ImportBookmarks.
    struct ImportOutcome {
        long bookmarksRead = 0; // known ones too
        bool full = false; // it stopped at MaxSites
    };
    ImportOutcome ImportInto(bool mosaicHotlist, std::uint8_t category, std::istream& file, ImportDialog& dialog);
    std::int16_t FindIndex(SiteType siteType, std::uint8_t category, std::string_view text, bool insertKey,
                           const BaseInternetInfo* except = nullptr) const;
    struct LoadedContent;
    void RefuseWhatCannotFit(const std::string& fileName) const;
    void ReadContent(LoadedContent& content, ProgressGauge* gauge);
    static void StoreSiteType(std::vector<std::string>& names, std::vector<std::string>& bitmaps, int index,
                              std::string_view name, std::string_view bitmapFile);

    std::vector<std::string> SiteTypeNames;
    std::vector<std::string> SiteTypeBitmapFiles;
    // The file last loaded or saved, and its version then.
    std::string knownFileName_;
    std::optional<FileIdentity> knownFile_;
};

} // namespace wavenest
