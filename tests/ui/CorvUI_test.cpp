/*
 * Opens the application's main window and checks it through its own controls: the state after a
 * start, the questions on closing, the layout after a resize, the hints, the menus, the help
 * topics and the shortcut keys. A test first puts in place what the start reads, such as settings,
 * a folder or a help file, and then calls open(), which builds the window that window_ holds.
 * Where a box may come up, a ModalBox is set up before the call that raises it and verify()
 * follows that call. Tests of closing then read the settings text, or open a second window, to see
 * what was kept.
 */
#include "ui/MainWindowFixture.h"

#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "support/CaseName.h"
#include "support/NamedPipe.h"
#include "support/gui_ModalBox.h"
#include "support/gui_WindowFrame.h"
#include "ui/CorvUICommands.h"
#include "ui/ProbDlg.h"

#include <QAction>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolButton>
#include <gmock/gmock.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;

class MainWindowTest : public MainWindowFixture { };

// Pins the state of a start with no settings file and no database. Later tests build on these
// values: they change one of them and look for the difference.
TEST_F(MainWindowTest, StartsUntitledWithTheDesignedFrame)
{
    ModalBox boxes; // no box may appear
    TCorvaneMainWindow& w = open();
    boxes.verify();

    EXPECT_EQ(w.windowTitle(), "Wavenest");
    EXPECT_EQ(CorvaneMainWindow, &w);
    // No file name, no modification and a disabled Save item belong together: a new window has
    // nothing to write and no place to write it to.
    EXPECT_TRUE(w.DatabaseFileName.empty());
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_FALSE(w.Initialising);
    // The text "--" stands for no address here, so code that tests DragAddress for an empty string
    // would take it for a real one.
    EXPECT_EQ(w.DragAddress, "--");
    EXPECT_EQ(w.TcpipInstance, 0);
    // The unmodified state is one blank, not an empty text; after SetModified(true) the same panel
    // reads "Modified".
    EXPECT_EQ(w.ModifiedPanel->text(), " ");
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 0");
    EXPECT_EQ(w.FileNamePanel->text(), "");
    EXPECT_FALSE(w.FileSaveDatabase->isEnabled());
    EXPECT_FALSE(w.ListBoxPasteSite->isEnabled());
    EXPECT_EQ(w.SitesBoxHeader->text(), "SiteName / Address");
    // The count is asserted before the captions are read, so a wrong number of tabs ends the test
    // here. Captions count from 1 and tabs from 0: tab 0 is "Group 1" and tab 31 is "Group 32".
    ASSERT_EQ(w.CategoryTabSet->count(), 32);
    EXPECT_EQ(w.CategoryTabSet->tabText(0), "Group 1");
    EXPECT_EQ(w.CategoryTabSet->tabText(31), "Group 32");
    EXPECT_TRUE(w.WWWButton->isChecked());
    EXPECT_EQ(w.ProgressBar->minimum(), 0);
    EXPECT_EQ(w.ProgressBar->maximum(), 100);
    // The tag property ties a button to its tool, so it has to equal the tool's index number for
    // each entry of AllTools.
    for (const ToolIndex tool : AllTools)
        EXPECT_EQ(w.ToolButton(tool)->property("tag").toInt(), indexNumber(tool));
    // No tool is configured without a settings file: the buttons show the
    // captions of tools without a program.
    EXPECT_EQ(w.TCPIPManButton->text(), "TCP/IP");
    EXPECT_EQ(w.User1WinsockButton->text(), "User1");
}

// A bad file name is no reason to give up the start: after OK the window is there, untitled and
// with no addresses.
TEST_F(MainWindowTest, ACommandLineFileThatDoesNotExistGivesItsProblemBoxAndTheStartGoesOn)
{
    ModalBox boxes;
    boxes.expect("Problem")
        .inspect([](QWidget* box) {
            auto* problem = static_cast<TProblemDialog*>(box);
            // The message repeats the name as it stood on the command line, without the test
            // folder in front of it.
            EXPECT_EQ(problem->ProblemLabel->text(), "The file nosuch.sdb does not exist!!");
            EXPECT_THAT(problem->SolutionLabel->text().toStdString(),
                        HasSubstr("you must provide a file that exists on the command line."));
            // This box has no help topic of its own, unlike the close question, which carries the
            // one for saving a database.
            EXPECT_EQ(problem->HelpContext(), HelpTopic::None);
        })
        .press("OK");
    TCorvaneMainWindow& w = open("nosuch.sdb");
    boxes.verify();
    EXPECT_TRUE(w.DatabaseFileName.empty());
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 0");
}

