#include "ui/CorvUI.h"

#include "platform/FontColorQt.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "platform/MemoBox.h"
#include "platform/Process.h"
#include "platform/QtPlacementWindow.h"
#include "platform/WavenestApplication.h"
#include "platform/X11Windows.h"
#include "settings/Errors.h"
#include "settings/IniData.h"
#include "settings/Placemnt.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "ui/CatSumm.h"
#include "ui/CorvSSum.h"
#include "ui/CorvUICommands.h"
#include "ui/CorvUIGaps.h"
#include "ui/ProbDlg.h"
#include "ui/QtProgressGauge.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QToolButton>

#include <utility>
#include <vector>

namespace wavenest {

namespace {

constexpr int MinimumWindowHeight = 480;
constexpr const char* PlacementSection = "Window";

} // namespace

TCorvaneMainWindow::~TCorvaneMainWindow()
{
    destroying_ = true;
    // The secondary windows go first, site summary, category window, modem
    // status window (they store their placements when hidden and freed).
    if (SiteSummaryDialogBox) {
        SiteSummaryDialogBox->hide();
        delete SiteSummaryDialogBox;
        SiteSummaryDialogBox = nullptr;
    }
    delete std::exchange(CatSummDialogBox, nullptr);
    DestroyModemStatusWindow();

    // The components go with the inherited destructor, after the objects
    // below; nothing they signal on the way reaches the window's handlers.
    for (QObject* component : findChildren<QObject*>())
        component->blockSignals(true);
    CorvanePlacement.reset();
    PlacementWindow.reset();
    ProgressGaugeAdapter.reset();
    SiteDatabase.reset();
    Settings.reset();
    DragAddress.clear();
    SiteClipboard.reset();
    if (CorvaneMainWindow == this)
        CorvaneMainWindow = nullptr;
}

void TCorvaneMainWindow::InitCorvaneMainWindow(const QString& commandLineFile)
{
    Initialising = true;
    IgnoreTabClick = false;
    DragAddress = std::string(EmptyFieldMarker);
    // The hint panel follows every status tip of the window (see event()).
    AssignHelpContexts();

    DatabaseFileName.clear();
    FileSaveDatabase->setEnabled(false);

    useScreenPixelsPerInch();
    SiteDatabase = std::make_unique<Database>();
    Settings = std::make_unique<TIniData>();
    SiteClipboard = std::make_unique<TSiteList>();
    ListBoxPasteSite->setEnabled(false);

    SiteEntryGroupBox->LimitLengths();
    DescriptionEditBox->setTabChangesFocus(true);

    CreateSiteSummary();
    InitSiteSummary();
    CreateCategoryWindow();

    if (!commandLineFile.isEmpty()) {
        // What exists and is no folder goes to the load, whose box says what
        // is wrong with it (a named pipe or a device is no database file).
        const QFileInfo named(commandLineFile);
        if (named.exists() && !named.isDir())
            OpenDatabaseFile(commandLineFile.toStdString());
        else
            ShowProblem(
                "The file " + commandLineFile + " does not exist!!",
                QString("To automatically load a database file into Wavenest you must provide a file that exists "
                        "on the command line."),
                HelpTopic::None);
    }

    // A hand-edited settings file may hold any number: a site type or a
    // category that no button or tab shows starts on the first one.
    const std::int16_t savedType = Settings->GetDesktopState(DesktopStateIndex::CurrentSiteType);
    CurrentSiteType = savedType >= 0 && savedType < SiteTypes::Used ? static_cast<SiteType>(savedType) : 0;
    PressSiteTypeButton();
    const std::int16_t savedCategory = Settings->GetDesktopState(DesktopStateIndex::CurrentCategory);
    CurrentCategory =
        savedCategory >= 0 && savedCategory < CategoryCount ? static_cast<std::uint8_t>(savedCategory) : 0;
    ChangeCategory(nullptr);

    ApplyFieldAppearance();
    ShowFieldsForType();
    SetupToolButtons();

    TcpipInstance = 0;
    UnloadTcpipOnExit = Settings->GetToolOption(ToolOptionIndex::UnloadTCPIP) != 0;
    SetupSiteTypeButtons();

    PlacementWindow = std::make_unique<QtPlacementWindow>(*this);
    // The placement lives in the settings file (".\\wavenest.ini" names the
    // same file, names being found without regard to case).
    CorvanePlacement = std::make_unique<TPlacement>(*PlacementWindow, SettingsFileName, PlacementSection);
    try {
        CorvanePlacement->RestorePlacement();
    } catch (const SilentAbort&) {
    } catch (const WavenestError& error) {
        // A damaged placement leaves the window where it is; the program starts.
        WavenestApplication::ShowError(QString::fromStdString(error.what()));
    }

    UpdateRecentFiles(std::string());
    for (QPushButton* button : {PrevSiteButton, NextSiteButton, UpdateButton})
        button->setEnabled(false);
    ShowTotalSites();
    SetModified(false);

    // The modem status window from its options, then the two summary
    // windows as they were at the last exit.
    CreateModemStatusWindow();
    CatSummDialogBox->setVisible(Settings->GetDesktopState(DesktopStateIndex::CatSummaryOpen) == 1);
    SiteSummaryDialogBox->setVisible(Settings->GetDesktopState(DesktopStateIndex::SiteSummaryOpen) == 1);

    SelectFirstSite();
    Initialising = false;
}

bool TCorvaneMainWindow::CloseCorvaneMainWindow()
{
    // Save writes under the current name, or runs Save As on an untitled
    // database. A save that did not happen keeps the window open.
    if (!AskSaveFirst("Would you like to save the current database before exiting?",
                      &TCorvaneMainWindow::FileSaveDatabaseClick))
        return false;

    // The window's place and the desktop state are written; a settings file
    // that cannot be written is reported and does not keep the program open.
    try {
        CorvanePlacement->SavePlacement();
    } catch (const SilentAbort&) {
    } catch (const WavenestError& error) {
        WavenestApplication::ShowError(QString::fromStdString(error.what()));
    }
    try {
        Settings->SetDesktopState(DesktopStateIndex::CurrentSiteType, CurrentSiteType);
        Settings->SetDesktopState(DesktopStateIndex::CurrentCategory, CurrentCategory);
        Settings->SetDesktopState(DesktopStateIndex::SiteSummaryOpen, SiteSummaryDialogBox->isVisible() ? 1 : 0);
        Settings->SetDesktopState(DesktopStateIndex::CatSummaryOpen, CatSummDialogBox->isVisible() ? 1 : 0);
        Settings->WriteDesktopState();
    } catch (const WavenestError& error) {
        WavenestApplication::ShowError(QString::fromStdString(error.what()));
    }

    CloseTcpipManager();
    return true;
}

void TCorvaneMainWindow::CloseTcpipManager()
{
    // Only the manager this program started, and only while it still runs;
    // one started outside the program is never closed.
    if (!UnloadTcpipOnExit || TcpipInstance == 0 || !isProcessRunning(TcpipInstance))
        return;
    // The manager's window carries its description, which is the button's
    // hint; another program's window of that title stays open.
    closeWindowByTitle(Hint(TCPIPManButton).toStdString(), {}, StartedTcpipManager());
}

void TCorvaneMainWindow::closeEvent(QCloseEvent* event)
{
    // Ignored until the close handler agrees, so that an error raised on the
    // way keeps the window open.
    event->ignore();
    if (CloseCorvaneMainWindow())
        event->accept();
}

void TCorvaneMainWindow::FileExitClick() { close(); }

void TCorvaneMainWindow::DisplayHint(const QString& hint) { HintPanel->setText(hint); }

bool TCorvaneMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TCorvaneMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    MainWindowResize();
}

