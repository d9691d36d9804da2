/*
 * Runs the site summary window on a small database in a temporary folder and checks that the lines
 * shown, the master list and the index stored in each site stay in step. The fixture writes the
 * settings and pictures, opens the window and records each site the window asks to show. The tests
 * then act through tabs, check boxes, mouse and keys, or call the window's add, remove and
 * renumber methods directly. A ModalBox is set up before a step that may report a problem, and is
 * asked afterwards what it handled. Later tests cover faulty pictures, resizing and the saved
 * window placement.
 */
#include "ui/CorvSSum.h"

#include "settings/IniData.h"
#include "sitedb/SiteList.h"
#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"
#include "support/gui_WindowFrame.h"
#include "ui/ProbDlg.h"
#include "ui/SummaryTestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wavenest::test {
namespace {

// Neither red nor yellow, so one pixel is enough to tell the picture, its recoloured column and
// the line's background apart.
const QRgb PictureColour = qRgb(0, 0, 200);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Yellow = qRgb(255, 255, 0);

// A 32 x 16 site-type picture: blue with a pure red column at x = 1.
void writePicture(const std::filesystem::path& file)
{
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(PictureColour);
    for (int y = 0; y < 16; ++y)
        image.setPixel(1, y, Red);
    // A fatal assertion leaves only this helper, not the calling test, and it requires the
    // function to return void.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
}

class SiteSummaryTest : public ::testing::Test {
protected:
    // folder_ is a member and so exists before this runs. A picture is written for each default
    // name because one missing file is enough to make the window report a problem in every test
    // that opens it.
    void SetUp() override
    {
        InitSettingsFileName();
        for (std::string_view name : DefaultBitmapFiles)
            writePicture(folder_.file(std::string(name)));
    }

    void TearDown() override
    {
        // The window goes first: it was given plain pointers to settings_ and db_, and its
        // callback uses chosen_ and answer_. Those two are declared after summary_ and would
        // otherwise be destroyed before it.
        summary_.reset();
        settings_.reset();
    }

    // Call this before the TIniData is made, so that the text is in place when the settings are
    // first read.
    void settingsFile(const std::string& text) { writeFileBytes(folder_.file("WAVENEST.INI"), text); }

    // The window made and initialised with the database (and the settings
    // when withSettings), then shown.
    TSiteSummaryDialogBox& open(bool withSettings = true)
    {
        // This frees the settings of an earlier call, which an earlier window may still point to.
        // A test that opens twice resets summary_ first, as removeAndLook does.
        settings_ = std::make_unique<TIniData>();
        summary_ = std::make_unique<TSiteSummaryDialogBox>();
        // Set before InitSiteSummary so that no choice can be missed. answer_ is read at each
        // call, so a test can change it while the window is open; false stands for a refused show.
        summary_->ShowChosenSite = [this](const std::shared_ptr<BaseInternetInfo>& site, SiteType type) {
            chosen_.push_back({site, type});
            return answer_;
        };
        summary_->InitSiteSummary(&db_, withSettings ? settings_.get() : nullptr);
        summary_->show();
        // The mouse and pixel helpers need real line rectangles, which are dependable only once
        // the window is on the screen. This cannot be an ASSERT because the function returns a
        // reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(summary_.get()));
        return *summary_;
    }

    // The names on the screen, narrowed by the current tab and perhaps sorted. Compare with
    // master().
    std::vector<std::string> lines() const
    {
        std::vector<std::string> names;
        for (const SummaryEntry& entry : summary_->DisplayedEntries())
            names.push_back(entry.Name);
        return names;
    }

    // The names of the whole summary order, over all types. Changing the tab or clicking the
    // sorted box leaves it alone, and a site's SummaryIndex is its place in this list.
    std::vector<std::string> master() const
    {
        std::vector<std::string> names;
        for (const SummaryEntry& entry : summary_->SummaryList)
            names.push_back(entry.Name);
        return names;
    }