// A folder does exist on the disk, so a bare test for existence would let it through. The expected
// text is the one for a missing file, and the .sdb ending makes no difference.
TEST_F(MainWindowTest, AFolderOnTheCommandLineIsNoFile)
{
    std::filesystem::create_directory(file("folder.sdb"));
    ModalBox boxes;
    // The text is copied out while the box is still up, because the label belongs to the box and
    // the checks run after open() has returned.
    QString said;
    boxes.expect("Problem")
        .inspect([&said](QWidget* box) { said = static_cast<TProblemDialog*>(box)->ProblemLabel->text(); })
        .press("OK");
    open("folder.sdb");
    boxes.verify();
    EXPECT_THAT(said.toStdString(), HasSubstr("The file folder.sdb does not exist"));
    EXPECT_TRUE(window_->DatabaseFileName.empty());
    EXPECT_FALSE(window_->DatabaseModified);
}

// Opening a pipe for reading normally blocks until another process opens it for writing. The kind
// of file must therefore be found out before such an open, or the start would hang with no window
// and no box.
TEST_F(MainWindowTest, ANamedPipeOnTheCommandLineIsRefusedAtOnceAsNoRegularFile)
{
    makeNamedPipe(file("pipe.sdb"));
    ModalBox boxes;
    QString said;
    boxes.expect("Problem")
        .inspect([&said](QWidget* box) { said = static_cast<TProblemDialog*>(box)->ProblemLabel->text(); })
        .press("OK");
    // The whole start runs inside the helper, which reports whether it came back with nobody
    // writing to the pipe. The box is answered during that call, so its expectation has to exist
    // before it.
    EXPECT_TRUE(returnsWithoutAWriter(file("pipe.sdb"), [&] { open("pipe.sdb"); })) << "the start waited for a writer";
    boxes.verify();
    EXPECT_THAT(said.toStdString(), HasSubstr("not a regular file"));
    EXPECT_TRUE(window_->DatabaseFileName.empty());
}

// One stored desktop state and what the window should make of it. The name labels the case in the
// test output.
struct SavedDesktop {
    const char* name;
    // Lines that go below the [Desktop State] heading, each with its own line end; an empty text
    // leaves the section without entries.
    const char* stored;
    // Expected type after the start, from 0 to 6. A stored 6 is kept, while 7 and -1 become 0.
    int siteType;
    // Expected category after the start, from 0 to 31, one for each tab. A stored 31 is kept,
    // while 32 and -1 become 0.
    int category;
};

class SavedDesktopTest : public MainWindowFixture, public ::testing::WithParamInterface<SavedDesktop> { };

// The two values are judged apart from each other: a stored type 3 with category 2147483647 gives
// 3 and 0, so a bad category does not throw away a good type. Numbers too large for 32 bits, such
// as 99999999999, must also end at 0 and not wrap round to some valid type.
TEST_P(SavedDesktopTest, TheSavedSiteTypeAndCategoryAreApplied)
{
    // The settings have to be on disk before open(), since the saved state is applied during the
    // start.
    settingsFile(std::string("[Desktop State]\r\n") + GetParam().stored);
    ModalBox boxes;
    TCorvaneMainWindow& w = open();
    boxes.verify();
    EXPECT_EQ(w.CurrentSiteType, GetParam().siteType);
    EXPECT_EQ(w.CurrentCategory, GetParam().category);
}

// A hand-edited file with a type or category that nothing shows starts on
// the first one.
INSTANTIATE_TEST_SUITE_P(
    Values, SavedDesktopTest,
    ::testing::Values(SavedDesktop{"saved_type_and_category", "CurrentSiteType=3\r\nCurrentCategory=5\r\n", 3, 5},
                      SavedDesktop{"the_last_ones", "CurrentSiteType=6\r\nCurrentCategory=31\r\n", 6, 31},
                      SavedDesktop{"none_saved", "", 0, 0},
                      SavedDesktop{"one_past_the_last", "CurrentSiteType=7\r\nCurrentCategory=32\r\n", 0, 0},
                      SavedDesktop{"negative", "CurrentSiteType=-1\r\nCurrentCategory=-1\r\n", 0, 0},
                      SavedDesktop{"far_out_of_range", "CurrentSiteType=10\r\nCurrentCategory=256\r\n", 0, 0},
                      SavedDesktop{"beyond_sixteen_bits", "CurrentSiteType=99999999999\r\nCurrentCategory=32768\r\n", 0,
                                   0},
                      SavedDesktop{"largest_32_bit", "CurrentSiteType=3\r\nCurrentCategory=2147483647\r\n", 3, 0}),
    CaseName());

