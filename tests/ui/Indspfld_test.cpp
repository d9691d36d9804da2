#include "ui/Indspfld.h"

#include "support/CaseName.h"
#include "support/gui_Steps.h"
#include "ui/SiteListMenuFixture.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabBar>

namespace wavenest::test {
namespace {

// A click on the box's mark, as the user ticks it.
void tick(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2)); }

// The dialog on its own, over a database of its own, shown as the command
// shows it (modally).
class DisplayFieldsDialogTest : public ::testing::Test {
protected:
    // Tests that need other names, labels or flags set them in db before this call, since the
    // dialog is filled from the database when it opens.
    void show(SiteType type)
    {
        dialog.InitDisplayFields(type, db);
        ShowModally(dialog);
    }

    void clickTab(int tab) { ClickTab(dialog.DisplayFieldsTabSet, tab); }

    // Declared before the dialog, so it outlives the dialog that was set up with it.
    Database db;
    TDisplayFieldsDialog dialog;
};

struct TabCase {
    const char* name;
    SiteType type;
    // True for WWW alone among the cases below.
    bool urlType;
    bool login; // the login and password boxes
};

class DisplayFieldsTabs : public DisplayFieldsDialogTest, public ::testing::WithParamInterface<TabCase> { };

TEST_P(DisplayFieldsTabs, OpenOnTheShownTypeWithItsBoxesEnabled)
{
    const TabCase& c = GetParam();
    show(c.type);
    // Tabs stand in type order, so a type's number is also its tab index.
    EXPECT_EQ(dialog.DisplayFieldsTabSet->currentIndex(), c.type);
    EXPECT_EQ(dialog.URLTypeCheckBox->isEnabled(), c.urlType);
    EXPECT_EQ(dialog.LoginNameCheckBox->isEnabled(), c.login);
    EXPECT_EQ(dialog.PasswordCheckBox->isEnabled(), c.login);
    // These boxes must be enabled whatever the type, and the object name in the message tells
    // which one was not.
    for (QCheckBox* box : {dialog.SiteNameCheckBox, dialog.HostNameCheckBox, dialog.DescriptionCheckBox,
                           dialog.RatingCheckBox, dialog.User2CheckBox})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(SiteTypes, DisplayFieldsTabs,
                         ::testing::Values(TabCase{"WWW", SiteTypes::WWW, true, false},
                                           TabCase{"EMail", SiteTypes::EMail, false, false},
                                           TabCase{"FTP", SiteTypes::FTP, false, true},
                                           TabCase{"FSP", SiteTypes::FSP, false, false},
                                           TabCase{"Gopher", SiteTypes::Gopher, false, false},
                                           TabCase{"Archie", SiteTypes::Archie, false, true},
                                           TabCase{"Telnet", SiteTypes::Telnet, false, true}),
                         CaseName());

TEST_F(DisplayFieldsDialogTest, TabsAreNamedByTheStoredTypeNamesAndBoxesByTheTypesLabels)
{
    // Gopher is renamed while the dialog opens on FTP: the tab names cover all types at once,
    // whereas the box labels belong to the current tab only.
    db.SetSiteType(SiteTypes::Gopher, "Burrow", "GOPHER.BMP");
    db.SetFieldLabel(SiteTypes::FTP, SiteFields::HostName, "Server:");
    show(SiteTypes::FTP);
    EXPECT_EQ(dialog.DisplayFieldsTabSet->tabText(SiteTypes::Gopher), "Burrow");
    EXPECT_EQ(dialog.DisplayFieldsTabSet->tabText(SiteTypes::WWW), "WWW");
    EXPECT_EQ(dialog.HostNameCheckBox->text(), "Server:");
    EXPECT_EQ(dialog.SiteNameCheckBox->text(), "Site Name:");
    clickTab(SiteTypes::WWW);
    EXPECT_EQ(dialog.HostNameCheckBox->text(), QString::fromStdString(db.GetFieldLabel(SiteTypes::WWW, 1)));
}

TEST_F(DisplayFieldsDialogTest, TicksAreKeptAcrossTabsAndDroppedOnCancel)
{
    // An untouched database to compare with: db is not changed before the dialog opens, so after
    // Cancel the two must still agree.
    const Database defaults;
    show(SiteTypes::WWW);
    ASSERT_TRUE(dialog.HostNameCheckBox->isChecked());
    tick(dialog.HostNameCheckBox);
    clickTab(SiteTypes::EMail);
    EXPECT_TRUE(dialog.HostNameCheckBox->isChecked()) << "E-Mail keeps its own flag";
    clickTab(SiteTypes::WWW);
    EXPECT_FALSE(dialog.HostNameCheckBox->isChecked());

    QTest::mouseClick(dialog.DisplayFieldsCancelButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The casts limit the comparison to the field settings that both databases inherit from
    // DatabaseFieldInfo.
    EXPECT_TRUE(static_cast<const DatabaseFieldInfo&>(db) == static_cast<const DatabaseFieldInfo&>(defaults));
}

TEST_F(DisplayFieldsDialogTest, DisabledBoxesShowTheFlagsOfTheirType)
{
    // The two flags are set to opposite values, so boxes that were simply cleared or ticked when
    // disabled would fail one of the checks below.
    db.SetFieldVisible(SiteTypes::EMail, SiteFields::LoginName, true);
    db.SetFieldVisible(SiteTypes::EMail, SiteFields::Password, false);
    show(SiteTypes::EMail);
    EXPECT_FALSE(dialog.LoginNameCheckBox->isEnabled());
    EXPECT_TRUE(dialog.LoginNameCheckBox->isChecked());
    EXPECT_FALSE(dialog.PasswordCheckBox->isChecked());
}

TEST_F(DisplayFieldsDialogTest, OkWritesEveryFlagOfEveryTypeAndPassesTheFieldsWithoutBoxes)
{
    // Telnet and FSP are not opened in this test, so their flags must come through OK exactly as
    // they were set here.
    db.SetFieldVisible(SiteTypes::Telnet, SiteFields::Notes, false);
    db.SetFieldVisible(SiteTypes::Telnet, SiteFields::Alias, true);
    db.SetFieldVisible(SiteTypes::FSP, SiteFields::Port, false);
    Database expected;
    // Copies only the field settings. The two changes that the clicks are to make, Rating off for
    // FTP and Password off for Archie, are then applied by hand.
    static_cast<DatabaseFieldInfo&>(expected) = db;
    expected.SetFieldVisible(SiteTypes::FTP, SiteFields::Rating, false);
    expected.SetFieldVisible(SiteTypes::Archie, SiteFields::Password, false);

    show(SiteTypes::FTP);
    tick(dialog.RatingCheckBox);
    clickTab(SiteTypes::Archie);
    tick(dialog.PasswordCheckBox);
    QTest::mouseClick(dialog.DisplayFieldsOKButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Walks all fields of all used types, so a flag changed by mistake is found as well as one
    // that was not written.
    for (SiteType t = 0; t < SiteTypes::Used; ++t)
        for (SiteField f = 0; f < SiteFields::Count; ++f)
            EXPECT_EQ(db.GetFieldVisible(t, f), expected.GetFieldVisible(t, f)) << "type " << int(t) << " field " << f;
}

TEST_F(DisplayFieldsDialogTest, ComingBackToTheDialogKeepsTicksNotYetKeptButRenamesTheTabs)
{
    show(SiteTypes::Gopher);
    tick(dialog.DescriptionCheckBox);
    ASSERT_FALSE(dialog.DescriptionCheckBox->isChecked());
    // A wrong name put in on purpose: it must be gone after the dialog is activated again, which
    // shows that activation writes the tab names.
    dialog.DisplayFieldsTabSet->setTabText(SiteTypes::WWW, "scribble");

    // The user goes to another window (the help window, which belongs to the
    // dialog) and comes back.
    QWidget other(&dialog, Qt::Window);
    // A modal dialog blocks other windows but not its own children, so this one can take the
    // activation away from it.
    other.show();
    Activate(other);
    Activate(dialog);

    // Reading the flags from the database on activation would have ticked this box again.
    EXPECT_FALSE(dialog.DescriptionCheckBox->isChecked());
    EXPECT_EQ(dialog.DisplayFieldsTabSet->tabText(SiteTypes::WWW), "WWW");
    QTest::mouseClick(dialog.DisplayFieldsOKButton, Qt::LeftButton);
    EXPECT_FALSE(db.GetFieldVisible(SiteTypes::Gopher, SiteFields::Description));
}

// The command of the main window.
class FieldsDisplayedTest : public SiteListMenuFixture {
protected:
    // Opens the dialog from the control and acts on it.
    void runDialog(QObject* control, const std::function<void(TDisplayFieldsDialog&)>& act)
    {
        // The control may be a menu action or a button, hence the plain QObject. Each action
        // passed in below ends with OK or Cancel, which closes the dialog.
        runCommandDialog("Display Fields", control, act);
    }

    static void ok(TDisplayFieldsDialog& d) { QTest::mouseClick(d.DisplayFieldsOKButton, Qt::LeftButton); }
};

TEST_F(FieldsDisplayedTest, OkFromTheMenuOrTheSpeedButtonShowsTheChosenFieldsWithoutMarkingModified)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    ASSERT_TRUE(w.OptionsFieldsDisplayed->isEnabled());
    ASSERT_TRUE(w.FieldDispSpeedButton->isEnabled());

    runDialog(w.OptionsFieldsDisplayed, [](TDisplayFieldsDialog& d) {
        EXPECT_EQ(d.DisplayFieldsTabSet->currentIndex(), SiteTypes::FTP);
        tick(d.User1CheckBox);
        ok(d);
    });
    // isHidden() tells whether the field itself was hidden, whereas isVisible() would also depend
    // on its parents being shown.
    EXPECT_TRUE(w.User1EditBox->isHidden());
    EXPECT_FALSE(w.SiteDatabase->GetFieldVisible(SiteTypes::FTP, SiteFields::User1));
    EXPECT_FALSE(w.DatabaseModified);

    runDialog(w.FieldDispSpeedButton, [](TDisplayFieldsDialog& d) {
        // User1 is hidden by now, so this click ticks the box again, and Cancel must throw that
        // away.
        tick(d.User1CheckBox);
        QTest::mouseClick(d.DisplayFieldsCancelButton, Qt::LeftButton);
    });
    EXPECT_TRUE(w.User1EditBox->isHidden()) << "Cancel changes nothing";

    runDialog(w.FieldDispSpeedButton, [](TDisplayFieldsDialog& d) {
        tick(d.User1CheckBox);
        ok(d);
    });
    EXPECT_FALSE(w.User1EditBox->isHidden());
    EXPECT_FALSE(w.DatabaseModified);
}

TEST_F(FieldsDisplayedTest, BringsBackAFieldHiddenFromTheLabelPopup)
{
    TCorvaneMainWindow& w = open();
    const QPoint at(4, 4);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w.DescriptionLabel->mapToGlobal(at));
    QCoreApplication::sendEvent(w.DescriptionLabel, &menuEvent);
    // The popup is waited for, up to two seconds, before an entry is chosen from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.LabelMenu->isVisible(); }, 2000));
    choose(w.LabelMenu, w.HideField);
    ASSERT_TRUE(w.DescriptionEditBox->isHidden());

    runDialog(w.OptionsFieldsDisplayed, [](TDisplayFieldsDialog& d) {
        // Hiding from the popup and the dialog's box work on the same flag, so the box must open
        // unticked.
        EXPECT_FALSE(d.DescriptionCheckBox->isChecked());
        tick(d.DescriptionCheckBox);
        ok(d);
    });
    // The edit box and its label must come back together.
    EXPECT_FALSE(w.DescriptionEditBox->isHidden());
    EXPECT_FALSE(w.DescriptionLabel->isHidden());
}

// The URL-type group shows only for the World Wide Web, and there only
// while its box is ticked.
TEST_F(FieldsDisplayedTest, TheUrlTypeBoxHidesAndShowsTheUrlTypeGroup)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::WWW);
    ASSERT_FALSE(w.URLTypeRadioGroup->isHidden());

    runDialog(w.OptionsFieldsDisplayed, [](TDisplayFieldsDialog& d) {
        tick(d.URLTypeCheckBox);
        ok(d);
    });
    EXPECT_TRUE(w.URLTypeRadioGroup->isHidden());
    EXPECT_FALSE(w.SiteDatabase->GetFieldVisible(SiteTypes::WWW, SiteFields::URLType));
    switchType(SiteTypes::Gopher);
    switchType(SiteTypes::WWW);
    EXPECT_TRUE(w.URLTypeRadioGroup->isHidden()) << "a switch away and back keeps it hidden";

    runDialog(w.OptionsFieldsDisplayed, [](TDisplayFieldsDialog& d) {
        tick(d.URLTypeCheckBox);
        ok(d);
    });
    EXPECT_FALSE(w.URLTypeRadioGroup->isHidden());
    switchType(SiteTypes::Gopher);
    EXPECT_TRUE(w.URLTypeRadioGroup->isHidden()) << "no other type shows it, whatever its flag";
}

TEST_F(FieldsDisplayedTest, OkKeepsASiteBeingTypedIn)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::Telnet);
    // Typed but not saved, so the text exists only in the entry boxes when the dialog changes
    // which fields are shown.
    type(w.SiteNameEditBox, "Library");
    type(w.User2EditBox, "room 4");
    runDialog(w.OptionsFieldsDisplayed, [](TDisplayFieldsDialog& d) {
        tick(d.PortNumberCheckBox);
        ok(d);
    });
    EXPECT_TRUE(w.PortNumberEditBox->isHidden());
    EXPECT_EQ(w.SiteNameEditBox->text(), "Library");
    EXPECT_EQ(w.User2EditBox->text(), "room 4");
    // The site must also still count as unsaved, or the typed text could be lost later without a
    // question.
    EXPECT_TRUE(w.HasUnsavedEntryEdits());
}

} // namespace
} // namespace wavenest::test
