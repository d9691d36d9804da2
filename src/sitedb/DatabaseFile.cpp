// The database file: SaveToFile and LoadFromFile of the Database.

#include "sitedb/Database.h"

#include "settings/Errors.h"
#include "sitedb/AtomicFile.h"
#include "sitedb/AvailableMemory.h"
#include "sitedb/DatabaseFileKind.h"
#include "sitedb/ProgressGauge.h"

#include <filesystem>
#include <memory>
#include <new>
#include <optional>

namespace wavenest {

namespace {

// After site type t: (maximum div 7) * (t + 1).
void stepGauge(ProgressGauge* gauge, int siteType)
{
    // Dividing first keeps the steps equal but can stop short of the end: with a maximum of 100
    // each step is 14 and the last type reaches 98.
    if (gauge)
        moveGauge(gauge, gauge->maximum() / SiteTypes::Used * (siteType + 1));
}

// The same kind of error with the file and line in front of its message.
[[noreturn]] void rethrowLocated(const WavenestError& error, const std::string& where)
{
    // The error is built anew in its own class, so that callers who catch RangeError or another of
    // these still do. A kind not listed here comes out as a plain WavenestError.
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

// Whether two names stand for one file, also when one of them is relative
// or goes through a symbolic link.
bool sameFileName(const std::string& a, const std::string& b)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path left = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec)
        return a == b;
    const fs::path right = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return ec ? a == b : left == right;
}

} // namespace

// What a load reads before it replaces the open database.
struct Database::LoadedContent {
    DatabaseFieldInfo Layout;
    std::vector<std::string> Names;
    std::vector<std::string> Bitmaps;
    // Plain vectors rather than TSiteLists, so the records stay apart from the open database until
    // the load has succeeded.
    std::array<std::vector<std::shared_ptr<BaseInternetInfo>>, SiteTypes::Used> Sites;
    DatabaseFileVersion Version;
};

int Database::SaveToFile(const std::string& fileName, ProgressGauge* gauge, ChangedFile changed)
{
    if (fileName.empty())
        throw InOutError("No file name was given for saving the database.");
    DataFile.OpenPasswordFile(true, fileName);
    try {
        if (changed == ChangedFile::Refuse && knownFile_ && sameFileName(fileName, knownFileName_))
            DataFile.ReplaceOnlyVersion(*knownFile_);
        moveGauge(gauge, 0);
        DataFile.WriteInt16Line(CurrentFileVersion.major);
        DataFile.WriteInt16Line(CurrentFileVersion.minor);
        DataFile.WriteInt16Line(CurrentFileVersion.reserved);

        DataFile.WriteInt16Line(static_cast<std::int16_t>(SiteTypes::Used));
        for (SiteType t = 0; t < SiteTypes::Used; ++t) {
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
            const std::int16_t count = list.Count();
            for (std::int16_t i = 0; i < count; ++i) {
                list.FetchAhead(i);
                list[i]->Write(DataFile);
            }
            stepGauge(gauge, t);
        }
        DataFile.ClosePasswordFile();
        knownFileName_ = fileName;
        knownFile_ = DataFile.WrittenIdentity();
        moveGauge(gauge, 0);
    } catch (...) {
        DataFile.AbandonPasswordFile();
        if (gauge)
            gauge->setPosition(0);
        throw;
    }
    return 0;
}

void Database::ReadContent(LoadedContent& content, ProgressGauge* gauge)
{
    DatabaseFileVersion& version = content.Version;
    version.major = DataFile.ReadInt16Line();
    version.minor = DataFile.ReadInt16Line();
    version.reserved = DataFile.ReadInt16Line();
    if (version.major < 1)
        throw InOutError("This is no database file of a known version (" + std::to_string(version.major) + "." +
                         std::to_string(version.minor) + ").");

    if (version.HasSiteTypes()) {
        const std::int16_t count = DataFile.ReadInt16Line();
        for (int j = 0; j < count; ++j) {
            const std::string name = DataFile.ReadTextLine();
            const std::string bitmap = DataFile.ReadTextLine();
            StoreSiteType(content.Names, content.Bitmaps, j, name, bitmap);
        }
    } else {
        for (int t = 0; t < SiteTypes::Used; ++t)
            StoreSiteType(content.Names, content.Bitmaps, t, DefaultSiteTypeNames[t], DefaultBitmapFiles[t]);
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
            std::shared_ptr<BaseInternetInfo> site = createEmptySite(siteType);
            site->Read(DataFile);
            sites.push_back(std::move(site));
            ++total;
        }
        stepGauge(gauge, t);
    }
}

