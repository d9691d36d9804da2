// Saving and loading a database of 32,000 sites, with and without a
// password, against a plain std::getline pass over the same file.
// Prints one "ratio <name> <factor>" line per operation at the end.

#include "sitedb/Database.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace wavenest;

namespace {

constexpr int kSites = 32000;
const std::string kPassword = "bench pass";

std::string randomText(std::mt19937& random, std::size_t low, std::size_t high)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-/";
    std::uniform_int_distribution<std::size_t> length(low, high);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string text(length(random), ' ');
    for (char& c : text)
        c = letters[pick(random)];
    return text;
}

std::string host(std::mt19937& random, const char* prefix)
{
    return std::string(prefix) + randomText(random, 6, 24) + ".example.com";
}

// Sites of the seven types with field lengths like those of a real list.
void fillDatabase(Database& db)
{
    std::mt19937 random(42);
    const std::vector<UserFieldInfo> fields{UserFieldInfo(), UserFieldInfo()};
    for (int i = 0; i < kSites; ++i) {
        const auto type = static_cast<SiteType>(i % SiteTypes::Used);
        const std::string name = randomText(random, 8, 40);
        const std::string ip = i % 3 == 0 ? "192.168." + std::to_string(i % 250) + "." + std::to_string(i % 200) : "--";
        std::vector<std::string> description;
        for (int d = 0, n = 1 + i % 3; d < n; ++d)
            description.push_back(randomText(random, 20, 80));
        const auto category = static_cast<std::uint8_t>(i % CategoryCount);
        const std::int16_t rating = static_cast<std::int16_t>(i % 6);
        switch (type) {
        case SiteTypes::WWW:
            db.AddWWWSite(std::make_shared<WWWInfo>(name, "http://" + host(random, "www.") + "/index.html", ip, "--",
                                                    description, fields, rating, 80, category, 0));
            break;
        case SiteTypes::EMail:
            db.AddEMailSite(std::make_shared<EMailInfo>(name, randomText(random, 4, 12) + "@" + host(random, ""), ip,
                                                        description, fields, category));
            break;
        case SiteTypes::FTP:
            db.AddFTPSite(std::make_shared<FTPInfo>(name, host(random, "ftp."), ip, "/pub", description, fields, rating,
                                                    21, category, "anonymous", "user@example.com"));
            break;
        case SiteTypes::FSP:
            db.AddFSPSite(std::make_shared<FSPInfo>(name, host(random, "fsp."), ip, "--", description, fields, rating,
                                                    21, category));
            break;
        case SiteTypes::Gopher:
            db.AddGopherSite(std::make_shared<GopherInfo>(name, host(random, "gopher."), ip, "--", description, fields,
                                                          rating, 70, category));
            break;
        case SiteTypes::Archie:
            db.AddArchieSite(std::make_shared<ArchieInfo>(name, host(random, "archie."), ip, "--", description, fields,
                                                          rating, 1525, category, "archie", "--"));
            break;
        default:
            db.AddTelnetSite(std::make_shared<TelnetInfo>(name, host(random, "bbs."), ip, "--", description, fields,
                                                          rating, 23, category, "guest", "--"));
            break;
        }
    }
}

struct Fixture {
    std::filesystem::path folder;
    std::string plainFile;
    std::string passwordFile;
    Database db;

    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "wavenest-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        plainFile = (folder / "plain.sdb").string();
        passwordFile = (folder / "password.sdb").string();
        fillDatabase(db);
        db.SaveToFile(plainFile, nullptr);
        // As after opening a file: the records of each type lie together.
        db.LoadFromFile(plainFile, nullptr);
        db.DataFile.SetPassword(kPassword);
        db.SaveToFile(passwordFile, nullptr);
        db.DataFile.SetPassword("");
    }
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture* fixture = nullptr;

void getlineFloor(benchmark::State& state, const std::string& file)
{
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        std::size_t lines = 0;
        while (std::getline(in, line))
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}

void save(benchmark::State& state, const std::string& password)
{
    Database& db = fixture->db;
    db.DataFile.SetPassword(password);
    const std::string target = (fixture->folder / "saved.sdb").string();
    for (auto _ : state)
        db.SaveToFile(target, nullptr);
    db.DataFile.SetPassword("");
}

// Opening a file into an empty database (as at start-up). With replacing
// set, the database holds the 32,000 sites of the last load, and freeing
// them is part of the time.
void load(benchmark::State& state, const std::string& file, const std::string& password, bool replacing)
{
    // A second database would reset the shared site total; load into the one.
    Database& db = fixture->db;
    for (auto _ : state) {
        if (!replacing) {
            state.PauseTiming();
            db.ClearSites();
            state.ResumeTiming();
        }
        db.DataFile.SetPassword(password);
        if (db.LoadFromFile(file, nullptr) != 0)
            state.SkipWithError("the password was refused");
    }
    db.DataFile.SetPassword("");
}

// Keeps the real time of every run for the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            counters[run.benchmark_name()] = run.counters;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times; // milliseconds
    std::map<std::string, benchmark::UserCounters> counters;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Fixture data;
    fixture = &data;
    std::cout << "database of " << kSites << " sites: " << std::filesystem::file_size(data.plainFile) << " bytes\n";

    benchmark::RegisterBenchmark("getline_plain", getlineFloor, data.plainFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("getline_password", getlineFloor, data.passwordFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save_plain", save, std::string())->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("save_password", save, kPassword)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load_plain", load, data.plainFile, std::string(), false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load_password", load, data.passwordFile, kPassword, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("load_plain_replacing", load, data.plainFile, std::string(), true)
        ->Unit(benchmark::kMillisecond);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto ratio = [&](const char* name, const char* floor) {
        const auto a = reporter.times.find(name);
        const auto b = reporter.times.find(floor);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("ratio %s %.1f\n", name, a->second / b->second);
    };
    ratio("load_plain", "getline_plain");
    ratio("save_plain", "getline_plain");
    ratio("load_password", "getline_password");
    ratio("save_password", "getline_password");

    const auto figure = [&](const char* label, const std::string& name) {
        const auto t = reporter.times.find(name);
        if (t != reporter.times.end())
            std::printf("%s %.1f ms\n", label, t->second);
    };
    figure("search_all_fields_no_match", "search_all_fields_no_match_32000");
    figure("sitelist_32000", "sitelist_32000");
    if (const auto c = reporter.counters.find("sitelist_32000"); c != reporter.counters.end())
        if (const auto x = c->second.find("x_plain_write"); x != c->second.end())
            std::printf("ratio sitelist_plain_write %.1f\n", x->second.value);
    figure("import_10000_into_20000_www", "import_10000_into_20000_www/iterations:3");
    return 0;
}
