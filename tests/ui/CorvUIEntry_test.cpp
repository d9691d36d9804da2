/*
 * Works the site entry boxes as a user does, by typing, clicking and pressing keys, and checks how
 * insert, update, delete and the clipboard change the database, the site list and the entry
 * itself. Text typed into the boxes becomes a stored site through Insert, is found again by the
 * text of its list line, and comes back into the boxes when that line is clicked. Unfilled fields
 * are stored as the marker "--", and many expectations rest on that. Problem and Confirm boxes are
 * queued on a ModalBox before the step that brings them up.
 */
#include "ui/SiteWindowFixture.h"

#include "sitedb/SiteList.h"
#include "ui/ProbDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>

#include <functional>
#include <initializer_list>

namespace wavenest::test {
namespace {

// Adds a lookup by list line, an expected problem box and access to the URL type choices. All
// three work on window_, so a window must be open, except for the problem box, which can be queued
// earlier.
class SiteEntryTest : public SiteWindowFixture {
protected:
    // Looks only in the type and category the window shows at the moment. The text is that of a
    // list line: the name, a tab, then the host name or, without one, the IP address. The result
    // is null if no site matches.
    std::shared_ptr<BaseInternetInfo> find(const std::string& text) const
    {
        return window_->SiteDatabase->FindSite(window_->CurrentSiteType, window_->CurrentCategory, text);
    }

    // Only queues the box; the command that causes it comes afterwards. The lambda runs after this
    // function has returned, so it takes copies of the text and the help context.
    void expectProblem(ModalBox& boxes, const QString& problem, HelpTopic context)
    {
        boxes.expect("Problem")
            .inspect([problem, context](QWidget* box) {
                // The cast is unchecked and relies on every box titled "Problem" being a
                // TProblemDialog.
                auto* dialog = static_cast<TProblemDialog*>(box);
                EXPECT_EQ(dialog->ProblemLabel->text(), problem);
                EXPECT_EQ(dialog->HelpContext(), context);
            })
            .press("OK");
    }

