/*
 * Drives TConfigWinsockDialog and checks what it reads from WAVENEST.INI, what it keeps while the
 * user edits, and what OK or Cancel does with it. The fixture writes StoredSettings, loads them
 * into settings_ and publishes a modem window on a fake UART through CorvaneModemSpy; open() then
 * shows a dialog on them. Tests edit through clickTab(), page() and tick() or set the controls
 * directly. After OK the outcome is looked for in settings_, in the file, often through a second
 * TIniData, and in the modem window, which the dialog is not handed as an argument.
 */
#include "ui/Cfgwnsck.h"

#include "modem/FakeUart.h"
#include "modem/ModemSpy.h"
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"
#include "support/gui_Steps.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Tests lean on details here: MinimizeTCPIP=2 must show as on and be stored back as 1, the
// manager's launch flag of 1 must be shown and stored as off, and the comment line must survive a
// rewrite. Keys such as FSP and User1 are absent, so finding them later proves that OK wrote them.
const char* const StoredSettings = "; hand-written\r\n"
                                   "[Winsock Tools Executables]\r\n"
                                   "WWW=/usr/bin/Lynx\r\n"
                                   "Manager=/opt/tcpman -q\r\n"
                                   "MinimizeWavenest=0\r\n"
                                   "MinimizeTCPIP=2\r\n"
                                   "UnloadTCPIP=0\r\n"
                                   "ShowModemStatus=0\r\n"
                                   "ModemStatusOnTop=0\r\n"
                                   "COMPort=1\r\n"
                                   "\r\n"
                                   "[Winsock Tools Descriptions]\r\n"
                                   "WWW=Browser\r\n"
                                   "Manager=Trumpet Winsock\r\n"
                                   "\r\n"
                                   "[Winsock Launch TCPIP]\r\n"
                                   "WWW=0\r\n"
                                   "Manager=1\r\n";

// Owns what the dialog is lent, so a dialog must not be used after its test's fixture is gone.
class WinsockDialogTest : public ::testing::Test {
protected:
    // The order matters: the file has to exist before TIniData is constructed, and the fake's
    // bases are set before the fake is moved into the modem window.
    void SetUp() override
    {
        InitSettingsFileName();
        writeFileBytes(folder_.file("WAVENEST.INI"), StoredSettings);
        settings_ = std::make_unique<TIniData>();
        auto fake = std::make_unique<FakeUart>();
        // Listed by port number from 0, so port 2, shown as COM 3, is found at 0x3E8.
        fake->bases = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
        modem_ = std::make_unique<TCorvaneModemSpy>(nullptr, std::move(fake));
        CorvaneModemSpy = modem_.get();
    }

    // The dialog goes first, while the modem window, the settings and the database still exist.
    void TearDown() override
    {
        dialog_.reset();
        modem_.reset();
    }