    // row counts displayed lines, not places in the master list, and the point is in viewport
    // coordinates, which the mouse helpers need.
    QPoint lineCentre(int row) const
    {
        QListView* list = summary_->SiteSummaryListBox;
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    void clickLine(int row)
    {
        // An item view takes its mouse input through the viewport, so the click goes there and not
        // to the list widget. Pending events are then run so that their effects are visible to the
        // checks.
        QTest::mouseClick(summary_->SiteSummaryListBox->viewport(), Qt::LeftButton, {}, lineCentre(row));
        QCoreApplication::processEvents();
    }

    // A press at from, moves in small steps to to, and the release there.
    void drag(const QPoint& from, const QPoint& to)
    {
        QWidget* viewport = summary_->SiteSummaryListBox->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing spreads the steps evenly: over 40 pixels they fall at 5,
            // 10 and so on, and step 8 lands exactly on to.
            const QPoint at = from + (to - from) * i / steps;
            // A move has no causing button, so the held one is given only in the buttons argument.
            // Without it the list would see a hover instead of a drag.
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }

    // Declared first, hence destroyed last: the folder outlives the window, which writes its
    // placement to the settings file there.
    TempCurrentDir folder_;
    Database db_;
    std::unique_ptr<TIniData> settings_;
    std::unique_ptr<TSiteSummaryDialogBox> summary_;
    struct Choice {
        std::shared_ptr<BaseInternetInfo> site;
        SiteType type;
    };
    std::vector<Choice> chosen_;
    bool answer_ = true;
};

TEST_F(SiteSummaryTest, ListsEverySiteInSummaryOrderWithThePictureOfItsType)
{
    auto ftp = addSite(db_, SiteTypes::FTP, "Files", "ftp.files.org");
    auto web = addSite(db_, SiteTypes::WWW, "Web", "http://web.org");
    auto tel = addSite(db_, SiteTypes::Telnet, "Shell", "shell.org");
    // Together with the next line this makes the summary order differ from the order of adding, in
    // which "Web" comes before "Shell".
    web->SetSummaryIndex(2);
    tel->SetSummaryIndex(1);
    db_.SetSiteType(SiteTypes::FTP, "Files!", "FTP.BMP");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    s.OnActivate();

    EXPECT_EQ(lines(), (std::vector<std::string>{"Files", "Shell", "Web"}));
    EXPECT_EQ(master(), lines());
    EXPECT_EQ(s.DisplayedEntries()[1].Type, SiteTypes::Telnet);
    EXPECT_EQ(s.SiteSummaryTabSet->tabText(0), "All");
    // Tab 0 shows all types, so the tab of a type is its number plus one. The text must be the
    // name just set in the database.
    EXPECT_EQ(s.SiteSummaryTabSet->tabText(SiteTypes::FTP + 1), "Files!");
    EXPECT_EQ(s.SiteSummaryTabSet->tabText(SiteTypes::Telnet + 1), "Telnet");

    // The picture is drawn at the line's left edge with its red in the
    // line's colour, and the name begins after it.
    const QImage shown = s.SiteSummaryListBox->viewport()->grab().toImage();
    const QRect second = s.SiteSummaryListBox->visualRect(s.SiteSummaryListBox->model()->index(1, 0));
    // The picture starts 2 pixels in, so its column x is at left + 2 + x. Column 0 is blue at 2,
    // the red column 1 is at 3 and shows the line's yellow, the last column 31 is at 33, and 36 is
    // already plain background.
    EXPECT_EQ(shown.pixel(second.left() + 2, second.top() + 8), PictureColour);
    EXPECT_EQ(shown.pixel(second.left() + 3, second.top() + 8), Yellow);
    EXPECT_EQ(shown.pixel(second.left() + 33, second.top() + 8), PictureColour);
    EXPECT_EQ(shown.pixel(second.left() + 36, second.top() + 8), Yellow);

    s.SiteSummaryTabSet->setCurrentIndex(SiteTypes::Telnet + 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Shell"}));
    EXPECT_EQ(s.TypeFilter, SiteTypes::Telnet);
    // The tab narrows only the lines; the master list still holds all three sites.
    EXPECT_EQ(master().size(), 3u);
    s.SiteSummaryTabSet->setCurrentIndex(0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Files", "Shell", "Web"}));
    boxes.verify();
    EXPECT_EQ(boxes.handled(), 0);
}

TEST_F(SiteSummaryTest, EmptyDatabaseLeavesBothListsEmpty)
{
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    EXPECT_TRUE(s.DisplayedEntries().empty());
    EXPECT_TRUE(s.SummaryList.empty());
    EXPECT_EQ(s.SiteSummaryListBox->model()->rowCount(), 0);
}

TEST_F(SiteSummaryTest, CorruptPositionsAreReportedOnceListedLastAndRepairedAtOnce)
{
    addSite(db_, SiteTypes::WWW, "a", "a.org")->SetSummaryIndex(0);
    addSite(db_, SiteTypes::WWW, "b", "b.org")->SetSummaryIndex(1);
    auto c = addSite(db_, SiteTypes::WWW, "c", "c.org");
    c->SetSummaryIndex(5);
    ModalBox boxes;
    Problem seen;
    // The expectation has to stand before open(), because the problem is reported while the window
    // is being initialised.
    expectProblem(boxes, seen);
    TSiteSummaryDialogBox& s = open();
    boxes.verify();

    EXPECT_EQ(seen.text, "There is a problem with your database file. The record c is corrupt.");
    EXPECT_EQ(seen.helpContext, HelpTopic::DamagedDatabaseOrSettings);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "c"}));
    // With three sites the valid places are 0 to 2. The 5 is out of range, so "c" goes last and
    // its place there, 2, is written back to the site.
    EXPECT_EQ(c->SummaryIndex(), 2);