bool TCorvaneMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (destroying_)
        return false;
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        MainWindowResize();
    } else if (watched == SitesListBox &&
               (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        // The list's keys follow the pop-up's rules for the lines selected now.
        SiteListBoxOnPopup();
        // Ctrl+A and Ctrl+L are also keys of the main menu: while the list has
        // the focus its own items take them. Without one address to copy,
        // Ctrl+A is the Sites menu's.
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction* action : {CopySiteAddress, CategorySummaryPopupMenuItem}) {
            if (action->shortcut() != pressed)
                continue;
            event->accept();
            QAction* command = action == CopySiteAddress && !action->isEnabled() ? SitesArchie : action;
            if (event->type() == QEvent::KeyPress && command->isEnabled())
                command->trigger();
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride && watched != SitesListBox) {
        // The text boxes would take Ctrl+A (select all) and other keys of the
        // Sites menu for themselves; the menu's items win, as everywhere in
        // the window.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* action : SitesMenu->actions())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed)
                return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TCorvaneMainWindow::MainWindowResize()
{
    if (frameGeometry().height() < MinimumWindowHeight) {
        resize(width(), MinimumWindowHeight - (frameGeometry().height() - height()));
        return;
    }
    const int clientWidth = centralWidget()->width();
    const int clientHeight = centralWidget()->height();

    ToolbarPanel->resize(clientWidth, ToolbarPanel->height());
    StatusBarPanel->setGeometry(0, clientHeight - StatusBarPanel->height(), clientWidth, StatusBarPanel->height());

    const int hintLeft = SiteHeadersSpeedButton->x() + SiteHeadersSpeedButton->width() + HintPanelGap;
    HintPanel->setGeometry(hintLeft, HintPanel->y(), clientWidth - hintLeft, HintPanel->height());
    FileNamePanel->resize(clientWidth - FileNamePanel->x(), FileNamePanel->height());
    SiteEntryGroupBox->move(clientWidth - SiteEntryGroupBox->width() - PanelGap, SiteEntryGroupBox->y());
    SiteTypePanel->move(clientWidth / 2 - SiteTypePanel->width() / 2 + SiteTypePanelShift,
                        StatusBarPanel->y() - SiteTypePanel->height() - PanelGap);

    const int columnWidth = SiteEntryGroupBox->x() - TCPIPManButton->width() - ListColumnMargins;
    SitesBoxHeader->resize(columnWidth, SitesBoxHeader->height());
    const int tabTop = SiteTypePanel->y() - CategoryTabSet->height() - PanelGap;
    const int moved = tabTop - CategoryTabSet->y();
    CategoryTabSet->setGeometry(CategoryTabSet->x(), tabTop, columnWidth, CategoryTabSet->height());
    SitesListBox->resize(columnWidth, SitesListBox->height() + moved);
}

void TCorvaneMainWindow::HelpContentsClick() { showHelpContents(); }

void TCorvaneMainWindow::HelpUsingHelpClick() { showHelpOnHelp(); }

void TCorvaneMainWindow::AssignHelpContexts()
{
    // The commands' contexts; a menu's belongs to the menu and to the item
    // that opens it, when one does.
    for (const Command& command : Commands()) {
        if (command.helpContext == HelpTopic::None)
            continue;
        QObject* control = CommandControl(command);
        if (auto* menu = qobject_cast<QMenu*>(control)) {
            setHelpContext(menu, command.helpContext);
            if (command.place != CommandPlace::PopupMenu)
                setHelpContext(menu->menuAction(), command.helpContext);
        } else if (auto* action = qobject_cast<QAction*>(control)) {
            setHelpContext(action, command.helpContext);
        } else if (auto* widget = qobject_cast<QWidget*>(control)) {
            setHelpContext(widget, command.helpContext);
        }
    }

    // The other controls and the common dialogs.
    const std::pair<std::vector<QWidget*>, HelpTopic> widgets[] = {
        {{SitesListBox}, HelpTopic::SiteList},
        {{ToolbarPanel}, HelpTopic::Toolbar},
        {{SiteTypePanel}, HelpTopic::SiteTypeAndToolButtons},
        {{StatusBarPanel, ProgressBar, ModifiedPanel, TotalSitesPanel, FileNamePanel}, HelpTopic::StatusBar},
        {{FileOpenDialog}, HelpTopic::OpenDatabase},
        {{FileSaveDialog}, HelpTopic::SaveDatabase},
        {{CategoryTabSet}, HelpTopic::Categories},
        {{CorvaneFontDialog, CorvaneColorDialog}, HelpTopic::FontsAndColours},
    };
    for (const auto& [list, context] : widgets)
        for (QWidget* widget : list)
            setHelpContext(widget, context);
    SiteEntryGroupBox->AssignHelpContexts();
}

} // namespace wavenest
