/*
 * Drives the main window's find command, site summary and site type buttons, and checks what the
 * window, the database and the shared search state hold afterwards. A test first queues on a
 * ModalBox the boxes it expects, in their order of appearance, then runs the command that opens
 * them, and calls verify() before it reads the results. The find text, the search state and the
 * find dialog are reached through globals, so the fixture sets them up anew for each test.
 * Database, settings and picture files have to be in place before open(), since the window reads
 * them at its start.
 */
#include "ui/SiteWindowFixture.h"

#include "settings/IniData.h"
#include "sitedb/SiteList.h"
#include "ui/CorvSSum.h"
#include "ui/Finddlg.h"
#include "ui/ProbDlg.h"
#include "ui/SummaryTestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QListView>
#include <QMouseEvent>
#include <QRadioButton>

#include <functional>

namespace wavenest::test {
namespace {

// Holds the find dialog and the gestures shared by the tests below. The find tests add a set of
// stored sites through FindCommandTest, while the others start from an empty window or a file of
// their own.
class DialogCommandsTest : public SiteWindowFixture {
protected:
    // The find text and the search state outlive a single test. Without the two resets a find
    // would go on from the place where an earlier test stopped.
    void SetUp() override
    {
        SiteWindowFixture::SetUp();
        resetFindText();
        ResetSearchState();
        findDialog_ = std::make_unique<TFindSiteDialog>();
        // The program gets a plain pointer; findDialog_ stays the owner.
        FindSiteDialog = findDialog_.get();
    }

    // The base class goes first, so that whatever it still does with the window happens while the
    // find dialog exists.
    void TearDown() override
    {
        SiteWindowFixture::TearDown();
        findDialog_.reset();
    }

    // The find command as the user runs it: F2, the text, the type choice
    // (7 for all) and Find or Find Next.
    void find(ModalBox& boxes, const QString& text, const char* button = "Find", int siteType = SiteTypes::All,
              bool allFields = false)
    {
        // This only queues the answers and opens nothing; a runFind() or a click on the speed
        // button has to follow. Several calls may be queued in advance, and each opened dialog
        // then takes the next one.
        boxes.expect("Find Site")
            .inspect([siteType, allFields](QWidget* box) {
                auto* dialog = qobject_cast<TFindSiteDialog*>(box);
                // A failed ASSERT returns from this lambda only, not from the test.
                ASSERT_NE(dialog, nullptr);
                // The ids of this button group are the site type numbers, with SiteTypes::All as
                // one more, so the type can be used directly to pick its button.
                dialog->SiteTypeChoices->button(siteType)->click();
                dialog->SearchFieldChoices->button(allFields ? 1 : 0)->click();
                // The dialog can still show the text of the last find. With the focus in the box
                // and its text selected, typing "beta" over an old "beta" gives "beta" and not
                // "betabeta".
                dialog->FindEditBox->setFocus();
                dialog->FindEditBox->selectAll();
            })
            .type(text)
            .press(button);
    }

    void runFind() { window().EditFindSite->trigger(); }

    // A database file made before the window opens: a Database of its own
    // resets the program's site total.
    std::string writeDatabase(const std::string& name, const std::function<void(Database&)>& fill)
    {
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value.
        EXPECT_FALSE(window_) << "write database files before opening the window";
        Database db;
        fill(db);
        const std::string path = file(name).string();
        db.SaveToFile(path, nullptr);
        return path;
    }

    TSiteSummaryDialogBox& summary() { return *window().SiteSummaryDialogBox; }

    // Reads SummaryList, the order that is kept with the database. What is on the screen comes
    // from DisplayedEntries(), which summaryRow() uses, so the two must not be mixed when the
    // summary is sorted.
    std::vector<std::string> summaryOrder()
    {
        std::vector<std::string> names;
        for (const SummaryEntry& entry : summary().SummaryList)
            names.push_back(entry.Name);
        return names;
    }

