#include "ui/SiteListMenuFixture.h"

#include "settings/Errors.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"
#include "support/CaseName.h"
#include "ui/CorvSSum.h"
#include "ui/Slider.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>

namespace wavenest::test {
namespace {

// Six sites are stored by the usual setup, which is the total the tests count down from after a
// cut and back up to after a paste.
class SiteClipboardTest : public SiteListMenuFixture {
protected:
    // FTP sites Alpha, Bravo, Charlie, Delta in category 0, Echo in category
    // 1, one WWW site; the FTP list of category 0 is shown.
    TCorvaneMainWindow& openWithFtpSites()
    {
        TCorvaneMainWindow& w = open();
        // The loop keeps the capital of the name in the address, "ftp.Alpha.org", while Echo's
        // address is written out in lower case; the expected lines rely on this.
        for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta"})
            addStoredSite(SiteTypes::FTP, name, "ftp." + std::string(name) + ".org");
        addStoredSite(SiteTypes::FTP, "Echo", "ftp.echo.org", 1);
        addStoredSite(SiteTypes::WWW, "Web", "http://web.org");
        switchType(SiteTypes::FTP);
        return w;
    }

    // The names of a site type's list, in list order.
    QStringList stored(SiteType type) const
    {
        QStringList names;
        for (const auto& site : *window_->SiteDatabase->GetSiteList(type))
            names << QString::fromStdString(site->SiteName());
        return names;
    }

    // The site summary's order, every type.
    QStringList summary() const
    {
        QStringList names;
        for (const SummaryEntry& entry : window_->SiteSummaryDialogBox->SummaryList)
            names << QString::fromStdString(entry.Name);
        return names;
    }

    // The index is read from the record itself, so it can be checked against the record's real
    // position in summary(). An unknown name gives -1.
    int summaryIndexOf(SiteType type, const std::string& name) const
    {
        for (const auto& site : *window_->SiteDatabase->GetSiteList(type))
            if (site->SiteName() == name)
                return site->SummaryIndex();
        return -1;
    }

    int categoryOf(SiteType type, const std::string& name) const
    {
        for (const auto& site : *window_->SiteDatabase->GetSiteList(type))
            if (site->SiteName() == name)
                return site->Category();
        return -1;
    }

