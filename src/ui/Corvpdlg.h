#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wavenest {

// Sets, changes or removes the password of the open database. The opener
// puts the current password into DatabasePassword; after OK it holds the
// confirmed one (empty: no password).
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);

    // Runs each time the dialog becomes the active window: a set password is
    // put back into both boxes, until the entries had to be typed again.
    void OnActivate();
    // Closes the dialog only when both entries are the same.
    void OKBtnClick();

    std::string DatabasePassword;

    QLabel* PasswordLabel = nullptr;
    QLabel* PasswordPicture = nullptr;
    QLabel* VerifyPasswordLabel = nullptr;
    QLineEdit* PasswordEditBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLineEdit* VerifyPasswordEditBox = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    bool reentering_ = false;
};

} // namespace wavenest