    // The radio buttons have object names such as "URLType_http". A caption that does not exist
    // gives null.
    QRadioButton* urlChoice(const char* caption) const
    {
        return window_->URLTypeRadioGroup->findChild<QRadioButton*>(QString("URLType_") + caption);
    }
};

TEST_F(SiteEntryTest, InsertAddsTheSiteItsLineTheTotalAndTheModifiedMarkThenClearsTheEntry)
{
    TCorvaneMainWindow& w = open();
    insertSite("Example", "http://example.org", "10.0.0.1");

    EXPECT_EQ(lines(), QStringList{"Example\thttp://example.org"});
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 1");
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_EQ(w.ModifiedPanel->text(), "Modified");
    const auto site = find("Example\thttp://example.org");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->IPAddress(), "10.0.0.1");
    // Only name, address and IP address were typed; notes, description and user fields get the
    // marker instead of staying blank.
    EXPECT_EQ(site->Notes(), "--");
    EXPECT_EQ(site->Description(), std::vector<std::string>{"--"});
    EXPECT_EQ(site->GetUserFieldValue(0), "--");
    // The first entry of the summary, whose positions count from 0.
    EXPECT_EQ(site->SummaryIndex(), 0);
    // The new entry: empty, with the World Wide Web default address.
    EXPECT_EQ(w.SiteNameEditBox->text(), "");
    EXPECT_EQ(w.HostNameEditBox->text(), "http://");
    EXPECT_TRUE(urlChoice("http")->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w.SiteNameEditBox);
}

// Whatever line is selected and wherever the new line sorts, the entry is
// empty after Insert and the next name typed starts a new site.
TEST_F(SiteEntryTest, AfterInsertTheEntryIsEmptyWhateverTheSelectionAndSortOrder)
{
    struct Case {
        const char* name;
        // Besides -1 there is -2, which selects the first two lines together.
        int selectedRow; // -1: none
        // The first letter decides where the new line sorts against Xone and Yankee: Alpha and
        // Mike come before both, Zulu after both.
        const char* newSite;
    };
    const Case cases[] = {
        {"new line above the selected one", 0, "Alpha"},
        {"new line below the selected one", 0, "Zulu"},
        {"new line between two selected ones", -2, "Mike"},
        {"nothing selected", -1, "Alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a window of its own, so no selection or site is left from the case
        // before.
        TCorvaneMainWindow& w = open();
        insertSite("Xone", "http://xone.org");
        insertSite("Yankee", "http://yankee.org");
        if (c.selectedRow >= 0) {
            clickLine(c.selectedRow);
        } else if (c.selectedRow == -2) {
            clickLine(0);
            clickLine(1, Qt::ControlModifier);
        }
        click(w.ClearButton);
        type(w.SiteNameEditBox, c.newSite);
        type(w.HostNameEditBox, QString("http://%1.org").arg(c.newSite));
        click(w.InsertButton);
        settle();

        EXPECT_EQ(w.SiteNameEditBox->text().toStdString(), "");
        EXPECT_EQ(w.HostNameEditBox->text().toStdString(), "http://");
        EXPECT_EQ(w.DescriptionEditBox->toPlainText().toStdString(), "");
        EXPECT_EQ(QApplication::focusWidget(), w.SiteNameEditBox);
        // The keys go to whatever has the focus. Reading exactly "Zzz" afterwards shows both that
        // the focus is in the name box and that no old text was left there to be added to.
        QTest::keyClicks(QApplication::focusWidget(), "Zzz");
        EXPECT_EQ(w.SiteNameEditBox->text().toStdString(), "Zzz");
        EXPECT_EQ(lines().size(), 3);
        // The mark is cleared before the window is destroyed, so no unsaved changes are pending
        // when it goes. The next pass can then open a new one.
        window_->DatabaseModified = false;
        window_.reset();
    }
}

// No host name and a typed "--" mean the same: both are stored as "--", and the IP address takes
// the place of the address in the line and in the key.
TEST_F(SiteEntryTest, TheAddressOfKeyAndLineFollowsTheHostNameOrTheIPAddress)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::Telnet);
    insertSite("Only IP", "", "192.168.1.5");
    insertSite("Dashes", "--", "192.168.1.6");

    // The list is sorted by name, so Dashes stands first although it was inserted second.
    EXPECT_EQ(lines(), (QStringList{"Dashes\t192.168.1.6", "Only IP\t192.168.1.5"}));
    const auto onlyIp = find("Only IP\t192.168.1.5");
    ASSERT_TRUE(onlyIp);
    EXPECT_EQ(onlyIp->HostName(), "--");
    const auto dashes = find("Dashes\t192.168.1.6");
    ASSERT_TRUE(dashes);
    EXPECT_EQ(dashes->HostName(), "--");
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 2");
}

// Two inserts, each lacking one half: the first has an address but no name, the second a name but
// neither host name nor IP address. Each must bring its own box, so two are queued.
TEST_F(SiteEntryTest, ANameOrAnAddressMissingGivesTheProblemBoxAndChangesNothing)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    ModalBox boxes;
    const QString problem = "You must enter a site name AND hostname or IP Address!";
    expectProblem(boxes, problem, HelpTopic::AddSites);
    expectProblem(boxes, problem, HelpTopic::AddSites);
    insertSite("", "ftp.example.org");
    insertSite("No address", "", "");
    boxes.verify();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(TotalSites(), 0);
    EXPECT_FALSE(w.DatabaseModified);
}

TEST_F(SiteEntryTest, AKeyInUseIsRefusedInItsTypeAndCategoryOnly)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    insertSite("Mirror", "ftp.one.org");
    {
        // This ModalBox ends with the block, before the next one is made for the Confirm box.
        ModalBox boxes;
        expectProblem(boxes, "You must enter a UNIQUE site/person name and address!", HelpTopic::AddSites);
        insertSite("Mirror", "ftp.one.org");
        boxes.verify();
    }
    EXPECT_EQ(lines().size(), 1);
    // The same key in another category and in another site type is new; the
    // refused entry is still there, so the switch asks first.
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    clickTab(1);
    boxes.verify();
    insertSite("Mirror", "ftp.one.org");
    switchType(SiteTypes::Telnet);
    insertSite("Mirror", "ftp.one.org");
    // FTP in category 0, FTP in category 1 and Telnet in category 1. The refused insert has not
    // been counted.
    EXPECT_EQ(TotalSites(), 3);
    // Switching the type keeps the category, so the Telnet site went to category 1 as well.
    EXPECT_EQ(w.CurrentCategory, 1);
}