    // Selects exactly these lines, as clicks with Ctrl do.
    void selectLines(std::initializer_list<int> rows)
    {
        // Only the first click comes without Ctrl, so it replaces any earlier selection and the
        // others add to it. An empty list of rows would leave the old selection as it was.
        bool first = true;
        for (int row : rows) {
            clickLine(row, first ? Qt::KeyboardModifiers{} : Qt::ControlModifier);
            first = false;
        }
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(SiteClipboardTest, CutThreeAndPasteIntoAnotherCategory)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    ASSERT_EQ(TotalSites(), 6);
    // Rows 1 to 3 are Bravo, Charlie and Delta. The popup is then opened on row 2, one of the
    // selected lines, and the cut still takes all three.
    selectLines({1, 2, 3});
    w.SetModified(false);

    choose(openListMenu(2), w.ListBoxCutSite);
    EXPECT_EQ(TotalSites(), 3);
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 3");
    EXPECT_EQ(lines(), QStringList{"Alpha\tftp.Alpha.org"});
    EXPECT_EQ(stored(SiteTypes::FTP), (QStringList{"Alpha", "Echo"}));
    // The cut sites leave the summary too, and the rest close up: Web moves from place 5 to place
    // 2.
    EXPECT_EQ(summary(), (QStringList{"Alpha", "Echo", "Web"}));
    EXPECT_EQ(w.SiteClipboard->Count(), 3);
    EXPECT_TRUE(w.ListBoxPasteSite->isEnabled());
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");

    // The category shown at the time of the paste decides where the sites go, not the one they
    // were cut from.
    clickTab(1);
    // The cut already set the flag, so it is cleared to show that the paste sets it as well.
    w.SetModified(false);
    choose(openListMenu(), w.ListBoxPasteSite);
    EXPECT_EQ(TotalSites(), 6);
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 6");
    EXPECT_EQ(lines(),
              (QStringList{"Bravo\tftp.Bravo.org", "Charlie\tftp.Charlie.org", "Delta\tftp.Delta.org",
                           "Echo\tftp.echo.org"}));
    // They come back at the end, in their former list order.
    EXPECT_EQ(stored(SiteTypes::FTP), (QStringList{"Alpha", "Echo", "Bravo", "Charlie", "Delta"}));
    for (const char* name : {"Bravo", "Charlie", "Delta"})
        EXPECT_EQ(categoryOf(SiteTypes::FTP, name), 1) << name;
    // The summary lists them last, and the records carry their new places.
    EXPECT_EQ(summary(), (QStringList{"Alpha", "Echo", "Web", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(summaryIndexOf(SiteTypes::FTP, "Alpha"), 0);
    EXPECT_EQ(summaryIndexOf(SiteTypes::WWW, "Web"), 2);
    EXPECT_EQ(summaryIndexOf(SiteTypes::FTP, "Delta"), 5);
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_FALSE(w.ListBoxPasteSite->isEnabled());
    EXPECT_TRUE(w.SiteClipboard->Empty());
    EXPECT_TRUE(w.NextSiteButton->isEnabled());
}

TEST_F(SiteClipboardTest, APasteIntoAFullDatabaseKeepsTheSitesThatDidNotFit)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    selectLines({1, 2, 3});
    listKey(Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(w.SiteClipboard->Count(), 3);
    // Room for one site more, in a category the pasted sites do not go to.
    for (int i = TotalSites(); i < MaxSites - 1; ++i)
        w.SiteDatabase->AddFTPSite(std::make_shared<FTPInfo>(
            "F" + std::to_string(i), "ftp.example.org", "--", "--", std::vector<std::string>{"--"},
            std::array<UserFieldInfo, UserFieldCount>{}, 0, 21, 2, "--", "--"));
    clickTab(1);
    w.SetModified(false);

    EXPECT_THROW(w.ListBoxPasteSiteClick(), RangeError);
    // The first site of the cut's list order came in, the two others wait.
    EXPECT_EQ(lines(), (QStringList{"Bravo\tftp.Bravo.org", "Echo\tftp.echo.org"}));
    EXPECT_EQ(TotalSites(), MaxSites);
    EXPECT_EQ(w.TotalSitesPanel->text(), QString("Total Addresses: %1").arg(MaxSites));
    EXPECT_EQ(categoryOf(SiteTypes::FTP, "Bravo"), 1);
    ASSERT_EQ(w.SiteClipboard->Count(), 2);
    EXPECT_EQ(w.SiteClipboard->At(0)->SiteName(), "Delta");
    EXPECT_EQ(w.SiteClipboard->At(1)->SiteName(), "Charlie");
    // The summary holds every site of the database, Bravo at its place.
    EXPECT_EQ(static_cast<int>(w.SiteSummaryDialogBox->SummaryList.size()), MaxSites);
    EXPECT_EQ(summary().at(summaryIndexOf(SiteTypes::FTP, "Bravo")), "Bravo");
    EXPECT_TRUE(w.DatabaseModified);
}

// Sites that share a name leave the summary by their own entries, whichever
// of them goes first: a cut and a delete of two lines take both, and the
// entry of the site of that name that stays keeps its place.
struct SharedNameCase {
    const char* name;
    QAction* TCorvaneMainWindow::*command;
};

class SharedNames : public SiteClipboardTest, public ::testing::WithParamInterface<SharedNameCase> { };

TEST_P(SharedNames, LeaveTheSummaryByTheirOwnEntries)
{
    TCorvaneMainWindow& w = open();
    // The summary: News (category 0), Xray, News (category 1), Yank, News
    // (category 0). The list of category 0 shows the later one first.
    addStoredSite(SiteTypes::FTP, "News", "ftp.b.org");
    addStoredSite(SiteTypes::FTP, "Xray", "ftp.x.org", 1);
    addStoredSite(SiteTypes::FTP, "News", "ftp.z.org", 1);
    addStoredSite(SiteTypes::FTP, "Yank", "ftp.y.org", 1);
    addStoredSite(SiteTypes::FTP, "News", "ftp.a.org");
    switchType(SiteTypes::FTP);
    ASSERT_EQ(lines(), (QStringList{"News\tftp.a.org", "News\tftp.b.org"}));
    selectLines({0, 1});

    choose(openListMenu(1), w.*GetParam().command);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(stored(SiteTypes::FTP), (QStringList{"Xray", "News", "Yank"}));
    EXPECT_EQ(summary(), (QStringList{"Xray", "News", "Yank"}));
    EXPECT_EQ(summaryIndexOf(SiteTypes::FTP, "News"), 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, SharedNames,
                         ::testing::Values(SharedNameCase{"cut", &TCorvaneMainWindow::ListBoxCutSite},
                                           SharedNameCase{"delete", &TCorvaneMainWindow::ListBoxDeleteSite}),
                         CaseName());

TEST_F(SiteClipboardTest, APasteAsksNothingAndLeavesTheEntryAsItIs)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    selectLines({0});
    listKey(Qt::Key_Delete, Qt::ShiftModifier);
    clickTab(1); // Echo shown and selected
    type(w.User1EditBox, "unsaved");
    ModalBox boxes; // the lines coming in are no click on the list
    w.ListBoxPasteSite->trigger();
    settle();
    boxes.verify();
    EXPECT_EQ(lines(), (QStringList{"Alpha\tftp.Alpha.org", "Echo\tftp.echo.org"}));
    EXPECT_EQ(w.User1EditBox->text(), "unsaved");
    EXPECT_EQ(w.SiteNameEditBox->text(), "Echo");
}

TEST_F(SiteClipboardTest, PasteFollowsTheTypeOfTheCutSitesAcrossSwitches)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    selectLines({0, 1});
    listKey(Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(w.SiteClipboard->Count(), 2);

    struct Step {
        const char* name;
        SiteType type;
        bool pasteOffered;
    };
    // The clipboard keeps its two sites through all three switches; only the offer to paste
    // changes.
    for (const Step& step : {Step{"to WWW", SiteTypes::WWW, false}, Step{"to Telnet", SiteTypes::Telnet, false},
                             Step{"back to FTP", SiteTypes::FTP, true}}) {
        SCOPED_TRACE(step.name);
        switchType(step.type);
        EXPECT_EQ(w.ListBoxPasteSite->isEnabled(), step.pasteOffered);
    }

    // Pasting into FTP brings the total from 4 back to 6.
    listKey(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(TotalSites(), 6);
    // Switching away and back applies the Paste rule again, now with an empty clipboard.
    switchType(SiteTypes::WWW);
    switchType(SiteTypes::FTP);
    EXPECT_FALSE(w.ListBoxPasteSite->isEnabled()) << "a paste empties the clipboard";
}

// A find, a summary click or an import shows another type without the
// switch's Paste rule: the offered Paste puts nothing into that type's list.
TEST_F(SiteClipboardTest, PasteIntoAListOfAnotherClassDoesNothing)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    selectLines({0});
    listKey(Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_TRUE(w.ListBoxPasteSite->isEnabled());

    // The type changes as the find command changes it.
    w.CurrentSiteType = SiteTypes::WWW;
    // These calls show the WWW list without switchType, so Paste stays enabled from before
    // although the clipboard holds an FTP site.
    w.PressSiteTypeButton();
    w.ShowFieldsForType();
    w.FillSiteList();
    // Needed for the test to mean anything: triggering a disabled QAction does nothing, so the
    // paste's own type check would not be reached.
    ASSERT_TRUE(w.ListBoxPasteSite->isEnabled());
    w.SetModified(false);
    w.ListBoxPasteSite->trigger();
    EXPECT_EQ(stored(SiteTypes::WWW), QStringList{"Web"});
    EXPECT_EQ(lines(), QStringList{"Web\thttp://web.org"});
    // Five, not six, because Alpha is still on the clipboard; the refused paste neither stores nor
    // loses it.
    EXPECT_EQ(TotalSites(), 5);
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_EQ(w.SiteClipboard->Count(), 1);

    // On their own type they still paste, and the file keeps them.
    switchType(SiteTypes::FTP);
    // Tab 2 is empty before the paste, so Alpha is its only line, and the reopened file must give
    // category 2 for it.
    clickTab(2);
    w.ListBoxPasteSite->trigger();
    EXPECT_EQ(lines(), QStringList{"Alpha\tftp.Alpha.org"});
    const std::string path = file("kept.sdb").string();
    w.DatabaseFileName = path;
    ASSERT_TRUE(w.FileSaveDatabaseClick());
    // The first window is destroyed before the file is opened again, so the lists below come from
    // the file and not from memory.
    window_.reset();

    TCorvaneMainWindow& again = open(QString::fromStdString(path));
    // Alpha is last because a paste appends to the stored list; saving keeps that order.
    EXPECT_EQ(stored(SiteTypes::FTP), (QStringList{"Bravo", "Charlie", "Delta", "Echo", "Alpha"}));
    EXPECT_EQ(stored(SiteTypes::WWW), QStringList{"Web"});
    EXPECT_EQ(categoryOf(SiteTypes::FTP, "Alpha"), 2);
    EXPECT_EQ(again.TotalSitesPanel->text(), "Total Addresses: 6");
}

TEST_F(SiteClipboardTest, ACutOfNoLinesKeepsTheSitesCutBefore)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    selectLines({0, 1});
    listKey(Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(w.SiteClipboard->Count(), 2);

    // A current line and nothing selected: the Ctrl+click takes the line out.
    clickLine(0);
    toggleLine(0);
    ASSERT_TRUE(w.SitesListBox->selectedItems().isEmpty());
    // Both conditions matter: a cut that went by the current line instead of the selection would
    // take a site here.
    ASSERT_GE(w.SitesListBox->currentRow(), 0);
    // Called directly, since the popup's Cut item is disabled when no line is selected.
    w.ListBoxCutCopySiteClick();
    EXPECT_EQ(w.SiteClipboard->Count(), 2);
    EXPECT_TRUE(w.ListBoxPasteSite->isEnabled());

    listKey(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(TotalSites(), 6);
    // All four FTP sites of category 0 are back, the two cut ones among them.
    EXPECT_EQ(lines().size(), 4);
}

// Lines selected without a current line (as the program selects them) take
// the clipboard's place: two cuts never mix, not even of two types.
TEST_F(SiteClipboardTest, ACutReplacesTheClipboardEvenWithoutACurrentLine)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    selectLines({0});
    listKey(Qt::Key_Delete, Qt::ShiftModifier);
    switchType(SiteTypes::WWW);
    // Filling the list again leaves no current line, which the assertion confirms; setSelected
    // then selects without making one.
    w.FillSiteList();
    ASSERT_EQ(w.SitesListBox->currentRow(), -1);
    w.SitesListBox->item(0)->setSelected(true);
    w.ListBoxCutCopySiteClick();
    // One and not two: Web has replaced Alpha on the clipboard. Alpha is gone for good, which is
    // why the FTP list below lacks it.
    ASSERT_EQ(w.SiteClipboard->Count(), 1);
    EXPECT_EQ(w.SiteClipboard->At(0)->SiteName(), "Web");

    switchType(SiteTypes::FTP);
    EXPECT_FALSE(w.ListBoxPasteSite->isEnabled());
    // The direct call goes past the disabled menu item, so the refusal must come from the paste
    // itself.
    w.ListBoxPasteSiteClick();
    EXPECT_EQ(stored(SiteTypes::FTP), (QStringList{"Bravo", "Charlie", "Delta", "Echo"}));
    switchType(SiteTypes::WWW);
    w.ListBoxPasteSiteClick();
    EXPECT_EQ(stored(SiteTypes::WWW), QStringList{"Web"});
}

TEST_F(SiteClipboardTest, ThePopupOffersItsItemsByTheLinesSelected)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    struct Case {
        const char* name;
        std::vector<int> rows;
        SiteType type;
        bool copy, url, deleteCut;
    };
    // Copying needs exactly one line, and the URL form also needs an FTP site. Delete and Cut take
    // one line or more.
    const Case cases[] = {
        {"one FTP line", {0}, SiteTypes::FTP, true, true, true},
        {"two lines", {0, 1}, SiteTypes::FTP, false, false, true},
        {"one WWW line", {0}, SiteTypes::WWW, true, false, true},
        {"no line", {}, SiteTypes::FTP, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchType(c.type);
        // Cleared after the switch, so that only the rows of the case are selected when the popup
        // decides what to offer.
        w.SitesListBox->clearSelection();
        for (int row : c.rows)
            w.SitesListBox->item(row)->setSelected(true);
        // The row -1 opens the popup without a line under it.
        QMenu* menu = openListMenu(c.rows.empty() ? -1 : c.rows.front());
        EXPECT_EQ(w.CopySiteAddress->isEnabled(), c.copy);
        EXPECT_EQ(w.CopySiteAddressAsURL->isEnabled(), c.url);
        EXPECT_EQ(w.ListBoxDeleteSite->isEnabled(), c.deleteCut);
        EXPECT_EQ(w.ListBoxCutSite->isEnabled(), c.deleteCut);
        // The two category items do not depend on the selection, so they are enabled even in the
        // case without a line.
        EXPECT_TRUE(w.CategorySummaryPopupMenuItem->isEnabled());
        EXPECT_TRUE(w.ChangeCategoryName->isEnabled());
        menu->close();
        settle();
    }
}

TEST_F(SiteClipboardTest, CopyGivesTheAddressPlainOrAsAUrl)
{
    TCorvaneMainWindow& w = open();
    const std::array<UserFieldInfo, UserFieldCount> fields{};
    const std::string longHost(255, 'h');
    // The records are built here directly because the cases need host and IP address set apart. A
    // host of "--" counts as none, and the IP address takes its place.
    w.SiteDatabase->AddFTPSite(std::make_shared<FTPInfo>(
        "Files", "ftp.files.org", "10.0.0.1", "--", std::vector<std::string>{"--"}, fields, 0, 21, 0, "anon", "--"));
    w.SiteDatabase->AddFTPSite(std::make_shared<FTPInfo>("NoHost", "--", "10.0.0.2", "--",
                                                         std::vector<std::string>{"--"}, fields, 0, 21, 0, "--", "--"));
    w.SiteDatabase->AddFTPSite(std::make_shared<FTPInfo>("Long", longHost, "--", "--", std::vector<std::string>{"--"},
                                                         fields, 0, 21, 0, "--", "--"));
    switchType(SiteTypes::FTP);
    // The rows in the cases follow this sorted order, not the order of adding: Long is row 1
    // although it was added last.
    ASSERT_EQ(lines(),
              (QStringList{"Files\tftp.files.org", "Long\t" + QString::fromStdString(longHost), "NoHost\t10.0.0.2"}));

    struct Case {
        const char* name;
        int row;
        bool asUrl;
        std::string expected;
    };
    // The longest case gives 6 + 255 = 261 characters, which must arrive uncut.
    const Case cases[] = {
        {"plain", 0, false, "ftp.files.org"},
        {"as URL", 0, true, "ftp://ftp.files.org"},
        {"host -- by its IP address", 2, false, "10.0.0.2"},
        {"host -- as URL by its IP address", 2, true, "ftp://10.0.0.2"},
        {"a 255-character host as a whole URL", 1, true, "ftp://" + longHost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a copy that did nothing could pass on the text left by the round before.
        QGuiApplication::clipboard()->clear();
        clickLine(c.row);
        w.SetModified(false);
        choose(openListMenu(c.row), c.asUrl ? w.CopySiteAddressAsURL : w.CopySiteAddress);
        EXPECT_EQ(clipboardText().toStdString(), c.expected);
        EXPECT_FALSE(w.DatabaseModified);
    }
}

TEST_F(SiteClipboardTest, CtrlAInTheListCopiesOneAddressElseShowsArchie)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    QGuiApplication::clipboard()->clear();
    clickLine(1);
    listKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "ftp.Bravo.org");
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);

    // This adds Charlie to the selected Bravo. With two lines Ctrl+A no longer copies, so the text
    // on the clipboard stays Bravo's.
    toggleLine(2);
    listKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::Archie) << "two lines: the Sites menu's Ctrl+A";
    EXPECT_EQ(clipboardText(), "ftp.Bravo.org");

    listKey(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::Archie) << "no line";
}

TEST_F(SiteClipboardTest, TheListsKeysFollowTheSelection)
{
    TCorvaneMainWindow& w = openWithFtpSites();
    w.SitesListBox->clearSelection();
    w.SetModified(false);
    // Del alone deletes and Shift+Del cuts; with nothing selected neither may change the total,
    // the modified flag or the offer to paste.
    for (int shift : {0, 1}) {
        listKey(Qt::Key_Delete, shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(TotalSites(), 6) << "Del or Shift+Del without a selected line";
    }
    EXPECT_FALSE(w.DatabaseModified);
    EXPECT_FALSE(w.ListBoxPasteSite->isEnabled());

    clickLine(3);
    listKey(Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), "ftp://ftp.Delta.org");
}

// Del, Shift+Del and Shift+Ins after a click on a control of the main
// window: they act on the site list only while it has the focus, and in a
// text box they edit its text.
enum class KeysGoTo { TheSiteList, NoSite, TheText };

struct ClickCase {
    const char* name;
    QWidget* (*control)(TCorvaneMainWindow&);
    KeysGoTo keys;
    // Where the click falls; the control's middle when absent.
    QPoint (*at)(TCorvaneMainWindow&) = nullptr;
};

// A visible point of the site list's line: the lines reach beyond the
// list's width.
QPoint lineAt(TCorvaneMainWindow& w, int row)
{
    return QPoint(20, w.SitesListBox->visualItemRect(w.SitesListBox->item(row)).center().y());
}

class KeysAfterAClick : public SiteClipboardTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    // WWW sites Alpha, Bravo and Charlie in category 0 and Echo in category
    // 1; Alpha chosen in the list, which has the focus.
    TCorvaneMainWindow& openWithWebSites()
    {
        TCorvaneMainWindow& w = open();
        for (const char* name : {"Alpha", "Bravo", "Charlie"})
            addStoredSite(SiteTypes::WWW, name, "http://" + std::string(name) + ".org");
        addStoredSite(SiteTypes::WWW, "Echo", "http://echo.org", 1);
        switchType(SiteTypes::FTP);
        switchType(SiteTypes::WWW);
        QTest::mouseClick(w.SitesListBox->viewport(), Qt::LeftButton, {}, lineAt(w, 0));
        settle();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.SitesListBox->hasFocus(); }));
        return w;
    }