    // The row counts displayed lines, as summaryRow() returns them. The click goes to the viewport
    // because a Qt item view takes its mouse events there and visualRect() is in viewport
    // coordinates.
    void clickSummaryLine(int row)
    {
        QListView* list = summary().SiteSummaryListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        settle();
    }

    // Returns the first displayed line of that name, so the name should be unique in the test's
    // sites. A name that is not there fails the test, and the -1 only satisfies the return type.
    int summaryRow(const std::string& name)
    {
        const SummaryEntries& lines = summary().DisplayedEntries();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].Name == name)
                return static_cast<int>(i);
        ADD_FAILURE() << "no summary line " << name;
        return -1;
    }

    std::unique_ptr<TFindSiteDialog> findDialog_;
};

// WWW sites in category 0, FTP sites in category 1.
class FindCommandTest : public DialogCommandsTest {
protected:
    // Leaves the window on the WWW type, category 0, with Home shown. The summary and the site
    // list are filled again from the database before the first site is selected, as the selection
    // needs a line to stand on.
    TCorvaneMainWindow& openWithSites()
    {
        TCorvaneMainWindow& w = open();
        addStoredSite(SiteTypes::WWW, "Home", "http://home.org");
        addStoredSite(SiteTypes::WWW, "News", "http://news.org");
        addStoredSite(SiteTypes::FTP, "Alpha", "ftp.alpha.org", 1);
        addStoredSite(SiteTypes::FTP, "Beta", "ftp.beta.org", 1);
        addStoredSite(SiteTypes::FTP, "Gamma", "ftp.gamma.org", 1);
        // Matches "beta" through its address alone and lies in category 2. So "beta" has this site
        // as a second FTP hit, while "beta.org" finds only Beta.
        addStoredSite(SiteTypes::FTP, "Elsewhere", "ftp.beta.net", 2);
        w.SiteSummaryDialogBox->InitSiteSummary(w.SiteDatabase.get(), w.Settings.get());
        w.FillSiteList();
        w.SelectFirstSite();
        return w;
    }
};

// The search runs over all types while the window shows WWW, so type, menu mark, entry boxes,
// category tab and selection all have to follow the hit. Typing "BETA.org" for the stored
// ftp.beta.org also shows that case does not matter.
TEST_F(FindCommandTest, AHitOfAnotherTypeSwitchesTheWindowAndSelectsOnlyItsLine)
{
    TCorvaneMainWindow& w = openWithSites();
    ModalBox boxes;
    find(boxes, "BETA.org");
    runFind();
    boxes.verify();

    EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
    EXPECT_TRUE(w.FTPButton->isChecked());
    EXPECT_EQ(checkedMenuType(), SiteTypes::FTP);
    EXPECT_FALSE(w.LoginNameEditBox->isHidden());
    EXPECT_TRUE(w.URLTypeRadioGroup->isHidden());
    EXPECT_EQ(w.CurrentCategory, 1);
    EXPECT_EQ(w.CategoryTabSet->currentIndex(), 1);
    // Only category 1 is listed; Elsewhere, an FTP site of category 2, must be absent.
    EXPECT_EQ(lines(), (QStringList{"Alpha\tftp.alpha.org", "Beta\tftp.beta.org", "Gamma\tftp.gamma.org"}));
    EXPECT_EQ(selectedRows(), QList<int>{1});
    EXPECT_EQ(w.SiteNameEditBox->text(), "Beta");
    EXPECT_EQ(w.LoginNameEditBox->text(), "anon");
    EXPECT_TRUE(w.PrevSiteButton->isEnabled());
    EXPECT_TRUE(w.NextSiteButton->isEnabled());
    EXPECT_FALSE(w.HasUnsavedEntryEdits());
    EXPECT_EQ(SearchState.SiteType, SiteTypes::FTP);
    // The position is the one after the hit: in the FTP list Alpha is 0 and Beta is 1, so the next
    // search starts at 2.
    EXPECT_EQ(SearchState.Position, 2);
}

