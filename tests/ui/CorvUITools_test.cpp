#include "modem/ModemSpy.h"
#include "platform/Process.h"
#include "platform/X11Windows.h"
#include "settings/CommandLine.h"
#include "settings/IniData.h"
#include "settings/Utf8Text.h"
#include "support/gui_PrivateDisplay.h"
#include "ui/Cfgwnsck.h"
#include "ui/ProbDlg.h"
#include "ui/SiteWindowFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <gmock/gmock.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <unistd.h>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A program that records its working folder and its arguments, one a line.
struct Recorder {
    fs::path program;
    fs::path record;

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        std::string text = readFileBytes(record);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find('\n', at);
            result.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        return result;
    }
};

class ToolLaunchTest : public SiteWindowFixture {
protected:
    Recorder recorder(const std::string& folder)
    {
        fs::create_directories(file(folder));
        Recorder r{file(folder) / "record", file("record.txt")};
        writeFileBytes(r.program,
                       "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + r.record.string() +
                           ".part' && mv '" + r.record.string() + ".part' '" + r.record.string() + "'\n");
        fs::permissions(r.program, fs::perms::owner_all);
        return r;
    }

    // The window with the settings given: lines of the tool commands and
    // options, of the launch flags and of the descriptions. Options and
    // launch flags not given are off.
    TCorvaneMainWindow& openWith(const std::string& tools, const std::string& launch = {},
                                 const std::string& descriptions = {})
    {
        settingsFile("[Winsock Tools Executables]\r\n" + tools +
                     "MinimizeWavenest=0\r\nMinimizeTCPIP=0\r\nUnloadTCPIP=0\r\nShowModemStatus=0\r\n"
                     "ModemStatusOnTop=0\r\nCOMPort=0\r\n[Winsock Launch TCPIP]\r\n" +
                     launch +
                     "WWW=0\r\nEMail=0\r\nFTP=0\r\nFSP=0\r\nGopher=0\r\nArchie=0\r\nTelnet=0\r\nUser1=0\r\n"
                     "[Winsock Tools Descriptions]\r\n" +
                     descriptions);
        return open();
    }

    void addSite(const std::string& name, const std::string& host, const std::string& ip = "--")
    {
        const std::array<UserFieldInfo, UserFieldCount> fields{};
        window().SiteDatabase->AddWWWSite(
            std::make_shared<WWWInfo>(name, host, ip, "--", std::vector<std::string>{"--"}, fields, 0, 0, 0, 0));
        window().FillSiteList();
    }

    int rowOf(const std::string& name) const
    {
        for (int row = 0; row < window_->SitesListBox->count(); ++row)
            if (window_->SitesListBox->item(row)->text().startsWith(QString::fromStdString(name) + "\t"))
                return row;
        return -1;
    }