    // The repaired position does not come back at the next rebuilds.
    ModalBox quiet;
    // Each change of tab rebuilds the lines. Going away and back is needed, as a QTabBar does
    // nothing when the current tab is set again.
    s.SiteSummaryTabSet->setCurrentIndex(SiteTypes::WWW + 1);
    s.SiteSummaryTabSet->setCurrentIndex(0);
    quiet.verify();
    EXPECT_EQ(quiet.handled(), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SiteSummaryTest, PositionBeyondSixteenBitsIsCorruptAndTheNewDatabaseReplacesTheOld)
{
    addSite(db_, SiteTypes::WWW, "old one", "old.org");
    addSite(db_, SiteTypes::FTP, "old two", "old.org");
    ModalBox boxes;
    Problem seen;
    TSiteSummaryDialogBox& s = open();
    EXPECT_EQ(lines(), (std::vector<std::string>{"old one", "old two"}));

    db_.ClearSites();
    auto first = addSite(db_, SiteTypes::WWW, "new", "new.org");
    auto far = addSite(db_, SiteTypes::Gopher, "far", "far.org");
    first->SetSummaryIndex(0);
    // Cut to 16 bits this would be 1, a free and valid place among two sites, and would pass
    // unnoticed. The repaired index is 1 as well, so it is the reported text that proves the
    // position was seen as corrupt.
    far->SetSummaryIndex(65536 + 1);
    expectProblem(boxes, seen);
    // A second call on the same window must replace both lists and not add to them; the old names
    // may not appear again.
    s.InitSiteSummary(&db_, settings_.get());
    boxes.verify();

    EXPECT_EQ(seen.text, "There is a problem with your database file. The record far is corrupt.");
    EXPECT_EQ(lines(), (std::vector<std::string>{"new", "far"}));
    EXPECT_EQ(master(), lines());
    EXPECT_EQ(far->SummaryIndex(), 1);
}

TEST_F(SiteSummaryTest, TwoSitesOfOneNameKeepAnEntryEach)
{
    auto first = addSite(db_, SiteTypes::WWW, "Home", "a.org");
    addSite(db_, SiteTypes::WWW, "Mid", "m.org");
    auto second = addSite(db_, SiteTypes::WWW, "Home", "b.org", 4);
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Home", "Mid", "Home"}));
    EXPECT_EQ(first->SummaryIndex(), 0);
    EXPECT_EQ(second->SummaryIndex(), 2);

    // The second one goes: the first keeps its place before "Mid".
    const auto removed = db_.RemoveSite(SiteTypes::WWW, 4, "Home\tb.org");
    // Stops the test if the wrong site or none came back, since the next line reads through the
    // pointer.
    ASSERT_EQ(removed, second);
    // The index, still 2 in the removed site, says which "Home" is meant. By name and type alone
    // the first match would go, and that is the entry at 0, whose site is still in the database.
    s.RemoveSummaryEntry(removed->SiteName(), SiteTypes::WWW, removed->SummaryIndex());
    EXPECT_EQ(master(), (std::vector<std::string>{"Home", "Mid"}));
    EXPECT_EQ(first->SummaryIndex(), 0);
    boxes.verify();
    EXPECT_EQ(boxes.handled(), 0);
}

TEST_F(SiteSummaryTest, SitesTheSummaryWasNotToldOfJoinItsEndAtTheNextRenumbering)
{
    addSite(db_, SiteTypes::WWW, "known", "k.org");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    // Taken in as an import that ended early takes them, before any rebuild.
    auto first = addSite(db_, SiteTypes::WWW, "new one", "n1.org");
    auto second = addSite(db_, SiteTypes::FTP, "new two", "n2.org");
    // The master list holds only "known" here. Renumbering finds two sites without an entry,
    // appends them and gives them 1 and 2.
    s.RenumberSummaryIndexes();
    EXPECT_EQ(lines(), (std::vector<std::string>{"known", "new one", "new two"}));
    EXPECT_EQ(master(), lines());
    EXPECT_EQ(first->SummaryIndex(), 1);
    EXPECT_EQ(second->SummaryIndex(), 2);
    // The positions are now in the sites themselves, so a fresh reading gives the same order and
    // has nothing to report.
    s.InitSiteSummary(&db_, settings_.get());
    boxes.verify();
    EXPECT_EQ(boxes.handled(), 0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"known", "new one", "new two"}));
}

