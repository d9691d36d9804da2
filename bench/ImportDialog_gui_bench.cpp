// Figures of the import dialog and the main window's refresh after an
// import, measured through the real widgets on the offscreen platform.
#include "BenchApplication.h"
#include "BenchData.h"
#include "BenchFigures.h"
#include "BenchGroups.h"

#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "ui/CorvUI.h"
#include "ui/Imprtcat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace wavenest::bench {

namespace {

// A bookmark export of that many new titles.
std::string bookmarks(int count)
{
    std::string file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n";
    for (int i = 0; i < count; ++i)
        file += "    <DT><A HREF=\"https://site" + std::to_string(i) + ".example.org/\" ADD_DATE=\"1700000000\">Page " +
            std::to_string(i) + " of the collection</A>\n";
    return file + "</DL><p>\n";
}

class MemoryBuffer : public std::stringbuf {
public:
    explicit MemoryBuffer(const std::string& bytes) : std::stringbuf(bytes, std::ios::in) { }
};

// The file menu's Netscape import of the file, with the user's steps played
// by a timer: the file chosen in the open dialog (when chosen, by the clock,
// which starts with the command), then act on each other box that is up.
void importWithSteps(TCorvaneMainWindow& window, const std::filesystem::path& folder, const std::string& file,
                     QElapsedTimer& clock, qint64& chosen, const std::function<void(QWidget* box, QTimer& driver)>& act)
{
    window.BookmarkFileOpener = [&file](const std::string&) { return std::make_unique<MemoryBuffer>(file); };
    QTimer driver;
    driver.setInterval(1);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (auto* open = qobject_cast<QFileDialog*>(box)) {
            open->findChild<QLineEdit*>("fileNameEdit")->setText((folder / "bookmarks.html").c_str());
            chosen = clock.nsecsElapsed();
            static_cast<QDialog*>(open)->accept();
        } else if (box && box->isVisible()) {
            act(box, driver);
        }
    });
    std::ofstream(folder / "bookmarks.html") << "x";
    driver.start();
    clock.start();
    window.Import(window.FileImportNetscape);
}

// The same file imported into a database of 20,000 sites, and "Done" at once
// with every title unplaced: from the OK of the question until the window is
// usable again, 10,000 new sites removed from 30,000.
void runImportDialogDone(Report& report, int rounds, const std::filesystem::path& folder, const std::string& file)
{
    const std::string sites = (folder / "sites.sdb").string();
    {
        Database db;
        fillMixedDatabase(db, 20000);
        db.SaveToFile(sites, nullptr);
    }
    std::vector<double> doneMs;
    std::vector<double> removedMs;
    int left = -1;
    for (int round = 0; round < rounds; ++round) {
        auto window = std::make_unique<TCorvaneMainWindow>();
        window->show();
        if (!window->OpenDatabaseFile(sites))
            std::abort();
        QElapsedTimer clock;
        qint64 chosen = 0, confirmed = 0, closed = 0;
        bool donePressed = false;
        importWithSteps(*window, folder, file, clock, chosen, [&](QWidget* box, QTimer& driver) {
            if (auto* question = qobject_cast<QMessageBox*>(box)) {
                driver.stop();
                confirmed = clock.nsecsElapsed();
                question->button(QMessageBox::Ok)->click();
            } else if (auto* dialog = qobject_cast<TImportSitesDialogBox*>(box); dialog && !donePressed) {
                donePressed = true;
                QObject::connect(dialog, &QDialog::finished, [&] { closed = clock.nsecsElapsed(); });
                // Clicked after this handler, so that the driver answers the
                // question that "Done" asks first (nothing is placed).
                QTimer::singleShot(0, dialog->OKBtn, &QPushButton::click);
            }
        });
        const qint64 end = clock.nsecsElapsed();
        if (!confirmed || !closed)
            std::abort();
        doneMs.push_back(static_cast<double>(end - confirmed) / 1e6);
        removedMs.push_back(static_cast<double>(closed - confirmed) / 1e6);
        left = TotalSites();
        window->DatabaseModified = false;
    }
    report.Milliseconds(
        "import dialog Done, 10,000 of 30,000 sites removed, until the window is usable", median(doneMs), 300,
        "(the dialog's removal " + fixed(median(removedMs)) + " ms; " + std::to_string(left) + " sites left)");
}

} // namespace

// The file menu's Netscape import of 10,000 new bookmarks, with the user's
// steps in the dialogs played by a timer: the file chosen, then Select All,
// Import Selected Sites into the category shown, Done.
void runImportDialog(Report& report, int rounds)
{
    benchApplication();
    const ScratchFolder scratch;
    const std::filesystem::path& folder = scratch.Path;
    const RunFolder run(folder);
    const std::string file = bookmarks(10000);

    std::vector<double> dialogMs;
    std::vector<double> refreshMs;
    for (int round = 0; round < rounds; ++round) {
        auto window = std::make_unique<TCorvaneMainWindow>();
        window->show();
        QElapsedTimer clock;
        qint64 chosen = 0, placed = 0, done = 0;
        importWithSteps(*window, folder, file, clock, chosen, [&](QWidget* box, QTimer& driver) {
            if (auto* dialog = qobject_cast<TImportSitesDialogBox*>(box)) {
                driver.stop();
                dialog->AllButton->click();
                // Kept in the category shown, so the refresh lists all of them.
                dialog->ImportButton->click();
                placed = clock.nsecsElapsed();
                dialog->OKBtn->click();
                done = clock.nsecsElapsed();
            }
        });
        const qint64 end = clock.nsecsElapsed();

        dialogMs.push_back(static_cast<double>(placed - chosen) / 1e6);
        refreshMs.push_back(static_cast<double>(end - done) / 1e6);
        window->DatabaseModified = false;
    }
    report.Milliseconds("import dialog, 10,000 titles read, listed, all selected and placed", median(dialogMs), 1000);
    report.Milliseconds("main window refresh after importing 10,000 sites", median(refreshMs), 300);

    runImportDialogDone(report, rounds, folder, file);
}

} // namespace wavenest::bench