    // A key as the keyboard sends it: to the widget with the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window(), key, modifiers);
        settle();
    }

    static QString textOf(QWidget* box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
    }
};

TEST_P(KeysAfterAClick, ActOnTheSiteListOnlyWhileItHasTheFocus)
{
    const ClickCase& c = GetParam();
    TCorvaneMainWindow& w = openWithWebSites();
    QWidget* control = c.control(w);
    ASSERT_TRUE(control && control->isVisible());
    if (c.keys == KeysGoTo::TheText) {
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->setText("123");
        else
            qobject_cast<QPlainTextEdit*>(control)->setPlainText("123");
    }
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(control, Qt::LeftButton, {}, c.at ? c.at(w) : control->rect().center());
    settle();
    const QStringList shown = lines();
    const QString chosen = selectedRows().size() == 1 ? shown.value(selectedRows().front()) : QString();

    if (c.keys == KeysGoTo::TheText)
        press(Qt::Key_Home);
    press(Qt::Key_Delete);
    const int afterDel = TotalSites();
    if (c.keys == KeysGoTo::TheText) {
        EXPECT_EQ(textOf(control), "23") << "Del deletes a character";
        press(Qt::Key_End, Qt::ShiftModifier);
    }
    press(Qt::Key_Delete, Qt::ShiftModifier);
    const int afterShiftDel = TotalSites();
    if (c.keys == KeysGoTo::TheText) {
        EXPECT_EQ(textOf(control), "") << "Shift+Del cuts the selected text";
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "23");
    }
    press(Qt::Key_Insert, Qt::ShiftModifier);
    const int afterShiftIns = TotalSites();
    if (c.keys == KeysGoTo::TheText) {
        EXPECT_EQ(textOf(control), "23") << "Shift+Ins pastes";
    }

    if (c.keys == KeysGoTo::TheSiteList) {
        // Del deletes the site chosen, Shift+Del cuts the first site then
        // selected and Shift+Ins pastes it back.
        EXPECT_EQ(afterDel, 3);
        EXPECT_EQ(afterShiftDel, 2);
        EXPECT_EQ(afterShiftIns, 3);
        EXPECT_FALSE(lines().contains(chosen)) << chosen.toStdString();
    } else {
        EXPECT_EQ(afterDel, 4) << "Del deleted a site";
        EXPECT_EQ(afterShiftDel, 4) << "Shift+Del cut a site";
        EXPECT_EQ(afterShiftIns, 4);
        EXPECT_EQ(lines(), shown);
    }
}