TEST_F(FindCommandTest, AHitWithoutHostNameIsFoundInTheListByItsIPAddress)
{
    TCorvaneMainWindow& w = openWithSites();
    // "--" is the marker for a field without a value. The list line is then built from the IP
    // address, so the hit has to be looked up as "Bare" with 10.1.2.3. Named has the same IP
    // address but is listed by its host name.
    addSite(*w.SiteDatabase, SiteTypes::Telnet, "Bare", "--", 3, "10.1.2.3");
    addSite(*w.SiteDatabase, SiteTypes::Telnet, "Named", "bare.host.org", 3, "10.1.2.3");
    ModalBox boxes;
    find(boxes, "10.1.2", "Find", SiteTypes::Telnet);
    runFind();
    boxes.verify();
    EXPECT_EQ(w.CurrentCategory, 3);
    EXPECT_EQ(lines(), (QStringList{"Bare\t10.1.2.3", "Named\tbare.host.org"}));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    // Row 0 of two lines: there is a next site but no previous one.
    EXPECT_FALSE(w.PrevSiteButton->isEnabled());
    EXPECT_TRUE(w.NextSiteButton->isEnabled());
}

TEST_F(FindCommandTest, FindNextWalksTheHitsThenReportsAndStartsAgain)
{
    TCorvaneMainWindow& w = openWithSites();
    addStoredSite(SiteTypes::WWW, "Betamax", "http://tapes.org", 4);
    ModalBox boxes;
    std::vector<QString> shown;
    find(boxes, "beta");
    runFind();
    shown.push_back(w.SiteNameEditBox->text());
    for (int i = 0; i < 2; ++i) {
        find(boxes, "beta", "Find Next");
        runFind();
        shown.push_back(w.SiteNameEditBox->text());
    }
    boxes.verify();
    // The walk crosses types and categories: first the WWW hit in category 4, then the FTP hits in
    // categories 1 and 2. Elsewhere counts because of its address ftp.beta.net.
    EXPECT_EQ(shown, (std::vector<QString>{"Betamax", "Beta", "Elsewhere"}));
    const QStringList before = lines();

    // After the last hit the search finds none once, and the window stays.
    ModalBox miss;
    // Filled when the box appears, so it has content only after runFind().
    Problem seen;
    find(miss, "beta", "Find Next");
    expectProblem(miss, seen);
    runFind();
    miss.verify();
    EXPECT_EQ(seen.text, "The string 'beta' was not found in the sites database.");
    EXPECT_EQ(seen.helpContext, HelpTopic::FindSite);
    EXPECT_EQ(w.SiteNameEditBox->text(), "Elsewhere");
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
    EXPECT_EQ(w.CurrentCategory, 2);
    EXPECT_EQ(lines(), before);

    ModalBox again;
    find(again, "beta", "Find Next");
    runFind();
    again.verify();
    EXPECT_EQ(w.SiteNameEditBox->text(), "Betamax");
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
    EXPECT_EQ(checkedMenuType(), SiteTypes::WWW);
}

// The two sites share their address, and their names differ only in case, which the search
// ignores. The list lookup must not ignore it: a lookup blind to case would select row 0 for both
// hits.
TEST_F(FindCommandTest, LinesThatDifferOnlyInCaseAreToldApart)
{
    TCorvaneMainWindow& w = openWithSites();
    addStoredSite(SiteTypes::FTP, "MIRROR", "ftp.mirror.org", 5);
    addStoredSite(SiteTypes::FTP, "mirror", "ftp.mirror.org", 5);
    ModalBox boxes;
    // Both dialogs are queued in advance; the first runFind() takes the Find, the second the Find
    // Next.
    find(boxes, "mirror");
    find(boxes, "mirror", "Find Next");
    runFind();
    ASSERT_EQ(w.SiteNameEditBox->text(), "MIRROR");
    EXPECT_EQ(selectedRows(), QList<int>{0});
    runFind();
    boxes.verify();
    EXPECT_EQ(w.SiteNameEditBox->text(), "mirror");
    EXPECT_EQ(lines(), (QStringList{"MIRROR\tftp.mirror.org", "mirror\tftp.mirror.org"}));
    EXPECT_EQ(selectedRows(), QList<int>{1});
}