TEST_F(SiteEntryTest, PortTextsAreReadAsWholeNumbers)
{
    struct Case {
        const char* text;
        int port;
        bool problem;
    };
    // A text that is not wholly a number, such as "21a", brings the box, but the site is still
    // inserted, with port 0. A blank text also gives 0, without a box, and a sign is accepted.
    const Case cases[] = {{"21", 21, false}, {"", 0, false}, {"21a", 0, true}, {"-5", -5, false}, {"+8", 8, false}};
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new name for each pass, because all of them use the same address and the key must be
        // unique.
        const QString name = QString("Site %1").arg(++n);
        ModalBox boxes;
        if (c.problem)
            expectProblem(boxes, "The port number must be an integer value!", HelpTopic::None);
        // The port is typed before insertSite(), which fills in name and address and then inserts.
        type(w.PortNumberEditBox, c.text);
        insertSite(name, "ftp.example.org");
        boxes.verify();
        const auto site = find((name + "\tftp.example.org").toStdString());
        ASSERT_TRUE(site);
        EXPECT_EQ(site->Port(), c.port);
    }
}

TEST_F(SiteEntryTest, DescriptionLinesAreStoredAsTypedAndAnEmptyOneAsTheMarker)
{
    TCorvaneMainWindow& w = open();
    typeDescription({"first", "", "third"});
    // This insert clears the description box, so the next site really has no description.
    insertSite("Lines", "http://lines.org");
    insertSite("Empty", "http://empty.org");
    // A blank line between others is kept as it is; only a description without any text turns into
    // the single line "--".
    EXPECT_EQ(find("Lines\thttp://lines.org")->Description(), (std::vector<std::string>{"first", "", "third"}));
    EXPECT_EQ(find("Empty\thttp://empty.org")->Description(), std::vector<std::string>{"--"});

    clickLine(lines().indexOf("Empty\thttp://empty.org"));
    // The marker is shown as stored and not turned back into an empty box.
    EXPECT_EQ(w.DescriptionEditBox->toPlainText(), "--");
    clickLine(lines().indexOf("Lines\thttp://lines.org"));
    EXPECT_EQ(w.DescriptionEditBox->toPlainText(), "first\n\nthird");
}

TEST_F(SiteEntryTest, AnEMailSiteTakesNeitherPortNorRating)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::EMail);
    // Shown by force, so that a port can be typed at all. The 25 must then be dropped on insert,
    // and the stored port stays 0.
    w.PortNumberEditBox->setVisible(true);
    type(w.PortNumberEditBox, "25");
    insertSite("Friend", "friend@example.org");
    const auto site = find("Friend\tfriend@example.org");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->Port(), 0);
    EXPECT_EQ(site->Rating(), 0);
    clickLine(0);
    EXPECT_EQ(w.PortNumberEditBox->text(), "0");
}

TEST_F(SiteEntryTest, ANewFTPEntryStartsWithTheDefaultFieldsOfTheSettingsFile)
{
    // Written before open(), as the window takes the default fields from the settings file.
    settingsFile("[Default Fields]\r\nFTPLogin=anonymous\r\nFTPPassword=me@example.org\r\n");
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    EXPECT_EQ(w.LoginNameEditBox->text(), "anonymous");
    EXPECT_EQ(w.PasswordEditBox->text(), "me@example.org");
    type(w.LoginNameEditBox, "other");
    insertSite("Archive", "ftp.archive.org");
    const auto site = std::dynamic_pointer_cast<FTPInfo>(find("Archive\tftp.archive.org"));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->LoginName(), "other");
    // A default the user leaves alone is stored like typed text.
    EXPECT_EQ(site->LoginPassword(), "me@example.org");
    // The next entry starts with the default again, not with the "other" typed for the last site.
    EXPECT_EQ(w.LoginNameEditBox->text(), "anonymous");
}

