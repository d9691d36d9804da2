#include "ui/MainWindowFixture.h"

#include "modem/ModemSpy.h"
#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "support/gui_ModalBox.h"
#include "ui/ProbDlg.h"

#include <QLabel>
#include <QToolButton>
#include <gmock/gmock.h>

#include <filesystem>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;

// The close question's Yes: when the save does not happen the sites are not
// thrown away; the window stays open with its Modified mark.
class CloseWithYesTest : public MainWindowFixture {
protected:
    void addSite(TCorvaneMainWindow& w)
    {
        auto site = createEmptySite(SiteTypes::WWW);
        site->SetSiteName("Example");
        site->SetHostName("www.example.org");
        w.SiteDatabase->AddSite(site);
        w.SetModified(true);
    }
};

TEST_F(CloseWithYesTest, NothingToSaveKeepsTheWindowOpen)
{
    TCorvaneMainWindow& w = open();
    w.SetModified(true);
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            EXPECT_EQ(static_cast<TProblemDialog*>(box)->ProblemLabel->text(), "There is nothing to save!");
        })
        .press("OK");
    EXPECT_FALSE(w.close());
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
}

TEST_F(CloseWithYesTest, ACancelledSaveAsKeepsTheWindowOpenWithItsSites)
{
    TCorvaneMainWindow& w = open();
    addSite(w);
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    boxes.expect("Save As").press("Cancel");
    EXPECT_FALSE(w.close());
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
    EXPECT_EQ(TotalSites(), 1);
    EXPECT_FALSE(std::filesystem::exists(file("WAVENEST.INI"))) << "nothing of the close was written";
}

TEST_F(CloseWithYesTest, ASavedDatabaseCloses)
{
    TCorvaneMainWindow& w = open();
    addSite(w);
    w.DatabaseFileName = file("sites.sdb").string();
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    EXPECT_TRUE(w.close());
    boxes.verify();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(std::filesystem::exists(file("sites.sdb")));
    EXPECT_THAT(settingsText(), HasSubstr("[Desktop State]"));
}

} // namespace
} // namespace wavenest::test

#include "platform/Process.h"
#include "support/gui_PrivateDisplay.h"

#include <csignal>
#include <cstdlib>

namespace wavenest::test {
namespace {

// At exit the TCP/IP manager is closed only when the option is on, this
// program started it and it still runs.
class TcpipManagerAtExitTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (!display_.usable())
            GTEST_SKIP() << "no private X server (Xvfb) could be started";
        const char* previous = std::getenv("DISPLAY");
        previousDisplay_ = previous ? previous : "";
        hadDisplay_ = previous != nullptr;
        setenv("DISPLAY", display_.name().c_str(), 1);
        displaySet_ = true;
        manager_ = startProgram("sleep 60");
        ASSERT_TRUE(manager_.Started());
    }

    void TearDown() override
    {
        if (manager_.Started())
            ::kill(static_cast<pid_t>(manager_.processId), SIGKILL);
        if (displaySet_ && hadDisplay_)
            setenv("DISPLAY", previousDisplay_.c_str(), 1);
        else if (displaySet_)
            unsetenv("DISPLAY");
        MainWindowFixture::TearDown();
    }

    // Closes the window with the manager's state given; true when the
    // manager's window was asked to close.
    bool managerAskedToClose(bool unloadOnExit, std::int64_t instance)
    {
        TCorvaneMainWindow& w = open();
        TCorvaneMainWindow::SetHint(w.TCPIPManButton, "Trumpet Winsock");
        w.UnloadTcpipOnExit = unloadOnExit;
        w.TcpipInstance = instance;
        const xcb_window_t managerWindow = display_.createWindow("Trumpet Winsock");
        EXPECT_TRUE(w.close());
        return display_.receivedDeleteRequest(managerWindow, 500);
    }

    PrivateDisplay display_;
    ProcessStart manager_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
    bool displaySet_ = false;
};

TEST_F(TcpipManagerAtExitTest, TheManagerThisProgramStartedIsClosed)
{
    EXPECT_TRUE(managerAskedToClose(true, manager_.processId));
}

TEST_F(TcpipManagerAtExitTest, NotWhenTheOptionIsOff) { EXPECT_FALSE(managerAskedToClose(false, manager_.processId)); }

TEST_F(TcpipManagerAtExitTest, NotOneStartedOutsideTheProgram) { EXPECT_FALSE(managerAskedToClose(true, 0)); }

TEST_F(TcpipManagerAtExitTest, NotWhenTheStartedManagerHasEnded)
{
    ::kill(static_cast<pid_t>(manager_.processId), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isProcessRunning(manager_.processId); }, 5000));
    EXPECT_FALSE(managerAskedToClose(true, manager_.processId));
}

} // namespace
} // namespace wavenest::test

#include <QMessageBox>

namespace wavenest::test {
namespace {

class DamagedSettingsTest : public MainWindowFixture { };

// A hand-edited placement out of range is reported; the window starts where
// it is.
TEST_F(DamagedSettingsTest, ABadPlacementIsReportedAndTheProgramStarts)
{
    settingsFile("[Window]\r\nPlaceShowCmd=1\r\nPlaceNormPosL=10\r\nPlaceNormPosT=10\r\nPlaceNormPosR=99999\r\n"
                 "PlaceNormPosB=400\r\n");
    ModalBox boxes;
    boxes.expect()
        .inspect([](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            EXPECT_THAT(message->text().toStdString(), HasSubstr("PlaceNormPosR"));
        })
        .press("OK");
    TCorvaneMainWindow& w = open();
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Initialising);
}

// A settings file that cannot be written is reported at close and does not
// keep the program open.
TEST_F(DamagedSettingsTest, ASettingsFileThatCannotBeWrittenDoesNotKeepTheWindowOpen)
{
    TCorvaneMainWindow& w = open();
    std::filesystem::create_directory(file("WAVENEST.INI"));
    ModalBox boxes;
    boxes.expect().press("OK");
    boxes.expect().press("OK");
    EXPECT_TRUE(w.close());
    boxes.verify();
    EXPECT_FALSE(w.isVisible());
}

} // namespace
} // namespace wavenest::test

namespace wavenest::test {
namespace {

// Hand-edited values too large for their 16-bit fields start the program
// without a word, each with its default: the first site type and category,
// the modem window shown on top, watching COM2.
TEST_F(DamagedSettingsTest, ValuesBeyondTheirFieldsStartWithTheDefaults)
{
    settingsFile("[Winsock Tools Executables]\r\nShowModemStatus=70000\r\nCOMPort=99999\r\n"
                 "[Desktop State]\r\nCurrentSiteType=99999999999\r\nCurrentCategory=2147483647\r\n");
    ModalBox unexpected; // any box fails the test and is closed
    TCorvaneMainWindow& w = open();
    unexpected.verify();
    EXPECT_EQ(CorvaneMainWindow, &w);
    EXPECT_FALSE(w.Initialising);
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
    EXPECT_EQ(w.CurrentCategory, 0);
    ASSERT_NE(CorvaneModemSpy, nullptr);
    EXPECT_TRUE(CorvaneModemSpy->isVisible());
    EXPECT_TRUE(CorvaneModemSpy->StaysOnTop());
    EXPECT_EQ(CorvaneModemSpy->windowTitle(), "Modem Status - COM2");
}

} // namespace
} // namespace wavenest::test
