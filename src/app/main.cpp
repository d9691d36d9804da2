#include "platform/Forms.h"
#include "platform/WavenestApplication.h"
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "sitedb/HeapTuning.h"
#include "ui/CorvUI.h"
#include "ui/Finddlg.h"
#include "ui/ProgramIcon.h"
#include "ui/WnSplash.h"

#include <QStringList>

#include <exception>
#include <memory>

using namespace wavenest;

int main(int argc, char* argv[])
{
    tuneHeapForSiteRecords();
    // The default error box and the F1 help come with the application.
    WavenestApplication app(argc, argv);

    InitSettingsFileName();
    resetFindText();
    ResetSearchState();

    // No display name: Qt would append it to every window title, and each
    // window's title must be its caption alone (windows are found by it).
    QApplication::setApplicationName("Wavenest");
    QApplication::setFont(formFont(false));
    // Every window carries the program's icon; the desktop finds the entry
    // that names it by the desktop file's name.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName("wavenest");

    auto* splash = new TWavenestSplash;
    splash->ShowAndPaint();

    // The first argument names a database file to open; the rest are ignored.
    const QStringList arguments = QApplication::arguments();
    const QString commandLineFile = arguments.size() > 1 ? arguments.at(1) : QString();

    std::unique_ptr<TCorvaneMainWindow> window;
    try {
        window = std::make_unique<TCorvaneMainWindow>(commandLineFile);
    } catch (const std::exception& error) {
        // Without its main window the program cannot run: say why and end.
        delete splash;
        WavenestApplication::ShowError("Wavenest cannot start.\n\n" + QString::fromUtf8(error.what()));
        return 1;
    }

    // The find dialog lives for the whole run; it goes after the main window.
    auto findDialog = std::make_unique<TFindSiteDialog>();
    FindSiteDialog = findDialog.get();

    splash->hide();
    splash->deleteLater();

    window->show();
    app.exec();
    window.reset();
    return 0;
}