// An update takes the old site out and inserts the new one. Alpha therefore moves from summary
// position 0 to 1, behind Beta, while the number of sites stays at two and the sorted list looks
// the same.
TEST_F(SiteEntryTest, UpdateReplacesTheShownSiteAtTheEndOfTheSummaryOrder)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    insertSite("Alpha", "ftp.alpha.org");
    insertSite("Beta", "ftp.beta.org");
    clickLine(0);
    // Showing a site is not an edit, so there is nothing to update yet.
    EXPECT_FALSE(w.UpdateButton->isEnabled());
    typeDescription({"new text"});
    EXPECT_TRUE(w.UpdateButton->isEnabled());
    click(w.UpdateButton);

    EXPECT_EQ(lines(), (QStringList{"Alpha\tftp.alpha.org", "Beta\tftp.beta.org"}));
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 2");
    const auto alpha = find("Alpha\tftp.alpha.org");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->Description(), std::vector<std::string>{"new text"});
    EXPECT_EQ(alpha->SummaryIndex(), 1);
    EXPECT_EQ(w.SiteDatabase->GetSiteList(SiteTypes::FTP)->Count(), 2);
}

TEST_F(SiteEntryTest, AnEntryThatShowsNoSiteOffersNoUpdate)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP); // the switch empties the entry
    EXPECT_FALSE(w.UpdateButton->isEnabled());
    type(w.SiteNameEditBox, "Alpha");
    type(w.HostNameEditBox, "ftp.alpha.org");
    typeDescription({"mirror"});
    type(w.PortNumberEditBox, "21");
    click(w.InsertButton); // the insert empties the entry
    EXPECT_FALSE(w.UpdateButton->isEnabled());
    clickLine(0);
    typeDescription({"changed"});
    EXPECT_TRUE(w.UpdateButton->isEnabled());
    click(w.UpdateButton);
    // After the update no edit is waiting, so the button goes off again.
    EXPECT_FALSE(w.UpdateButton->isEnabled());
}

TEST_F(SiteEntryTest, EditingNameOrAddressTakesUpdateAwayAndARenamedSiteCannotBeUpdated)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    insertSite("Alpha", "ftp.alpha.org");
    clickLine(0);
    typeDescription({"changed"});
    EXPECT_TRUE(w.UpdateButton->isEnabled());
    type(w.SiteNameEditBox, "Gamma");
    // A changed name no longer points to the shown site, so there is nothing the update could
    // replace.
    EXPECT_FALSE(w.UpdateButton->isEnabled());
    typeDescription({"changed again"});
    EXPECT_FALSE(w.UpdateButton->isEnabled()); // the name stays edited

    // The command itself refuses a name that finds no site; a new name that
    // begins with the shown site's name is a renamed site too.
    for (const char* renamed : {"Gamma", "Alpha X"}) {
        SCOPED_TRACE(renamed);
        type(w.SiteNameEditBox, renamed);
        ModalBox boxes;
        expectProblem(boxes, "Cannot UPDATE a site once you change the site name and/or address.", HelpTopic::UpdateSite);
        // Called directly, because the disabled button would swallow a click and the check inside
        // the command would never run.
        w.UpdateButtonClick();
        boxes.verify();
        EXPECT_EQ(lines(), QStringList{"Alpha\tftp.alpha.org"});
        EXPECT_EQ(TotalSites(), 1);
    }
}