TEST_F(MainWindowTest, ClosingAnUnmodifiedDatabaseAsksNothingAndWritesTheDesktopState)
{
    TCorvaneMainWindow& w = open();
    // Both values differ from 0, which a start without saved values gives, so finding them in the
    // file shows that the current state was written and not a default.
    w.CurrentSiteType = 2;
    w.CurrentCategory = 7;
    // With no expectation set, verify() checks that closing brought up no box.
    ModalBox boxes;
    EXPECT_TRUE(w.close());
    boxes.verify();
    const std::string settings = settingsText();
    EXPECT_THAT(settings, HasSubstr("[Desktop State]"));
    EXPECT_THAT(settings, HasSubstr("CurrentSiteType=2"));
    EXPECT_THAT(settings, HasSubstr("CurrentCategory=7"));
    EXPECT_THAT(settings, HasSubstr("[Window]"));
    EXPECT_THAT(settings, HasSubstr("PlaceNormPosR="));
}

// Cancel must stop the close before anything is stored. Writing the placement or the desktop state
// ahead of the question would leave a settings file behind although the window stays open.
TEST_F(MainWindowTest, CancelOnTheCloseQuestionKeepsEverythingAsItWas)
{
    TCorvaneMainWindow& w = open();
    w.SetModified(true);
    ModalBox boxes;
    boxes.expect("Confirm")
        .inspect([](QWidget* box) {
            // Qt gives the text label of a QMessageBox this object name. A box of another kind
            // would have no such child, and the null result would be dereferenced.
            EXPECT_THAT(box->findChild<QLabel*>("qt_msgbox_label")->text().toStdString(),
                        HasSubstr("Would you like to save the current database before exiting?"));
            EXPECT_EQ(helpContext(box), HelpTopic::SaveDatabase);
        })
        .press("Cancel");
    // close() returns false when the close event is refused, which is how a caller learns that the
    // user cancelled.
    EXPECT_FALSE(w.close());
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
    EXPECT_FALSE(std::filesystem::exists(file("WAVENEST.INI"))) << "no placement or desktop state is written";
}

// No drops the changes to the database only: the desktop state is still written, as on any close
// that goes through.
TEST_F(MainWindowTest, NoOnTheCloseQuestionClosesWithoutSaving)
{
    TCorvaneMainWindow& w = open();
    w.SetModified(true);
    ModalBox boxes;
    boxes.expect("Confirm").press("No");
    EXPECT_TRUE(w.close());
    boxes.verify();
    EXPECT_FALSE(w.isVisible());
    EXPECT_THAT(settingsText(), HasSubstr("[Desktop State]"));
}

// The menu item has to take the same path as close(). Quitting the application directly from it
// would lose a modified database without a question.
TEST_F(MainWindowTest, FileExitRunsTheSameCloseQuestion)
{
    TCorvaneMainWindow& w = open();
    w.SetModified(true);
    ModalBox boxes;
    boxes.expect("Confirm").press("Cancel");
    w.FileExit->trigger();
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, ThePlacementComesBackAtTheNextStart)
{
    {
        // The reference lives in this inner block so that it cannot be used after the reset below,
        // which destroys the window it refers to.
        TCorvaneMainWindow& w = open();
        w.setGeometry(40, 50, 700, 520);
        ASSERT_TRUE(w.close());
    }
    // The first window goes away completely before the second is built, so the geometry can come
    // back only from the stored settings and not from a window still alive.
    window_.reset();
    TCorvaneMainWindow& again = open();
    EXPECT_EQ(again.geometry(), QRect(40, 50, 700, 520));
}

// The limit of 480 applies to the outer height, title bar and borders included, while resize()
// sets the height without them. With a frame of 30, asking for 479 outside means resize(700, 449),
// and the window must end at 450 inside and 480 outside.
TEST_F(MainWindowTest, AHeightUnder480BecomesExactly480)
{
    // A window manager may apply its own sizes, and may do so later, which would make the exact
    // numbers below depend on the desktop in use.
    if (windowManagerOwnsGeometry())
        GTEST_SKIP() << "exact sizes are tested where the window manager takes no part";
    TCorvaneMainWindow& w = open();
    const int frame = w.frameGeometry().height() - w.height();
    for (int outerHeight : {479, 300, 100}) {
        w.resize(700, outerHeight - frame);
        EXPECT_EQ(w.frameGeometry().height(), 480) << outerHeight;
    }
    // The limit itself is allowed and stays as it is.
    w.resize(700, 480 - frame);
    EXPECT_EQ(w.frameGeometry().height(), 480);
}