TEST_F(SiteSummaryTest, SortedFromTheSettingsMakesTheSummaryOrderAlphabetical)
{
    settingsFile("[Desktop State]\r\nSiteSummarySorted=1\r\nSiteSummaryOnTop=0\r\n");
    auto zulu = addSite(db_, SiteTypes::WWW, "zulu", "z.org");
    auto bravo = addSite(db_, SiteTypes::FTP, "Bravo", "b.org");
    auto alpha = addSite(db_, SiteTypes::WWW, "alpha", "a.org");
    auto alphaFtp = addSite(db_, SiteTypes::FTP, "Alpha", "a.org");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();

    EXPECT_TRUE(s.SortedCheckBox->isChecked());
    // Names equal but for case keep their summary order.
    EXPECT_EQ(lines(), (std::vector<std::string>{"alpha", "Alpha", "Bravo", "zulu"}));
    // Sorting at initialisation reaches the master list and the stored positions, unlike a click
    // on the box, which changes only the lines.
    EXPECT_EQ(master(), lines());
    EXPECT_EQ(alpha->SummaryIndex(), 0);
    EXPECT_EQ(alphaFtp->SummaryIndex(), 1);
    EXPECT_EQ(bravo->SummaryIndex(), 2);
    EXPECT_EQ(zulu->SummaryIndex(), 3);

    // A new site goes to its alphabetical place on the screen and to the end
    // of the summary order; deleting another then removes that other line.
    addSite(db_, SiteTypes::WWW, "Charlie", "c.org");
    s.AddSummaryEntry("Charlie", SiteTypes::WWW);
    EXPECT_EQ(lines(), (std::vector<std::string>{"alpha", "Alpha", "Bravo", "Charlie", "zulu"}));
    EXPECT_EQ(master().back(), "Charlie");
    ASSERT_EQ(db_.RemoveSite(SiteTypes::FTP, 0, "Bravo"), bravo);
    s.RemoveSummaryEntry("Bravo", SiteTypes::FTP, bravo->SummaryIndex());
    EXPECT_EQ(lines(), (std::vector<std::string>{"alpha", "Alpha", "Charlie", "zulu"}));
    EXPECT_EQ(master(), (std::vector<std::string>{"alpha", "Alpha", "zulu", "Charlie"}));
}

TEST_F(SiteSummaryTest, SortedBoxSortsAtOnceKeepsTheSummaryOrderAndStoresTheChoice)
{
    addSite(db_, SiteTypes::WWW, "zulu", "z.org");
    addSite(db_, SiteTypes::WWW, "alpha", "a.org");
    addSite(db_, SiteTypes::WWW, "Mike", "m.org");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    EXPECT_FALSE(s.SortedCheckBox->isChecked());

    QTest::mouseClick(s.SortedCheckBox, Qt::LeftButton);
    EXPECT_EQ(lines(), (std::vector<std::string>{"alpha", "Mike", "zulu"}));
    // The click sorts the view only; the summary order that the user made is kept.
    EXPECT_EQ(master(), (std::vector<std::string>{"zulu", "alpha", "Mike"}));
    EXPECT_EQ(settings_->GetDesktopState(DesktopStateIndex::SiteSummarySorted), 1);

    QTest::mouseClick(s.SortedCheckBox, Qt::LeftButton);
    // Clearing the box does not put the lines back at once. The summary order returns when a tab
    // change rebuilds them.
    EXPECT_EQ(lines(), (std::vector<std::string>{"alpha", "Mike", "zulu"}));
    EXPECT_EQ(settings_->GetDesktopState(DesktopStateIndex::SiteSummarySorted), 0);
    s.SiteSummaryTabSet->setCurrentIndex(1);
    s.SiteSummaryTabSet->setCurrentIndex(0);
    EXPECT_EQ(lines(), (std::vector<std::string>{"zulu", "alpha", "Mike"}));
}

TEST_F(SiteSummaryTest, WithoutSettingsTheBoxesStayAsTheyAre)
{
    settingsFile("[Desktop State]\r\nSiteSummarySorted=1\r\n");
    addSite(db_, SiteTypes::WWW, "b", "b.org");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    ASSERT_TRUE(s.SortedCheckBox->isChecked());
    addSite(db_, SiteTypes::WWW, "a", "a.org");
    // Null settings leave the box ticked, and the rebuilt lines follow the box: "a" was added
    // after "b" but comes first.
    s.InitSiteSummary(&db_, nullptr);
    EXPECT_TRUE(s.SortedCheckBox->isChecked());
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.Settings, nullptr);
    // A click without settings still sorts, and stores nothing.
    QTest::mouseClick(s.SortedCheckBox, Qt::LeftButton);
    EXPECT_FALSE(s.SortedCheckBox->isChecked());
    // The click cleared the box, which would have stored 0 through the old pointer. The 1 from the
    // file shows that the window no longer uses these settings.
    EXPECT_EQ(settings_->GetDesktopState(DesktopStateIndex::SiteSummarySorted), 1);
}

TEST_F(SiteSummaryTest, RemovalInATypeViewComparesTheNameExactly)
{
    addSite(db_, SiteTypes::FTP, "Foo", "foo.org");
    addSite(db_, SiteTypes::FTP, "FOO", "FOO.org");
    addSite(db_, SiteTypes::WWW, "FOO", "web.org");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    s.SiteSummaryTabSet->setCurrentIndex(SiteTypes::FTP + 1);
    ASSERT_EQ(lines(), (std::vector<std::string>{"Foo", "FOO"}));

    db_.RemoveSite(SiteTypes::FTP, 0, "FOO\tFOO.org");
    // No index is given, so name and type decide. Ignoring case would remove "Foo", and ignoring
    // the type could remove the WWW entry.
    s.RemoveSummaryEntry("FOO", SiteTypes::FTP);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Foo"}));
    EXPECT_EQ(s.SummaryList, (SummaryEntries{{"Foo", SiteTypes::FTP}, {"FOO", SiteTypes::WWW}}));

    // An entry that is in neither list changes neither, and still renumbers.
    db_.GetSiteList(SiteTypes::WWW)->At(0)->SetSummaryIndex(7);
    // Nothing matches, yet the 7 set above becomes 1 again, the site's place in the master list.
    // This shows that renumbering does not depend on a removal.
    s.RemoveSummaryEntry("nothing", SiteTypes::FTP);
    EXPECT_EQ(lines(), (std::vector<std::string>{"Foo"}));
    EXPECT_EQ(s.SummaryList.size(), 2u);
    EXPECT_EQ(db_.GetSiteList(SiteTypes::WWW)->At(0)->SummaryIndex(), 1);
}

