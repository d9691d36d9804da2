/*
 * Checks the site list of the main window: what it shows for a type and category, how its lines
 * are sorted, and what becomes of unsaved edits when the user moves elsewhere. Most tests start
 * from the same five stored sites, switch to FTP and then act through clicks, menu items or direct
 * calls. Where a confirm box is expected it is queued first, and verify() follows the action; a
 * refused move must leave type, category, tab and edit fields agreeing with one another.
 */
#include "ui/SiteWindowFixture.h"

#include "sitedb/SiteList.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QSignalSpy>

namespace wavenest::test {
namespace {

class SiteListTest : public SiteWindowFixture {
protected:
    // FTP sites in categories 0 and 1 and one WWW site, stored directly.
    TCorvaneMainWindow& openWithSites()
    {
        TCorvaneMainWindow& w = open();
        addStoredSite(SiteTypes::FTP, "Zeta", "ftp.zeta.org");
        addStoredSite(SiteTypes::FTP, "Alpha", "ftp.alpha.org");
        addStoredSite(SiteTypes::FTP, "Mu", "ftp.mu.org");
        addStoredSite(SiteTypes::FTP, "Other", "ftp.other.org", 1);
        addStoredSite(SiteTypes::WWW, "Web", "http://web.org");
        // addStoredSite goes past the window, so the list has to be filled by hand. The window
        // opens on WWW and category 0, which at this point shows only "Web".
        w.FillSiteList();
        return w;
    }
};

TEST_F(SiteListTest, SwitchingToFTPListsItsSitesInOrderAndShowsTheFirst)
{
    TCorvaneMainWindow& w = openWithSites();
    ModalBox boxes; // no question without edits
    switchType(SiteTypes::FTP);
    boxes.verify();

    EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
    EXPECT_EQ(checkedMenuType(), SiteTypes::FTP);
    EXPECT_EQ(pressedButtonType(), SiteTypes::FTP);
    // Each line is the name, a tab and the address. "Other" is missing because it is in category
    // 1.
    EXPECT_EQ(lines(), (QStringList{"Alpha\tftp.alpha.org", "Mu\tftp.mu.org", "Zeta\tftp.zeta.org"}));
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(w.SiteNameEditBox->text(), "Alpha");
    EXPECT_EQ(w.LoginNameEditBox->text(), "anon");
    EXPECT_EQ(w.PortNumberEditBox->text(), "21");
    EXPECT_FALSE(w.LoginNameEditBox->isHidden());
    EXPECT_TRUE(w.URLTypeRadioGroup->isHidden());
    EXPECT_EQ(w.HostNameLabel->text(), "Host Name:");
    EXPECT_FALSE(w.PrevSiteButton->isEnabled());
    EXPECT_TRUE(w.NextSiteButton->isEnabled());
    EXPECT_FALSE(w.UpdateButton->isEnabled());
}

TEST_F(SiteListTest, LinesSortWithoutRegardToCaseWhenFilledAndWhenInserted)
{
    TCorvaneMainWindow& w = open();
    addStoredSite(SiteTypes::FTP, "zulu", "ftp.zulu.org");
    addStoredSite(SiteTypes::FTP, "Bravo", "ftp.bravo.org");
    addStoredSite(SiteTypes::FTP, "alpha", "ftp.alpha.org");
    switchType(SiteTypes::FTP);
    EXPECT_EQ(lines(), (QStringList{"alpha\tftp.alpha.org", "Bravo\tftp.bravo.org", "zulu\tftp.zulu.org"}));

    // "apple" and "Apple" compare equal without regard to case, so their order is that of
    // insertion: the one added later goes below.
    insertSite("apple", "ftp.apple.org");
    insertSite("Charlie", "ftp.charlie.org");
    insertSite("Apple", "ftp.apple.org");
    EXPECT_EQ(lines(),
              (QStringList{"alpha\tftp.alpha.org", "apple\tftp.apple.org", "Apple\tftp.apple.org",
                           "Bravo\tftp.bravo.org", "Charlie\tftp.charlie.org", "zulu\tftp.zulu.org"}));
    // The two lines differ only in case, so showing the clicked site must tell them apart by exact
    // name.
    clickLine(2);
    EXPECT_EQ(w.SiteNameEditBox->text(), "Apple");
}

TEST_F(SiteListTest, ASwitchRefusedWithNoKeepsEverythingAsItWas)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    type(w.User1EditBox, "unsaved");