TEST_F(MainWindowTest, AResizeKeepsTheEntryGroupRightAndTheListBetweenHeaderAndTabs)
{
    TCorvaneMainWindow& w = open();
    // These measures are taken before the first resize and serve as the reference for the sizes
    // below: the entry group keeps its size, the list its top and its distance to the tabs.
    const QSize entrySize = w.SiteEntryGroupBox->size();
    const int listTop = w.SitesListBox->y();
    const int listToTabs = w.CategoryTabSet->y() - (w.SitesListBox->y() + w.SitesListBox->height());

    // The sizes go up, down and up again in width, so an error that adds up from one resize to the
    // next shows as well. The last height, 481, is close to the smallest one allowed.
    for (QSize size : {QSize(900, 700), QSize(640, 500), QSize(1200, 481)}) {
        w.resize(size);
        const int clientWidth = w.centralWidget()->width();
        SCOPED_TRACE(clientWidth);
        EXPECT_EQ(w.SiteEntryGroupBox->size(), entrySize);
        // The group hangs on the right edge with a margin of 7. In a client width of 900 a group
        // 300 wide starts at 593.
        EXPECT_EQ(w.SiteEntryGroupBox->x(), clientWidth - entrySize.width() - 7);
        EXPECT_EQ(w.HintPanel->x(), w.SiteHeadersSpeedButton->x() + w.SiteHeadersSpeedButton->width() + 14);
        EXPECT_EQ(w.HintPanel->x() + w.HintPanel->width(), clientWidth);
        EXPECT_EQ(w.FileNamePanel->x() + w.FileNamePanel->width(), clientWidth);
        EXPECT_EQ(w.StatusBarPanel->y() + w.StatusBarPanel->height(), w.centralWidget()->height());
        EXPECT_EQ(w.SiteTypePanel->y(), w.StatusBarPanel->y() - w.SiteTypePanel->height() - 7);
        // The panel is centred and then moved 14 to the right. Each half is rounded down on its
        // own: with a client width of 900 and a panel of 499 this is 450 - 249 + 14 = 215, whereas
        // halving the difference would give 214.
        EXPECT_EQ(w.SiteTypePanel->x(), clientWidth / 2 - w.SiteTypePanel->width() / 2 + 14);
        // The header, the list and the tabs share the width left between the column of tool
        // buttons and the entry group. With the group at 593 and a button 40 wide that is 593 - 40
        // - 14 = 539.
        const int columnWidth = w.SiteEntryGroupBox->x() - w.TCPIPManButton->width() - 14;
        EXPECT_EQ(w.SitesBoxHeader->width(), columnWidth);
        EXPECT_EQ(w.SitesListBox->width(), columnWidth);
        EXPECT_EQ(w.CategoryTabSet->width(), columnWidth);
        EXPECT_EQ(w.CategoryTabSet->y(), w.SiteTypePanel->y() - w.CategoryTabSet->height() - 7);
        EXPECT_EQ(w.SitesListBox->y(), listTop);
        // The list takes up the change in height: its top stays, the tabs follow the bottom edge,
        // and the distance between list and tabs must not change.
        EXPECT_EQ(w.CategoryTabSet->y() - (w.SitesListBox->y() + w.SitesListBox->height()), listToTabs);
    }
}