    void doubleClick(int row)
    {
        QListWidget* list = window().SitesListBox;
        clickLine(row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        settle();
    }

    static bool recorded(const Recorder& r)
    {
        return QTest::qWaitFor([&] { return fs::exists(r.record); }, 5000);
    }

    // The launch box that a refused or failed start shows. A command line
    // too long for the box keeps its start and its end, and the error code
    // stays in the box's 255 characters.
    static ModalBox::Step& expectLaunchBox(ModalBox& boxes, const std::string& commandLine, int code)
    {
        return boxes.expect("Problem").inspect([commandLine, code](QWidget* box) {
            auto* problem = static_cast<TProblemDialog*>(box);
            const std::string shown = problem->ProblemLabel->text().toStdString();
            const std::string head = "An error has occurred when attempting to execute ";
            const std::string tail = " (ERROR CODE: " + std::to_string(code) + ")";
            if (utf8Length(head + commandLine + tail) <= 255) {
                EXPECT_EQ(shown, head + commandLine + tail);
            } else {
                EXPECT_EQ(utf8Length(shown), 255u);
                EXPECT_TRUE(shown.starts_with(head + commandLine.substr(0, 40))) << shown;
                EXPECT_NE(shown.find("..."), std::string::npos) << shown;
                EXPECT_TRUE(shown.ends_with(commandLine.substr(commandLine.size() - 40) + tail)) << shown;
            }
            EXPECT_EQ(problem->HelpContext(), HelpTopic::WinsockTools);
        });
    }
};

// The address goes on the command line as the command's text says, always
// as one literal piece; no shell reads it.
TEST_F(ToolLaunchTest, ADoubleClickStartsTheClientWithTheAddressAsTheCommandSays)
{
    const Recorder r = recorder("bin");
    const Recorder spaced = recorder("my tools");
    const std::string rec = r.program.string();
    const struct {
        const char* name;
        std::string command;
        std::string host;
        std::vector<std::string> arguments;
        fs::path folder;
    } cases[] = {
        {"program alone", rec, "www.example.org", {"www.example.org"}, r.program.parent_path()},
        {"glued to a switch", rec + " -u", "www.example.org", {"-uwww.example.org"}, r.program.parent_path()},
        {"after a trailing blank", rec + " -e ", "www.example.org", {"-e", "www.example.org"}, r.program.parent_path()},
        {"quoted program path with blanks",
         "\"" + spaced.program.string() + "\"",
         "host.org",
         {"host.org"},
         spaced.program.parent_path()},
        {"blanks, quotes and shell text stay literal",
         rec,
         "a b\"c; $(touch pwned) `id`",
         {"a b\"c; $(touch pwned) `id`"},
         r.program.parent_path()},
        {"an option glued to a switch starts no argument",
         rec + " -x",
         "-oProxyCommand=x",
         {"-x-oProxyCommand=x"},
         r.program.parent_path()},
    };
    TCorvaneMainWindow& w = openWith("");
    int n = 0;
    for (const auto& c : cases) {
        fs::remove(r.record);
        w.Settings->SetToolExecutable(ToolIndex::WWW, c.command);
        const std::string name = "Site" + std::to_string(n++);
        addSite(name, c.host);
        ModalBox boxes; // no box may appear
        doubleClick(rowOf(name));
        boxes.verify();
        ASSERT_TRUE(recorded(r)) << c.name;
        std::vector<std::string> expected{c.folder.string()};
        expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(r.lines(), expected) << c.name;
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.host) << c.name;
        EXPECT_EQ(w.DragAddress, "--") << c.name;
    }
    EXPECT_FALSE(fs::exists(r.program.parent_path() / "pwned"));
    EXPECT_FALSE(fs::exists(file("pwned")));
    EXPECT_EQ(fs::current_path(), folder_.path()) << "the program's own folder never changes";
}

// What would change the program or be read as its option, and what does
// not fit the command line, is refused with the launch box; nothing starts.
TEST_F(ToolLaunchTest, AnAddressThatWouldBeAnOptionOrDoesNotFitIsRefused)
{
    const Recorder r = recorder("bin");
    const std::string rec = r.program.string();
    const std::string longHost = std::string(255, 'h');
    const std::string longSwitch = " -" + std::string(250 - rec.size(), 'x');
    const struct {
        const char* name;
        std::string command;
        std::string host;
    } cases[] = {
        {"an option of its own", rec, "-oProxyCommand=touch pwned"},
        {"an option after a trailing blank", rec + " -e ", "-x"},
        {"an address beyond 254 characters", rec, longHost},
        {"a command line beyond 254 characters", rec + longSwitch, "host.example.org"},
        {"a command without a program", "", "sh"},
    };
    TCorvaneMainWindow& w = openWith("");
    int n = 0;
    for (const auto& c : cases) {
        w.Settings->SetToolExecutable(ToolIndex::WWW, c.command);
        const std::string name = "Site" + std::to_string(n++);
        addSite(name, c.host);
        ModalBox boxes;
        expectLaunchBox(boxes, commandLineText(c.command, c.host), StartError::Refused).press("OK");
        doubleClick(rowOf(name));
        boxes.verify();
        EXPECT_FALSE(QTest::qWaitFor([&] { return fs::exists(r.record); }, 300)) << c.name;
    }
    EXPECT_FALSE(fs::exists(r.program.parent_path() / "pwned"));
}