    // Both ways of switching are tried in turn on the same edits. The second round works only if
    // the first refusal left the edits and the type untouched.
    for (bool fromButton : {true, false}) {
        SCOPED_TRACE(fromButton ? "speed button" : "menu item");
        ModalBox boxes;
        boxes.expect("Confirm").press("No");
        if (fromButton)
            switchType(SiteTypes::Telnet);
        else
            w.SitesTelnet->trigger();
        boxes.verify();
        EXPECT_EQ(w.CurrentSiteType, SiteTypes::FTP);
        EXPECT_EQ(checkedMenuType(), SiteTypes::FTP);
        EXPECT_EQ(pressedButtonType(), SiteTypes::FTP);
        EXPECT_EQ(lines().size(), 3);
        EXPECT_EQ(w.User1EditBox->text(), "unsaved");
        EXPECT_EQ(w.SiteNameEditBox->text(), "Alpha");
    }

    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    switchType(SiteTypes::WWW);
    boxes.verify();
    EXPECT_EQ(w.CurrentSiteType, SiteTypes::WWW);
    EXPECT_EQ(lines(), QStringList{"Web\thttp://web.org"});
    // "--" is the field of the newly shown site; the unsaved text went with the Yes.
    EXPECT_EQ(w.User1EditBox->text(), "--");
}

TEST_F(SiteListTest, ChoosingTheTypeShownNeitherAsksNorRefills)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    type(w.User1EditBox, "unsaved");
    // Nothing is queued, so a confirm box would be unexpected, although there are unsaved edits.
    ModalBox boxes; // no question
    switchType(SiteTypes::FTP);
    w.SitesFTP->trigger();
    boxes.verify();
    EXPECT_EQ(w.User1EditBox->text(), "unsaved");
    EXPECT_EQ(checkedMenuType(), SiteTypes::FTP);
}

TEST_F(SiteListTest, TheCategoryTabAsksAndARefusalPutsTheTabBack)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    type(w.User1EditBox, "unsaved");
    {
        // The block ends this ModalBox before the second one further down is created.
        ModalBox boxes;
        boxes.expect("Confirm").press("No");
        clickTab(1);
        boxes.verify();
    }
    EXPECT_EQ(w.CategoryTabSet->currentIndex(), 0);
    EXPECT_EQ(w.CurrentCategory, 0);
    // Putting the tab back is itself a tab change that must not ask again. The flag that covers it
    // has to be clear afterwards, or the user's next click would be swallowed.
    EXPECT_FALSE(w.IgnoreTabClick);
    EXPECT_EQ(lines().size(), 3);
    EXPECT_EQ(w.User1EditBox->text(), "unsaved");

    // The next click is handled normally.
    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    clickTab(1);
    boxes.verify();
    EXPECT_EQ(w.CurrentCategory, 1);
    // Categories count from 0 and the group names from 1, so category 1 reads "Group 2".
    EXPECT_EQ(w.SiteEntryGroupBox->title(), "Site Entry (Group 2)");
    EXPECT_EQ(lines(), QStringList{"Other\tftp.other.org"});
    EXPECT_EQ(w.SiteNameEditBox->text(), "Other");
}

TEST_F(SiteListTest, AnotherWindowsCategoryRequestRefusedKeepsTheCategoryShown)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    type(w.User1EditBox, "unsaved");
    ModalBox boxes;
    boxes.expect("Confirm").press("No");
    // The caller writes the new category before asking for the change, so a refusal must undo a
    // value that is already set, not just decline to set it.
    w.CurrentCategory = 1;
    w.ChangeCategory(nullptr);
    boxes.verify();
    EXPECT_EQ(w.CurrentCategory, 0);
    EXPECT_EQ(w.CategoryTabSet->currentIndex(), 0);
    EXPECT_EQ(lines().size(), 3);
}

TEST_F(SiteListTest, AnotherWindowChoosingTheCategoryShownRefillsAndLeavesTheTabsWorking)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    // Stored behind the window's back: the list still has three lines until ChangeCategory refills
    // it, and the fourth line proves the refill.
    addStoredSite(SiteTypes::FTP, "Late", "ftp.late.org");
    w.ChangeCategory(nullptr);
    EXPECT_EQ(lines().size(), 4);
    // The tab is already the right one, and a Qt tab bar sends no change signal when given its
    // current index. A flag left waiting for that signal would make the window ignore the click on
    // tab 1 below.
    EXPECT_FALSE(w.IgnoreTabClick);
    clickTab(1);
    EXPECT_EQ(w.CurrentCategory, 1);
    EXPECT_EQ(lines(), QStringList{"Other\tftp.other.org"});
}

TEST_F(SiteListTest, PrevAndNextWalkTheListAndStopAtItsEnds)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    clickLine(1);
    EXPECT_TRUE(w.PrevSiteButton->isEnabled());
    EXPECT_TRUE(w.NextSiteButton->isEnabled());
    click(w.NextSiteButton);
    EXPECT_EQ(selectedRows(), QList<int>{2});
    EXPECT_EQ(w.SiteNameEditBox->text(), "Zeta");
    EXPECT_FALSE(w.NextSiteButton->isEnabled());
    EXPECT_TRUE(w.PrevSiteButton->isEnabled());
    clickLine(1);
    click(w.PrevSiteButton);
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(w.SiteNameEditBox->text(), "Alpha");
    EXPECT_FALSE(w.PrevSiteButton->isEnabled());

    // Two selected lines: neither button.
    clickLine(2, Qt::ControlModifier);
    EXPECT_FALSE(w.PrevSiteButton->isEnabled());
    EXPECT_FALSE(w.NextSiteButton->isEnabled());
}

