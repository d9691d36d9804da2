// Figures of the site summary and the find command with 32,000 sites,
// measured through the real widgets on the offscreen platform.
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"
#include "ui/CorvSSum.h"
#include "ui/CorvUI.h"
#include "ui/Finddlg.h"
#include "ui/ProbDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace wavenest;

constexpr int kSites = 32000;

// The application object the widgets need; another figure's may exist already.
QApplication& application()
{
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    static int argc = 1;
    static char name[] = "wavenest_bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string word(std::mt19937& random, std::size_t low, std::size_t high)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<std::size_t> length(low, high);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string text(length(random), ' ');
    for (char& c : text)
        c = letters[pick(random)];
    return text;
}

// 32,000 sites of the seven types spread over the 32 categories, with a
// description and user fields to search through.
void fill(Database& db)
{
    std::mt19937 random(7);
    for (int i = 0; i < kSites; ++i) {
        const auto type = static_cast<SiteType>(i % SiteTypes::Used);
        SiteValues values;
        values.SiteName = word(random, 6, 30) + " " + std::to_string(i);
        values.HostName = "host" + std::to_string(i) + "." + word(random, 4, 12) + ".org";
        values.Description = {word(random, 20, 60), word(random, 10, 40)};
        values.UserFields[0].SetValue(word(random, 5, 20));
        values.Category = static_cast<std::uint8_t>(i % CategoryCount);
        values.LoginName = word(random, 4, 10);
        db.AddSite(CreateSite(type, values));
    }
}

// A main window in a folder of its own, beside the shipped site-type
// pictures, holding the 32,000 sites.
struct BenchWindow {
    BenchWindow()
    {
        application();
        folder = std::filesystem::temp_directory_path() / "wavenest-bench-summary";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
        for (const auto& entry : std::filesystem::directory_iterator(assets))
            if (entry.path().extension() == ".BMP")
                std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        InitSettingsFileName();
        ResetFindText();
        ResetSearchState();
        window = std::make_unique<TCorvaneMainWindow>();
        window->show();
        fill(*window->SiteDatabase);
        find = std::make_unique<TFindSiteDialog>();
        FindSiteDialog = find.get();
    }
    ~BenchWindow()
    {
        window->DatabaseModified = false;
        window.reset();
        find.reset();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder, previous;
    std::unique_ptr<TCorvaneMainWindow> window;
    std::unique_ptr<TFindSiteDialog> find;
};

// InitSiteSummary with 32,000 sites and the first paint of the summary.
void SummaryInitAndFirstPaint(benchmark::State& state)
{
    BenchWindow bench;
    TSiteSummaryDialogBox& summary = *bench.window->SiteSummaryDialogBox;
    std::vector<double> ms;
    for (auto _ : state) {
        summary.hide();
        QElapsedTimer clock;
        clock.start();
        summary.InitSiteSummary(bench.window->SiteDatabase.get(), bench.window->Settings.get());
        summary.show();
        summary.repaint();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        state.counters["lines"] = summary.SiteSummaryListBox->model()->rowCount();
    }
    state.counters["ms"] = median(ms);
    std::printf("site summary of %d sites, InitSiteSummary and first paint: %.1f ms (target under 300 ms)\n", kSites,
                median(ms));
}
BENCHMARK(SummaryInitAndFirstPaint)->Name("summary_init_paint_32000")->Unit(benchmark::kMillisecond)->Iterations(5);

// A click on a summary line until the main window shows its site, from a line
// far down the list, of another type and category each time.
void SummaryClickShowsSite(benchmark::State& state)
{
    BenchWindow bench;
    TCorvaneMainWindow& window = *bench.window;
    TSiteSummaryDialogBox& summary = *window.SiteSummaryDialogBox;
    summary.InitSiteSummary(window.SiteDatabase.get(), window.Settings.get());
    summary.show();
    QListView* list = summary.SiteSummaryListBox;
    std::vector<double> ms;
    int line = kSites - 1;
    for (auto _ : state) {
        const QModelIndex index = list->model()->index(line, 0);
        list->scrollTo(index);
        QApplication::processEvents();
        const QString name = index.data().toString();
        const QPoint at = list->visualRect(index).center();
        QElapsedTimer clock;
        clock.start();
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QApplication::sendEvent(list->viewport(), &release);
        while (window.SiteNameEditBox->text() != name && clock.elapsed() < 5000)
            QApplication::processEvents();
        ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        line -= 1001;
    }
    state.counters["ms"] = median(ms);
    std::printf("site summary click showing its site among %d sites: %.1f ms (target under 50 ms)\n", kSites,
                median(ms));
}
BENCHMARK(SummaryClickShowsSite)->Name("summary_click_32000")->Unit(benchmark::kMillisecond)->Iterations(9);

// A Find over all fields that finds nothing, from the press of Find in the
// dialog until the not-found box is up.
void FindMissAllFields(benchmark::State& state)
{
    BenchWindow bench;
    TCorvaneMainWindow& window = *bench.window;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 pressed = 0, reported = 0;
        QTimer driver;
        driver.setInterval(1);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<TFindSiteDialog*>(box); dialog && dialog->isVisible()) {
                dialog->FindEditBox->setText("no such text anywhere");
                dialog->SearchFieldChoices->button(1)->click();
                pressed = clock.nsecsElapsed();
                dialog->FindBtn->click();
            } else if (auto* problem = qobject_cast<TProblemDialog*>(box); problem && problem->isVisible()) {
                reported = clock.nsecsElapsed();
                problem->OKBtn->click();
                driver.stop();
            }
        });
        driver.start();
        clock.start();
        window.EditFindSite->trigger();
        ms.push_back(static_cast<double>(reported - pressed) / 1e6);
    }
    state.counters["ms"] = median(ms);
    std::printf("find over all fields of %d sites that misses, through the dialog: %.1f ms (target under 50 ms)\n",
                kSites, median(ms));
}
BENCHMARK(FindMissAllFields)->Name("find_miss_all_fields_32000")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