TEST_F(ToolLaunchTest, ASiteWithoutAHostNameStartsWithItsIPAddress)
{
    ModalBox unexpected; // any box fails the test and is closed
    const Recorder r = recorder("bin");
    TCorvaneMainWindow& w = openWith("WWW=" + r.program.string() + "\r\n");
    addSite("Numbers", "--", "192.0.2.7");
    doubleClick(rowOf("Numbers"));
    ASSERT_TRUE(recorded(r));
    EXPECT_EQ(r.lines().back(), "192.0.2.7");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "192.0.2.7");
    EXPECT_EQ(w.TcpipInstance, 0);
}

TEST_F(ToolLaunchTest, ADoubleClickWithTwoLinesOrAStrayLineStartsNothing)
{
    ModalBox unexpected; // any box fails the test and is closed
    const Recorder r = recorder("bin");
    TCorvaneMainWindow& w = openWith("WWW=" + r.program.string() + "\r\n");
    addSite("Alpha", "alpha.org");
    addSite("Bravo", "bravo.org");
    QGuiApplication::clipboard()->setText("kept");
    QListWidget* list = w.SitesListBox;
    clickLine(0);
    clickLine(1, Qt::ControlModifier);
    ASSERT_EQ(selectedRows().size(), 2);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                       list->visualItemRect(list->item(1)).center());
    settle();
    EXPECT_EQ(w.SelectedSiteAddress(), "--");

    // A line that stands for no site.
    list->addItem("Ghost\tghost.org");
    doubleClick(rowOf("Ghost"));
    EXPECT_EQ(w.SelectedSiteAddress(), "");
    EXPECT_FALSE(QTest::qWaitFor([&] { return fs::exists(r.record); }, 300));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// The window goes down before the start, also one that fails; a folder
// that cannot be entered has its own box first.
TEST_F(ToolLaunchTest, MinimisingComesBeforeAFailingStartAndItsTwoBoxes)
{
    TCorvaneMainWindow& w = openWith("WWW=/no/such/folder/browser\r\nMinimizeWavenest=1\r\n");
    addSite("Alpha", "alpha.org");
    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([&w](QWidget* box) {
            EXPECT_TRUE(w.isMinimized());
            EXPECT_EQ(static_cast<TProblemDialog*>(box)->ProblemLabel->text(),
                      "An error occurred when attempting to change to the /no/such/folder directory to execute "
                      "/no/such/folder/browser alpha.org.");
        })
        .press("OK");
    expectLaunchBox(boxes, "/no/such/folder/browser alpha.org", StartError::PathNotFound).press("OK");
    doubleClick(rowOf("Alpha"));
    boxes.verify();
}

