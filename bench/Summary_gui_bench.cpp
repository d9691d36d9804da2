// Figures of the site summary and the find command with 32,000 sites,
// measured through the real widgets on the offscreen platform.
#include "BenchApplication.h"
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchGroups.h"

#include "settings/IniData.h"
#include "sitedb/Database.h"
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

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wavenest::bench {

namespace {

constexpr int Sites = 32000;

// The main window in a folder of its own beside the shipped site-type
// pictures, holding 32,000 sites, and the find dialog of the run.
struct SummaryBench {
    SummaryBench()
    {
        benchApplication();
        resetFindText();
        ResetSearchState();
        Window = std::make_unique<TCorvaneMainWindow>();
        Window->show();
        fillMixedDatabase(*Window->SiteDatabase, Sites);
        Find = std::make_unique<TFindSiteDialog>();
        FindSiteDialog = Find.get();
    }
    ~SummaryBench()
    {
        Window->DatabaseModified = false;
        Window.reset();
        Find.reset();
    }
    ScratchFolder Folder;
    RunFolder Run{Folder.Path};
    std::unique_ptr<TCorvaneMainWindow> Window;
    std::unique_ptr<TFindSiteDialog> Find;
};

void click(QWidget* viewport, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
}

} // namespace

void runSummaryAndFind(Report& report, int rounds)
{
    SummaryBench bench;
    TCorvaneMainWindow& window = *bench.Window;
    TSiteSummaryDialogBox& summary = *window.SiteSummaryDialogBox;

    // InitSiteSummary and the first paint of the summary.
    std::vector<double> initMs;
    for (int round = 0; round < rounds; ++round) {
        summary.hide();
        initMs.push_back(millisecondsOf([&] {
            summary.InitSiteSummary(window.SiteDatabase.get(), window.Settings.get());
            summary.show();
            summary.repaint();
        }));
    }
    report.Milliseconds("site summary of 32,000 sites: InitSiteSummary and the first paint", median(initMs), 300);

    // A click on a line until the main window shows its site, each round a
    // line further up, mostly of another type and category.
    QListView* list = summary.SiteSummaryListBox;
    std::vector<double> clickMs;
    int line = Sites - 1;
    for (int round = 0; round < rounds * 3; ++round, line -= 1001) {
        const QModelIndex index = list->model()->index(line, 0);
        list->scrollTo(index);
        QApplication::processEvents();
        const QString name = index.data().toString();
        const QPoint at = list->visualRect(index).center();
        clickMs.push_back(millisecondsOf([&] {
            QElapsedTimer limit;
            limit.start();
            click(list->viewport(), at);
            while (window.SiteNameEditBox->text() != name && limit.elapsed() < 5000)
                QApplication::processEvents();
        }));
    }
    report.Milliseconds("site summary click until the main window shows its site, 32,000 sites", median(clickMs), 50);

    // A Find over all fields that finds nothing: from the press of Find in
    // the dialog until the not-found box is up.
    std::vector<double> findMs;
    for (int round = 0; round < rounds; ++round) {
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
        findMs.push_back(static_cast<double>(reported - pressed) / 1e6);
    }
    report.Milliseconds("find over all fields of 32,000 sites that misses, through the dialog", median(findMs), 50);
}

} // namespace wavenest::bench