TEST_F(FindCommandTest, CancelChangesNothingAndTheSpeedButtonOpensTheDialog)
{
    TCorvaneMainWindow& w = openWithSites();
    const QString shown = w.SiteNameEditBox->text();
    ModalBox boxes;
    boxes.expect("Find Site").type("beta").press("Cancel");
    click(w.FindSpeedButton);
    boxes.verify();
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
    EXPECT_EQ(w.SiteNameEditBox->text(), shown);
    // Still what SetUp() left there: the typed text must reach FindText only when the dialog is
    // not cancelled.
    EXPECT_EQ(FindText, "");
}

// How the user's unsaved edits meet a find or a summary click.
struct EditsCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* label;
    bool viaSummary;
    // The button pressed in the Confirm box: "Yes" gives up the edits and goes on, "No" stays with
    // them.
    const char* answer;
};

// Runs one body for both ways to another site, the find command and a summary click, with each of
// the two answers.
class UnsavedEditsTest : public FindCommandTest, public ::testing::WithParamInterface<EditsCase> { };

TEST_P(UnsavedEditsTest, AreAskedAboutFirstAndNoLeavesEverything)
{
    const EditsCase& c = GetParam();
    TCorvaneMainWindow& w = openWithSites();
    ASSERT_EQ(w.SiteNameEditBox->text(), "Home");
    type(w.User1EditBox, "my unsaved note");
    // A state that no search over these sites leaves behind, since none of them is an Archie site.
    // If it is unchanged after "No", the refused command has not touched the search position.
    const SearchStateRecord before{SiteTypes::Archie, 5};
    SearchState = before;
    // The snapshot takes in the first user field beside the list line, so a note that slipped into
    // a stored site would show in the comparison.
    std::vector<std::string> sitesBefore;
    for (SiteType type : {SiteTypes::WWW, SiteTypes::FTP})
        for (const auto& site : *w.SiteDatabase->GetSiteList(type))
            sitesBefore.push_back(siteListLine(*site) + "|" + site->GetUserFieldValue(0));

    ModalBox boxes;
    if (!c.viaSummary)
        find(boxes, "beta.org");
    // The find dialog comes before the question, so its answer is queued first. A summary click
    // leads straight to the question.
    boxes.expect("Confirm").press(c.answer);
    if (c.viaSummary) {
        w.SitesSiteSummaryClick();
        clickSummaryLine(summaryRow("Beta"));
    } else {
        runFind();
    }
    boxes.verify();

    std::vector<std::string> sitesAfter;
    for (SiteType type : {SiteTypes::WWW, SiteTypes::FTP})
        for (const auto& site : *w.SiteDatabase->GetSiteList(type))
            sitesAfter.push_back(siteListLine(*site) + "|" + site->GetUserFieldValue(0));
    // Holds for both answers: "Yes" drops the note, it does not save it, so the database is
    // neither changed nor marked as modified.
    EXPECT_EQ(sitesAfter, sitesBefore);
    EXPECT_FALSE(w.DatabaseModified);

    if (std::string(c.answer) == "No") {
        EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
        EXPECT_EQ(checkedMenuType(), SiteTypes::WWW);
        EXPECT_EQ(w.CurrentCategory, 0);
        EXPECT_EQ(w.SiteNameEditBox->text(), "Home");
        EXPECT_EQ(w.User1EditBox->text(), "my unsaved note");
        EXPECT_EQ(lines(), (QStringList{"Home\thttp://home.org", "News\thttp://news.org"}));
        EXPECT_EQ(SearchState.SiteType, before.SiteType);
        EXPECT_EQ(SearchState.Position, before.Position);
    } else {
        EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
        EXPECT_EQ(w.SiteNameEditBox->text(), "Beta");
        // The stored marker of the found site; the note typed for Home must not be carried over to
        // Beta.
        EXPECT_EQ(w.User1EditBox->text(), "--");
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, UnsavedEditsTest,
                         ::testing::Values(EditsCase{"find_no", false, "No"}, EditsCase{"find_yes", false, "Yes"},
                                           EditsCase{"summary_no", true, "No"}, EditsCase{"summary_yes", true, "Yes"}),
                         [](const ::testing::TestParamInfo<EditsCase>& info) { return std::string(info.param.label); });

// ---- the summary in the main window

TEST_F(FindCommandTest, ASummaryLineOfAnotherCategoryShowsItsSiteAndMovesTheSearchPosition)
{
    // Gamma is the third FTP site, index 2, and the last line of category 1. That gives selected
    // row 2, no next site and a search position of 3.
    TCorvaneMainWindow& w = openWithSites();
    ModalBox boxes;
    click(w.SiteSummSpeedButton);
    ASSERT_TRUE(summary().isVisible());
    clickSummaryLine(summaryRow("Gamma"));

    EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
    EXPECT_EQ(checkedMenuType(), SiteTypes::FTP);
    EXPECT_EQ(w.CurrentCategory, 1);
    EXPECT_EQ(w.CategoryTabSet->currentIndex(), 1);
    EXPECT_EQ(w.SiteNameEditBox->text(), "Gamma");
    EXPECT_EQ(selectedRows(), QList<int>{2});
    EXPECT_TRUE(w.PrevSiteButton->isEnabled());
    EXPECT_FALSE(w.NextSiteButton->isEnabled());
    EXPECT_EQ(SearchState.SiteType, SiteTypes::FTP);
    EXPECT_EQ(SearchState.Position, 3);

    // A Find Next goes on after the site the summary showed.
    find(boxes, "ftp.", "Find Next", SiteTypes::FTP);
    runFind();
    boxes.verify();
    // The search went on at position 3, where Elsewhere stands. Every FTP address here contains
    // "ftp.", so a search from the start would have given Alpha.
    EXPECT_EQ(w.SiteNameEditBox->text(), "Elsewhere");
}

// Category 40 matches no category of the window. The summary still lists the site, but a click on
// it has to end in the problem box before type, category or entry are switched.
TEST_F(FindCommandTest, ASiteOfNoCategoryGivesTheCorruptBoxAndSwitchesNothing)
{
    TCorvaneMainWindow& w = openWithSites();
    addSite(*w.SiteDatabase, SiteTypes::Gopher, "Stray", "stray.org", 40);
    // Stray was added to the database after the summary had been filled, so the summary is filled
    // again to get a line to click.
    w.SiteSummaryDialogBox->InitSiteSummary(w.SiteDatabase.get(), w.Settings.get());
    const QStringList before = lines();
    ModalBox boxes;
    Problem seen;
    expectProblem(boxes, seen);
    w.SitesSiteSummaryClick();
    clickSummaryLine(summaryRow("Stray"));
    boxes.verify();
    EXPECT_EQ(seen.text, "There is a problem with your database file. The record Stray is corrupt.");
    EXPECT_EQ(seen.helpContext, HelpTopic::DamagedDatabaseOrSettings);
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
    EXPECT_EQ(w.CurrentCategory, 0);
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(w.SiteNameEditBox->text(), "Home");
}

TEST_F(DialogCommandsTest, TheSummaryFollowsInsertUpdateDeleteCutAndPaste)
{
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    insertSite("Charlie", "http://charlie.org");
    insertSite("Alpha", "http://alpha.org");
    insertSite("Bravo", "http://bravo.org");
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"Charlie", "Alpha", "Bravo"}));

    // An update is a removal and an insert: the site moves to the end.
    clickLine(lines().indexOf("Charlie\thttp://charlie.org"));
    type(w.PortNumberEditBox, "8080");
    click(w.UpdateButton);
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));

    // Rows are looked up by their text, because the site list has its own order and not that of
    // the summary.
    clickLine(lines().indexOf("Alpha\thttp://alpha.org"));
    w.ListBoxDeleteSite->trigger();
    settle();
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"Bravo", "Charlie"}));
    const TSiteList& web = *w.SiteDatabase->GetSiteList(SiteTypes::WWW);
    // A delete closes the gap: Bravo moves from 1 to 0 and Charlie from 2 to 1. The stored indexes
    // must follow, not just the lines of the summary.
    for (const auto& site : web)
        EXPECT_EQ(site->SummaryIndex(), site->SiteName() == "Bravo" ? 0 : 1) << site->SiteName();

    // A cut site leaves the summary and comes back at its end when pasted.
    insertSite("Delta", "http://delta.org");
    clickLine(lines().indexOf("Bravo\thttp://bravo.org"));
    w.ListBoxCutSite->trigger();
    settle();
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"Charlie", "Delta"}));
    clickTab(1);
    w.ListBoxPasteSite->trigger();
    settle();
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"Charlie", "Delta", "Bravo"}));
    // The rule behind all these commands: the SummaryIndex() of a site is the place of its entry
    // in SummaryList. at() throws if an index lies outside the list.
    for (const auto& site : web)
        EXPECT_EQ(summary().SummaryList.at(static_cast<std::size_t>(site->SummaryIndex())).Name, site->SiteName());
    boxes.verify();
}