// A control has two hint texts, a short one in its tooltip and a long one in its status tip, and
// the long one goes to the hint panel. Either may be empty by itself, as the tab set with its
// empty tooltip shows.
TEST_F(MainWindowTest, HintsSplitIntoTooltipAndHintPanel)
{
    TCorvaneMainWindow& w = open();
    EXPECT_EQ(w.OpenDatabaseSpeedButton->toolTip(), "Open a site\ndatabase");
    EXPECT_EQ(w.OpenDatabaseSpeedButton->statusTip(), "Open a site database file");
    EXPECT_EQ(w.HintPanel->toolTip(), "") << "the hint panel shows no tooltip";
    EXPECT_EQ(w.CategoryTabSet->toolTip(), "");
    EXPECT_EQ(w.CategoryTabSet->statusTip(), "Change site category");
    EXPECT_EQ(w.TCPIPManButton->toolTip(), "") << "the manager's description, none without a settings file";

    // Hovering a control puts its long hint into the panel.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // The event is sent straight to the control and handled before sendEvent() returns, so the
    // test needs no real pointer and no waiting.
    QCoreApplication::sendEvent(w.FieldDispSpeedButton, &enter);
    EXPECT_EQ(w.HintPanel->text(), "Choose site fields to display in site entry box");
    QCoreApplication::sendEvent(w.HintPanel, &enter);
    EXPECT_EQ(w.HintPanel->text(), "Your hints are shown here!!!!");

    // So does the highlighted menu item, also in a pop-up menu.
    w.FileMenu->popup(QPoint(10, 10));
    w.FileMenu->setActiveAction(w.FileExit);
    EXPECT_EQ(w.HintPanel->text(), "Exit the program");
    w.FileMenu->close();
    w.SitesListBoxMenu->popup(QPoint(10, 10));
    w.SitesListBoxMenu->setActiveAction(w.ChangeCategoryName);
    EXPECT_EQ(w.HintPanel->text(), "Change the name of the currently selected category");
    w.SitesListBoxMenu->close();
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts)
{
    TCorvaneMainWindow& w = open();
    QStringList titles;
    // The caption texts contain the ampersand that marks the access key, so a changed access key
    // fails here too.
    for (QAction* menu : w.menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Sites", "&Tools", "&Options", "&Help"}));

    struct Item {
        QAction* action;
        const char* caption;
        QKeySequence shortcut;
    };
    // Ctrl+A stands in two rows, for SitesArchie and for CopySiteAddress. Which of them fires
    // depends on the focus, as TheSiteListKeysActOnlyWhileTheListHasTheFocus checks. An empty key
    // sequence says that the item must have no shortcut.
    const Item items[] = {
        {w.FileNewDatabase, "&New", QKeySequence(Qt::Key_F5)},
        {w.FileOpenDatabase, "&Open . . .", QKeySequence(Qt::Key_F6)},
        {w.FileSaveDatabase, "&Save", QKeySequence(Qt::Key_F7)},
        {w.EditFindSite, "&Find Site . . .", QKeySequence(Qt::Key_F2)},
        {w.SitesArchie, "&Archie", QKeySequence("Ctrl+A")},
        {w.SitesCategorySummary, "&Category Summary . . .", QKeySequence("Ctrl+L")},
        {w.SitesSiteSummary, "&Site Summary . . .", QKeySequence("Ctrl+S")},
        {w.HelpContents, "&Contents", QKeySequence("Shift+F1")},
        {w.ListBoxDeleteSite, "&Delete Site Object", QKeySequence(Qt::Key_Delete)},
        {w.ListBoxCutSite, "&Cut Site Object", QKeySequence("Shift+Del")},
        {w.ListBoxPasteSite, "&Paste Site Object", QKeySequence("Shift+Ins")},
        {w.CopySiteAddress, "Copy Site &Address", QKeySequence("Ctrl+A")},
        {w.CopySiteAddressAsURL, "Copy Site Address As &URL", QKeySequence("Ctrl+U")},
        {w.ChangeCategoryName, "Change Category Name . . .", QKeySequence("Ctrl+N")},
        {w.HideField, "&Hide Field", QKeySequence("Ctrl+H")},
        {w.FileExit, "E&xit", QKeySequence()},
        {w.EditCut, "Cu&t", QKeySequence("Ctrl+X")},
        {w.SitesWWW, "&World Wide Web", QKeySequence("Ctrl+W")},
        {w.SitesTelnet, "&Telnet", QKeySequence("Ctrl+T")},
        // The launch items show the tools' descriptions, none without a
        // settings file.
        {w.LaunchTCPIPMenuItem, "", QKeySequence()},
        {w.LaunchUser1MenuItem, "", QKeySequence()},
        {w.ToolsConfigSLIPTools, "&Configure Winsock Tools . . .", QKeySequence()},
        {w.ChangeSiteTypeNamesMenuItem, "&Change Site Type Names . . .", QKeySequence()},
        {w.ChangeFontAll, "Change F&ont (ALL) . . .", QKeySequence()},
        {w.HelpAbout, "&About . . .", QKeySequence()},
    };
    for (const Item& item : items) {
        EXPECT_EQ(item.action->text(), item.caption);
        EXPECT_EQ(item.action->shortcut(), item.shortcut) << item.caption;
    }
    EXPECT_FALSE(w.FilePrintDatabase->isEnabled());
    EXPECT_FALSE(w.FilePrintSetup->isEnabled());
    EXPECT_TRUE(w.SitesWWW->isChecked());
    EXPECT_EQ(w.SitesMenu->menuAction()->statusTip(), "Commands associated with site manipulation");
    EXPECT_EQ(w.ChangeSiteTypeNames1->statusTip(), "Change the names & graphics of the site types");
    EXPECT_EQ(w.SitesCategorySummary->statusTip(), "");
}

// A menu's items in order, "-" for a separator and "[caption]" for a submenu.
QStringList menuLayout(const QMenu* menu)
{
    QStringList layout;
    // The separator is asked for first, then the submenu, and what remains gives its own caption.
    // An item without a caption thus adds an empty text and can still be told from the "-" of a
    // separator.
    for (const QAction* action : menu->actions())
        layout << (action->isSeparator() ? QString("-") : action->menu() ? "[" + action->text() + "]" : action->text());
    return layout;
}

TEST_F(MainWindowTest, MenusHoldTheirItemsInGroups)
{
    TCorvaneMainWindow& w = open();
    EXPECT_EQ(menuLayout(w.FileMenu),
              QStringList({"&New", "&Open . . .", "&Save", "Save &As . . .", "-", "[&Import]", "-", "Pass&word . . .",
                           "-", "&Print . . .", "P&rint Setup . . .", "-", "E&xit", "-", "&1 ", "&2 ", "&3 "}));
    EXPECT_EQ(menuLayout(w.FileImport), QStringList({"&Netscape Bookmarks . . .", "&Mosaic Hotlist . . ."}));
    EXPECT_EQ(
        menuLayout(w.ToolsMenu),
        QStringList({"[&Launch Winsock Tool]", "&Configure Winsock Tools . . .", "-", "&Generate Site List . . ."}));
    // The launch items carry the tools' descriptions (none without a
    // settings file).
    EXPECT_EQ(menuLayout(w.ToolsLaunchWinsockTool), QStringList({"", "-", "", "", "", "", "", "", "", "-", ""}));
    EXPECT_EQ(menuLayout(w.SitesListBoxMenu),
              QStringList({"Category Summary . . .", "Change Category Name . . .", "-", "&Delete Site Object",
                           "&Cut Site Object", "&Paste Site Object", "-", "Copy Site &Address",
                           "Copy Site Address As &URL", "-", "ListBox Color . . .", "ListBox Font . . ."}));
    EXPECT_EQ(menuLayout(w.LabelMenu),
              QStringList({"Change &Label . . .", "-", "Change &Font . . .", "Change &Color . . .", "-",
                           "Change F&ont (ALL) . . .", "Change Color (&ALL) . . .", "-", "&Hide Field"}));

    // The tool-index and site-type tags of the items.
    for (const ToolIndex tool : AllTools)
        EXPECT_EQ(w.LaunchMenuItem(tool)->data().toInt(), indexNumber(tool));
    EXPECT_EQ(w.LaunchMenuItem(ToolIndex::Manager), w.LaunchTCPIPMenuItem);
    // The number of tools used as an index belongs to no item, and the lookup answers with a null
    // pointer, which a caller has to expect.
    EXPECT_EQ(w.LaunchMenuItem(ToolIndex{AllTools.size()}), nullptr);
    EXPECT_EQ(w.SiteTypeMenuItem(SiteTypes::Telnet), w.SitesTelnet);
    EXPECT_EQ(w.SiteTypeButton(SiteTypes::EMail), w.EMailButton);
    // SiteTypes::All names no single type, so it has no button and the lookup gives a null
    // pointer.
    EXPECT_EQ(w.SiteTypeButton(SiteTypes::All), nullptr);
    // The recent-file items count from 0 in their data: the third one holds 2.
    EXPECT_EQ(w.FileRecent3->data().toInt(), 2);
}

TEST_F(MainWindowTest, ButtonsStandInTheirGroups)
{
    TCorvaneMainWindow& w = open();
    struct Place {
        QToolButton* button;
        QPoint at;
    };
    // Positions are relative to the parent widget, so equal-looking values in different panels do
    // not collide. The tool buttons listed here stand in steps of 48: 32, 80, then five steps on
    // 320, and 368.
    const Place places[] = {
        {w.NewDatabaseSpeedButton, {2, 0}},   {w.SaveDatabaseSpeedButton, {52, 0}},
        {w.CutSpeedButton, {85, 0}},          {w.FindSpeedButton, {168, 0}},
        {w.SiteHeadersSpeedButton, {301, 0}}, {w.TCPIPManButton, {3, 32}},
        {w.WWWWinsockButton, {3, 80}},        {w.TelnetWinsockButton, {3, 320}},
        {w.User1WinsockButton, {3, 368}},     {w.WWWButton, {3, 3}},
        {w.ArchieButton, {368, 3}},           {w.TelnetButton, {433, 3}},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.button->pos(), place.at) << place.button->objectName().toStdString();
    EXPECT_EQ(w.CfgWinsockSpeedButton->toolTip(), "Configure external\nwinsock tools");
    EXPECT_EQ(w.User1WinsockButton->statusTip(), "") << "the user program's description";
    EXPECT_EQ(w.GopherButton->text(), "Gopher");
}

// Every command's control carries the help topic of its row, and F1 opens
// that topic: on a button, on an item highlighted in its menu, on a menu's
// title highlighted where it hangs and inside the open menu.
TEST_F(MainWindowTest, HelpContextsFollowTheTable)
{
    TCorvaneMainWindow& w = open();
    for (const Command& command : TCorvaneMainWindow::Commands()) {
        QObject* control = w.CommandControl(command);
        // The holder is the menu in which an item hangs. It is looked up only for commands placed
        // in a menu and is null for the others.
        QMenu* holder = command.place == CommandPlace::InMenu ? w.*command.menu : nullptr;
        // A control is either an action or a widget, and qobject_cast gives null for the kind it
        // is not. The assertion below stops the test before a null widget could reach
        // helpContext().
        auto* action = qobject_cast<QAction*>(control);
        auto* widget = qobject_cast<QWidget*>(control);
        ASSERT_TRUE(action || widget) << command.name;
        EXPECT_EQ(action ? helpContext(action) : helpContext(widget), command.helpContext) << command.name;
        // For a command without a topic the comparison above is the whole check; which topic F1
        // would then find is left open.
        if (command.helpContext == HelpTopic::None)
            continue;
        std::vector<HelpTopic> opened;
        // A QMenu is a widget as well, so it is asked for before the plain widget case. It is
        // tried open with nothing highlighted and then as a highlighted title in its holder; a
        // pop-up menu hangs under no title and skips the second.
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            opened.push_back(effectiveHelpContext(nullptr, menu));
            if (command.place != CommandPlace::PopupMenu)
                opened.push_back(effectiveHelpContext(menu->menuAction(), holder));
        } else if (action) {
            opened.push_back(effectiveHelpContext(action, holder));
        } else {
            opened.push_back(effectiveHelpContext(widget));
        }
        for (HelpTopic topic : opened)
            EXPECT_EQ(topic, command.helpContext) << command.name;
    }

    // The controls that are no command, and the common dialogs.
    const std::pair<const char*, HelpTopic> others[] = {
        {"SitesListBox", HelpTopic::SiteList},
        {"SiteEntryGroupBox", HelpTopic::SiteEntry},
        {"RatingScrollBar", HelpTopic::SiteEntry},
        {"SiteNameEditBox", HelpTopic::SiteEntry},
        {"DescriptionEditBox", HelpTopic::SiteEntry},
        {"UpdateButton", HelpTopic::SiteEntry},
        {"ToolbarPanel", HelpTopic::Toolbar},
        {"SiteTypePanel", HelpTopic::SiteTypeAndToolButtons},
        {"StatusBarPanel", HelpTopic::StatusBar},
        {"FileNamePanel", HelpTopic::StatusBar},
        {"FileOpenDialog", HelpTopic::OpenDatabase},
        {"FileSaveDialog", HelpTopic::SaveDatabase},
        {"CategoryTabSet", HelpTopic::Categories},
        {"CorvaneFontDialog", HelpTopic::FontsAndColours},
        {"CorvaneColorDialog", HelpTopic::FontsAndColours},
        {"HintPanel", HelpTopic::None},
        {"SitesBoxHeader", HelpTopic::None},
    };
    // The controls and dialogs are found by object name among the window's descendants, so
    // renaming one breaks this lookup even though the code still compiles.
    for (const auto& [name, topic] : others) {
        const auto* control = w.findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(helpContext(control), topic) << name;
    }
}