// A press arms the drag, a move begins it, and only the button of the
// list's site type takes the drop.
TEST_F(ToolLaunchTest, ASiteDraggedOntoItsClientsButtonStartsIt)
{
    ModalBox unexpected; // any box fails the test and is closed
    const Recorder r = recorder("bin");
    TCorvaneMainWindow& w = openWith("WWW=" + r.program.string() + "\r\nFTP=" + r.program.string() + "\r\n");
    addSite("Alpha", "alpha.org");
    ASSERT_TRUE(w.WWWWinsockButton->isEnabled());
    ASSERT_TRUE(w.FTPWinsockButton->isEnabled());
    QWidget* viewport = w.SitesListBox->viewport();
    const QPoint line = w.SitesListBox->visualItemRect(w.SitesListBox->item(rowOf("Alpha"))).center();
    auto dragTo = [&](QToolButton* button) {
        const QPoint over = viewport->mapFromGlobal(button->mapToGlobal(button->rect().center()));
        QTest::mousePress(viewport, Qt::LeftButton, {}, line);
        settle();
        QTest::mouseMove(viewport, line + QPoint(3, 0));
        QTest::mouseMove(viewport, (line + over) / 2);
        QTest::mouseMove(viewport, over);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, over);
        settle();
    };

    dragTo(w.FTPWinsockButton);
    EXPECT_FALSE(QTest::qWaitFor([&] { return fs::exists(r.record); }, 300)) << "another type's button refuses";
    EXPECT_EQ(selectedRows(), QList<int>{rowOf("Alpha")}) << "the drag selects no other line";

    dragTo(w.WWWWinsockButton);
    ASSERT_TRUE(recorded(r));
    EXPECT_EQ(r.lines().back(), "alpha.org");
    EXPECT_EQ(w.DragAddress, "--");

    // A press alone leaves the address for a drag that never began.
    fs::remove(r.record);
    clickLine(rowOf("Alpha"));
    EXPECT_EQ(w.DragAddress, "alpha.org");
    EXPECT_FALSE(QTest::qWaitFor([&] { return fs::exists(r.record); }, 300));

    // Only drags from the site list: a tab dragged onto the button after a
    // press on a site launches nothing.
    EXPECT_TRUE(w.WinsockButtonOnDragOver(w.WWWWinsockButton, w.SitesListBox));
    EXPECT_FALSE(w.WinsockButtonOnDragOver(w.WWWWinsockButton, w.CategoryTabSet));
    EXPECT_FALSE(w.WinsockButtonOnDragOver(w.FTPWinsockButton, w.SitesListBox));
    QTabBar* tabs = w.CategoryTabSet;
    const QPoint tab = tabs->tabRect(0).center();
    const QPoint button = tabs->mapFromGlobal(w.WWWWinsockButton->mapToGlobal(w.WWWWinsockButton->rect().center()));
    QTest::mousePress(tabs, Qt::LeftButton, {}, tab);
    QTest::mouseMove(tabs, tab + QPoint(4, 0));
    QTest::mouseMove(tabs, button);
    QTest::mouseRelease(tabs, Qt::LeftButton, {}, button);
    settle();
    EXPECT_FALSE(QTest::qWaitFor([&] { return fs::exists(r.record); }, 300));
}

// Without a settings file every launch flag is on: with no manager set up
// that starts nothing and says nothing. A manager that cannot start says so.
TEST_F(ToolLaunchTest, AnEmptyManagerCommandIsNoManager)
{
    const Recorder r = recorder("bin");
    settingsFile("[Winsock Tools Executables]\r\nWWW=" + r.program.string() +
                 "\r\nMinimizeWavenest=0\r\nShowModemStatus=0\r\n");
    TCorvaneMainWindow& w = open();
    ASSERT_TRUE(w.Settings->GetLaunchTcpip(ToolIndex::WWW));
    ModalBox boxes; // no box may appear
    QTest::mouseClick(w.WWWWinsockButton, Qt::LeftButton);
    ASSERT_TRUE(recorded(r));
    boxes.verify();
    EXPECT_EQ(w.TcpipInstance, 0);

    fs::remove(r.record);
    w.Settings->SetToolExecutable(ToolIndex::Manager, "/no/such/tcpman");
    ModalBox failing;
    failing.expect("Problem").press("OK"); // its folder cannot be entered
    expectLaunchBox(failing, "/no/such/tcpman", StartError::PathNotFound).press("OK");
    QTest::mouseClick(w.WWWWinsockButton, Qt::LeftButton);
    failing.verify();
    EXPECT_EQ(w.TcpipInstance, 0) << "a failed start leaves no instance";
    EXPECT_TRUE(recorded(r)) << "the tool itself still starts";
}