// The summary holds Home, Mid, Home, and the cut site is the last one. Removing the first entry
// with the right name would leave Mid, Home and take the place of the wrong site.
TEST_F(DialogCommandsTest, CuttingOneOfTwoSitesOfOneNameKeepsTheOthersPlace)
{
    TCorvaneMainWindow& w = open();
    ModalBox boxes;
    auto first = addStoredSite(SiteTypes::WWW, "Home", "http://a.org", 0);
    addStoredSite(SiteTypes::WWW, "Mid", "http://mid.org", 0);
    addStoredSite(SiteTypes::WWW, "Home", "http://b.org", 1);
    clickTab(1);
    clickLine(0);
    w.ListBoxCutSite->trigger();
    settle();
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"Home", "Mid"}));
    EXPECT_EQ(first->SummaryIndex(), 0);
    boxes.verify();
}

TEST_F(DialogCommandsTest, ADragReorderIsKeptAfterSaveAndReopen)
{
    const std::string path = writeDatabase("order.sdb", [](Database& db) {
        for (const char* name : {"One", "Two", "Three"})
            addSite(db, SiteTypes::Gopher, name, std::string(name) + ".org");
    });
    TCorvaneMainWindow& w = open(QString::fromStdString(path));
    ModalBox boxes;
    w.SitesSiteSummaryClick();
    QListView* list = summary().SiteSummaryListBox;
    QWidget* viewport = list->viewport();
    const QPoint from = list->visualRect(list->model()->index(2, 0)).center();
    const QPoint to = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    // Six moves lead from the third line to the first; at i = 6 the point equals the target. They
    // are built by hand so that each carries the pressed left button, without which a view sees a
    // plain move and no drag.
    for (int i = 1; i <= 6; ++i) {
        const QPoint at = from + (to - from) * i / 6;
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    settle();
    ASSERT_EQ(summaryOrder(), (std::vector<std::string>{"Three", "One", "Two"}));

    // Set by hand, so the save does not depend on whether a reorder alone marks the database as
    // modified.
    w.SetModified(true);
    EXPECT_TRUE(w.FileSaveDatabaseClick());
    // A new database empties the summary, so the order seen after reopening can only come from the
    // file.
    w.FileNewDatabaseClick();
    EXPECT_TRUE(summaryOrder().empty());
    ASSERT_TRUE(w.OpenDatabaseFile(path));
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"Three", "One", "Two"}));
    boxes.verify();
}