// Removing many names at once (the import's "Done") ends exactly as removing
// them one by one: the lines, the current line, the master list and every
// site's position, in every view.
struct BatchRemovalCase {
    const char* name;
    int tab;
    bool sorted;
    // This line is made current before the removal. The cases use both removed and kept lines,
    // because the current line has to end up the same either way.
    const char* current; // the current line before
};

// WithParamInterface adds only GetParam(). TestWithParam would bring in a second ::testing::Test
// base beside the one of SiteSummaryTest.
class SiteSummaryBatchRemoval : public SiteSummaryTest, public ::testing::WithParamInterface<BatchRemovalCase> {
protected:
    struct Outcome {
        std::vector<std::string> lines;
        SummaryEntries master;
        std::string current;
        int selectedLines = 0;
        std::vector<std::pair<std::string, std::int32_t>> positions; // type order, list order

        bool operator==(const Outcome&) const = default;
    };

    // Builds the same starting state on each call, so that the outcomes of the two ways can be
    // compared. atOnce chooses the single batch call, otherwise one call is made for each name.
    Outcome removeAndLook(bool atOnce)
    {
        const BatchRemovalCase& c = GetParam();
        // The window of the previous call must be gone before its sites are cleared and open()
        // replaces its settings.
        summary_.reset();
        db_.ClearSites();
        // Names that several sites share, in both types; "B" differs only in case.
        for (const char* name : {"a", "b", "d", "a", "c", "B", "e", "b"})
            addSite(db_, SiteTypes::WWW, name, std::string(name) + ".org", static_cast<std::uint8_t>(name[0] % 3));
        for (const char* name : {"a", "b", "z"})
            addSite(db_, SiteTypes::FTP, name, std::string("ftp.") + name + ".org");
        TSiteSummaryDialogBox& s = open();
        if (c.sorted)
            QTest::mouseClick(s.SortedCheckBox, Qt::LeftButton);
        s.SiteSummaryTabSet->setCurrentIndex(c.tab);
        QListView* list = s.SiteSummaryListBox;
        // MatchFixedString compares the whole text but ignores case by default, hence the second
        // flag. At most one hit is asked for, and the check below keeps front() from being called
        // on an empty list.
        const QModelIndexList currentLine = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, c.current,
                                                                 1, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (!currentLine.isEmpty())
            list->setCurrentIndex(currentLine.front());

        // The WWW sites go from the database first, as "Done" takes them.
        const std::vector<std::string> names = {"a", "b", "x", "a", "a", "e"};
        TSiteList& www = *db_.GetSiteList(SiteTypes::WWW);
        // Each Delete moves the later sites down. From a b d a c B e b, the indexes 0, 0, 1 and 3
        // take out a, b, the other a and e, which leaves d c B b.
        www.Delete(0);
        www.Delete(0);
        www.Delete(1);
        www.Delete(3);
        if (atOnce) {
            s.RemoveSummaryEntries(names, SiteTypes::WWW);
        } else {
            // Each call removes the first entry that matches. "x" matches nothing and neither does
            // the third "a", as both WWW ones are gone by then; the FTP "a" must stay.
            for (const std::string& name : names)
                s.RemoveSummaryEntry(name, SiteTypes::WWW);
        }
        Outcome outcome{lines(),
                        s.SummaryList,
                        list->currentIndex().data().toString().toStdString(),
                        static_cast<int>(list->selectionModel()->selectedRows().size()),
                        {}};
        // All types are read, since removing WWW entries also moves the FTP sites to new
        // positions.
        for (SiteType type = 0; type < SiteTypes::Used; ++type)
            for (const auto& site : *db_.GetSiteList(type))
                outcome.positions.emplace_back(site->SiteName(), site->SummaryIndex());
        return outcome;
    }
};