// F1 on the user program's tool button opens the topic of the Winsock tools,
// on every other tool button that of the buttons.
TEST_F(MainWindowTest, F1OnAToolButtonOpensItsTopic)
{
    // A button of a tool without a program is disabled and takes no focus.
    settingsFile("[Winsock Tools Executables]\r\nWWW=sh\r\nEMail=sh\r\nFTP=sh\r\nFSP=sh\r\nGopher=sh\r\n"
                 "Archie=sh\r\nTelnet=sh\r\nManager=sh\r\nUser1=sh\r\n");
    // The help file is copied into the test folder before any key is pressed, since F1 needs it
    // there to show a topic.
    std::filesystem::copy_file(std::filesystem::path(WAVENEST_TEST_DATA) / ".." / ".." / "assets" / "WAVENEST.HLP",
                               file("WAVENEST.HLP"));
    installHelpKeyHandler(*static_cast<QApplication*>(QCoreApplication::instance()));
    TCorvaneMainWindow& w = open();
    for (ToolIndex tool : AllTools) {
        QToolButton* button = w.ToolButton(tool);
        // The help window of the round before may have taken the activation, and a widget gets the
        // keyboard focus only in the active window. The focus can also arrive late, hence the wait
        // before the key press.
        QApplication::setActiveWindow(&w);
        button->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([button] { return QApplication::focusWidget() == button; }))
            << button->objectName().toStdString();
        QTest::keyClick(button, Qt::Key_F1);
        HelpWindow* help = lastHelpWindow();
        // The visibility counts as much as the pointer: the window from the round before was
        // closed, so finding it again would fail here and not pass for a new one.
        ASSERT_TRUE(help && help->isVisible()) << button->objectName().toStdString();
        const HelpTopic topic =
            tool == ToolIndex::User1 ? HelpTopic::WinsockTools : HelpTopic::SiteTypeAndToolButtons;
        // CurrentTopic() gives the number as text, so the expected context number is turned into
        // text for the comparison.
        EXPECT_EQ(help->CurrentTopic(), QString::number(helpContextNumber(topic)))
            << button->objectName().toStdString();
        help->close();
    }
}

