/*
 * Drives the password dialog through its modal runs and checks what it shows, returns and leaves
 * in DatabasePassword. A test queues the expected boxes and their key presses on a ModalBox, then
 * runDialog() sets the current password and blocks in exec() while those steps are carried out.
 * DatabasePassword works both ways: it fills the two entry boxes on opening and holds the new
 * password after OK. Two tests work on dialogs that are never executed.
 */
#include "ui/Corvpdlg.h"

#include "support/gui_ModalBox.h"
#include "ui/GetPass.h"
#include "ui/ProbDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace wavenest {
namespace {

using test::ModalBox;

// Filled by expectDialog() while the dialog is open and compared after exec() has returned.
struct Boxes {
    QString password, verify;
    bool starred = false;
    bool passwordFocused = false;
};

// With reactivated, the dialog first runs what the window system runs when
// the user comes back to it from another window.
ModalBox::Step& expectDialog(ModalBox& box, Boxes& seen, bool reactivated = false)
{
    // The step is returned so that the caller can add typing and a button press. It keeps a
    // reference to seen, which therefore has to outlive the run of the dialog.
    return box.expect("Password Dialog").inspect([&seen, reactivated](QWidget* w) {
        auto* dialog = qobject_cast<TPasswordDlg*>(w);
        ASSERT_NE(dialog, nullptr);
        // This comes before the readings, so they show the boxes as reactivation leaves them.
        if (reactivated)
            dialog->OnActivate();
        seen.password = dialog->PasswordEditBox->text();
        seen.verify = dialog->VerifyPasswordEditBox->text();
        seen.starred = dialog->PasswordEditBox->echoMode() == QLineEdit::Password &&
            dialog->VerifyPasswordEditBox->echoMode() == QLineEdit::Password;
        seen.passwordFocused = dialog->focusWidget() == dialog->PasswordEditBox;
    });
}

int runDialog(TPasswordDlg& dialog, const std::string& current)
{
    // Has to be set before exec(), as the dialog takes its opening contents from it.
    dialog.DatabasePassword = current;
    return dialog.exec();
}

// Every password box of the two dialogs shows each character as "*",
// whatever the style would show.
TEST(PasswordBoxes, ShowEachCharacterAsAStar)
{
    TPasswordDlg dialog;
    TGetPasswordDlg prompt;
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"password dialog, password", dialog.PasswordEditBox},
        {"password dialog, verification", dialog.VerifyPasswordEditBox},
        {"prompt", prompt.PasswordEditBox},
    };
    for (const auto& [name, box] : boxes) {
        SCOPED_TRACE(name);
        // Seven characters, the space included, have to give seven stars. text() is the real
        // entry, displayText() what the user sees.
        QTest::keyClicks(box, "Se cr3t");
        EXPECT_EQ(box->text().toStdString(), "Se cr3t");
        EXPECT_EQ(box->displayText().toStdString(), "*******");
    }
}

TEST(PasswordDlg, OpensEmptyOrWithTheCurrentPassword)
{
    ModalBox box;
    Boxes unprotected, protectedDb;
    // Expectations are met in the order they are queued: the first dialog is cancelled, the second
    // confirmed.
    expectDialog(box, unprotected).press("Cancel");
    expectDialog(box, protectedDb).press("OK");
    TPasswordDlg first;
    EXPECT_EQ(runDialog(first, ""), QDialog::Rejected);
    TPasswordDlg second;
    EXPECT_EQ(runDialog(second, "Secret"), QDialog::Accepted);
    box.verify();
    EXPECT_EQ(unprotected.password, "");
    EXPECT_EQ(unprotected.verify, "");
    EXPECT_TRUE(unprotected.passwordFocused);
    EXPECT_EQ(protectedDb.password, "Secret");
    EXPECT_EQ(protectedDb.verify, "Secret");
    EXPECT_TRUE(protectedDb.starred);
    // Pressing OK on the untouched boxes passes verification and keeps the password.
    EXPECT_EQ(second.DatabasePassword, "Secret");
}

TEST(PasswordDlg, DifferentEntriesAreReportedAndTypedAgain)
{
    // Runs once without a password and once with one, because the boxes open empty in the first
    // case and filled in the second.
    for (const std::string current : {"", "OldSecret"}) {
        SCOPED_TRACE(current);
        ModalBox box;
        Boxes afterProblem;
        QString problem;
        auto& first = box.expect("Password Dialog");
        // The boxes open holding "OldSecret", which would otherwise mix with the typed text.
        if (!current.empty())
            first.inspect([](QWidget* w) { qobject_cast<TPasswordDlg*>(w)->PasswordEditBox->clear(); })
                .inspect([](QWidget* w) { qobject_cast<TPasswordDlg*>(w)->VerifyPasswordEditBox->clear(); });
        // The entries differ in one capital letter, so the comparison has to be case-sensitive.
        first.typeInto("PasswordEditBox", "apple").typeInto("VerifyPasswordEditBox", "Apple").press("OK");
        box.expect("Problem")
            .inspect([&problem](QWidget* w) { problem = qobject_cast<TProblemDialog*>(w)->ProblemLabel->text(); })
            .press("OK");
        // The same dialog is back after the problem box. Nothing is cleared before "pear" is
        // typed, which relies on both boxes being empty again, even when the dialog was opened
        // with "OldSecret".
        expectDialog(box, afterProblem, true)
            .typeInto("PasswordEditBox", "pear")
            .typeInto("VerifyPasswordEditBox", "pear")
            .press("OK");
        TPasswordDlg dialog;
        // exec() returns once for the whole sequence: the refused OK leaves the dialog running and
        // the second one ends it.
        EXPECT_EQ(runDialog(dialog, current), QDialog::Accepted);
        box.verify();
        EXPECT_EQ(afterProblem.password, "");
        EXPECT_EQ(afterProblem.verify, "");
        EXPECT_TRUE(afterProblem.passwordFocused);
        EXPECT_EQ(problem, "The password string and the verification password string are NOT the same.");
        EXPECT_EQ(dialog.DatabasePassword, "pear");
    }
}

TEST(PasswordDlg, CancelKeepsTheOpenersPasswordAndEmptyEntriesRemoveIt)
{
    ModalBox box;
    // Both boxes receive the same text, so it is the Cancel button, not a mismatch, that keeps
    // "Secret" in place.
    box.expect("Password Dialog")
        .typeInto("PasswordEditBox", "x")
        .typeInto("VerifyPasswordEditBox", "x")
        .press("Cancel");
    TPasswordDlg cancelled;
    EXPECT_EQ(runDialog(cancelled, "Secret"), QDialog::Rejected);
    EXPECT_EQ(cancelled.DatabasePassword, "Secret");

    // Two empty boxes count as equal and are accepted without a problem box.
    box.expect("Password Dialog").press("OK");
    TPasswordDlg emptied;
    EXPECT_EQ(runDialog(emptied, ""), QDialog::Accepted);
    EXPECT_EQ(emptied.DatabasePassword, "");
    box.verify();
}

TEST(PasswordDlg, ComingBackPutsTheCurrentPasswordBack)
{
    TPasswordDlg dialog;
    dialog.DatabasePassword = "Secret";
    // Only one box is changed, yet both have to show "Secret" afterwards. After a mismatch, by
    // contrast, the test above expects reactivation to leave them empty.
    dialog.PasswordEditBox->setText("typed");
    dialog.OnActivate();
    EXPECT_EQ(dialog.PasswordEditBox->text(), "Secret");
    EXPECT_EQ(dialog.VerifyPasswordEditBox->text(), "Secret");
}

} // namespace
} // namespace wavenest