template <auto Member>
QWidget* member(TCorvaneMainWindow& w)
{
    return w.*Member;
}

using W = TCorvaneMainWindow;

INSTANTIATE_TEST_SUITE_P(
    Controls, KeysAfterAClick,
    ::testing::Values(
        ClickCase{"site_list_line", [](W& w) -> QWidget* { return w.SitesListBox->viewport(); }, KeysGoTo::TheSiteList,
                  [](W& w) { return lineAt(w, 1); }},
        ClickCase{"rating_slider", [](W& w) -> QWidget* { return w.RatingScrollBar; }, KeysGoTo::NoSite},
        ClickCase{"category_tab", [](W& w) -> QWidget* { return w.CategoryTabSet; }, KeysGoTo::NoSite,
                  [](W& w) { return w.CategoryTabSet->tabRect(1).center(); }},
        ClickCase{"current_category_tab", [](W& w) -> QWidget* { return w.CategoryTabSet; }, KeysGoTo::NoSite,
                  [](W& w) { return w.CategoryTabSet->tabRect(0).center(); }},
        ClickCase{"url_type_choice", [](W& w) -> QWidget* { return w.URLTypeButtons->button(2); }, KeysGoTo::NoSite},
        ClickCase{"next_button", member<&W::NextSiteButton>, KeysGoTo::NoSite},
        ClickCase{"clear_button", member<&W::ClearButton>, KeysGoTo::NoSite},
        ClickCase{"site_name_box", member<&W::SiteNameEditBox>, KeysGoTo::TheText},
        ClickCase{"host_name_box", member<&W::HostNameEditBox>, KeysGoTo::TheText},
        ClickCase{"ip_address_box", member<&W::IPAddressEditBox>, KeysGoTo::TheText},
        ClickCase{"description_box", member<&W::DescriptionEditBox>, KeysGoTo::TheText},
        ClickCase{"port_box", member<&W::PortNumberEditBox>, KeysGoTo::TheText},
        ClickCase{"user_field_1_box", member<&W::User1EditBox>, KeysGoTo::TheText},
        ClickCase{"user_field_2_box", member<&W::User2EditBox>, KeysGoTo::TheText},
        // What takes no focus leaves it on the list.
        ClickCase{"disabled_update_button", member<&W::UpdateButton>, KeysGoTo::TheSiteList},
        ClickCase{"field_label", member<&W::SiteNameLabel>, KeysGoTo::TheSiteList},
        ClickCase{"list_header", member<&W::SitesBoxHeader>, KeysGoTo::TheSiteList},
        ClickCase{"shown_site_type_button", [](W& w) -> QWidget* { return w.SiteTypeButton(SiteTypes::WWW); },
                  KeysGoTo::TheSiteList}),
    CaseName());

} // namespace
} // namespace wavenest::test
