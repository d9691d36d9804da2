/*
 * Keeps the site records in one list per site type and adds, finds, removes and renumbers them.
 * Adding goes through AddToList, which gives a record its place in the summary order; the text
 * lookups and RemoveSite go through FindIndex, which yields a list position or -1. The count of
 * sites lives outside the object, so the constructor and destructor reset it too.
 */
#include "sitedb/Database.h"

#include "settings/Checked.h"
#include "settings/Errors.h"
#include "settings/Utf8Text.h"

#include <unordered_set>

namespace wavenest {

// Entry t belongs to site type t, as in DefaultBitmapFiles, so both keep the order of the
// SiteTypes values.
const std::array<std::string_view, SiteTypes::Used> DefaultSiteTypeNames = {
    "WWW", "E-Mail", "FTP", "FSP", "Gopher", "Archie", "Telnet",
};
const std::array<std::string_view, SiteTypes::Used> DefaultBitmapFiles = {
    "WWW.BMP", "EMAIL.BMP", "FTP.BMP", "FSP.BMP", "GOPHER.BMP", "ARCHIE.BMP", "TELNET.BMP",
};

namespace {
constexpr auto TextLimit = static_cast<std::size_t>(FieldLengthLimits::TextLine);

std::size_t includeIndex(SiteType siteType)
{
    return static_cast<std::size_t>(checkedRange<int>(siteType, 0, SiteTypes::TableSize - 1, "Site type"));
}
} // namespace

Database::Database()
{
    for (int t = 0; t < SiteTypes::Used; ++t)
        SetIncludeInSiteList(static_cast<SiteType>(t), true);
    resetTotalSites();
    SiteTypeNames.reserve(SiteTypes::Used);
    SiteTypeBitmapFiles.reserve(SiteTypes::Used);
    for (int t = 0; t < SiteTypes::Used; ++t) {
        SiteTypeNames.emplace_back(DefaultSiteTypeNames[t]);
        SiteTypeBitmapFiles.emplace_back(DefaultBitmapFiles[t]);
    }
}

Database::~Database()
{
    ClearSites();
    resetTotalSites();
}

void Database::ClearSites()
{
    for (TSiteList* list : {&EMailList, &WWWList, &FTPList, &GopherList, &FSPList, &ArchieList, &TelnetList}) {
        list->Clear();
        list->Pack();
    }
    resetTotalSites();
}

void Database::AddToList(TSiteList& list, std::shared_ptr<BaseInternetInfo> site)
{
    if (!site)
        throw RangeError("No site record was given.");
    // Only a record that someone else holds too can be in the list already;
    // a new one is added without a look through the list.
    if (site.use_count() > 1 && list.IndexOf(site.get()) >= 0)
        return;
    const std::int32_t previous = site->SummaryIndex();
    // The count is read before the record joins the list: with 5 sites counted the new record gets
    // 5, which places it after 0 to 4.
    site->SetSummaryIndex(TotalSites());
    try {
        list.Add(site);
    } catch (...) {
        // The caller may still hold a record that the list refused, so it gets its old index back.
        site->SetSummaryIndex(previous);
        throw;
    }
}

// The move keeps use_count at 1 for a record that the caller handed over; a copy would raise it to
// 2 and make AddToList search the list on every call.
void Database::AddWWWSite(std::shared_ptr<WWWInfo> site) { AddToList(WWWList, std::move(site)); }
void Database::AddEMailSite(std::shared_ptr<EMailInfo> site) { AddToList(EMailList, std::move(site)); }
void Database::AddFTPSite(std::shared_ptr<FTPInfo> site) { AddToList(FTPList, std::move(site)); }
void Database::AddFSPSite(std::shared_ptr<FSPInfo> site) { AddToList(FSPList, std::move(site)); }
void Database::AddGopherSite(std::shared_ptr<GopherInfo> site) { AddToList(GopherList, std::move(site)); }
void Database::AddArchieSite(std::shared_ptr<ArchieInfo> site) { AddToList(ArchieList, std::move(site)); }
void Database::AddTelnetSite(std::shared_ptr<TelnetInfo> site) { AddToList(TelnetList, std::move(site)); }

void Database::AddSite(std::shared_ptr<BaseInternetInfo> site)
{
    if (!site)
        throw RangeError("No site record was given.");
    TSiteList* list = GetSiteList(site->GetSiteType());
    if (!list)
        throw RangeError("The site record is of no site type.");
    AddToList(*list, std::move(site));
}

TSiteList* Database::GetSiteList(SiteType siteType)
{
    return const_cast<TSiteList*>(static_cast<const Database*>(this)->GetSiteList(siteType));
}

const TSiteList* Database::GetSiteList(SiteType siteType) const
{
    switch (siteType) {
    case SiteTypes::WWW:
        return &WWWList;
    case SiteTypes::EMail:
        return &EMailList;
    case SiteTypes::FTP:
        return &FTPList;
    case SiteTypes::FSP:
        return &FSPList;
    case SiteTypes::Gopher:
        return &GopherList;
    case SiteTypes::Archie:
        return &ArchieList;
    case SiteTypes::Telnet:
        return &TelnetList;
    default:
        return nullptr;
    }
}

// Returns the first exact match in list order or, with insertKey, failing that the longest fitting
// name. A type without a list gives -1, so callers may use GetSiteList unchecked once the index is
// not negative.
std::int16_t Database::FindIndex(SiteType siteType, std::uint8_t category, std::string_view text, bool insertKey,
                                 const BaseInternetInfo* except) const
{
    const TSiteList* list = GetSiteList(siteType);
    if (!list)
        return -1;
    // One TAB settles the form for the whole search, so a site whose name holds a TAB is found
    // only by name, TAB and address, not by its name alone.
    const bool listLine = text.find('\t') != std::string_view::npos;
    std::int16_t best = -1;
    std::size_t bestLength = 0;
    for (std::int16_t i = 0; i < list->Count(); ++i) {
        const BaseInternetInfo& site = *list->At(i);
        if (site.Category() != category || &site == except)
            continue;
        const std::string& name = site.SiteName();
        const bool nameThenSeparator = text.size() > name.size() && text.starts_with(name);
        if (listLine) {
            // For "Acme", TAB, "acme.org" the name has 4 characters, so the TAB is text[4] and the
            // address starts at 5.
            if (nameThenSeparator && text[name.size()] == '\t') {
                const std::string_view address = text.substr(name.size() + 1);
                if (address == site.HostName() || address == site.IPAddress())
                    return i;
            }
        } else if (text == name) {
            return i;
        } else if (insertKey && nameThenSeparator && text[name.size()] == ' ' &&
                   (best < 0 || name.size() > bestLength)) {
            // Host names and IP addresses hold no blank: a rest with a blank
            // means the key's name is longer than this site's name ("Big
            // Apple x" is not a key of "Big"), unless it is this site's own
            // address.
            const std::string_view address = text.substr(name.size() + 1);
            if (address.find(' ') == std::string_view::npos || address == site.HostName() ||
                address == site.IPAddress()) {
                // The search goes on, since a later site may equal the whole text or have a longer
                // name. Of two equally long names the first stays, and best < 0 lets even an empty
                // name count.
                best = i;
                bestLength = name.size();
            }
        }
    }
    return best;
}

std::shared_ptr<BaseInternetInfo> Database::FindSite(SiteType siteType, std::uint8_t category,
                                                     std::string_view text) const
{
    const std::int16_t index = FindIndex(siteType, category, text, true);
    return index < 0 ? nullptr : GetSiteList(siteType)->At(index);
}

std::shared_ptr<BaseInternetInfo> Database::FindOtherSite(SiteType siteType, std::uint8_t category,
                                                          std::string_view text, const BaseInternetInfo* except) const
{
    const std::int16_t index = FindIndex(siteType, category, text, true, except);
    return index < 0 ? nullptr : GetSiteList(siteType)->At(index);
}

std::shared_ptr<BaseInternetInfo> Database::FindRemovableSite(SiteType siteType, std::uint8_t category,
                                                              std::string_view text) const
{
    const std::int16_t index = FindIndex(siteType, category, text, false);
    return index < 0 ? nullptr : GetSiteList(siteType)->At(index);
}

std::shared_ptr<BaseInternetInfo> Database::RemoveSite(SiteType siteType, std::uint8_t category, std::string_view text)
{
    // The same lookup as in FindRemovableSite, so that the record found there is the one detached
    // here; a change to one call must be made to the other.
    const std::int16_t index = FindIndex(siteType, category, text, false);
    if (index < 0)
        return nullptr;
    TSiteList& list = *GetSiteList(siteType);
    // This copy keeps the record alive once the list lets go of it.
    std::shared_ptr<BaseInternetInfo> site = list.At(index);
    list.Delete(index);
    list.Pack();
    return site;
}

void Database::MoveCategory(int from, int to)
{
    const std::size_t source = checkedIndex(from, CategoryNames.size());
    const std::size_t target = checkedIndex(to, CategoryNames.size());
    if (source == target)
        return;
    std::string name = std::move(CategoryNames[source]);
    CategoryNames.erase(CategoryNames.begin() + static_cast<std::ptrdiff_t>(source));
    // The target is a position in the finished list, so the erase calls for no correction: moving
    // 2 to 5 puts the name at 5, and the names at 3, 4 and 5 shift to 2, 3 and 4.
    CategoryNames.insert(CategoryNames.begin() + static_cast<std::ptrdiff_t>(target), std::move(name));

    // A record that stands twice in a list is renumbered once.
    std::unordered_set<const BaseInternetInfo*> done;
    for (int t = 0; t < SiteTypes::Used; ++t) {
        for (const TSiteList::Item& site : *GetSiteList(static_cast<SiteType>(t))) {
            // A second visit would renumber the record again: for a move from 2 to 5, category 2
            // becomes 5 and would then become 4.
            if (!done.insert(site.get()).second)
                continue;
            // Read once, before any change, so one branch at most applies. For a move from 5 to 2,
            // category 5 becomes 2, while 2, 3 and 4 become 3, 4 and 5; categories outside that
            // span stay.
            const int c = site->Category();
            if (c == from)
                site->SetCategory(static_cast<std::uint8_t>(to));
            else if (to < from && to <= c && c < from)
                site->SetCategory(static_cast<std::uint8_t>(c + 1));
            else if (to > from && from < c && c <= to)
                site->SetCategory(static_cast<std::uint8_t>(c - 1));
        }
    }
}

bool Database::GetIncludeInSiteList(SiteType siteType) const { return IncludeInSiteList[includeIndex(siteType)]; }

void Database::SetIncludeInSiteList(SiteType siteType, bool include)
{
    IncludeInSiteList[includeIndex(siteType)] = include;
}

void Database::StoreSiteType(std::vector<std::string>& names, std::vector<std::string>& bitmaps, int index,
                             std::string_view name, std::string_view bitmapFile)
{
    // This one check serves both tables, so bitmaps must have as many entries as names.
    const std::size_t at = checkedIndex(index, names.size());
    names[at] = utf8Left(name, TextLimit);
    bitmaps[at] = utf8Left(bitmapFile, TextLimit);
}

void Database::SetSiteType(SiteType index, std::string_view name, std::string_view bitmapFile)
{
    StoreSiteType(SiteTypeNames, SiteTypeBitmapFiles, index, name, bitmapFile);
}

const std::string& Database::GetSiteTypeName(SiteType index) const
{
    // The bound is the table's size, so types 7 to 10, which the inclusion table accepts, raise
    // ListError here.
    return SiteTypeNames[checkedIndex(index, SiteTypeNames.size())];
}

const std::string& Database::GetSiteTypeBitmap(SiteType index) const
{
    return SiteTypeBitmapFiles[checkedIndex(index, SiteTypeBitmapFiles.size())];
}

} // namespace wavenest
