#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wavenest {

// The key picture of the password dialogs.
QPixmap passwordPicture();

// A password box of the dialogs: up to 255 characters, each shown as "*"
// whatever the style would show.
QLineEdit* passwordBox(QWidget* parent, const QString& objectName);

// The prompt for the password of a protected database file. The caller reads
// PasswordEditBox's text when the prompt closes with OK.
class TGetPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TGetPasswordDlg(QWidget* parent = nullptr);

    // Runs each time the prompt becomes the active window: it starts empty.
    void OnActivate();

    QLabel* PasswordLabel = nullptr;
    QLabel* PasswordImage = nullptr;
    QLineEdit* PasswordEditBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QLabel* ProtectedPanel = nullptr;

protected:
    bool event(QEvent* event) override;
};

} // namespace wavenest