TEST_F(DialogCommandsTest, SortedAtTheStartIsKeptByTheNextSave)
{
    const std::string path = writeDatabase("sorted.sdb", [](Database& db) {
        for (const char* name : {"zulu", "Alpha", "mike"})
            addSite(db, SiteTypes::WWW, name, std::string(name) + ".org");
    });
    settingsFile("[Desktop State]\r\nSiteSummarySorted=1\r\n");
    TCorvaneMainWindow& w = open(QString::fromStdString(path));
    ModalBox boxes;
    w.SetModified(true);
    EXPECT_TRUE(w.FileSaveDatabaseClick());

    // A Database of its own resets the program's site total, which is harmless at this point as no
    // total is looked at afterwards.
    Database reread;
    ASSERT_EQ(reread.LoadFromFile(path, nullptr), 0);
    std::vector<std::pair<std::string, int>> positions;
    for (const auto& site : *reread.GetSiteList(SiteTypes::WWW))
        positions.emplace_back(site->SiteName(), site->SummaryIndex());
    // The list keeps the order in which the sites were added; the sorting shows only in the
    // positions: Alpha 0, mike 1, zulu 2.
    EXPECT_EQ(positions, (std::vector<std::pair<std::string, int>>{{"zulu", 2}, {"Alpha", 0}, {"mike", 1}}));
    boxes.verify();
}