TEST_P(SiteSummaryBatchRemoval, EndsAsRemovingTheNamesOneByOne)
{
    ModalBox boxes;
    const Outcome oneByOne = removeAndLook(false);
    const Outcome atOnce = removeAndLook(true);
    // The parts are compared one at a time, so that a failure names the part that differs.
    EXPECT_EQ(atOnce.lines, oneByOne.lines);
    EXPECT_EQ(atOnce.master, oneByOne.master);
    EXPECT_EQ(atOnce.current, oneByOne.current);
    EXPECT_EQ(atOnce.selectedLines, oneByOne.selectedLines);
    EXPECT_EQ(atOnce.positions, oneByOne.positions);
    // Equality alone would also hold if both ways were wrong in the same manner. Of 8 WWW and 3
    // FTP entries 4 are removed, which leaves 7.
    EXPECT_EQ(atOnce.master.size(), 7u) << "both WWW a, the first WWW b and e are gone";
}

// In the sorted WWW view "e" is the last line, so no later line can take its place as the current
// one. In the FTP view no line is removed, but the master list and the positions still change.
const BatchRemovalCase BatchRemovals[] = {
    {"all_types", 0, false, "e"},
    {"all_types_a_kept_line_current", 0, false, "c"},
    {"all_types_sorted", 0, true, "e"},
    {"the_removed_type", SiteTypes::WWW + 1, false, "e"},
    {"the_removed_type_sorted_its_last_line_current", SiteTypes::WWW + 1, true, "e"},
    {"another_type", SiteTypes::FTP + 1, false, "z"},
};

INSTANTIATE_TEST_SUITE_P(Views, SiteSummaryBatchRemoval, ::testing::ValuesIn(BatchRemovals), CaseName());

TEST_F(SiteSummaryTest, DragInTheAllViewMovesThePressedLineAndRenumbers)
{
    std::vector<std::shared_ptr<BaseInternetInfo>> sites;
    for (const char* name : {"a", "b", "c", "d"})
        sites.push_back(addSite(db_, SiteTypes::WWW, name, std::string(name) + ".org"));
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    clickLine(3); // "d" is the selected line; "a" is the one pressed
    // Drops the choice made by the click above, so that only the drag can fill the list.
    chosen_.clear();

    drag(lineCentre(0), lineCentre(2));
    EXPECT_EQ(lines(), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(master(), lines());
    EXPECT_EQ(sites[0]->SummaryIndex(), 2);
    EXPECT_EQ(sites[1]->SummaryIndex(), 0);
    EXPECT_FALSE(s.DragMoved);
    EXPECT_TRUE(chosen_.empty()); // a drag chooses no line
    boxes.verify();
    EXPECT_EQ(boxes.handled(), 0);
}

TEST_F(SiteSummaryTest, PressOnNoLineOrInATypeViewDragsNothing)
{
    for (const char* name : {"a", "b", "c"})
        addSite(db_, SiteTypes::WWW, name, std::string(name) + ".org");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    // 40 pixels under the middle of the last line there is no line to pick up.
    const QPoint belowTheLines(lineCentre(0).x(), lineCentre(2).y() + 40);
    drag(belowTheLines, lineCentre(0));
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "c"}));

    s.SiteSummaryTabSet->setCurrentIndex(SiteTypes::WWW + 1);
    drag(lineCentre(0), lineCentre(2));
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b", "c"}));
    // The WWW view has the same three rows as the master list, so a drag wrongly accepted here
    // would show in both.
    EXPECT_EQ(master(), lines());
}

TEST_F(SiteSummaryTest, AClickChoosesTheSiteWhoseNameIsTheLine)
{
    addSite(db_, SiteTypes::WWW, "Sunsite", "sunsite.unc.edu");
    addSite(db_, SiteTypes::WWW, "Other", "other.org");
    // "Sun" is also the beginning of "Sunsite", which stands earlier in the list. A search that
    // accepts a prefix would choose the wrong site.
    auto sun = addSite(db_, SiteTypes::WWW, "Sun", "www.sun.com", 3);
    ModalBox boxes;
    open();
    // Starting from another type and position makes sure that the values checked below come from
    // the click.
    SearchState = SearchStateRecord{SiteTypes::FTP, 9};

    clickLine(2);
    ASSERT_EQ(chosen_.size(), 1u);
    EXPECT_EQ(chosen_[0].site, sun);
    EXPECT_EQ(chosen_[0].type, SiteTypes::WWW);
    // The shared position stands after the site shown.
    EXPECT_EQ(SearchState.SiteType, SiteTypes::WWW);
    // "Sun" is the third WWW site, at list index 2, so the position after it is 3.
    EXPECT_EQ(SearchState.Position, 3);
    boxes.verify();
    EXPECT_EQ(boxes.handled(), 0);
}

TEST_F(SiteSummaryTest, EachLineOfOneNameChoosesItsOwnSite)
{
    auto first = addSite(db_, SiteTypes::FTP, "Mirror", "ftp.one.org", 1);
    auto second = addSite(db_, SiteTypes::FTP, "Mirror", "ftp.two.org", 2);
    ModalBox boxes;
    open();
    clickLine(1);
    clickLine(0);
    ASSERT_EQ(chosen_.size(), 2u);
    EXPECT_EQ(chosen_[0].site, second);
    EXPECT_EQ(chosen_[1].site, first);
}

