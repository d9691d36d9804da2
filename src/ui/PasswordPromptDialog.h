#pragma once

#include "sitedb/PasswordPrompt.h"

class QWidget;

namespace wavenest {

// The password prompt of opening a protected database file, shown as the
// TGetPasswordDlg prompt.
class PasswordPromptDialog : public PasswordPrompt {
public:
    explicit PasswordPromptDialog(QWidget* parent = nullptr) : parent_(parent) { }
    std::optional<std::string> AskPassword() override;

private:
    QWidget* parent_;
};

} // namespace wavenest
