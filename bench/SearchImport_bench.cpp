// Figures of site search, site-list generation and bookmark import on
// databases of the size the 16-bit counts allow.
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "sitedb/ImportDialog.h"
#include "sitedb/ProgressGauge.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace wavenest;

// Registers three Google Benchmark cases: a search without a match, the writing of a full site
// list, and a bookmark import. Their data is computed from a running number instead of being drawn
// at random, so each run works on the same sites and bookmarks. The cases build what they need
// outside the timed loop or while the timer is paused, and the two small classes replace the gauge
// and the dialog so that no user interface is involved.
class QuietGauge : public ProgressGauge {
public:
    int maximum() const override { return 100; }
    void setPosition(int) override { }
    void processMessages() override { }
};

// Counts the titles it receives and returns from showModal at once, so the import runs through
// without a user.
class KeepAllDialog : public ImportDialog {
public:
    void AddImportTitle(const std::string&) override { ++titles; }
    void InitImportDialog(std::uint8_t, Database&) override { }
    void SiteLimitReached() override { }
    void showModal() override { }
    int titles = 0;
};

// Sites whose number divides by three get a text in the first field; the others carry "--" there.
std::vector<UserFieldInfo> userFields(int i)
{
    return {UserFieldInfo("--", i % 3 == 0 ? "Mirror of " + std::to_string(i) : "--"), UserFieldInfo()};
}

// A site of the type with realistic texts; every field differs from site to site.
void addSite(Database& db, SiteType type, int i)
{
    const std::string n = std::to_string(i);
    const std::string name = "Site number " + n + " of the collection";
    const std::string host = "www.host" + n + ".example.com";
    const std::string ip = "10." + std::to_string(i % 250) + "." + std::to_string(i / 250 % 250) + ".7";
    const std::vector<std::string> description = {"A description line of site " + n, "Second line about topics"};
    switch (type) {
    case SiteTypes::WWW:
        db.AddWWWSite(std::make_shared<WWWInfo>(name, host, ip, "--", description, userFields(i), 4, 80, i % 32, 0));
        break;
    case SiteTypes::EMail:
        db.AddEMailSite(
            std::make_shared<EMailInfo>(name, "person" + n + "@example.com", "--", description, userFields(i), i % 32));
        break;
    case SiteTypes::FTP:
        db.AddFTPSite(std::make_shared<FTPInfo>(name, host, ip, "--", description, userFields(i), 3, 21, i % 32,
                                                "anonymous", "me@example.com"));
        break;
    case SiteTypes::FSP:
        db.AddFSPSite(std::make_shared<FSPInfo>(name, host, ip, "--", description, userFields(i), 2, 21, i % 32));
        break;
    case SiteTypes::Gopher:
        db.AddGopherSite(std::make_shared<GopherInfo>(name, host, ip, "--", description, userFields(i), 2, 70, i % 32));
        break;
    case SiteTypes::Archie:
        db.AddArchieSite(std::make_shared<ArchieInfo>(name, host, ip, "--", description, userFields(i), 1, 1525, i % 32,
                                                      "archie", "--"));
        break;
    // Takes Telnet and any type without a case of its own.
    default:
        db.AddTelnetSite(std::make_shared<TelnetInfo>(name, host, ip, "--", description, userFields(i), 1, 23, i % 32,
                                                      "guest", "guest"));
        break;
    }
}

// 32,000 sites over the seven types, saved and opened again, so that the
// records of each type lie together as after opening a file.
void fillAllTypes(Database& db, const std::filesystem::path& folder)
{
    // The types take turns, so their counts differ by one at most.
    for (int i = 0; i < 32000; ++i)
        addSite(db, static_cast<SiteType>(i % SiteTypes::Used), i);
    const std::string file = (folder / "sites.sdb").string();
    db.SaveToFile(file, nullptr);
    db.LoadFromFile(file, nullptr);
}