TEST_F(DialogCommandsTest, AFileWithACorruptPositionIsReportedAndSavedRepaired)
{
    const std::string path = writeDatabase("corrupt.sdb", [](Database& db) {
        addSite(db, SiteTypes::FTP, "a", "a.org")->SetSummaryIndex(0);
        addSite(db, SiteTypes::FTP, "b", "b.org")->SetSummaryIndex(1);
        // Three sites can have the positions 0 to 2, so 5 points past the end and makes this
        // record the corrupt one.
        addSite(db, SiteTypes::FTP, "c", "c.org")->SetSummaryIndex(5);
    });
    ModalBox boxes;
    Problem seen;
    // Queued before open(), because the box already appears while the file is loaded at the start.
    expectProblem(boxes, seen);
    TCorvaneMainWindow& w = open(QString::fromStdString(path));
    boxes.verify();
    EXPECT_EQ(seen.text, "There is a problem with your database file. The record c is corrupt.");
    EXPECT_EQ(summaryOrder(), (std::vector<std::string>{"a", "b", "c"}));

    ModalBox quiet;
    w.SetModified(true);
    EXPECT_TRUE(w.FileSaveDatabaseClick());
    ASSERT_TRUE(w.OpenDatabaseFile(path));
    quiet.verify();
    // Opening the saved file brings no box: c was given the free place 2 and the save wrote it.
    EXPECT_EQ(quiet.handled(), 0);
    EXPECT_EQ(w.SiteDatabase->GetSiteList(SiteTypes::FTP)->At(2)->SummaryIndex(), 2);
}

TEST_F(DialogCommandsTest, TheSummaryOpenAtCloseIsOpenAtTheNextStart)
{
    TCorvaneMainWindow& first = open();
    EXPECT_FALSE(first.SiteSummaryDialogBox->isVisible());
    first.SitesSiteSummary->trigger();
    EXPECT_TRUE(first.SiteSummaryDialogBox->isVisible());
    EXPECT_TRUE(first.close());
    // The first window has to be gone before a second start can be played. The settings file is
    // all that connects the two.
    window_.reset();
    EXPECT_NE(settingsText().find("SiteSummaryOpen=1"), std::string::npos);

    TCorvaneMainWindow& second = open();
    EXPECT_TRUE(second.SiteSummaryDialogBox->isVisible());
    second.SiteSummaryDialogBox->OkButton->click();
    EXPECT_TRUE(second.close());
    // Read right after close(), while the window still exists, so it is closing that writes the
    // setting.
    EXPECT_NE(settingsText().find("SiteSummaryOpen=0"), std::string::npos);
}

