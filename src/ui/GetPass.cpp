/*
 * Supplies the key picture and the masked edit box that the password dialogs share, and a prompt
 * for a single password. The prompt judges nothing: OK and Cancel merely close it with their
 * result, and the entry stays in PasswordEditBox. Each window activation empties that box.
 */
#include "ui/GetPass.h"

#include "platform/Forms.h"
#include "sitedb/PasswordFile.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QPushButton>

namespace wavenest {

QPixmap passwordPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(218, 165, 32);
    const QColor edge(110, 75, 0);
    p.setPen(QPen(edge, 1.5));
    p.setBrush(gold);
    // The bow of the key with its hole, then the shaft and two teeth.
    QPainterPath key;
    key.addEllipse(QRectF(2, 9, 14, 14));
    key.addRect(QRectF(14, 14, 15, 4));
    key.addRect(QRectF(23, 18, 3, 5));
    key.addRect(QRectF(27, 18, 3, 4));
    // The parts overlap: the bow reaches x = 16 and the shaft starts at 14. simplified() merges
    // them into one shape, so the pen draws no edge lines inside the key.
    p.drawPath(key.simplified());
    p.setBrush(Qt::white);
    // The hole shares the bow's centre, (9, 16), and is painted white, not cut out.
    p.drawEllipse(QRectF(6, 13, 6, 6));
    return picture;
}

namespace {

// Qt's styles draw a dot for a hidden character; the dialogs draw a star.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        // No delay means a typed character is masked at once, even where the platform's style
        // would show it briefly.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QLineEdit* passwordBox(QWidget* parent, const QString& objectName)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    // The proxy follows the application's style and goes with the box.
    auto* style = new StarPasswordStyle;
    // setStyle does not take ownership, so without this parent the style would leak.
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
    // Qt cuts longer typed or pasted text at this limit.
    box->setMaxLength(PasswordFile::PasswordLimit);
    return box;
}

TGetPasswordDlg::TGetPasswordDlg(QWidget* parent) : QDialog(parent, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("GetPasswordDlg"), tr("Password"), 317, 113);

    PasswordImage = new QLabel(this);
    PasswordImage->setPixmap(passwordPicture());
    PasswordImage->setGeometry(10, 10, 32, 32);
    PasswordLabel = new QLabel(tr("Enter password:"), this);
    PasswordLabel->setGeometry(52, 8, 160, 18);
    PasswordEditBox = passwordBox(this, QStringLiteral("PasswordEditBox"));
    PasswordEditBox->setGeometry(52, 28, 164, 24);

    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setGeometry(228, 8, 81, 27);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("Cancel"), this);
    CancelBtn->setGeometry(228, 41, 81, 27);
    CancelBtn->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    ProtectedPanel = new QLabel(tr("The file is password protected"), this);
    ProtectedPanel->setAlignment(Qt::AlignCenter);
    setSunkenPanel(ProtectedPanel);
    // A child widget does not paint its own background by default; without this the red set below
    // would not show.
    ProtectedPanel->setAutoFillBackground(true);
    QPalette panel = ProtectedPanel->palette();
    panel.setColor(QPalette::Window, Qt::red);
    panel.setColor(QPalette::WindowText, Qt::white);
    ProtectedPanel->setPalette(panel);
    ProtectedPanel->setGeometry(8, 76, 301, 29);

    PasswordEditBox->setFocus();
    centreOnScreen(this);
}

// A prompt shown again starts empty, but switching to another window and back also discards a
// half-typed password.
void TGetPasswordDlg::OnActivate() { PasswordEditBox->clear(); }

bool TGetPasswordDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        OnActivate();
    return QDialog::event(event);
}

} // namespace wavenest