// The folder of the written files, removed at the end.
struct ScratchFolder {
    ScratchFolder()
    {
        // mkdtemp replaces the X characters in place, hence the writable string; path is set only
        // once the folder exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "wavenest-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~ScratchFolder()
    {
        // Failures are swallowed here, as an exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

void SearchAllFieldsNoMatch32000Sites(benchmark::State& state)
{
    // Comes before the database so that it is destroyed after it. The setup up to the loop is not
    // timed.
    ScratchFolder folder;
    Database db;
    fillAllTypes(db, folder.path);
    for (auto _ : state) {
        // Made anew in each pass, so every search starts from the same value.
        SiteType type = SiteTypes::All;
        // Keeps the compiler from treating the result as unused and dropping work.
        benchmark::DoNotOptimize(db.SearchSites("no such text anywhere", false, type, nullptr, false));
    }
}
BENCHMARK(SearchAllFieldsNoMatch32000Sites)->Name("search_all_fields_no_match_32000")->Unit(benchmark::kMillisecond);

// Accepts any callable and returns seconds; the counters below convert to milliseconds where
// needed.
double secondsOf(auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The full list of 32,000 sites, and its time against writing the same bytes
// in one plain write. The dirty pages of one write are flushed before the
// other starts, so neither pays for the other's disk work.
void SiteList32000Sites(benchmark::State& state)
{
    ScratchFolder folder;
    const std::string listFile = (folder.path / "list.txt").string();
    const std::string plainFile = (folder.path / "plain.txt").string();
    TIniData settings((folder.path / "none.ini").string());
    Database db;
    fillAllTypes(db, folder.path);
    QuietGauge gauge;
    double listSeconds = 0;
    double plainSeconds = 0;
    // Holds the bytes of the first list, which every plain write then repeats.
    std::string all;
    for (auto _ : state) {
        // Timed twice: by the library for its own figure, and here for the ratio to the plain
        // write.
        listSeconds += secondsOf([&] { db.GenerateSiteList(listFile, settings, gauge); });
        // Reading back, syncing and the plain write must not enter the library's time for the
        // list.
        state.PauseTiming();
        if (all.empty()) {
            std::ifstream in(listFile, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            all = bytes.str();
        }
        ::sync();
        // Opening and closing count as well, since fclose writes out the last buffered bytes.
        plainSeconds += secondsOf([&] {
            std::FILE* out = std::fopen(plainFile.c_str(), "wb");
            std::fwrite(all.data(), 1, all.size(), out);
            std::fclose(out);
        });
        ::sync();
        // The timer has to run again before the next pass, which begins with the list.
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(all.size());
    // The sum over the passes is divided by their number, then turned from seconds into
    // milliseconds.
    state.counters["plain_write_ms"] = 1000 * plainSeconds / static_cast<double>(state.iterations());
    // A ratio of the two sums: 2 s of lists against 1 s of plain writes gives 2. The test avoids a
    // division by zero.
    state.counters["x_plain_write"] = plainSeconds > 0 ? listSeconds / plainSeconds : 0;
}
BENCHMARK(SiteList32000Sites)->Name("sitelist_32000")->Unit(benchmark::kMillisecond);

// A bookmark file of today's kind: folders, dates, some icons.
std::string bookmarkFile(int count)
{
    // About 1,200 bytes, attached below to every fourth bookmark, so icons make up much of the
    // file.
    const std::string icon = "data:image/png;base64," + std::string(1200, 'A');
    std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                       "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    for (int i = 0; i < count; ++i) {
        // A folder opens at 0, 500, 1000 and so on, and closes after its 500th bookmark; 10,000
        // bookmarks make 20 folders. count should be a multiple of 500, so that the last folder
        // gets its closing tag.
        if (i % 500 == 0)
            file += "<DT><H3 ADD_DATE=\"1700000000\" LAST_MODIFIED=\"1700000001\">Folder " + std::to_string(i) +
                "</H3>\n<DL><p>\n";
        file += "    <DT><A HREF=\"https://bookmark" + std::to_string(i) +
            ".example.org/path?a=1&amp;b=2\" ADD_DATE=\"" + std::to_string(1700000000 + i) + "\"" +
            (i % 4 == 0 ? " ICON=\"" + icon + "\"" : "") + ">Bookmark " + std::to_string(i) +
            " about things &amp; stuff</A>\n";
        if (i % 500 == 499)
            file += "</DL><p>\n";
    }
    return file + "</DL><p>\n";
}

// 10,000 bookmarks into a database that holds 20,000 WWW sites.
void Import10000Into20000WwwSites(benchmark::State& state)
{
    // The text is the same for each pass, so it is built once, ahead of the timing.
    const std::string file = bookmarkFile(10000);
    for (auto _ : state) {
        // Filling the database takes place with the timer stopped, as only the import is to be
        // measured.
        state.PauseTiming();
        auto db = std::make_unique<Database>();
        for (int i = 0; i < 20000; ++i)
            addSite(*db, SiteTypes::WWW, i);
        // Each pass needs a fresh stream, because the import reads it. The first line is consumed
        // here, before the timer starts.
        std::istringstream in(file);
        std::string firstLine;
        std::getline(in, firstLine);
        // A new dialog starts its count at zero, so the counter shows the titles of one import and
        // not a sum.
        KeepAllDialog dialog;
        state.ResumeTiming();
        db->ImportBookmarks(false, 0, in, dialog);
        // Stopped before the counter is set and the database destroyed, so the release of its
        // sites is left out of the time.
        state.PauseTiming();
        state.counters["imported"] = dialog.titles;
        // Frees this database before the next pass makes its own, so two never exist together.
        db.reset();
        state.ResumeTiming();
    }
}
// The fixed count of three limits how often the long untimed filling is repeated; left to itself,
// the library picks the count from the timed part.
BENCHMARK(Import10000Into20000WwwSites)
    ->Name("import_10000_into_20000_www")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