TEST_F(SiteSummaryTest, KeyboardChoosesTheLineItMovesTo)
{
    addSite(db_, SiteTypes::WWW, "a", "a.org");
    auto b = addSite(db_, SiteTypes::Gopher, "b", "b.org");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    clickLine(0);
    // The click puts the current line at 0 and records a choice; clearing it leaves only the one
    // made by the key.
    chosen_.clear();
    s.SiteSummaryListBox->setFocus();
    QTest::keyClick(s.SiteSummaryListBox, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen_.size(), 1u);
    EXPECT_EQ(chosen_[0].site, b);
    EXPECT_EQ(chosen_[0].type, SiteTypes::Gopher);
}

TEST_F(SiteSummaryTest, ALineWhoseSiteIsGoneIsReportedAndARefusedShowKeepsTheSearchPosition)
{
    addSite(db_, SiteTypes::WWW, "Kept", "kept.org");
    addSite(db_, SiteTypes::WWW, "Gone", "gone.org");
    ModalBox boxes;
    Problem seen;
    open();
    // The site leaves the database but RemoveSummaryEntry is not called, so its line stays and can
    // still be clicked.
    db_.RemoveSite(SiteTypes::WWW, 0, "Gone");
    expectProblem(boxes, seen);
    clickLine(1);
    boxes.verify();
    EXPECT_EQ(seen.text, "The string 'Gone' was not found in the sites database.");
    EXPECT_EQ(seen.helpContext, HelpTopic::DamagedDatabaseOrSettings);
    EXPECT_TRUE(chosen_.empty());

    SearchState = SearchStateRecord{SiteTypes::Archie, 4};
    // The window still asks for the site to be shown, which is why one choice is recorded, but
    // after a refusal it must leave SearchState alone.
    answer_ = false;
    clickLine(0);
    EXPECT_EQ(chosen_.size(), 1u);
    EXPECT_EQ(SearchState.SiteType, SiteTypes::Archie);
    EXPECT_EQ(SearchState.Position, 4);
}

struct PictureFault {
    const char* label;
    const char* content; // null: the file is missing
};

class SiteSummaryPictures : public SiteSummaryTest, public ::testing::WithParamInterface<PictureFault> { };

TEST_P(SiteSummaryPictures, AFaultyPictureIsReportedOnceUntilALoadSucceeds)
{
    const auto gopher = folder_.file("GOPHER.BMP");
    // Read before the file is damaged, so that the good picture can be put back later.
    const std::string good = readFileBytes(gopher);
    if (GetParam().content)
        writeFileBytes(gopher, GetParam().content);
    else
        std::filesystem::remove(gopher);
    addSite(db_, SiteTypes::WWW, "a", "a.org");

    ModalBox boxes;
    Problem seen;
    expectProblem(boxes, seen);
    TSiteSummaryDialogBox& s = open();
    boxes.verify();
    EXPECT_EQ(seen.text, "Wavenest was not able to load one of the site type bitmap files.");
    EXPECT_EQ(seen.helpContext, HelpTopic::SiteTypeNamesAndPictures);
    // One faulty file leaves every picture null, not just its own. The site lines are listed all
    // the same.
    for (const QImage& picture : s.SiteTypeBitmaps)
        EXPECT_TRUE(picture.isNull());
    EXPECT_EQ(s.DisplayedEntries().at(0).Type, SiteTypes::WWW);

    ModalBox again;
    // Further failed loads stay silent, so the user does not get the same box each time the window
    // is activated.
    s.OnActivate();
    s.OnActivate();
    again.verify();
    EXPECT_EQ(again.handled(), 0);

    writeFileBytes(gopher, good);
    s.OnActivate();
    for (const QImage& picture : s.SiteTypeBitmaps)
        EXPECT_FALSE(picture.isNull());

    // The successful load above made reporting possible again, so a new failure must raise a new
    // box.
    std::filesystem::remove(gopher);
    ModalBox later;
    Problem seenLater;
    expectProblem(later, seenLater);
    s.OnActivate();
    later.verify();
    EXPECT_EQ(seenLater.helpContext, HelpTopic::SiteTypeNamesAndPictures);
}

INSTANTIATE_TEST_SUITE_P(Faults, SiteSummaryPictures,
                         ::testing::Values(PictureFault{"missing", nullptr},
                                           PictureFault{"not_a_bitmap", "GIF89a and then some text\n"}),
                         [](const ::testing::TestParamInfo<PictureFault>& info) {
                             return std::string(info.param.label);
                         });

// Both sizes are those of the outer frame, not of the client area.
struct ResizeCase {
    const char* label;
    QSize asked;
    QSize result;
};

class SiteSummaryResize : public SiteSummaryTest, public ::testing::WithParamInterface<ResizeCase> { };