// Del, Ctrl+A and the list's other keys belong to the list only while it has
// the focus; elsewhere Del edits text and Ctrl+A is Sites > Archie.
TEST_F(MainWindowTest, TheSiteListKeysActOnlyWhileTheListHasTheFocus)
{
    TCorvaneMainWindow& w = open();
    // A disabled action ignores its shortcut. Enabling all five first makes the focus decide which
    // of them fires, not their state.
    for (QAction* action : {w.ListBoxDeleteSite, w.CopySiteAddress, w.SitesArchie, w.CategorySummaryPopupMenuItem,
                            w.SitesCategorySummary})
        action->setEnabled(true);
    // The spies count the triggered signals from here on and are never reset, so the numbers in
    // the second half include those of the first.
    QSignalSpy deleted(w.ListBoxDeleteSite, &QAction::triggered);
    QSignalSpy copied(w.CopySiteAddress, &QAction::triggered);
    QSignalSpy archie(w.SitesArchie, &QAction::triggered);
    QSignalSpy listSummary(w.CategorySummaryPopupMenuItem, &QAction::triggered);
    QSignalSpy menuSummary(w.SitesCategorySummary, &QAction::triggered);

    // One line selected: the list's rules offer Delete, and after it Copy
    // Site Address on the line then selected.
    w.SitesListBox->addItem("Site\thost");
    w.SitesListBox->addItem("Other\thost");
    w.SitesListBox->item(0)->setSelected(true);
    w.SitesListBox->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.SitesListBox->hasFocus(); }));
    QTest::keyClick(w.SitesListBox, Qt::Key_Delete);
    QTest::keyClick(w.SitesListBox, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+L belongs to a list action and to a Sites menu action. If both were reachable at once,
    // Qt would call the key ambiguous and trigger neither, so the one count of 1 and the other of
    // 0 show that the list's action alone answered.
    QTest::keyClick(w.SitesListBox, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(copied.count(), 1);
    EXPECT_EQ(archie.count(), 0);
    EXPECT_EQ(listSummary.count(), 1);
    EXPECT_EQ(menuSummary.count(), 0);

    w.CategoryTabSet->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CategoryTabSet->hasFocus(); }));
    QTest::keyClick(w.CategoryTabSet, Qt::Key_Delete);
    QTest::keyClick(w.CategoryTabSet, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.CategoryTabSet, Qt::Key_L, Qt::ControlModifier);
    // The list's counts stay at 1 from the first half, while the two actions of the Sites menu go
    // from 0 to 1: the same keys now reach the menu bar.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(copied.count(), 1);
    EXPECT_EQ(archie.count(), 1);
    EXPECT_EQ(listSummary.count(), 1);
    EXPECT_EQ(menuSummary.count(), 1);
}

} // namespace
} // namespace wavenest::test
