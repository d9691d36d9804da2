/*
 * Drives the find dialog through queued ModalBox steps and checks what it shows, what it returns
 * and what it remembers. A test queues one expectation for each opening, then run() fills the
 * dialog from the database and blocks in exec() while the steps play. FindText lives outside the
 * dialog and carries the last confirmed text from one opening to the next, so SetUp resets it
 * before each test.
 */
#include "ui/Finddlg.h"

#include "sitedb/Database.h"
#include "support/gui_ModalBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>

namespace wavenest::test {
namespace {

struct Seen {
    QString text;
    // Minus one means not recorded. It is also what QButtonGroup::checkedId() gives when no button
    // is checked, so neither case can pass for a real choice.
    int siteType = -1;
    int fields = -1;
    QStringList typeCaptions;
    bool textFocused = false;
};

// Uses EXPECT, since ASSERT needs a function that returns void. On a wrong type the failure is
// recorded and null is returned.
TFindSiteDialog* asFind(QWidget* box)
{
    auto* dialog = qobject_cast<TFindSiteDialog*>(box);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// Expects the find dialog and records what it shows when it opens.
ModalBox::Step& expectFind(ModalBox& boxes, Seen& seen)
{
    // The step runs later, inside exec(), and writes through the reference, so the Seen must
    // outlive the opening it records.
    return boxes.expect("Find Site").inspect([&seen](QWidget* box) {
        TFindSiteDialog* dialog = asFind(box);
        if (!dialog)
            return;
        seen.text = dialog->FindEditBox->text();
        seen.siteType = dialog->SiteTypeChoices->checkedId();
        seen.fields = dialog->SearchFieldChoices->checkedId();
        seen.typeCaptions.clear();
        for (int item = 0; item <= SiteTypes::All; ++item)
            seen.typeCaptions << dialog->SiteTypeChoices->button(item)->text();
        seen.textFocused = dialog->focusWidget() == dialog->FindEditBox;
    });
}

ModalBox::Step& choose(ModalBox::Step& step, int siteType, int fields)
{
    return step.inspect([siteType, fields](QWidget* box) {
        TFindSiteDialog* dialog = asFind(box);
        dialog->SiteTypeChoices->button(siteType)->click();
        dialog->SearchFieldChoices->button(fields)->click();
        // Puts the focus in the text box, so that typing or a key queued after this step starts
        // from there.
        dialog->FindEditBox->setFocus();
    });
}

class FindDialogTest : public ::testing::Test {
protected:
    void SetUp() override { resetFindText(); }

    int run()
    {
        // Runs before every exec(), as the same dialog object serves all openings of a test. The
        // choices of one opening must not show in the next.
        dialog.InitFindDialog(db);
        return dialog.exec();
    }

    Database db;
    TFindSiteDialog dialog;
};

TEST_F(FindDialogTest, FirstOpeningIsEmptyWithAllTypesAndNameAndAddress)
{
    // Renaming one type proves that the captions come from the database: "Burrows" must appear at
    // index 4, among the built-in names.
    db.SetSiteType(SiteTypes::Gopher, "Burrows", "GOPHER.BMP");
    ModalBox boxes;
    Seen seen;
    expectFind(boxes, seen).press("Cancel");
    EXPECT_EQ(run(), QDialog::Rejected);
    boxes.verify();

    EXPECT_EQ(seen.text, "");
    EXPECT_TRUE(seen.textFocused);
    EXPECT_EQ(seen.siteType, SiteTypes::All);
    EXPECT_EQ(seen.fields, 0);
    EXPECT_EQ(seen.typeCaptions, (QStringList{"WWW", "E-Mail", "FTP", "FSP", "Burrows", "Archie", "Telnet", "All"}));
    EXPECT_EQ(dialog.windowTitle(), "Find Site");
}

TEST_F(FindDialogTest, TheConfirmedTextComesBackAndOtherChoicesStartAfresh)
{
    ModalBox boxes;
    Seen first, second, third;
    choose(expectFind(boxes, first).type("gopher"), SiteTypes::FTP, 1).press("Find");
    // The second opening replaces "gopher" by "other" and cancels. The third must show "gopher"
    // again, which proves that a cancelled text is not remembered.
    expectFind(boxes, second)
        .inspect([](QWidget* box) { asFind(box)->FindEditBox->selectAll(); })
        .type("other")
        .press("Cancel");
    expectFind(boxes, third).press("Cancel");

    EXPECT_EQ(run(), QDialog::Accepted);
    EXPECT_EQ(dialog.SearchText, "gopher");
    EXPECT_EQ(dialog.SearchSiteType, SiteTypes::FTP);
    EXPECT_FALSE(dialog.NameAndAddressOnly);
    EXPECT_FALSE(dialog.FindNext);
    EXPECT_EQ(run(), QDialog::Rejected);
    EXPECT_EQ(run(), QDialog::Rejected);
    boxes.verify();

    EXPECT_EQ(second.text, "gopher");
    EXPECT_EQ(second.siteType, SiteTypes::All);
    EXPECT_EQ(second.fields, 0);
    EXPECT_EQ(third.text, "gopher");
    EXPECT_EQ(FindText, "gopher");
}

// One way to close the dialog and its outcome. The findNext value is compared just for accepted
// cases.
struct CloseCase {
    const char* label;
    const char* button; // null: the key below
    int key;
    int result;
    bool findNext;
};

class FindDialogClose : public FindDialogTest, public ::testing::WithParamInterface<CloseCase> { };

TEST_P(FindDialogClose, TellsHowItWasClosed)
{
    const CloseCase& c = GetParam();
    FindText = "old";
    ModalBox boxes;
    Seen seen;
    auto& step = choose(expectFind(boxes, seen), SiteTypes::Telnet, 0);
    // Selecting everything first makes the typed text replace "old" instead of being added to it.
    step.inspect([](QWidget* box) { asFind(box)->FindEditBox->selectAll(); }).type("new text");
    if (c.button)
        step.press(c.button);
    else
        step.key(c.key);
    EXPECT_EQ(run(), c.result);
    boxes.verify();
    if (c.result == QDialog::Accepted) {
        EXPECT_EQ(dialog.SearchText, "new text");
        EXPECT_EQ(dialog.SearchSiteType, SiteTypes::Telnet);
        EXPECT_TRUE(dialog.NameAndAddressOnly);
        EXPECT_EQ(dialog.FindNext, c.findNext);
        EXPECT_EQ(FindText, "new text");
    } else {
        EXPECT_EQ(FindText, "old");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FindDialogClose,
    ::testing::Values(CloseCase{"enter_runs_find", nullptr, Qt::Key_Return, QDialog::Accepted, false},
                      CloseCase{"find_button", "Find", 0, QDialog::Accepted, false},
                      CloseCase{"find_next_button", "Find Next", 0, QDialog::Accepted, true},
                      CloseCase{"escape_cancels", nullptr, Qt::Key_Escape, QDialog::Rejected, false},
                      CloseCase{"cancel_button", "Cancel", 0, QDialog::Rejected, false}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace wavenest::test