// A button that disables itself at the list's end keeps the focus off the
// site list, so a Del pressed next deletes no site.
TEST_F(SiteListTest, AtTheListsEndsTheFocusStaysOffTheSiteList)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    for (QPushButton* button : {w.NextSiteButton, w.PrevSiteButton}) {
        // Starting from the middle of three lines, one click on either button reaches an end and
        // disables that button.
        clickLine(1);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        // If the button were still enabled, the focus checks below would not test the case at
        // hand, so the test stops.
        ASSERT_FALSE(button->isEnabled());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The focus must go to the opposite button, which is enabled at that end. Del is then sent
        // to whatever holds the focus, and all five sites must remain.
        EXPECT_EQ(focus, button == w.NextSiteButton ? w.PrevSiteButton : w.NextSiteButton);
        QTest::keyClick(focus, Qt::Key_Delete);
        EXPECT_EQ(TotalSites(), 5) << button->objectName().toStdString();
    }
}

TEST_F(SiteListTest, PrevAndNextFollowTheSelectionWhenLinesComeAndGo)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP); // Alpha, Mu, Zeta; Alpha shown
    clickLine(2);
    EXPECT_TRUE(w.PrevSiteButton->isEnabled());
    EXPECT_FALSE(w.NextSiteButton->isEnabled());
    // A new site after the selected last line: that line has a next one now.
    insertSite("Zulu", "ftp.zulu.org");
    EXPECT_EQ(selectedRows(), QList<int>{2});
    EXPECT_TRUE(w.PrevSiteButton->isEnabled());
    EXPECT_TRUE(w.NextSiteButton->isEnabled());

    // An update takes the shown line away: no line is selected, so Prev and
    // Next have nowhere to go.
    clickLine(1);
    typeDescription({"changed"});
    click(w.UpdateButton);
    EXPECT_EQ(selectedRows(), QList<int>{});
    EXPECT_FALSE(w.PrevSiteButton->isEnabled());
    EXPECT_FALSE(w.NextSiteButton->isEnabled());
}

TEST_F(SiteListTest, AListOfOneLineOffersNeitherPrevNorNext)
{
    TCorvaneMainWindow& w = openWithSites();
    w.SelectFirstSite();
    EXPECT_EQ(w.SiteNameEditBox->text(), "Web");
    EXPECT_FALSE(w.PrevSiteButton->isEnabled());
    EXPECT_FALSE(w.NextSiteButton->isEnabled());
}

TEST_F(SiteListTest, AClickWithUnsavedEditsAnsweredNoKeepsTheEdits)
{
    TCorvaneMainWindow& w = openWithSites();
    switchType(SiteTypes::FTP);
    typeDescription({"mine"});
    EXPECT_TRUE(w.UpdateButton->isEnabled());
    ModalBox boxes;
    boxes.expect("Confirm").press("No");
    clickLine(2);
    boxes.verify();
    // The selection moves to the clicked line even though the answer was No, while the fields keep
    // showing Alpha with its edits. With the two apart, Update is disabled.
    EXPECT_EQ(selectedRows(), QList<int>{2});
    EXPECT_EQ(w.SiteNameEditBox->text(), "Alpha");
    EXPECT_EQ(w.DescriptionEditBox->toPlainText(), "mine");
    EXPECT_FALSE(w.UpdateButton->isEnabled());
}

TEST_F(SiteListTest, ASiteWithoutHostNameIsListedByItsIPAddress)
{
    TCorvaneMainWindow& w = open();
    const std::array<UserFieldInfo, UserFieldCount> fields{};
    // "--" stands for no host name; the list line then uses the IP address, while the edit box
    // still shows "--".
    w.SiteDatabase->AddGopherSite(
        std::make_shared<GopherInfo>("Hole", "--", "10.1.2.3", "--", std::vector<std::string>{"--"}, fields, 0, 70, 0));
    switchType(SiteTypes::Gopher);
    EXPECT_EQ(lines(), QStringList{"Hole\t10.1.2.3"});
    EXPECT_EQ(w.IPAddressEditBox->text(), "10.1.2.3");
    EXPECT_EQ(w.HostNameEditBox->text(), "--");
}

TEST_F(SiteListTest, PasteSiteObjectFollowsTheClipboardsFirstSite)
{
    TCorvaneMainWindow& w = openWithSites();
    // The site is looked up here by its whole list line, name, tab and address.
    const auto ftp = w.SiteDatabase->FindSite(SiteTypes::FTP, 0, "Alpha\tftp.alpha.org");
    w.SiteClipboard->PlainAdd(ftp);
    switchType(SiteTypes::FTP);
    EXPECT_TRUE(w.ListBoxPasteSite->isEnabled());
    // Paste is offered only while the type shown matches the clipboard's first site, an FTP site
    // here. Each check comes after a type switch, also the last one with the clipboard emptied.
    switchType(SiteTypes::WWW);
    EXPECT_FALSE(w.ListBoxPasteSite->isEnabled());
    w.SiteClipboard->PlainClear();
    switchType(SiteTypes::FTP);
    EXPECT_FALSE(w.ListBoxPasteSite->isEnabled());
}

} // namespace
} // namespace wavenest::test
