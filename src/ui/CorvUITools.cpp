// External tools and launching: the tool buttons and launch menu items, the
// start of a tool with or without a site's address, the TCP/IP manager, a
// site dragged onto its client's button; the Winsock tools command and the
// modem status window.

#include "ui/CorvUI.h"

#include "modem/ModemSpy.h"
#include "platform/Process.h"
#include "platform/QtText.h"
#include "platform/ToolIcon.h"
#include "platform/X11Windows.h"
#include "settings/CommandLine.h"
#include "settings/IniData.h"
#include "settings/Utf8Text.h"
#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "sitedb/SiteTypeIndexes.h"
#include "ui/Cfgwnsck.h"
#include "ui/MouseDrag.h"
#include "ui/ProbDlg.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace wavenest {

namespace {

// The characters that the address buffer and a launched command line hold.
constexpr std::size_t LaunchTextLimit = 254;
// A start returns before the program has a window: the manager's window is
// looked for this long.
constexpr int ManagerWindowWaitMs = 2000;

// The launch error's problem text. A command line that would push the
// error code past the box's characters is shortened in its middle.
std::string launchErrorText(const std::string& commandLine, int errorCode)
{
    const QString head = QStringLiteral("An error has occurred when attempting to execute ");
    const QString tail = QStringLiteral(" (ERROR CODE: %1)").arg(errorCode);
    const QString cut = QStringLiteral("...");
    const std::u32string command = qt(commandLine).toStdU32String();
    const auto room = static_cast<std::size_t>(ProblemTextLimit - characterCount(head) - characterCount(tail));
    if (command.size() <= room)
        return (head + qt(commandLine) + tail).toStdString();
    const std::size_t back = (room - cut.size()) / 2;
    const std::size_t front = room - cut.size() - back;
    const QString shortened = QString::fromStdU32String(command.substr(0, front)) + cut +
        QString::fromStdU32String(command.substr(command.size() - back));
    return (head + shortened + tail).toStdString();
}

// The ToolIndex of a tool button (its tag) or launch menu item (its data).
ToolIndex toolOf(const QObject* sender)
{
    if (const auto* item = qobject_cast<const QAction*>(sender))
        return static_cast<ToolIndex>(item->data().toInt());
    return static_cast<ToolIndex>(sender ? sender->property("tag").toInt() : -1);
}

// Follows the mouse on the site list: a press on a line that gives an
// address arms a drag, the held mouse's move past the drag distance begins
// it, and the release over an enabled tool button drops the site there. The
// list's own mouse handling runs as usual, except that it does not see the
// moves of a drag (they would select the lines passed over).
class SiteDrag : public QObject {
public:
    explicit SiteDrag(TCorvaneMainWindow& window)
        : QObject(window.SitesListBox), window_(window), list_(window.SitesListBox)
    {
        window.SitesListBox->viewport()->installEventFilter(this);
        window.SitesListBox->installEventFilter(this);
        connect(window.SitesListBox, &QAbstractItemView::pressed, this, [this] {
            if (window_.ListBoxMouseDown(pressButton_, pressModifiers_, drag_.Start()))
                drag_.Arm();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The list's own handling of the press then tells (pressed)
            // whether a line was hit, which arms the drag.
            drag_.Press(mouse->position().toPoint());
            pressButton_ = mouse->button();
            pressModifiers_ = mouse->modifiers();
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!drag_.Move(mouse->position().toPoint(), mouse->buttons() != Qt::NoButton))
                break;
            QToolButton* target = TargetAt(mouse->globalPosition().toPoint());
            drag_.ShowDrop(target && window_.WinsockButtonOnDragOver(target, window_.SitesListBox), Qt::DragCopyCursor);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!drag_.Release())
                break;
            QToolButton* target = TargetAt(mouse->globalPosition().toPoint());
            if (target && window_.WinsockButtonOnDragOver(target, window_.SitesListBox))
                // Once the list has finished with the release, so that a box
                // of the launch never interrupts its mouse handling.
                QTimer::singleShot(0, target, [window = &window_, target] { window->WinsockButtonOnDragDrop(target); });
            break;
        }
        case QEvent::FocusOut:
        case QEvent::Hide:
            // Also while the window is taken apart: only the list's own
            // pointer is looked at.
            if (watched == list_)
                drag_.End();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The enabled tool button under the point; a disabled one takes no drop.
    QToolButton* TargetAt(const QPoint& global) const
    {
        for (QWidget* widget = QApplication::widgetAt(global); widget; widget = widget->parentWidget())
            for (const ToolIndex tool : AllTools)
                if (widget == window_.ToolButton(tool))
                    return widget->isEnabled() ? window_.ToolButton(tool) : nullptr;
        return nullptr;
    }

