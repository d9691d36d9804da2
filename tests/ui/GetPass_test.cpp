#include "ui/GetPass.h"

#include "support/gui_ModalBox.h"
#include "ui/PasswordPromptDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace wavenest {
namespace {

using test::ModalBox;

TEST(GetPasswordDlg, AnswersTheTypedPasswordOrNothing)
{
    PasswordPromptDialog prompt;
    ModalBox box;
    QStringList buttons;
    QString panel;
    box.expect("Password")
        .inspect([&](QWidget* w) {
            auto* dialog = qobject_cast<TGetPasswordDlg*>(w);
            ASSERT_NE(dialog, nullptr);
            for (auto* b : dialog->findChildren<QPushButton*>())
                buttons << b->text();
            panel = dialog->ProtectedPanel->text();
            EXPECT_TRUE(dialog->PasswordEditBox->hasFocus());
            EXPECT_EQ(dialog->PasswordEditBox->echoMode(), QLineEdit::Password);
        })
        .type("Se cret")
        .press("OK");
    EXPECT_EQ(prompt.AskPassword(), std::optional<std::string>("Se cret"));

    box.expect("Password").type("typed").press("Cancel");
    EXPECT_EQ(prompt.AskPassword(), std::nullopt);
    box.verify();
    EXPECT_EQ(buttons, QStringList({"OK", "Cancel"}));
    EXPECT_EQ(panel, "The file is password protected");
}

TEST(GetPasswordDlg, EveryActivationStartsEmpty)
{
    TGetPasswordDlg dialog;
    dialog.PasswordEditBox->setText("half typed");
    // Called directly, without showing the window, so the clearing is tested apart from any focus
    // change.
    dialog.OnActivate();
    EXPECT_TRUE(dialog.PasswordEditBox->text().isEmpty());
    EXPECT_EQ(dialog.PasswordEditBox->maxLength(), 255);
}

} // namespace
} // namespace wavenest
