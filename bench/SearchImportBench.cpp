// Site search, site-list generation and bookmark import on databases of the
// size the 16-bit counts allow.
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchGroups.h"

#include "settings/AtomicFile.h"
#include "settings/IniData.h"
#include "sitedb/BookmarkReaders.h"
#include "sitedb/ImportDialog.h"
#include "sitedb/ProgressGauge.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace wavenest::bench {

namespace {

// Reports a fixed range of 100 and drops every position it is given, so that the time measured for
// the site list holds no drawing.
class QuietGauge : public ProgressGauge {
public:
    int maximum() const override { return 100; }
    void setPosition(int) override { }
    void processMessages() override { }
};

// Stands in for the import window. It only counts the titles handed to it, and ShowModal returns
// at once, so no round waits for a user.
class KeepAllDialog : public ImportDialog {
public:
    void AddImportTitle(const std::string&) override { ++TitlesAdded; }
    void InitImportDialog(std::uint8_t, Database&) override { }
    void SiteLimitReached() override { }
    void ShowModal() override { }
    int TitlesAdded = 0;
};

// 32,000 sites of mixed types, saved and opened again, so that the records
// of each type lie together as after opening a file.
void fillAndReopen(Database& db, const ScratchFolder& folder)
{
    fillMixedDatabase(db, 32000);
    const std::string file = folder.File("sites.sdb");
    db.SaveToFile(file, nullptr);
    db.LoadFromFile(file, nullptr);
}

} // namespace

void runSearchAndSiteList(Report& report, int rounds)
{
    ScratchFolder folder;
    Database db;
    fillAndReopen(db, folder);

    const Rounds search = timeRounds(rounds, {Step{[&] {
                                         // Declared inside the step, so that each round starts
                                         // from All whatever an earlier search did with its
                                         // variable.
                                         SiteType type = SiteTypes::All;
                                         // The text must occur in no site: a match could end the
                                         // search early and make the figure too small, so it
                                         // aborts the run.
                                         if (db.SearchSites("no such text anywhere", false, type, nullptr, false))
                                             std::abort();
                                     }}});
    report.Info("search of all fields, 32,000 sites, no match", fixed(search.milliseconds[0]) + " ms");

    const std::string listFile = folder.File("list.txt");
    const std::string plainFile = folder.File("plain.txt");
    TIniData settings(folder.File("none.ini"));
    QuietGauge gauge;
    // One list is made before the timing to get its bytes, so that the plain write below puts out
    // exactly as much as the list does.
    db.GenerateSiteList(listFile, settings, gauge);
    const std::string bytes = readWholeFile(listFile);
    // Given to both steps as their prepare part: what one step left unwritten goes to disk before
    // the next one starts.
    const auto settle = [] { ::sync(); };
    const Rounds list =
        timeRounds(rounds,
                   {
                       Step{[&] { db.GenerateSiteList(listFile, settings, gauge); }, settle},
                       Step{[&] {
                                std::FILE* out = std::fopen(plainFile.c_str(), "wb");
                                if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
                                    std::abort();
                                // Closing hands the rest of the stdio buffer to the system, so it
                                // belongs to the time of the write.
                                std::fclose(out);
                            },
                            settle},
                   });
    // ratios[1] sets the first step against the second: a list of 30 ms and a write of 20 ms would
    // show as 1.50x.
    report.Info("site list of 32,000 sites, against a plain write", fixed(list.ratios[1], 2) + "x",
                "(list " + fixed(list.milliseconds[0]) + " ms, write " + fixed(list.milliseconds[1]) + " ms, " +
                    std::to_string(bytes.size()) + " bytes)");
}

void runImport(Report& report, int rounds)
{
    // The sites' names and the titles alike of varied words, or of common ones.
    for (const Titles titles : {Titles::Varied, Titles::CommonWords}) {
        std::unique_ptr<Database> db;
        std::string file;
        std::unique_ptr<std::istringstream> in;
        KeepAllDialog dialog;
        // Only the import is the step proper. It adds to the database and uses up the stream, so
        // the prepare part builds both anew for each round.
        const Rounds r = timeRounds(rounds,
                                    {Step{[&] { db->ImportBookmarks(false, 0, *in, dialog); },
                                          [&] {
                                              // The assignment alone would not do: make_unique
                                              // builds the new database before the old one is
                                              // deleted.
                                              db.reset(); // a second database would reset the site total
                                              db = std::make_unique<Database>();
                                              // Even if all 10,000 bookmarks became new sites, the
                                              // total of 30,000 would stay below 32,767, the top
                                              // of a signed 16-bit count.
                                              fillWwwSites(*db, 20000, 7, -1, titles);
                                              // Made from the first round's sites and then kept,
                                              // so that every round imports the same text. It
                                              // needs the list filled just above.
                                              if (file.empty())
                                                  file = bookmarkFile(10000, &db->WWWList, 7, titles);
                                              in = std::make_unique<std::istringstream>(file);
                                              // The import expects a stream whose first line has
                                              // already been taken.
                                              readBookmarkFirstLine(*in);
                                              // Set back so that the report shows the titles of
                                              // the last round, not the sum of all rounds.
                                              dialog.TitlesAdded = 0;
                                          }}});
        report.Milliseconds(titles == Titles::Varied
                                ? "import of 10,000 bookmarks into 20,000 WWW sites"
                                : "import of 10,000 bookmarks into 20,000 WWW sites, titles of 40 common words",
                            r.milliseconds[0], 250,
                            "(" + std::to_string(dialog.TitlesAdded) + " new sites, " + std::to_string(file.size()) +
                                " bytes of bookmarks)");
    }
}

} // namespace wavenest::bench