    TCorvaneMainWindow& window_;
    const QObject* list_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    Qt::KeyboardModifiers pressModifiers_;
    MouseDrag drag_;
};

} // namespace

// ---- the tool buttons

void TCorvaneMainWindow::SetupToolButtons()
{
    for (const ToolIndex tool : {ToolIndex::Manager, ToolIndex::WWW, ToolIndex::EMail, ToolIndex::FTP, ToolIndex::FSP,
                                 ToolIndex::Gopher, ToolIndex::Archie, ToolIndex::Telnet, ToolIndex::User1}) {
        QToolButton* button = ToolButton(tool);
        QAction* item = LaunchMenuItem(tool);
        const QString description = qt(Settings->GetToolDescription(tool));
        SetHint(button, description);
        item->setText(description);
        const QIcon icon = toolProgramIcon(commandProgram(Settings->GetToolExecutable(tool)));
        if (!icon.isNull()) {
            DrawIconGlyph(icon, button);
            button->setText(QString());
        } else {
            button->setIcon(QIcon());
            if (tool == ToolIndex::Manager)
                button->setText("TCP/IP");
            else if (tool == ToolIndex::User1)
                button->setText("User1");
            else
                button->setText(qt(SiteDatabase->GetSiteTypeName(siteTypeOf(tool))));
        }
        button->setEnabled(!icon.isNull());
        item->setEnabled(!icon.isNull());
    }
}

void TCorvaneMainWindow::DrawIconGlyph(const QIcon& icon, QToolButton* button)
{
    QPixmap bitmap(button->width() - 4, button->height() - 4);
    bitmap.fill(button->palette().color(QPalette::Button));
    {
        QPainter painter(&bitmap);
        icon.paint(&painter, QRect(2, 2, bitmap.width() - 2, bitmap.height() - 2));
    }
    button->setIconSize(bitmap.size());
    button->setIcon(QIcon(bitmap));
}

// ---- starting tools

ProcessStart TCorvaneMainWindow::RunProgram(const std::string& commandLine, const std::string* address)
{
    const std::string shown = address ? commandLineText(commandLine, *address) : commandLine;
    // The program runs in its own folder; this program's current folder,
    // which the settings and help files are relative to, never changes.
    std::string folder = CommandDirectory(commandLine);
    if (!folder.empty() && !(QFileInfo(qt(folder)).isDir() && QFileInfo(qt(folder)).isExecutable())) {
        ShowProblem("An error occurred when attempting to change to the " + folder + " directory to execute " + shown +
                        ".",
                    "Please check the Winsock configuration for this tool and ensure that it refers to a valid "
                    "executable file.",
                    HelpTopic::WinsockTools);
        folder.clear();
    }

    ProcessStart result{0, StartError::Refused};
    if (!address) {
        result = startProgram(splitCommandLine(commandLine).words, folder);
    } else {
        const CommandWithAddress launch = addAddressToCommand(commandLine, *address);
        const bool refused = utf8Length(*address) > LaunchTextLimit || utf8Length(shown) > LaunchTextLimit ||
            launch.addressNamesProgram || (launch.addressIsOwnWord && address->starts_with('-'));
        if (!refused)
            result = startProgram(launch.words, folder);
    }
    if (!result.Started())
        ShowProblem(launchErrorText(shown, result.errorCode),
                    "Please check Winsock tools configuration and ensure that all filenames and paths are correct. "
                    "To see the meanings of the error codes, click the help button.",
                    HelpTopic::WinsockTools);
    return result;
}

bool TCorvaneMainWindow::TcpipManagerRunning() const { return TcpipInstance != 0 && isProcessRunning(TcpipInstance); }

StartedProgram TCorvaneMainWindow::StartedTcpipManager() const { return {TcpipInstance, TcpipWindowsBefore}; }

void TCorvaneMainWindow::StartTcpipManager()
{
    const std::string command = Settings->GetToolExecutable(ToolIndex::Manager);
    // No command: no manager is set up, so nothing starts and nothing is
    // said, whatever the launch flags ask.
    if (splitCommandLine(command).words.empty())
        return;
    const bool minimised = Settings->GetToolOption(ToolOptionIndex::MinimizeTCPIP) != 0;
    // A window of the manager's title that is already there belongs to
    // another program, also when it tells no process.
    TcpipWindowsBefore = topLevelWindowsNow();
    const ProcessStart start = RunProgram(command);
    TcpipInstance = start.Started() ? start.processId : 0;
    const std::string title = Hint(TCPIPManButton).toStdString();
    if (!start.Started() || title.empty())
        return;
    // The program opens its window a moment after it starts; meanwhile the
    // window's own events go on and the user's input waits.
    const QDeadlineTimer deadline(ManagerWindowWaitMs);
    const StartedProgram manager = StartedTcpipManager();
    while (!findWindowByTitle(title, {}, manager)) {
        if (deadline.hasExpired() || !isProcessRunning(TcpipInstance))
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(20);
    }
    if (minimised)
        minimizeWindowByTitle(title, {}, manager);
    else
        showWindowByTitle(title, {}, manager);
}