TEST_P(SiteSummaryResize, SmallSizesGrowAndOthersAreLaidOut)
{
    if (windowManagerOwnsGeometry())
        GTEST_SKIP() << "exact sizes are tested where the window manager takes no part";
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    const ResizeCase& c = GetParam();
    const int listWidthBefore = s.SiteSummaryListBox->width();
    const QSize frame = s.frameGeometry().size() - s.size();
    // resize() sets the client size, so the frame's share is taken off first to reach the asked
    // outer size.
    s.resize(c.asked - frame);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.frameGeometry().size(), c.result);
    const int clientWidth = s.width();
    // With a client width of 300 and a button 80 wide, the button starts at 300 - 7 - 80 = 213 and
    // the list is 300 - 28 - 80 = 192 wide.
    EXPECT_EQ(s.OkButton->x(), clientWidth - 7 - s.OkButton->width());
    EXPECT_EQ(s.SiteSummaryListBox->width(), clientWidth - 28 - s.OkButton->width());
    EXPECT_EQ(s.SiteSummaryListBox->height(), s.height() - 42 - s.SiteSummaryPanel->height());
    EXPECT_EQ(s.SiteSummaryTabSet->y(), s.SiteSummaryListBox->y() + s.SiteSummaryListBox->height());
    EXPECT_EQ(s.SortedCheckBox->x(), s.OkButton->x());
    EXPECT_EQ(s.SiteSummaryPanel->width(), s.SiteSummaryListBox->width());
    // The list must have changed from its opening width, which shows that a new layout took place.
    EXPECT_NE(s.SiteSummaryListBox->width(), listWidthBefore);
}

// A width of 260 is kept at a height of 300 but becomes 300 when the height is only 200. A width
// of 200 is widened even when the window is high enough.
INSTANTIATE_TEST_SUITE_P(Sizes, SiteSummaryResize,
                         ::testing::Values(ResizeCase{"narrow_but_high_keeps_its_width", {260, 300}, {260, 300}},
                                           ResizeCase{"narrow_and_low_grows", {260, 200}, {300, 250}},
                                           ResizeCase{"too_narrow_widens", {200, 300}, {300, 300}}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) {
                             return std::string(info.param.label);
                         });

TEST_F(SiteSummaryTest, PlacementIsSavedWhenHiddenAndRestoredWhenShown)
{
    if (windowManagerOwnsGeometry())
        GTEST_SKIP() << "exact places are tested where the window manager takes no part";
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    s.setGeometry(120, 90, 400, 320);
    s.hide();
    const std::string saved = readFileBytes(folder_.file("WAVENEST.INI"));
    EXPECT_NE(saved.find("[SiteSummary]"), std::string::npos);
    EXPECT_NE(saved.find("PlaceNormPosL=120"), std::string::npos);
    // Moved while hidden, so that only reading back the saved placement can give the rectangle
    // checked below.
    s.setGeometry(10, 10, 300, 300);
    s.show();
    EXPECT_EQ(s.geometry(), QRect(120, 90, 400, 320));
}

TEST_F(SiteSummaryTest, APlacementOutOfRangeLeavesTheWindowWhereItIs)
{
    settingsFile("[SiteSummary]\r\nPlaceShowCmd=1\r\nPlaceNormPosL=10\r\nPlaceNormPosT=10\r\n"
                 "PlaceNormPosR=99999\r\nPlaceNormPosB=300\r\n");
    ModalBox boxes;
    // Done by hand because open() would show the window at once, and the known geometry has to be
    // set between initialising and showing.
    settings_ = std::make_unique<TIniData>();
    summary_ = std::make_unique<TSiteSummaryDialogBox>();
    summary_->InitSiteSummary(&db_, settings_.get());
    summary_->setGeometry(50, 60, 441, 332);
    summary_->show();
    EXPECT_TRUE(summary_->isVisible());
    // Only the right edge is out of range, yet the other three stored edges are not used either.
    EXPECT_EQ(summary_->geometry(), QRect(50, 60, 441, 332));
    boxes.verify();
    EXPECT_EQ(boxes.handled(), 0);
}

TEST_F(SiteSummaryTest, OnTopFollowsTheBoxAndTheSettings)
{
    settingsFile("[Desktop State]\r\nSiteSummaryOnTop=1\r\n");
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    EXPECT_TRUE(s.OnTopCheckBox->isChecked());
    EXPECT_TRUE(s.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    QTest::mouseClick(s.OnTopCheckBox, Qt::LeftButton);
    EXPECT_FALSE(s.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing the window flags makes Qt hide a widget, so it has to be shown again afterwards.
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(settings_->GetDesktopState(DesktopStateIndex::SiteSummaryOnTop), 0);
    // The file began with [Desktop State] alone, so this section was written after the window was
    // opened.
    EXPECT_NE(readFileBytes(folder_.file("WAVENEST.INI")).find("[SiteSummary]"), std::string::npos);
}

TEST_F(SiteSummaryTest, OkHidesTheWindow)
{
    ModalBox boxes;
    TSiteSummaryDialogBox& s = open();
    QTest::mouseClick(s.OkButton, Qt::LeftButton);
    // The window is only hidden; summary_ still owns it, so s remains valid here.
    EXPECT_FALSE(s.isVisible());
}

} // namespace
} // namespace wavenest::test