// The buttons and launch items from the settings: a tool whose program can
// be run has its icon and is enabled; the others show their captions.
TEST_F(ToolLaunchTest, ToolButtonsFollowTheirPrograms)
{
    ModalBox unexpected; // any box fails the test and is closed
    const Recorder spaced = recorder("my tools");
    writeFileBytes(file("notes.txt"), "text");
    TCorvaneMainWindow& w = openWith("WWW=sh -c true\r\nFTP=/no/such/ftp\r\nTelnet=\"" + spaced.program.string() +
                                         "\" -x\r\nUser1=" + file("notes.txt").string() + "\r\n",
                                     {}, "WWW=Shell|Runs a shell\r\nManager=Trumpet Winsock\r\nTelnet=Terminal\r\n");
    const struct {
        const char* name;
        ToolIndex tool;
        bool enabled;
        QString caption;
        QString menuCaption;
    } cases[] = {
        {"on PATH", ToolIndex::WWW, true, "", "Shell|Runs a shell"},
        {"quoted path with blanks", ToolIndex::Telnet, true, "", "Terminal"},
        {"missing program", ToolIndex::FTP, false, "FTP", ""},
        {"no command", ToolIndex::Manager, false, "TCP/IP", "Trumpet Winsock"},
        {"not a program", ToolIndex::User1, false, "User1", ""},
        {"no command, a site type", ToolIndex::Gopher, false, "Gopher", ""},
    };
    for (const auto& c : cases) {
        QToolButton* button = w.ToolButton(c.tool);
        EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(w.LaunchMenuItem(c.tool)->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(button->text(), c.caption) << c.name;
        EXPECT_EQ(button->icon().isNull(), !c.enabled) << c.name;
        EXPECT_EQ(w.LaunchMenuItem(c.tool)->text(), c.menuCaption) << c.name;
    }
    EXPECT_EQ(w.WWWWinsockButton->toolTip(), "Shell");
    EXPECT_EQ(w.WWWWinsockButton->statusTip(), "Runs a shell");
    EXPECT_EQ(TCorvaneMainWindow::Hint(w.TCPIPManButton), "Trumpet Winsock");
    EXPECT_EQ(w.WWWWinsockButton->iconSize(), QSize(37, 37));
}

// The command opens the dialog; after OK the option and the buttons follow,
// after Cancel nothing changes.
TEST_F(ToolLaunchTest, TheWinsockToolsCommandRebuildsTheButtonsAfterOK)
{
    TCorvaneMainWindow& w = openWith("WWW=sh\r\n");
    const std::string before = settingsText();
    ModalBox cancelled;
    cancelled.expect("Configure Winsock Tools")
        .inspect([](QWidget* box) {
            auto* dialog = static_cast<TConfigWinsockDialog*>(box);
            dialog->UnloadTCPIPCheckBox->setChecked(true);
            dialog->ConfigWinsockTabSet->setCurrentIndex(1);
            dialog->FileNameEditBox->setText("/no/such/browser");
        })
        .press("Cancel");
    QTest::mouseClick(w.CfgWinsockSpeedButton, Qt::LeftButton);
    cancelled.verify();
    EXPECT_TRUE(w.WWWWinsockButton->isEnabled());
    EXPECT_FALSE(w.UnloadTcpipOnExit);
    EXPECT_EQ(settingsText(), before);

    ModalBox confirmed;
    confirmed.expect("Configure Winsock Tools")
        .inspect([](QWidget* box) {
            auto* dialog = static_cast<TConfigWinsockDialog*>(box);
            dialog->UnloadTCPIPCheckBox->setChecked(true);
            dialog->ConfigWinsockTabSet->setCurrentIndex(1);
            dialog->FileNameEditBox->setText("/no/such/browser");
            dialog->ConfigWinsockTabSet->setCurrentIndex(7);
            dialog->FileNameEditBox->setText("sh");
        })
        .press("OK");
    w.ToolsConfigSLIPTools->trigger();
    confirmed.verify();
    EXPECT_TRUE(w.UnloadTcpipOnExit);
    EXPECT_FALSE(w.WWWWinsockButton->isEnabled());
    EXPECT_EQ(w.WWWWinsockButton->text(), "WWW");
    EXPECT_TRUE(w.TelnetWinsockButton->isEnabled());
    EXPECT_THAT(settingsText(), HasSubstr("Telnet=sh"));
}

TEST_F(ToolLaunchTest, TheModemWindowIsSetUpFromTheOptionsAtStart)
{
    ModalBox unexpected; // any box fails the test and is closed
    TCorvaneMainWindow& w = openWith("ShowModemStatus=1\r\nModemStatusOnTop=1\r\nCOMPort=2\r\n");
    ASSERT_NE(CorvaneModemSpy, nullptr);
    EXPECT_EQ(CorvaneModemSpy->parentWidget(), &w);
    EXPECT_TRUE(CorvaneModemSpy->isVisible());
    EXPECT_TRUE(CorvaneModemSpy->StaysOnTop());
    EXPECT_EQ(CorvaneModemSpy->windowTitle(), "Modem Status - COM3");
    CorvaneModemSpy->setGeometry(150, 120, 267, 35);
    window_.reset();
    EXPECT_EQ(CorvaneModemSpy, nullptr);
    EXPECT_THAT(settingsText(), HasSubstr("[ModemSpy]"));
    EXPECT_THAT(settingsText(), HasSubstr("PlaceNormPosL=150"));
}

TEST_F(ToolLaunchTest, AnotherPortValueKeepsThePortFoundAtCreation)
{
    ModalBox unexpected; // any box fails the test and is closed
    TCorvaneModemSpy found;
    openWith("ShowModemStatus=0\r\nCOMPort=7\r\n");
    ASSERT_NE(CorvaneModemSpy, &found);
    EXPECT_FALSE(CorvaneModemSpy->isVisible());
    EXPECT_EQ(CorvaneModemSpy->windowTitle(), found.windowTitle());
    EXPECT_EQ(CorvaneModemSpy->UartBase, found.UartBase);
}

// The TCP/IP manager, a real X client, on an X server of the test's own:
// started once before the tools that ask for it, its window minimised as
// the option says, and closed at exit.
class TcpipManagerTest : public ToolLaunchTest {
protected:
    void SetUp() override
    {
        ToolLaunchTest::SetUp();
        if (!display_.usable())
            GTEST_SKIP() << "no private X server (Xvfb) could be started";
        if (programFile("xmessage").empty())
            GTEST_SKIP() << "no xmessage";
        const char* previous = std::getenv("DISPLAY");
        previousDisplay_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("DISPLAY", display_.name().c_str(), 1);
    }

    void TearDown() override
    {
        if (window_ && window_->TcpipInstance > 0)
            ::kill(static_cast<pid_t>(window_->TcpipInstance), SIGKILL);
        if (previousDisplay_)
            setenv("DISPLAY", previousDisplay_->c_str(), 1);
        else
            unsetenv("DISPLAY");
        ToolLaunchTest::TearDown();
    }

    PrivateDisplay display_;
    std::optional<std::string> previousDisplay_;
};

TEST_F(TcpipManagerTest, TheManagerStartsOnceIsMinimisedAndClosesAtExit)
{
    ModalBox unexpected; // any box fails the test and is closed
    const Recorder r = recorder("bin");
    TCorvaneMainWindow& w =
        openWith("Manager=xmessage -title \"Trumpet Winsock\" Connected\r\nWWW=" + r.program.string() +
                     "\r\nMinimizeTCPIP=1\r\nUnloadTCPIP=1\r\n",
                 "WWW=1\r\n", "Manager=Trumpet Winsock\r\n");
    ASSERT_TRUE(w.TCPIPManButton->isEnabled());
    display_.actAsWindowManager();
    QTest::mouseClick(w.WWWWinsockButton, Qt::LeftButton);
    ASSERT_GT(w.TcpipInstance, 0);
    const std::int64_t manager = w.TcpipInstance;
    const std::uint32_t window = findWindowByTitle("Trumpet Winsock", display_.name());
    ASSERT_NE(window, 0u) << "the start waits for the manager's window";
    EXPECT_TRUE(display_.receivedMessage(window, "WM_CHANGE_STATE", 3)) << "minimised, as MinimizeTCPIP says";
    ASSERT_TRUE(recorded(r));

    // Running: the tool starts alone.
    fs::remove(r.record);
    QTest::mouseClick(w.WWWWinsockButton, Qt::LeftButton);
    ASSERT_TRUE(recorded(r));
    EXPECT_EQ(w.TcpipInstance, manager);

    EXPECT_TRUE(w.close());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(manager); }, 5000)) << "the manager closed at exit";
}

