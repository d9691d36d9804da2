// Figures of the main window with 32,000 sites in one site list, measured
// through the real widgets on the offscreen platform: filling the list, and
// the start to a usable window with the file on the command line.
#include "BenchApplication.h"
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchGroups.h"

#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "ui/CorvUI.h"
#include "ui/Tablist.h"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wavenest::bench {

namespace {

constexpr int Sites = 32000;

// A window made as the start makes it, shown and given the events of its
// first showing; the time until then.
double startWindow(const QString& file, std::unique_ptr<TCorvaneMainWindow>& window)
{
    return millisecondsOf([&] {
        window = std::make_unique<TCorvaneMainWindow>(file);
        window->show();
        QApplication::processEvents();
    });
}

void closeWindow(std::unique_ptr<TCorvaneMainWindow>& window)
{
    window->DatabaseModified = false;
    window.reset();
    QApplication::processEvents();
}

} // namespace

void runSiteListWindow(Report& report, int rounds)
{
    benchApplication();
    ScratchFolder folder;
    const RunFolder run(folder.Path);
    const std::string file = folder.File("sites.sdb");
    {
        Database db;
        fillWwwSites(db, Sites, 7, 0);
        db.SaveToFile(file, nullptr);
    }

    std::unique_ptr<TCorvaneMainWindow> window;
    std::vector<double> start;
    std::vector<double> empty;
    for (int round = 0; round < rounds; ++round) {
        empty.push_back(startWindow(QString(), window));
        closeWindow(window);
        start.push_back(startWindow(QString::fromStdString(file), window));
        if (window->SitesListBox->count() != Sites)
            std::abort();
        closeWindow(window);
    }
    report.Info("start to a usable main window, empty database", fixed(median(empty)) + " ms");
    report.Milliseconds("start to a usable main window, 32,000 sites in one list, file on the command line",
                        median(start), 400);

    startWindow(QString::fromStdString(file), window);
    std::vector<double> fill;
    for (int round = 0; round < rounds; ++round) {
        fill.push_back(millisecondsOf([&] { window->FillSiteList(); }));
        if (window->SitesListBox->count() != Sites)
            std::abort();
    }
    report.Milliseconds("FillSiteList, 32,000 sites in one list", median(fill), 50);
    closeWindow(window);
}

} // namespace wavenest::bench