// ---- the site-type buttons

struct PictureCase {
    const char* label;
    const char* file;
    const char* content; // null: the file is missing
    const char* problem;
    bool commandLineFile; // the start opens a file, which sets the buttons up once more
};

// Each case spoils one picture file before the start and expects just the button of that picture
// to stay without an icon.
class SiteTypePicturesTest : public DialogCommandsTest, public ::testing::WithParamInterface<PictureCase> { };

TEST_P(SiteTypePicturesTest, AFaultyPictureIsReportedAndTheOthersStillLoad)
{
    const PictureCase& c = GetParam();
    if (c.content)
        writeFileBytes(file(c.file), c.content);
    else
        std::filesystem::remove(file(c.file));
    const std::string path = c.commandLineFile
        ? writeDatabase("start.sdb", [](Database& db) { addSite(db, SiteTypes::FSP, "fsp", "fsp.org"); })
        : std::string();
    // One start reports the same faulty picture twice, first for the summary and then for the
    // buttons. The number stays at two when a file is opened at the start, although the buttons
    // are set up once more.
    ModalBox boxes;
    Problem summaryBox, buttonBox;
    expectProblem(boxes, summaryBox);
    expectProblem(boxes, buttonBox);
    TCorvaneMainWindow& w = open(QString::fromStdString(path));
    boxes.verify();

    EXPECT_EQ(summaryBox.helpContext, HelpTopic::SiteTypeNamesAndPictures);
    EXPECT_EQ(buttonBox.text, c.problem);
    EXPECT_EQ(buttonBox.helpContext, HelpTopic::None);
    for (SiteType type = 0; type < SiteTypes::Used; ++type) {
        QToolButton* button = w.SiteTypeButton(type);
        EXPECT_EQ(button->text().toStdString(), w.SiteDatabase->GetSiteTypeName(type));
        // The faulty type is recognised by the name of its picture file, so the loop needs no type
        // number in the case.
        const bool faulty = w.SiteDatabase->GetSiteTypeBitmap(type) == c.file;
        EXPECT_EQ(button->icon().isNull(), faulty) << button->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SiteTypePicturesTest,
    ::testing::Values(PictureCase{"missing", "WWW.BMP", nullptr, "The bitmap file WWW.BMP could not be found.", false},
                      PictureCase{"not_a_bitmap", "FTP.BMP", "plain text\n",
                                  "The bitmap FTP.BMP is not a Windows-compatible bitmap file.", false},
                      PictureCase{"missing_with_a_file_opened_at_the_start", "WWW.BMP", nullptr,
                                  "The bitmap file WWW.BMP could not be found.", true}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.label); });

TEST_F(DialogCommandsTest, TheButtonsShowTheSiteTypesOfAnOpenedFile)
{
    writeFileBytes(file("MINE.BMP"), readFileBytes(file("WWW.BMP")));
    const std::string path = writeDatabase("types.sdb", [](Database& db) {
        // The stored name is a full Windows path, while the picture lies in the test's own
        // directory. The icon checked below shows that the directory in the name does not keep the
        // picture from loading.
        db.SetSiteType(SiteTypes::Gopher, "Holes", "C:\\WAVENEST\\MINE.BMP");
        addSite(db, SiteTypes::Gopher, "g", "g.org");
    });
    ModalBox boxes;
    TCorvaneMainWindow& w = open(QString::fromStdString(path));
    boxes.verify();
    EXPECT_EQ(boxes.handled(), 0);
    EXPECT_EQ(w.GopherButton->text(), "Holes");
    EXPECT_FALSE(w.GopherButton->icon().isNull());
    EXPECT_EQ(w.WWWButton->size(), QSize(73, 25));
    EXPECT_EQ(w.ArchieButton->size(), QSize(65, 25));
}

} // namespace
} // namespace wavenest::test