// A window of the manager's title that was there before the start is
// another program's, also when it tells no process (as a Tk program's): it
// is neither minimised nor closed. The started manager's window is, whether
// it tells its process or not.
TEST_F(TcpipManagerTest, AnOutsideWindowOfTheTitleStaysAndTheStartedManagersCloses)
{
    for (const bool tellsPid : {false, true}) {
        SCOPED_TRACE(tellsPid ? "the manager tells its process" : "the manager tells no process");
        ModalBox unexpected; // any box fails the test and is closed
        const fs::path idFile = file(tellsPid ? "telling.id" : "untold.id");
        TCorvaneMainWindow& w = openWith(std::string("Manager=") + WAVENEST_TITLED_WINDOW + " \"Trumpet Winsock\" " +
                                             idFile.string() + (tellsPid ? " --tell-pid" : "") +
                                             "\r\nMinimizeTCPIP=1\r\nUnloadTCPIP=1\r\n",
                                         {}, "Manager=Trumpet Winsock\r\n");
        ASSERT_TRUE(w.TCPIPManButton->isEnabled());
        const xcb_window_t outside = display_.createWindow("Trumpet Winsock", false);
        display_.actAsWindowManager();

        QTest::mouseClick(w.TCPIPManButton, Qt::LeftButton);
        ASSERT_GT(w.TcpipInstance, 0);
        const std::int64_t manager = w.TcpipInstance;
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(idFile); }, 5000));
        const auto window = static_cast<xcb_window_t>(std::stoul(readFileBytes(idFile)));
        EXPECT_TRUE(display_.receivedMessage(window, "WM_CHANGE_STATE", 3)) << "the manager's window is minimised";

        EXPECT_TRUE(w.close());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(manager); }, 5000)) << "the manager closed at exit";
        EXPECT_FALSE(display_.receivedDeleteRequest(outside, 300)) << "the outside window stays open";
        ::kill(static_cast<pid_t>(manager), SIGKILL);
    }
}