TEST_F(SiteEntryTest, AnUpdateThatTheInsertWouldRefuseKeepsTheOldSite)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    // Two sites of one name in one category, as a loaded file can hold them.
    const auto first = addStoredSite(SiteTypes::FTP, "Twin", "ftp.one.org");
    const auto second = addStoredSite(SiteTypes::FTP, "Twin", "ftp.two.org");
    w.FillSiteList();
    clickLine(1);
    ASSERT_EQ(w.HostNameEditBox->text(), "ftp.two.org");
    // Any edit that leaves name and address alone will do: it makes Update available.
    typeDescription({"edited"});
    ModalBox boxes;
    expectProblem(boxes, "You must enter a UNIQUE site/person name and address!", HelpTopic::AddSites);
    // An update would first remove the old site. If the insert were refused only after that, the
    // site would be lost, so the refusal has to come before anything is removed.
    click(w.UpdateButton);
    boxes.verify();

    const TSiteList& list = *w.SiteDatabase->GetSiteList(SiteTypes::FTP);
    ASSERT_EQ(list.Count(), 2);
    // Compares the pointers, not the contents: the list must hold the same objects in the same
    // places, not replacements that look alike.
    EXPECT_EQ(list.At(0), first);
    EXPECT_EQ(list.At(1), second);
    EXPECT_EQ(first->Description(), std::vector<std::string>{"--"});
    EXPECT_EQ(first->Category(), 0);
    EXPECT_EQ(lines(), (QStringList{"Twin\tftp.one.org", "Twin\tftp.two.org"}));
    EXPECT_EQ(TotalSites(), 2);
}

TEST_F(SiteEntryTest, DeleteRemovesTheSelectedSitesThenShowsTheFirst)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::Telnet);
    for (const char* name : {"A", "B", "C", "D", "E"})
        insertSite(name, QString("%1.example.org").arg(name).toLower());
    // The inserts have marked the database as modified. With the mark taken back, the one checked
    // below can only come from the delete.
    w.SetModified(false);
    // Rows 1, 2 and 4 are B, C and E. The gap matters: once row 1 is removed, row 2 is D, so
    // deleting by the old row numbers would take the wrong site.
    clickLine(1);
    clickLine(2, Qt::ControlModifier);
    clickLine(4, Qt::ControlModifier);
    ASSERT_EQ(selectedRows(), (QList<int>{1, 2, 4}));
    w.SitesListBox->setFocus();
    // The key goes to the list itself, the one place where Del is meant for sites.
    QTest::keyClick(w.SitesListBox, Qt::Key_Delete);
    settle();

    EXPECT_EQ(lines(), (QStringList{"A\ta.example.org", "D\td.example.org"}));
    EXPECT_EQ(w.TotalSitesPanel->text(), "Total Addresses: 2");
    EXPECT_TRUE(w.DatabaseModified);
    EXPECT_FALSE(find("B\tb.example.org"));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(w.SiteNameEditBox->text(), "A");
}

