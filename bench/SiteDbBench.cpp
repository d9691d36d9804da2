// Loading and saving a database of 32,000 sites of mixed types, with and
// without a password: loads against a getline pass over the same file, saves
// against a plain write and a plain write with fsync of the same bytes.
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchGroups.h"

#include "settings/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace wavenest::bench {

namespace {

// Close below 32,767, the largest value of a signed 16-bit count.
constexpr int Sites = 32000;
const std::string Password = "bench pass";

// The yardstick for a load: the same file read and split into lines, with nothing done to them.
void getlinePass(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::size_t lines = 0;
    while (std::getline(in, line))
        ++lines;
    // A file that cannot be opened also gives no lines, so this stops a comparison against an
    // empty pass.
    if (lines == 0)
        std::abort();
}

// The yardstick for a save: all bytes handed over in one call, with fsync on request so that the
// data has reached the disk before the step ends.
void plainWrite(const std::string& file, const std::string& bytes, bool sync)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The tests run in this order, and the first failure ends the run. A short write counts as a
    // failure too, since the time of a partial write would flatter the yardstick.
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        (sync && ::fsync(fd) != 0) || ::close(fd) != 0)
        std::abort();
}

// Sets the password for this one load and clears it afterwards, so that a later save is not
// protected by accident. Any result but 0 ends the run.
void load(Database& db, const std::string& file, const std::string& password)
{
    db.DataFile.SetPassword(password);
    if (db.LoadFromFile(file, nullptr) != 0)
        std::abort();
    db.DataFile.SetPassword("");
}

} // namespace

void runLoadAndSave(Report& report, int rounds)
{
    ScratchFolder folder;
    const std::string plainFile = folder.File("plain.sdb");
    const std::string passwordFile = folder.File("password.sdb");
    Database db;
    fillMixedDatabase(db, Sites);
    db.SaveToFile(plainFile, nullptr);
    // As after opening a file: the records of each type lie together.
    db.LoadFromFile(plainFile, nullptr);
    // Set for this one save only, so that both files hold the same records and differ just in the
    // protection.
    db.DataFile.SetPassword(Password);
    db.SaveToFile(passwordFile, nullptr);
    db.DataFile.SetPassword("");
    std::printf("database of %d sites of mixed types: %ju bytes, %ju with a password\n", Sites,
                static_cast<std::uintmax_t>(std::filesystem::file_size(plainFile)),
                static_cast<std::uintmax_t>(std::filesystem::file_size(passwordFile)));

    // Times a load against a getline pass over the same file. overFullDatabase decides whether
    // each load starts from an emptied database or has to replace the sites already there.
    const auto loadFigure = [&](const std::string& label, const std::string& file, const std::string& password,
                                bool overFullDatabase, double target) {
        Step loadStep{[&] { load(db, file, password); }};
        if (!overFullDatabase)
            loadStep.prepare = [&] { db.ClearSites(); };
        else
            loadStep.prepare = [&] {
                // Loads only when there are no sites yet. Each timed load leaves the database
                // full, so later rounds find it ready.
                if (TotalSites() == 0)
                    load(db, file, password);
            };
        const Rounds r = timeRounds(rounds, {loadStep, Step{[&] { getlinePass(file); }}});
        // A load of 40 ms against a getline pass of 20 ms gives 2.0, just the target of the first
        // figure below.
        report.Ratio(label, r.ratios[1], target,
                     "(load " + fixed(r.milliseconds[0]) + " ms, getline " + fixed(r.milliseconds[1]) + " ms)");
    };
    loadFigure("load, no password, against getline", plainFile, "", false, 2.0);
    loadFigure("load, password, against getline", passwordFile, Password, false, 2.5);
    loadFigure("load over a full database, no password, against getline", plainFile, "", true, 2.5);

    const auto saveFigures = [&](const std::string& kind, const std::string& password, double target) {
        // Both kinds of save start from the same freshly loaded records. This comes before
        // SetPassword because load leaves the password empty.
        load(db, plainFile, "");
        const std::string savedFile = folder.File("saved.sdb");
        const std::string floorFile = folder.File("floor.sdb");
        db.DataFile.SetPassword(password);
        db.SaveToFile(savedFile, nullptr);
        // Taken from a save with the same password setting, so that the plain writes put out the
        // same number of bytes as the save they are compared with.
        const std::string bytes = readWholeFile(savedFile);
        // Each step starts with no dirty pages of the one before.
        const auto settle = [] { ::sync(); };
        const Rounds r = timeRounds(rounds,
                                    {
                                        Step{[&] { db.SaveToFile(savedFile, nullptr); }, settle},
                                        Step{[&] { plainWrite(floorFile, bytes, false); }, settle},
                                        Step{[&] { plainWrite(floorFile, bytes, true); }, settle},
                                    });
        db.DataFile.SetPassword("");
        const std::string detail = "(save " + fixed(r.milliseconds[0]) + " ms, write " + fixed(r.milliseconds[1]) +
            " ms, write + fsync " + fixed(r.milliseconds[2]) + " ms)";
        // The ratio to the plain write is shown for information only; the target applies to the
        // write with fsync.
        report.Info("save, " + kind + ", against a plain write", fixed(r.ratios[1], 2) + "x", detail);
        report.Ratio("save, " + kind + ", against write + fsync", r.ratios[2], target, detail);
    };
    saveFigures("no password", "", 1.5);
    saveFigures("password", Password, 2.0);
}

} // namespace wavenest::bench