// With no description the manager has no window title: at exit no window
// is closed, not even an untitled one of another program.
TEST_F(TcpipManagerTest, AnEmptyDescriptionClosesNoWindow)
{
    ModalBox unexpected; // any box fails the test and is closed
    TCorvaneMainWindow& w = openWith("UnloadTCPIP=1\r\n");
    const ProcessStart manager = startProgram("sleep 60");
    ASSERT_TRUE(manager.Started());
    w.TcpipInstance = manager.processId;
    const xcb_window_t untitled = display_.createWindow("");
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(display_.receivedDeleteRequest(untitled, 300));
    ::kill(static_cast<pid_t>(manager.processId), SIGKILL);
}

// Of windows that tell their process, only the started manager's closes.
TEST_F(TcpipManagerTest, AnotherProgramsWindowOfTheSameTitleStaysOpen)
{
    ModalBox unexpected; // any box fails the test and is closed
    TCorvaneMainWindow& w = openWith("UnloadTCPIP=1\r\n", {}, "Manager=Trumpet Winsock\r\n");
    const ProcessStart manager = startProgram("sleep 60");
    ASSERT_TRUE(manager.Started());
    w.TcpipInstance = manager.processId;
    const xcb_window_t other = display_.createWindow("Trumpet Winsock", true, static_cast<std::uint32_t>(getpid()));
    const xcb_window_t mine =
        display_.createWindow("Trumpet Winsock", true, static_cast<std::uint32_t>(manager.processId));
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(display_.receivedDeleteRequest(mine, 2000));
    EXPECT_FALSE(display_.receivedDeleteRequest(other, 300));
    ::kill(static_cast<pid_t>(manager.processId), SIGKILL);
}

} // namespace
} // namespace wavenest::test