// Every line read becomes a text of its own: a string of 32 bytes, and its
// bytes again on the heap with the allocator's share. That also covers the
// records, each of at least 13 lines. A load may take half of the memory
// available, which leaves room to the system and to the database still open.
void Database::RefuseWhatCannotFit(const std::string& fileName) const
{
    constexpr std::uint64_t PerLine = 32;
    constexpr std::uint64_t PerByte = 3;
    const std::optional<std::uint64_t> available = availableMemory();
    if (!available)
        return;
    const std::uint64_t budget = *available / 2;
    const std::uint64_t bytes = DataFile.BytesLeft();
    if ((PerLine + PerByte) * bytes <= budget) // fits even if every byte were a line
        return;
    const std::uint64_t lines = DataFile.LinesLeft();
    const std::uint64_t need = PerLine * lines + PerByte * bytes;
    if (need > budget)
        throw InOutError("The database file \"" + fileName + "\" cannot be read: its " + std::to_string(lines) +
                         " lines would take about " + std::to_string(need >> 20) + " MB of memory, and " +
                         std::to_string(budget >> 20) + " MB can be spared.");
}

int Database::LoadFromFile(const std::string& fileName, ProgressGauge* gauge)
{
    if (fileName.empty()) {
        DataFile.OpenPasswordFile(false, fileName); // refuses it and clears the password
        return 1;
    }
    const std::string previousPassword = DataFile.GetPassword();
    const auto where = [&](std::size_t line) {
        std::string text = "The database file \"" + fileName + "\" cannot be read: ";
        if (line > 0)
            text += "line " + std::to_string(line) + ": ";
        return text;
    };

    std::unique_ptr<LoadedContent> content;
    std::optional<FileIdentity> identity;
    bool opening = false; // from here on, the line file tells the line an error is at
    try {
        // Before any password is asked.
        requireSiteDatabase(fileName);
        removeLeftTemporaries(fileName);
        // Taken before the read, so that a change while it reads is seen
        // by the next save.
        identity = identityOf(fileName);
        opening = true;
        if (!DataFile.OpenPasswordFile(false, fileName))
            return 1;
        RefuseWhatCannotFit(fileName);
        content.reset(new LoadedContent{*this, SiteTypeNames, SiteTypeBitmapFiles, {}, {}});
        moveGauge(gauge, 0);
        ReadContent(*content, gauge);
        DataFile.ClosePasswordFile();
    } catch (...) {
        content.reset(); // what was read goes first, so that memory is there again
        const std::size_t line = opening ? DataFile.LineNumber() : 0;
        DataFile.AbandonPasswordFile();
        DataFile.SetPassword(previousPassword);
        if (gauge)
            gauge->setPosition(0);
        try {
            throw;
        } catch (const std::bad_alloc&) {
            throw InOutError(where(line) + "there is not enough memory to hold what it holds.");
        } catch (const WavenestError& error) {
            // An error before the first line (no such file, not a database)
            // names the file itself.
            if (line == 0)
                throw;
            rethrowLocated(error, where(line));
        }
    }

    // The whole file was read: take it over. Nothing below can fail.
    ClearSites();
    static_cast<DatabaseFieldInfo&>(*this) = std::move(content->Layout);
    SiteTypeNames = std::move(content->Names);
    SiteTypeBitmapFiles = std::move(content->Bitmaps);
    for (int t = 0; t < SiteTypes::Used; ++t)
        GetSiteList(static_cast<SiteType>(t))->AddAll(std::move(content->Sites[static_cast<std::size_t>(t)]));
    knownFileName_ = fileName;
    knownFile_ = identity;
    moveGauge(gauge, 0);
    return 0;
}

} // namespace wavenest