// Keys in an entry box edit its text or run the Sites menu; the site list's
// Del and Shift+Del never reach a site from there.
TEST_F(SiteEntryTest, KeysInAnEntryBoxActOnItsTextAndNeverOnASite)
{
    // One key press for each case, always with a site selected in the list that a misdirected Del
    // could remove.
    struct Case {
        const char* name;
        const char* typed; // into the site name box, the cursor then at its start; null: nothing
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text; // the box afterwards; null: not looked at
        int archie; // how often Sites > Archie ran
    };
    const Case cases[] = {
        {"Del deletes a character", "abc", Qt::Key_Delete, {}, "bc", 0},
        {"Shift+Del cuts no site", "abc", Qt::Key_Delete, Qt::ShiftModifier, nullptr, 0},
        {"Ctrl+A is Sites > Archie", nullptr, Qt::Key_A, Qt::ControlModifier, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCorvaneMainWindow& w = open();
        insertSite("Keep", "http://keep.org");
        w.SitesListBox->setCurrentRow(0);
        settle(); // the entry shows the site of the line
        // Switched on by force. A disabled action ignores its shortcut, and the zero counts below
        // would then prove nothing.
        for (QAction* action : {w.ListBoxDeleteSite, w.ListBoxCutSite, w.SitesArchie})
            action->setEnabled(true);
        QSignalSpy deleted(w.ListBoxDeleteSite, &QAction::triggered);
        QSignalSpy cut(w.ListBoxCutSite, &QAction::triggered);
        QSignalSpy archie(w.SitesArchie, &QAction::triggered);

        if (c.typed)
            type(w.SiteNameEditBox, c.typed);
        w.SiteNameEditBox->setFocus();
        // Focus changes can arrive through the event loop, so the test waits for the focus before
        // it sends keys.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.SiteNameEditBox->hasFocus(); }));
        // Moves the cursor to the start, so Del takes the "a" of "abc" and leaves "bc"; at the end
        // of the text it would delete nothing.
        QTest::keyClick(w.SiteNameEditBox, Qt::Key_Home);
        QTest::keyClick(w.SiteNameEditBox, c.key, c.modifiers);
        settle();
        if (c.text) {
            EXPECT_EQ(w.SiteNameEditBox->text(), c.text);
        }
        EXPECT_EQ(deleted.count(), 0);
        EXPECT_EQ(cut.count(), 0);
        EXPECT_EQ(archie.count(), c.archie);
        // Keep is still there, whichever key was pressed.
        EXPECT_EQ(TotalSites(), 1);
        window_->DatabaseModified = false;
        window_.reset();
    }
}

TEST_F(SiteEntryTest, AURLTypeClickChangesTheSchemeOfTheAddress)
{
    struct Case {
        const char* host;
        const char* choice;
        const char* result;
    };
    const Case cases[] = {
        {"http://example.org/a", "ftp", "ftp://example.org/a"},
        {"mailto:me@example.org", "http", "http://me@example.org"},
        {"example.org", "gopher", "gopher://example.org"},
        {"", "telnet", "telnet://"},
        {"news:/x", "fsp", "fsp://news:/x"},
    };
    TCorvaneMainWindow& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        click(urlChoice("archie")); // another choice first, so the click changes it
        type(w.HostNameEditBox, c.host);
        // Sets up the opposite of what is expected: Update available and no edits noted. Both
        // checks after the click then show its own effect and not that of the typing above.
        w.UpdateButton->setEnabled(true);
        w.ResetEntryModified();
        click(urlChoice(c.choice));
        EXPECT_EQ(w.HostNameEditBox->text(), c.result);
        EXPECT_FALSE(w.UpdateButton->isEnabled());
        // The changed address is the user's edit: a description edit does not
        // bring Update back, and a switch asks first.
        EXPECT_TRUE(w.HasUnsavedEntryEdits());
        typeDescription({"more"});
        EXPECT_FALSE(w.UpdateButton->isEnabled());
    }
}

TEST_F(SiteEntryTest, AWorldWideWebSiteShowsItsStoredAddressAndURLType)
{
    TCorvaneMainWindow& w = open();
    // The choice is made before the address is typed, because the click writes a scheme into the
    // address box and type() then replaces that text.
    click(urlChoice("gopher"));
    type(w.HostNameEditBox, "plain.example.org");
    insertSite("Plain", "plain.example.org");
    // The insert has begun a new entry, which is back at the http choice.
    EXPECT_TRUE(urlChoice("http")->isChecked());
    clickLine(0);
    EXPECT_EQ(w.HostNameEditBox->text(), "plain.example.org");
    // The address has no scheme to tell the type from, so the gopher choice must have been stored
    // with the site.
    EXPECT_TRUE(urlChoice("gopher")->isChecked());
}

TEST_F(SiteEntryTest, TheQuestionComesOnlyAfterTheUserEditedABox)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    insertSite("Alpha", "ftp.alpha.org");
    clickLine(0);
    {
        ModalBox boxes; // shown by the program, so nothing to ask
        // The result is true only if the user wants to keep edits. Here no box is queued, and the
        // answer has to be false without a question.
        EXPECT_FALSE(w.KeepsUnsavedEntryEdits());
        boxes.verify();
    }
    type(w.User1EditBox, "typed");
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    // "Yes" gives up the edits, so the result is false again. The whole entry is emptied,
    // including the name of the shown site and not just the edited box.
    EXPECT_FALSE(w.KeepsUnsavedEntryEdits());
    boxes.verify();
    EXPECT_EQ(w.User1EditBox->text(), "");
    EXPECT_EQ(w.SiteNameEditBox->text(), "");
}