    // Shows the dialog without exec(), so the test keeps control, drives the controls itself and
    // reads result() after the click on OK. A second call destroys the earlier dialog, and
    // references to it die with it.
    TConfigWinsockDialog& open()
    {
        dialog_ = std::make_unique<TConfigWinsockDialog>();
        dialog_->InitWinsockDialog(database_, *settings_);
        dialog_->show();
        QApplication::setActiveWindow(dialog_.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        return *dialog_;
    }

    // Reads the file again on each call, so two calls can be compared as before and after.
    std::string settingsText() const { return readFileBytes(folder_.file("WAVENEST.INI")); }

    void clickTab(int tab)
    {
        QTabBar* tabs = dialog_->ConfigWinsockTabSet;
        // Setting the index that is already current emits no currentChanged, so the change of tool
        // comes from the click alone.
        tabs->setCurrentIndex(tabs->currentIndex());
        ClickTab(tabs, tab);
    }

    // A check box takes clicks on its box and caption only.
    static void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // Turns the outer notebook: 0 is the tools page, 1 the preferences, 2 the modem. The tool tabs
    // of clickTab() are on page 0, which has to be in front for them to be clicked.
    void page(int index) { ClickTab(dialog_->WinsockToolsTabbedNotebook->tabBar(), index); }

    TempCurrentDir folder_;
    Database database_;
    std::unique_ptr<TIniData> settings_;
    std::unique_ptr<TCorvaneModemSpy> modem_;
    std::unique_ptr<TConfigWinsockDialog> dialog_;
};

TEST_F(WinsockDialogTest, OpensOnTheTcpipManagerWithTheValuesOfTheFile)
{
    // Edited by hand after the start: the dialog reads the file afresh.
    std::string text = StoredSettings;
    // Replaces the 15 characters of "Trumpet Winsock" and adds a line after them, so User1=Editor
    // lands in the descriptions group. settings_ was loaded from the old text in SetUp(), so
    // "Chameleon" can reach the dialog only by a fresh read.
    text.replace(text.find("Trumpet Winsock"), 15, "Chameleon\r\nUser1=Editor");
    writeFileBytes(folder_.file("WAVENEST.INI"), text);

    TConfigWinsockDialog& d = open();
    EXPECT_EQ(d.windowTitle(), "Configure Winsock Tools");
    EXPECT_EQ(d.WinsockToolsTabbedNotebook->currentIndex(), 0);
    EXPECT_EQ(d.WinsockToolsTabbedNotebook->tabText(0), "Winsock Tools");
    EXPECT_EQ(d.WinsockToolsTabbedNotebook->tabText(1), "Preferences");
    EXPECT_EQ(d.WinsockToolsTabbedNotebook->tabText(2), "Modem");
    EXPECT_EQ(d.ConfigWinsockTabSet->currentIndex(), 0);
    EXPECT_EQ(d.CurrentTool, ToolIndex::Manager);
    EXPECT_EQ(d.ConfigWinsockGroupBox->title(), "TCP/IP Manager");
    EXPECT_EQ(d.FileNameEditBox->text(), "/opt/tcpman -q");
    EXPECT_EQ(d.DescEditBox->text(), "Chameleon");
    EXPECT_TRUE(d.TCPIPLabel->isVisible());
    EXPECT_EQ(d.TCPIPLabel->text(), "The description MUST be the name of the TCP/IP Manager window");
    EXPECT_FALSE(d.LaunchTCPIPCheckBox->isEnabled());
    EXPECT_FALSE(d.LaunchTCPIPCheckBox->isChecked()) << "the manager's own flag is never shown set";
    // The User tab is the ninth, index 8, and the description added as User1 is found at the same
    // index.
    EXPECT_EQ(d.ToolDescriptions[8], "Editor");
    EXPECT_EQ(d.ConfigWinsockTabSet->count(), 9);
    EXPECT_EQ(d.ConfigWinsockTabSet->tabText(0), "TCP/IP");
    EXPECT_EQ(d.ConfigWinsockTabSet->tabText(1), "WWW");
    EXPECT_EQ(d.ConfigWinsockTabSet->tabText(7), "Telnet");
    EXPECT_EQ(d.ConfigWinsockTabSet->tabText(8), "User");
    EXPECT_TRUE(d.MinTCPIPCheckBox->isChecked()) << "an option byte above 1 is on";
    EXPECT_FALSE(d.MinWavenestCheckBox->isChecked());
    // Ports count from 0 while the captions count from 1: COMPort=1 checks the second button, and
    // button 3 is "COM 4".
    EXPECT_TRUE(d.ModemComPortButtons->button(1)->isChecked());
    EXPECT_EQ(d.ModemComPortButtons->button(3)->text(), "COM 4");
}

// Edits live in the working copies across tabs and pages; only OK hands
// them over. Text is kept as typed.
TEST_F(WinsockDialogTest, EditsOfEveryToolLiveInTheWorkingCopiesUntilOK)
{
    TConfigWinsockDialog& d = open();
    // Typed while the manager's tab is current. The next tab refills the same edit boxes, so this
    // text must be saved before that happens.
    Retype(d.FileNameEditBox, "/Opt/Chameleon/TCPMan");
    clickTab(1);
    EXPECT_EQ(d.CurrentTool, ToolIndex::WWW);
    EXPECT_EQ(d.ConfigWinsockGroupBox->title(), "WWW");
    EXPECT_FALSE(d.TCPIPLabel->isVisible());
    EXPECT_TRUE(d.LaunchTCPIPCheckBox->isEnabled());
    EXPECT_EQ(d.FileNameEditBox->text(), "/usr/bin/Lynx");
    // Quotes and argument are part of the text: the dialog must neither strip the quotes nor split
    // the line.
    Retype(d.FileNameEditBox, "\"/opt/My Browser/run\" --new-tab");
    Retype(d.DescEditBox, "My Browser");
    tick(d.LaunchTCPIPCheckBox);
    page(1);
    tick(d.MinWavenestCheckBox);
    page(0);
    // A visit to another tool overwrites the edit boxes, so the WWW values seen on the return come
    // from the working copies and not from leftover widget text.
    clickTab(8);
    EXPECT_EQ(d.ConfigWinsockGroupBox->title(), "User Program");
    EXPECT_FALSE(d.TCPIPLabel->isVisible());
    clickTab(1);
    EXPECT_EQ(d.FileNameEditBox->text(), "\"/opt/My Browser/run\" --new-tab");
    EXPECT_EQ(d.DescEditBox->text(), "My Browser");
    EXPECT_TRUE(d.LaunchTCPIPCheckBox->isChecked());
    clickTab(0);
    EXPECT_EQ(d.ConfigWinsockGroupBox->title(), "TCP/IP Manager");
    EXPECT_TRUE(d.TCPIPLabel->isVisible());
    EXPECT_EQ(d.FileNameEditBox->text(), "/Opt/Chameleon/TCPMan");
    EXPECT_EQ(settings_->GetToolExecutable(ToolIndex::WWW), "/usr/bin/Lynx") << "nothing handed over before OK";

    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(settings_->GetToolExecutable(ToolIndex::Manager), "/Opt/Chameleon/TCPMan");
    EXPECT_EQ(settings_->GetToolExecutable(ToolIndex::WWW), "\"/opt/My Browser/run\" --new-tab");
    EXPECT_EQ(settings_->GetToolDescription(ToolIndex::WWW), "My Browser");
    EXPECT_TRUE(settings_->GetLaunchTcpip(ToolIndex::WWW));
    EXPECT_FALSE(settings_->GetLaunchTcpip(ToolIndex::Manager)) << "stored as false whatever the file held";
    EXPECT_EQ(settings_->GetToolOption(ToolOptionIndex::MinimizeWavenest), 1);
    // A second TIniData loads from the file, so these checks cover what was written; the ones
    // above cover what was handed over in memory.
    TIniData reread;
    EXPECT_EQ(reread.GetToolExecutable(ToolIndex::Manager), "/Opt/Chameleon/TCPMan");
    EXPECT_EQ(reread.GetToolExecutable(ToolIndex::WWW), "\"/opt/My Browser/run\" --new-tab");
    EXPECT_FALSE(reread.GetLaunchTcpip(ToolIndex::Manager));
}

TEST_F(WinsockDialogTest, CancelStoresNothingAndLeavesTheFileByteForByte)
{
    const std::string before = settingsText();
    ModalBox boxes;
    // Registered before exec(), which blocks until the dialog ends: the edits and the press of
    // Cancel happen inside that call.
    boxes.expect("Configure Winsock Tools")
        .inspect([](QWidget* box) {
            auto* d = static_cast<TConfigWinsockDialog*>(box);
            // The three changes belong to different pages, so they are set directly instead of by
            // clicks, which would need each page in front.
            d->FileNameEditBox->setText("/changed");
            d->MinWavenestCheckBox->setChecked(true);
            d->ModemComPortButtons->button(3)->setChecked(true);
        })
        .press("Cancel");
    TConfigWinsockDialog dialog;
    dialog.InitWinsockDialog(database_, *settings_);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    boxes.verify();
    EXPECT_EQ(settingsText(), before);
    EXPECT_EQ(settings_->GetToolExecutable(ToolIndex::Manager), "/opt/tcpman -q");
    EXPECT_EQ(settings_->GetToolOption(ToolOptionIndex::COMPort), 1);
    // COMPort=1 in the file would make the title COM2, so COM1 also shows that opening the dialog
    // applies no modem option.
    EXPECT_EQ(modem_->windowTitle(), "Modem Status - COM1") << "the modem window is not touched";
}

// Option bytes above 1 come back as 1; ports from 4 to 255 show "COM 4"
// and come back as 3.
TEST_F(WinsockDialogTest, OutOfRangeOptionsAreStoredBackInRange)
{
    const struct {
        const char* name;
        int stored;
        int storedBack;
    } ports[] = {{"COM 1", 0, 0}, {"port 4", 4, 3}, {"port 7", 7, 3}, {"port 255", 255, 3}};
    for (const auto& c : ports) {
        // Written to the file as well, because the dialog reads its values from there. For
        // example, a stored 7 checks button 3, and OK stores 3.
        settings_->SetToolOption(ToolOptionIndex::COMPort, static_cast<std::int16_t>(c.stored));
        settings_->SetToolOption(ToolOptionIndex::ShowModemStatus, 5);
        settings_->WriteToolOptions();
        TConfigWinsockDialog& d = open();
        EXPECT_TRUE(d.ModemComPortButtons->button(c.storedBack)->isChecked()) << c.name;
        EXPECT_TRUE(d.ModemShowCheckBox->isChecked()) << c.name;
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        TIniData reread;
        EXPECT_EQ(reread.GetToolOption(ToolOptionIndex::COMPort), c.storedBack) << c.name;
        EXPECT_EQ(reread.GetToolOption(ToolOptionIndex::ShowModemStatus), 1) << c.name;
        // Never set in the loop: the first OK turns the 2 of StoredSettings into 1, and later
        // rounds must keep it at 1.
        EXPECT_EQ(reread.GetToolOption(ToolOptionIndex::MinimizeTCPIP), 1) << c.name;
    }
}

// OK with no change still rewrites the four groups and applies the modem
// options at once.
TEST_F(WinsockDialogTest, OKWritesAllFourGroupsAndAppliesTheModemOptions)
{
    TConfigWinsockDialog& d = open();
    // The modem controls must be on the visible page before they can be clicked. The assertions
    // around the first tick stop the test early if the page did not turn or the click missed.
    page(2);
    ASSERT_TRUE(d.ModemShowCheckBox->isVisible());
    ASSERT_FALSE(d.ModemShowCheckBox->isChecked());
    tick(d.ModemShowCheckBox);
    ASSERT_TRUE(d.ModemShowCheckBox->isChecked());
    tick(d.ModemOnTopCheckBox);
    QTest::mouseClick(d.ModemComPortButtons->button(2), Qt::LeftButton);
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(modem_->isVisible());
    EXPECT_TRUE(modem_->StaysOnTop());
    EXPECT_EQ(modem_->windowTitle(), "Modem Status - COM3");
    // Button 2 is the third port, so the title says COM3 and the base is the third entry given to
    // the fake UART.
    EXPECT_EQ(modem_->UartBase, 0x3E8);

    const std::string written = settingsText();
    EXPECT_THAT(written, HasSubstr("; hand-written")) << "other lines stay";
    // FSP, User1 and Archie are not in StoredSettings and the test never edits them, so the groups
    // are written whole, not just the changed keys.
    for (const char* key : {"FSP=", "User1=", "COMPort=2", "ShowModemStatus=1", "Archie=1"})
        EXPECT_THAT(written, HasSubstr(key));

    // Again, with no change: the groups are written anew and the modem
    // window shown again after the user hid it.
    modem_->hide();
    // Emptied so that whatever is found afterwards was written by the second OK and is not left
    // from the first.
    writeFileBytes(folder_.file("WAVENEST.INI"), "");
    TConfigWinsockDialog& again = open();
    QTest::mouseClick(again.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(modem_->isVisible());
    const std::string rewritten = settingsText();
    // Three headings and one key stand for the four groups: the tool options have no heading of
    // their own and are recognised by MinimizeWavenest.
    for (const char* section :
         {"[Winsock Tools Executables]", "[Winsock Tools Descriptions]", "[Winsock Launch TCPIP]", "MinimizeWavenest="})
        EXPECT_THAT(rewritten, HasSubstr(section));
}

TEST_F(WinsockDialogTest, TextsAreKeptToTheir255Characters)
{
    TConfigWinsockDialog& d = open();
    const QString longName = "/" + QString(300, QChar(0x00E9)); // two bytes each
    d.FileNameEditBox->setText(longName);
    d.DescEditBox->setText(QString(256, 'd'));
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    // The limit counts characters, not bytes: of 301 characters the slash and 254 accented letters
    // stay, which is 509 bytes in UTF-8. The description of 256 is just one over the limit.
    EXPECT_EQ(QString::fromStdString(settings_->GetToolExecutable(ToolIndex::Manager)), longName.left(255));
    EXPECT_EQ(settings_->GetToolDescription(ToolIndex::Manager), std::string(255, 'd'));
}

TEST_F(WinsockDialogTest, TheSiteTypeTabsShowTheCurrentNamesEachTimeTheDialogIsActive)
{
    TConfigWinsockDialog& d = open();
    database_.SetSiteType(SiteTypes::Gopher, "Burrow", "GOPHER.BMP");
    EXPECT_EQ(d.ConfigWinsockTabSet->tabText(5), "Gopher");
    // Called directly, so the test does not depend on the window manager activating the dialog.
    // Until then the tab keeps the name it had when the dialog opened.
    d.OnActiviate();
    EXPECT_EQ(d.ConfigWinsockTabSet->tabText(5), "Burrow");
    // The group box title comes from the new name too, not just the tab caption.
    clickTab(5);
    EXPECT_EQ(d.ConfigWinsockGroupBox->title(), "Burrow");
}

// The browse dialog offers the programs that can be run here (they have no
// extension), adds none to a name, and quotes a path with blanks.
TEST_F(WinsockDialogTest, BrowseOffersProgramsAndQuotesAPathWithBlanks)
{
    for (const char* program : {"runme", "my prog"}) {
        writeFileBytes(folder_.file(program), "#!/bin/sh\n");
        // The execute permission is what makes these two count as programs. notes.txt and
        // WAVENEST.INI lie in the same folder without it and must not be listed.
        fs::permissions(folder_.file(program), fs::perms::owner_all);
    }
    writeFileBytes(folder_.file("notes.txt"), "text");
    TConfigWinsockDialog& d = open();
    // Set before the button is clicked, since the browse dialog then opens in this folder.
    d.FileBrowseDialog->setDirectory(QString::fromStdString(folder_.path().string()));

    ModalBox boxes;
    ModalBox::Step& browse = boxes.expect("Open");
    browse.inspect([](QWidget* box) {
        // "fileTypeCombo" and "listView" are object names inside Qt's own file dialog; a native
        // dialog has no such children and the assertions would stop here.
        auto* types = box->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(types);
        EXPECT_EQ(types->currentText(), "Executable Files");
        auto* view = box->findChild<QListView*>("listView");
        ASSERT_TRUE(view);
        QStringList names;
        // Qt's file system model fills in the background, so the rows are polled for up to 3
        // seconds. The names are sorted afterwards because the order of arrival and display does
        // not matter here.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                names.clear();
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < view->model()->rowCount(root); ++row)
                    names << view->model()->index(row, 0, root).data().toString();
                return names.size() >= 2;
            },
            3000));
        names.sort();
        EXPECT_EQ(names.join(", "), "my prog, runme") << "folders and programs only";
        EXPECT_EQ(static_cast<QFileDialog*>(box)->defaultSuffix(), "");
    });
    browse.chooseFile("my prog");
    QTest::mouseClick(d.BrowseButton, Qt::LeftButton);
    boxes.verify();
    // The blank in "my prog" is what brings the quotes; "runme" below is stored bare, as a full
    // path in both cases.
    EXPECT_EQ(d.FileNameEditBox->text().toStdString(), "\"" + folder_.file("my prog").string() + "\"");

    ModalBox second;
    second.expect("Open").chooseFile("runme");
    QTest::mouseClick(d.BrowseButton, Qt::LeftButton);
    second.verify();
    EXPECT_EQ(d.FileNameEditBox->text().toStdString(), folder_.file("runme").string()) << "no extension is added";

    // A cancelled browse must leave the path from the previous choice in the edit box.
    ModalBox cancelled;
    cancelled.expect("Open").press("Cancel");
    QTest::mouseClick(d.BrowseButton, Qt::LeftButton);
    cancelled.verify();
    EXPECT_EQ(d.FileNameEditBox->text().toStdString(), folder_.file("runme").string());
}

// A group that cannot be written: the error box, the dialog closes with
// OK, and the values handed over stay in force.
TEST_F(WinsockDialogTest, AGroupThatCannotBeWrittenIsReported)
{
    TConfigWinsockDialog& d = open();
    d.FileNameEditBox->setText("/opt/new-manager");
    // A directory in place of the file makes opening it for writing fail whatever the user's
    // permissions are. This comes after open(), because the dialog still has to read the real
    // file.
    fs::remove(folder_.file("WAVENEST.INI"));
    fs::create_directory(folder_.file("WAVENEST.INI"));
    ModalBox boxes;
    boxes.expect()
        .inspect([](QWidget* box) {
            // "qt_msgbox_label" is the object name that QMessageBox gives its text label. The
            // expectation must stand before the click on OK, as the box is modal and has to be
            // answered for the click to return.
            EXPECT_THAT(box->findChild<QLabel*>("qt_msgbox_label")->text().toStdString(),
                        HasSubstr("Unable to write to"));
        })
        .press("OK");
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    boxes.verify();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(settings_->GetToolExecutable(ToolIndex::Manager), "/opt/new-manager");
}

} // namespace
} // namespace wavenest::test