void TCorvaneMainWindow::WinsockButtonClick(QObject* sender)
{
    if (Settings->GetToolOption(ToolOptionIndex::MinimizeWavenest) != 0)
        showMinimized();
    const ToolIndex tool = toolOf(sender);
    if (tool == ToolIndex::Manager && !TcpipManagerRunning()) {
        StartTcpipManager();
        return;
    }
    if (!TcpipManagerRunning() && Settings->GetLaunchTcpip(tool))
        StartTcpipManager();
    RunProgram(Settings->GetToolExecutable(tool));
}

// ---- a site's address on the command line

std::string TCorvaneMainWindow::SelectedSiteAddress()
{
    DragAddress = std::string(EmptyFieldMarker);
    int selected = 0;
    int last = -1;
    for (int row = 0; row < SitesListBox->count(); ++row) {
        if (SitesListBox->item(row)->isSelected()) {
            ++selected;
            last = row;
        }
    }
    if (selected == 1) {
        const auto site =
            SiteDatabase->FindSite(CurrentSiteType, CurrentCategory, SitesListBox->item(last)->text().toStdString());
        DragAddress = site ? siteAddress(*site) : std::string();
    }
    return DragAddress;
}

bool TCorvaneMainWindow::ListBoxMouseDown(Qt::MouseButton, Qt::KeyboardModifiers modifiers, const QPoint& at)
{
    // Ctrl adds a line to the selection or takes it out, as the list itself
    // does; it starts no drag.
    if (modifiers & Qt::ControlModifier)
        return false;
    return SitesListBox->itemAt(at) && !SelectedSiteAddress().empty();
}

bool TCorvaneMainWindow::WinsockButtonOnDragOver(QObject* sender, QObject* source) const
{
    // A drag from anywhere else (a category tab) would launch an address
    // left over from an earlier press.
    return source == SitesListBox && DragAddress != EmptyFieldMarker && toolOf(sender) == toolFor(CurrentSiteType);
}

void TCorvaneMainWindow::WinsockButtonOnDragDrop(QObject* sender)
{
    if (Settings->GetToolOption(ToolOptionIndex::MinimizeWavenest) != 0)
        showMinimized();
    const ToolIndex tool = toolOf(sender);
    const std::string command = Settings->GetToolExecutable(tool);
    const std::string address = DragAddress;
    QGuiApplication::clipboard()->setText(qt(address));
    if (Settings->GetLaunchTcpip(tool) && !TcpipManagerRunning())
        StartTcpipManager();
    RunProgram(command, &address);
    DragAddress = std::string(EmptyFieldMarker);
}

void TCorvaneMainWindow::ListBoxDblClick()
{
    QToolButton* button = ToolButton(toolFor(CurrentSiteType));
    const std::string address = SelectedSiteAddress();
    // Whether or not the button is enabled, as a drop on it.
    if (button && !address.empty() && address != EmptyFieldMarker)
        WinsockButtonOnDragDrop(button);
}

void TCorvaneMainWindow::InstallSiteDrag()
{
    new SiteDrag(*this);
    connect(SitesListBox, &QAbstractItemView::doubleClicked, this, &TCorvaneMainWindow::ListBoxDblClick);
}

// ---- the Winsock tools command and the modem status window

void TCorvaneMainWindow::ConfigureWinsockToolsClick()
{
    TConfigWinsockDialog dialog(this);
    dialog.InitWinsockDialog(*SiteDatabase, *Settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    UnloadTcpipOnExit = Settings->GetToolOption(ToolOptionIndex::UnloadTCPIP) != 0;
    SetupToolButtons();
}

void TCorvaneMainWindow::CreateModemStatusWindow()
{
    CorvaneModemSpy = new TCorvaneModemSpy(this);
    CorvaneModemSpy->ApplyModemOptions(Settings->GetToolOption(ToolOptionIndex::ShowModemStatus) != 0,
                                       Settings->GetToolOption(ToolOptionIndex::ModemStatusOnTop) != 0,
                                       Settings->GetToolOption(ToolOptionIndex::COMPort));
}

void TCorvaneMainWindow::DestroyModemStatusWindow()
{
    if (!CorvaneModemSpy)
        return;
    CorvaneModemSpy->hide();
    delete CorvaneModemSpy;
}

} // namespace wavenest
