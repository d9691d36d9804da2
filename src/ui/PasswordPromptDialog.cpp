/*
 * Runs the password dialog modally; cancelling yields nullopt, while an accepted empty box yields
 * an empty string.
 */
#include "ui/PasswordPromptDialog.h"

#include "ui/GetPass.h"

#include <QLineEdit>

namespace wavenest {

std::optional<std::string> PasswordPromptDialog::AskPassword()
{
    TGetPasswordDlg prompt(parent_);
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.PasswordEditBox->text().toStdString();
}

} // namespace wavenest
