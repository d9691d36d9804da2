/*
 * Asks for a database password twice and hands it back through DatabasePassword only when both
 * entries agree. The opener sets that string before showing the dialog; activation of the window
 * copies it into the boxes, and OK writes the confirmed text back before closing. After a failed
 * comparison a flag stops the copying, so that the boxes stay empty for new entries.
 */
#include "ui/Corvpdlg.h"

#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "ui/GetPass.h"
#include "ui/ProbDlg.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace wavenest {

namespace {

QLineEdit* placedPasswordBox(QWidget* parent, const char* name, const QRect& place)
{
    QLineEdit* box = passwordBox(parent, QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

QPushButton* button(QWidget* parent, const QString& text, const QRect& place)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(place);
    // Without this, a focused button would take over as the default; now Enter stays with OK,
    // which the constructor makes the default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPasswordDlg::TPasswordDlg(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("PasswordDlg"), tr("Password Dialog"), 282, 132);

    PasswordLabel = new QLabel(tr("Enter Site Database Password:"), this);
    PasswordLabel->setGeometry(48, 4, 228, 18);
    PasswordPicture = new QLabel(this);
    PasswordPicture->setPixmap(passwordPicture());
    PasswordPicture->setGeometry(8, 8, 32, 32);
    VerifyPasswordLabel = new QLabel(tr("Verify Site Database Password:"), this);
    VerifyPasswordLabel->setGeometry(48, 48, 228, 18);
    PasswordEditBox = placedPasswordBox(this, "PasswordEditBox", QRect(48, 22, 226, 24));
    OKBtn = button(this, tr("OK"), QRect(48, 98, 72, 27));
    OKBtn->setDefault(true);
    CancelBtn = button(this, tr("Cancel"), QRect(125, 98, 72, 27));
    // Made after OK and Cancel, so creation order alone would put it behind them for the Tab key.
    // The setTabOrder chain below corrects that.
    VerifyPasswordEditBox = placedPasswordBox(this, "VerifyPasswordEditBox", QRect(48, 66, 226, 24));
    HelpBtn = button(this, tr("&Help"), QRect(202, 98, 72, 27));

    // The tab order follows the boxes, then the buttons.
    setTabOrder(PasswordEditBox, VerifyPasswordEditBox);
    setTabOrder(VerifyPasswordEditBox, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, HelpBtn);

    setHelpContext(HelpBtn, HelpTopic::DatabasePassword);
    setHelpContext(static_cast<QWidget*>(this), HelpTopic::DatabasePassword);
    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });
    PasswordEditBox->setFocus();
    centreOnScreen(this);
}

// With no password set, the boxes are left as they are. The constructor cannot do this filling,
// because the opener assigns DatabasePassword only after construction.
void TPasswordDlg::OnActivate()
{
    if (DatabasePassword.empty() || reentering_)
        return;
    const QString password = QString::fromStdString(DatabasePassword);
    PasswordEditBox->setText(password);
    VerifyPasswordEditBox->setText(password);
}

// The comparison is exact, including case. Two empty boxes also agree and yield an empty password.
// On a mismatch, as on Cancel, DatabasePassword keeps its old value.
void TPasswordDlg::OKBtnClick()
{
    const QString password = PasswordEditBox->text();
    if (password != VerifyPasswordEditBox->text()) {
        ShowProblem(QStringLiteral("The password string and the verification password string are NOT the same."),
                    QStringLiteral("Reenter both strings ensuring that they are the same."), HelpTopic::None);
        // The user now types both entries afresh: the activation that follows
        // the problem box must not put the old password back, or the new
        // entries would be typed behind it.
        reentering_ = true;
        // Clearing comes after the problem box and the flag, so text that an earlier activation
        // put back is removed too.
        PasswordEditBox->clear();
        VerifyPasswordEditBox->clear();
        PasswordEditBox->setFocus();
        return;
    }
    // Stored as UTF-8, which OnActivate reads back the same way. It must be set before accept() so
    // that the opener finds it when the dialog ends.
    DatabasePassword = password.toStdString();
    accept();
}

// Activation is only observed here; the event still goes on to QDialog for its normal handling.
bool TPasswordDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QDialog::event(event);
}

} // namespace wavenest