TEST_F(SiteEntryTest, TabRunsThroughTheEntryThenTheListAndTheTabsButNotTheSpeedButtons)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    insertSite("Alpha", "ftp.alpha.org");
    insertSite("Beta", "ftp.beta.org");
    clickLine(0); // Next becomes available
    w.SiteNameEditBox->setFocus();
    QStringList stops;
    // There are 14 stops; the last two of the 16 steps show that the round closes at the name box.
    // Prev and Update are missing from it because they are disabled: the first line is selected
    // and nothing has been edited.
    for (int i = 0; i < 16; ++i) {
        QWidget* focus = QApplication::focusWidget();
        stops << (focus ? focus->objectName() : QString("none"));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Tab also has to leave the description, a box of several lines that could otherwise take it
    // as text.
    EXPECT_EQ(stops.join(' ').toStdString(),
              "SiteNameEditBox HostNameEditBox IPAddressEditBox LoginNameEditBox PasswordEditBox DescriptionEditBox "
              "PortNumberEditBox User1EditBox User2EditBox ClearButton InsertButton NextSiteButton SitesListBox "
              "CategoryTabSet SiteNameEditBox HostNameEditBox");
}

TEST_F(SiteEntryTest, CutCopyAndPasteWorkOnTheFocusedBoxAndNotOnTheList)
{
    TCorvaneMainWindow& w = open();
    insertSite("Alpha", "http://alpha.org");
    type(w.User1EditBox, "clip me");
    w.User1EditBox->selectAll();
    w.EditCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "clip me");
    // Empties the second user box and leaves the focus in it, which is where the menu's Paste has
    // to go.
    type(w.User2EditBox, "");
    w.EditPaste->trigger();
    EXPECT_EQ(w.User2EditBox->text(), "clip me");
    w.User2EditBox->selectAll();
    w.EditCut->trigger();
    EXPECT_EQ(w.User2EditBox->text(), "");

    // With the focus in the site list the menu's Cut and Paste have no text box to act on. The
    // clipboard text and the line must both survive, so neither command may turn into cutting or
    // pasting a site.
    QApplication::clipboard()->setText("outside");
    w.SitesListBox->setFocus();
    w.EditCut->trigger();
    w.EditPaste->trigger();
    EXPECT_EQ(lines(), QStringList{"Alpha\thttp://alpha.org"});
    EXPECT_EQ(QApplication::clipboard()->text(), "outside");
}

// Every one-line box takes from the user as many characters as its field
// holds, and no more.
TEST_F(SiteEntryTest, EachOneLineBoxTakesTheLengthOfItsFieldFromTheUser)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP); // shows every one-line box
    // Goes through the table of fields, so a one-line field added there is tested without a change
    // here.
    for (const EntryField& row : SiteEntryPanel::Fields()) {
        if (row.kind != EntryKind::Line)
            continue;
        SCOPED_TRACE(row.controlName);
        auto* box = qobject_cast<QLineEdit*>(w.SiteEntryGroupBox->FieldControl(row.field));
        ASSERT_TRUE(box);
        ASSERT_GT(row.maxLength, 0);
        // Types one character more than the field holds; the box must end with exactly maxLength
        // of them. With a limit of 5, six are typed and five stay.
        type(box, QString(row.maxLength + 1, '7'));
        EXPECT_EQ(box->text(), QString(row.maxLength, '7'));
    }
}

// A description longer than the box takes from the user (a file written
// elsewhere or edited by hand) is shown whole and survives an update of
// another field.
TEST_F(SiteEntryTest, UpdatingThePortKeepsALongStoredDescriptionWhole)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    std::vector<std::string> description;
    // Eight lines of 250 characters, filled with "a" to "h", so a lost or swapped line would show.
    // Together they are far over the 512 characters a user can enter.
    for (char mark = 'a'; mark < 'a' + 8; ++mark)
        description.push_back(std::string(250, mark));
    // Set on the stored site itself, past the box and its limit, as loading a file would do.
    addStoredSite(SiteTypes::FTP, "Mirror", "ftp.mirror.org")->SetDescription(description);
    // Switching away and back fills the site list anew, this time with the stored site in it.
    switchType(SiteTypes::WWW);
    switchType(SiteTypes::FTP);
    clickLine(0);
    ASSERT_EQ(w.DescriptionEditBox->toPlainText().size(), 2007) << "2,000 characters and 7 line breaks";

    type(w.PortNumberEditBox, "2121");
    // The update builds the site from the boxes, so a description cut short when shown would be
    // stored cut short, though only the port was edited.
    click(w.UpdateButton);
    const auto site = find("Mirror\tftp.mirror.org");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->Port(), 2121);
    EXPECT_EQ(site->Description(), description);
}

