/*
 * Draws the start-up window and takes it off the screen while a modal window of the program is
 * open. The constructor builds the panels, then filters the events of the whole application, so a
 * QApplication must exist first. ShowAndPaint sets shown_, the wish to have the splash up;
 * eventFilter hides it or brings it back as openBoxes_ fills or empties. A hide from elsewhere
 * clears shown_ in setVisible, and then no closing box shows it again.
 */
#include "ui/WnSplash.h"

#include "platform/Forms.h"
#include "sitedb/ProgramVersion.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace wavenest {

namespace {

const QColor Navy(0, 0, 128);
const QColor Silver(192, 192, 192);

// A globe of meridians with waves running across it.
QPixmap splashPicture()
{
    QPixmap picture(120, 120);
    picture.fill(Silver);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF globe(14, 14, 92, 92);
    QRadialGradient sea(QPointF(46, 44), 70);
    sea.setColorAt(0, QColor(90, 170, 255));
    sea.setColorAt(1, QColor(0, 40, 150));
    p.setPen(QPen(Navy, 2));
    p.setBrush(sea);
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 230, 255), 1.2));
    p.drawEllipse(QRectF(38, 14, 44, 92));
    p.drawLine(QPointF(60, 14), QPointF(60, 106));
    p.drawLine(QPointF(14, 60), QPointF(106, 60));
    p.drawEllipse(QRectF(14, 38, 92, 44));
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 3; ++row) {
        QPainterPath wave;
        // Rows at y 40, 60 and 80. Each wave is four S-curves 28 wide, from x 4 to 116, which
        // leaves room for the round caps of the 3.5 wide pen.
        const double y = 40 + row * 20;
        wave.moveTo(4, y);
        for (int k = 0; k < 4; ++k)
            wave.cubicTo(4 + k * 28 + 9, y - 9, 4 + k * 28 + 19, y + 9, 4 + (k + 1) * 28, y);
        p.drawPath(wave);
    }
    return picture;
}

QLabel* textLabel(QWidget* parent, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    setTextColour(label, colour);
    return label;
}

} // namespace

QString versionText()
{
    // The minor number is not padded: 1 and 5 give "Version 1.5".
    return QStringLiteral("Version ") + QString::number(ProgramVersionMajor) + QLatin1Char('.') +
        QString::number(ProgramVersionMinor);
}

TWavenestSplash::TWavenestSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WavenestSplash"));
    setWindowTitle(QStringLiteral("Wavenest"));
    setFormColour(this, Navy);
    setCursor(Qt::WaitCursor);
    setFixedSize(440, 250);

    BorderPanel = new QFrame(this);
    BorderPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BorderPanel->setLineWidth(2);
    setFormColour(BorderPanel, Silver);
    BorderPanel->setGeometry(8, 8, 424, 234);

    WavenestImage = new QLabel(BorderPanel);
    WavenestImage->setPixmap(splashPicture());
    WavenestImage->setGeometry(14, 14, 120, 120);

    TitlePanel = textLabel(BorderPanel, namedPixelFont(QStringLiteral("Century Gothic"), 37, true), Qt::blue);
    TitlePanel->setText(QStringLiteral("Wavenest"));
    setSunkenPanel(TitlePanel);
    TitlePanel->setGeometry(146, 14, 264, 120);

    DetailsPanel = new QFrame(BorderPanel);
    setSunkenPanel(DetailsPanel);
    DetailsPanel->setGeometry(14, 146, 396, 74);
    VersionLabel =
        textLabel(DetailsPanel, namedPixelFont(QStringLiteral("Century Schoolbook"), 20, true), QColor(0, 128, 128));
    BetaVersionLabel = textLabel(DetailsPanel, namedPixelFont(QStringLiteral("Arial"), 13, true), Qt::red);
    auto* details = new QVBoxLayout(DetailsPanel);
    details->addWidget(VersionLabel);
    details->addWidget(BetaVersionLabel);

    // Writes into both labels, so it must come after they are made.
    OnCreate();
    centreOnScreen(this);
    qApp->installEventFilter(this);
}

void TWavenestSplash::OnCreate()
{
    VersionLabel->setText(versionText());
    BetaVersionLabel->clear();
}

void TWavenestSplash::ShowAndPaint()
{
    // The main window's creation that follows lets no events through, so
    // the splash must be on the screen, painted, before it starts.
    shown_ = true;
    // With a box already open nothing is shown yet; as shown_ is set, the closing of the last box
    // brings the splash up.
    if (openBoxes_.isEmpty())
        showPaintedNow(this);
}

void TWavenestSplash::setVisible(bool visible)
{
    // A hide while the splash stands aside brings no hide event, so the
    // start's own hide is told apart here.
    if (!visible && !steppingAside_)
        shown_ = false;
    QWidget::setVisible(visible);
}

bool TWavenestSplash::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Destroy) {
        auto* window = qobject_cast<QWidget*>(watched);
        const bool box = window && window != this && window->isWindow() && window->isModal();
        // True when no box was open before this event. Only a change of this counts: a second box
        // over the first does nothing, and the splash returns when both are gone.
        const bool before = openBoxes_.isEmpty();
        // A set, so a box shown twice counts once. Removal goes by the pointer alone, because a
        // window may no longer be modal when it hides or is destroyed.
        if (box && type == QEvent::Show)
            openBoxes_.insert(watched);
        else if (type != QEvent::Show)
            openBoxes_.remove(watched);
        if (shown_ && before != openBoxes_.isEmpty()) {
            if (openBoxes_.isEmpty()) {
                // Once the box has finished closing, not in the middle of it.
                QTimer::singleShot(0, this, [this] {
                    // Things may have changed since the timer was queued: a new box, the start's
                    // own hide, or an earlier timer that already showed the splash.
                    if (shown_ && openBoxes_.isEmpty() && isHidden())
                        showPaintedNow(this);
                });
            } else {
                // hide() calls setVisible(false) before it returns; the flag keeps shown_ true
                // through that call.
                steppingAside_ = true;
                hide();
                steppingAside_ = false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace wavenest
