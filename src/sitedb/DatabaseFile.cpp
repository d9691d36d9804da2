// The database file: SaveToFile and LoadFromFile of the Database.

#include "sitedb/Database.h"

#include "settings/Errors.h"
#include "sitedb/ProgressGauge.h"

namespace wavenest {

namespace {

// After site type t: (maximum div 7) * (t + 1).
void stepGauge(ProgressGauge* gauge, int siteType)
{
    if (gauge)
        moveGauge(gauge, gauge->maximum() / SiteTypes::Used * (siteType + 1));
}

// The same kind of error with the file and line in front of its message.
[[noreturn]] void rethrowLocated(const WavenestError& error, const std::string& where)
{
    const std::string message = where + error.what();
    if (dynamic_cast<const RangeError*>(&error))
        throw RangeError(message);
    if (dynamic_cast<const ListError*>(&error))
        throw ListError(message);
    if (dynamic_cast<const ConvertError*>(&error))
        throw ConvertError(message);
    if (dynamic_cast<const InOutError*>(&error))
        throw InOutError(message);
    throw WavenestError(message);
}

} // namespace

// What a load reads before it replaces the open database.
struct Database::LoadedContent {
    DatabaseFieldInfo Layout;
    std::vector<std::string> Names;
    std::vector<std::string> Bitmaps;
    std::array<std::vector<std::shared_ptr<BaseInternetInfo>>, SiteTypes::Used> Sites;
    DatabaseFileVersion Version;
};

int Database::SaveToFile(const std::string& fileName, ProgressGauge* gauge)
{
    if (fileName.empty())
        throw InOutError("No file name was given for saving the database.");
    DataFile.OpenPasswordFile(true, fileName);
    try {
        moveGauge(gauge, 0);
        DataFile.WriteInt16Line(CurrentFileVersion.Major);
        DataFile.WriteInt16Line(CurrentFileVersion.Minor);
        DataFile.WriteInt16Line(CurrentFileVersion.Reserved);

        DataFile.WriteInt16Line(static_cast<std::int16_t>(SiteTypes::Used));
        for (int t = 0; t < SiteTypes::Used; ++t) {
            DataFile.WriteTextLine(GetSiteTypeName(t));
            DataFile.WriteTextLine(GetSiteTypeBitmap(t));
        }
        WriteCategoryNames(DataFile);
        WriteFonts(DataFile);

        for (int t = 0; t < SiteTypes::Used; ++t) {
            const auto siteType = static_cast<SiteType>(t);
            const TSiteList& list = *GetSiteList(siteType);
            DataFile.WriteInt16Line(list.Count());
            WriteFieldLabels(DataFile, siteType);
            for (const TSiteList::Item& site : list)
                site->Write(DataFile);
            stepGauge(gauge, t);
        }
        DataFile.ClosePasswordFile();
        moveGauge(gauge, 0);
    } catch (...) {
        DataFile.AbandonPasswordFile();
        if (gauge)
            gauge->setPosition(0);
        throw;
    }
    return 0;
}

void Database::readContent(LoadedContent& content, ProgressGauge* gauge)
{
    DatabaseFileVersion& version = content.Version;
    version.Major = DataFile.ReadInt16Line();
    version.Minor = DataFile.ReadInt16Line();
    version.Reserved = DataFile.ReadInt16Line();
    if (version.Major < 1)
        throw InOutError("This is no database file of a known version (" + std::to_string(version.Major) + "." +
                         std::to_string(version.Minor) + ").");

    if (version.HasSiteTypes()) {
        const std::int16_t count = DataFile.ReadInt16Line();
        for (int j = 0; j < count; ++j) {
            const std::string name = DataFile.ReadTextLine();
            const std::string bitmap = DataFile.ReadTextLine();
            storeSiteType(content.Names, content.Bitmaps, j, name, bitmap);
        }
    } else {
        for (int t = 0; t < SiteTypes::Used; ++t)
            storeSiteType(content.Names, content.Bitmaps, t, DefaultSiteTypeNames[t], DefaultBitmapFiles[t]);
    }
    content.Layout.ReadCategoryNames(DataFile, version);
    content.Layout.ReadFonts(DataFile, version);

    int total = 0;
    for (int t = 0; t < SiteTypes::Used; ++t) {
        const auto siteType = static_cast<SiteType>(t);
        const std::int16_t count = DataFile.ReadInt16Line();
        content.Layout.ReadFieldLabels(DataFile, siteType, version);
        auto& sites = content.Sites[static_cast<std::size_t>(t)];
        if (count > 0)
            sites.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (total >= MaxSites)
                throw RangeError("The file holds more than " + std::to_string(MaxSites) + " sites.");
            std::shared_ptr<BaseInternetInfo> site = CreateEmptySite(siteType);
            site->Read(DataFile);
            sites.push_back(std::move(site));
            ++total;
        }
        stepGauge(gauge, t);
    }
}

int Database::LoadFromFile(const std::string& fileName, ProgressGauge* gauge)
{
    const std::string previousPassword = DataFile.GetPassword();
    if (!DataFile.OpenPasswordFile(false, fileName))
        return 1;

    LoadedContent content{*this, SiteTypeNames, SiteTypeBitmapFiles, {}, {}};
    try {
        moveGauge(gauge, 0);
        readContent(content, gauge);
        DataFile.ClosePasswordFile();
    } catch (...) {
        const std::size_t line = DataFile.LineNumber();
        DataFile.AbandonPasswordFile();
        DataFile.SetPassword(previousPassword);
        if (gauge)
            gauge->setPosition(0);
        try {
            throw;
        } catch (const WavenestError& error) {
            rethrowLocated(
                error, "The database file \"" + fileName + "\" cannot be read: line " + std::to_string(line) + ": ");
        }
    }

    // The whole file was read: take it over. Nothing below can fail.
    ClearSites();
    static_cast<DatabaseFieldInfo&>(*this) = std::move(content.Layout);
    SiteTypeNames = std::move(content.Names);
    SiteTypeBitmapFiles = std::move(content.Bitmaps);
    for (int t = 0; t < SiteTypes::Used; ++t) {
        TSiteList& list = *GetSiteList(static_cast<SiteType>(t));
        for (auto& site : content.Sites[static_cast<std::size_t>(t)])
            list.Add(std::move(site));
    }
    moveGauge(gauge, 0);
    return 0;
}

} // namespace wavenest