// The user types and pastes up to 512 characters; what does not fit is not
// taken, whole characters only.
TEST_F(SiteEntryTest, TheDescriptionTakesUpTo512CharactersFromTheUser)
{
    TCorvaneMainWindow& w = open();
    QPlainTextEdit* box = w.DescriptionEditBox;
    typeDescription({QString(508, 'x')});
    // The globe is one character but takes two units in a QString. After 508 characters the paste
    // adds a, b, the globe and c, which makes 512, and the d is left out. Counting units would
    // reach 512 with the globe and lose the c as well.
    QApplication::clipboard()->setText(QStringLiteral("ab\U0001F310cd"));
    w.EditPaste->trigger();
    const std::string full = std::string(508, 'x') + "ab\U0001F310c";
    EXPECT_EQ(box->toPlainText().toStdString(), full);
    QTest::keyClicks(box, "z");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->toPlainText().toStdString(), full) << "full: nothing more is typed";

    // The room that deleting makes is taken again.
    QTest::keyClick(box, Qt::Key_Backspace);
    // The two Backspaces remove the c and the whole globe, which leaves 510 characters and room
    // for "1" and "2".
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "12");
    EXPECT_EQ(box->toPlainText().toStdString(), std::string(508, 'x') + "ab12");
}

// A clipboard that no program owns (a fresh login, or the program that
// copied has ended), one with empty text and one without any text: every
// paste path leaves the focused box as it was.
TEST_F(SiteEntryTest, PasteWithoutTextOnTheClipboardChangesNothing)
{
    TCorvaneMainWindow& w = open();
    struct ClipboardState {
        const char* name;
        std::function<void()> make;
    };
    // Three ways in which a clipboard can offer no text. Each is a function, because the state is
    // made anew before every paste.
    const ClipboardState states[] = {
        {"no owner", [] { QApplication::clipboard()->clear(); }},
        {"empty text", [] { QApplication::clipboard()->setText(QString()); }},
        {"picture only",
         [] {
             auto* data = new QMimeData;
             data->setData("image/png", QByteArray("\x89PNG\r\n\x1a\n", 8));
             // The clipboard takes ownership of the data, so it is not deleted here.
             QApplication::clipboard()->setMimeData(data);
         }},
    };
    struct PastePath {
        const char* name;
        std::function<void(QWidget*)> paste;
    };
    // The first two paths send keys to the box itself. The menu and the tool bar ignore the
    // argument and act on the box with the focus, which the loop sets beforehand; the click on the
    // tool bar must not take that focus away.
    const PastePath paths[] = {
        {"Shift+Ins", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Ctrl+V", [](QWidget* box) { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"Edit > Paste", [&w](QWidget*) { w.EditPaste->trigger(); }},
        {"tool-bar Paste", [&w](QWidget*) { QTest::mouseClick(w.PasteSpeedButton, Qt::LeftButton); }},
    };
    typeDescription({"kept"});
    type(w.User1EditBox, "kept too");
    for (QWidget* box : std::initializer_list<QWidget*>{w.DescriptionEditBox, w.User1EditBox}) {
        for (const ClipboardState& state : states) {
            for (const PastePath& path : paths) {
                // Two boxes, three clipboard states and four paths give 24 passes, and this text
                // tells which of them failed.
                SCOPED_TRACE(box->objectName().toStdString() + ", " + state.name + ", " + path.name);
                state.make();
                box->setFocus();
                path.paste(box);
                settle();
                // Both boxes are checked in every pass, so a paste that lands in the wrong one is
                // noticed too.
                EXPECT_EQ(w.DescriptionEditBox->toPlainText(), "kept");
                EXPECT_EQ(w.User1EditBox->text(), "kept too");
            }
        }
    }
}

} // namespace
} // namespace wavenest::test
