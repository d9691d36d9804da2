#include "modem/ModemSpy.h"

#include "platform/Forms.h"
#include "platform/QtPlacementWindow.h"
#include "platform/SerialPort.h"
#include "settings/Errors.h"
#include "settings/IniData.h"
#include "settings/Placemnt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace wavenest {

// The destructor resets this if it points to the window being destroyed, so it does not dangle.
TCorvaneModemSpy* CorvaneModemSpy = nullptr;

namespace {

// Each poll is a read of the kernel's report and a wake-up of the event
// loop; every 20 ms keeps that well under 1 % of a core, and a lamp lit for
// one poll stays up for at least one frame of the screen.
constexpr int PollIntervalMs = 20;
// How long the balloon that tells of unreadable signals stays.
constexpr int NoticeMs = 20000;
// A paragraph, so that the tooltip wraps it as the balloon does.
const char* const UnreadableText =
    "<p>The signals of this port cannot be read without disturbing the port: Linux lets only the "
    "administrator (root) read them, and opening the port would change its DTR and RTS lines. "
    "The lamps stay off.</p>";
constexpr const char* PlacementSection = "ModemSpy";
const QColor LitRed(255, 0, 0);
const QColor LitGreen(0, 128, 0);

enum class Register { ModemStatus, ModemControl, LineStatus };

// The lamps left to right: where each stands, its label, and the bit that
// lights it. TxD is lit while the transmitter is not empty.
struct LampRow {
    ModemLamp* TCorvaneModemSpy::*lamp;
    const char* objectName;
    QLabel* TCorvaneModemSpy::*label;
    ModemLamp::Shape shape;
    QRect place;
    const char* caption;
    int labelX;
    Register source;
    std::uint8_t mask;
    // An invalid colour leaves the button face in place, so a lamp can be coloured for a set bit,
    // for a clear bit or for both.
    QColor whenSet; // invalid: the button face
    QColor whenClear;
};

const LampRow Lamps[] = {
    {&TCorvaneModemSpy::shpRing,
     "shpRing",
     &TCorvaneModemSpy::Label1,
     ModemLamp::Shape::Circle,
     {10, 6, 20, 9},
     "RING",
     7,
     Register::ModemStatus,
     0x40,
     LitRed,
     {}},
    {&TCorvaneModemSpy::shpCts,
     "shpCts",
     &TCorvaneModemSpy::Label2,
     ModemLamp::Shape::RoundRect,
     {40, 6, 19, 9},
     "CTS",
     39,
     Register::ModemStatus,
     0x10,
     LitRed,
     {}},
    {&TCorvaneModemSpy::shpDsr,
     "shpDsr",
     &TCorvaneModemSpy::Label3,
     ModemLamp::Shape::RoundRect,
     {72, 6, 21, 9},
     "DSR",
     72,
     Register::ModemStatus,
     0x20,
     LitRed,
     {}},
    {&TCorvaneModemSpy::shpDcd,
     "shpDcd",
     &TCorvaneModemSpy::Label4,
     ModemLamp::Shape::RoundRect,
     {104, 6, 20, 9},
     "DCD",
     104,
     Register::ModemStatus,
     0x80,
     LitRed,
     {}},
    {&TCorvaneModemSpy::shpRts,
     "shpRts",
     &TCorvaneModemSpy::Label5,
     ModemLamp::Shape::RoundRect,
     {137, 6, 20, 9},
     "RTS",
     137,
     Register::ModemControl,
     0x02,
     LitRed,
     {}},
    {&TCorvaneModemSpy::shpDtr,
     "shpDtr",
     &TCorvaneModemSpy::Label6,
     ModemLamp::Shape::RoundRect,
     {170, 6, 19, 9},
     "DTR",
     169,
     Register::ModemControl,
     0x01,
     LitRed,
     {}},
    {&TCorvaneModemSpy::shpRxd,
     "shpRxd",
     &TCorvaneModemSpy::Label7,
     ModemLamp::Shape::Ellipse,
     {203, 6, 21, 9},
     "RxD",
     203,
     Register::LineStatus,
     0x01,
     LitGreen,
     {}},
    {&TCorvaneModemSpy::shpTxd,
     "shpTxd",
     &TCorvaneModemSpy::Label8,
     ModemLamp::Shape::Ellipse,
     {236, 6, 20, 9},
     "TxD",
     236,
     Register::LineStatus,
     0x40,
     {},
     LitGreen},
};

std::uint8_t registerValue(const UartRegisters& registers, Register source)
{
    switch (source) {
    case Register::ModemStatus:
        return registers.modemStatus;
    case Register::ModemControl:
        return registers.modemControl;
    case Register::LineStatus:
        break;
    }
    return registers.lineStatus;
}

// A balloon in the tooltip colours that goes at a click or after a while;
// it takes no focus from the window the user works in.
class NoticeBalloon : public QLabel {
public:
    NoticeBalloon(const QString& text, QWidget* owner) : QLabel(text, owner, Qt::ToolTip)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setPalette(QToolTip::palette());
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
        setFont(QToolTip::font());
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(4);
        setWordWrap(true);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { hide(); }
};

} // namespace

ModemLamp::ModemLamp(Shape shape, QWidget* parent) : QWidget(parent), shape_(shape)
{
    color_ = palette().color(QPalette::Button);
}

void ModemLamp::SetColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void ModemLamp::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(color_);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (shape_) {
    case Shape::Circle: {
        // A circle as wide as the shorter side, in the middle.
        const qreal side = std::min(area.width(), area.height());
        QRectF circle(0, 0, side, side);
        circle.moveCenter(area.center());
        painter.drawEllipse(circle);
        break;
    }
    case Shape::RoundRect:
        painter.drawRoundedRect(area, 3, 3);
        break;
    case Shape::Ellipse:
        painter.drawEllipse(area);
        break;
    }
}

TCorvaneModemSpy::TCorvaneModemSpy(QWidget* owner, std::unique_ptr<UartAccess> ports)
    : QWidget(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ports_(ports ? std::move(ports) : std::make_unique<LinuxUartAccess>())
{
    setObjectName("CorvaneModemSpy");
    setWindowTitle("Modem Status");
    setFont(namedPixelFont("MS Sans Serif", 10, true));
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
    setFixedSize(267, 35);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setGeometry(rect());
    const QFont labelFont = namedPixelFont("MS Sans Serif", 11);
    for (const LampRow& row : Lamps) {
        auto* lamp = new ModemLamp(row.shape, Panel1);
        lamp->setObjectName(row.objectName);
        lamp->setGeometry(row.place);
        auto* label = new QLabel(row.caption, Panel1);
        label->setFont(labelFont);
        label->move(row.labelX, 16);
        label->adjustSize();
        this->*row.lamp = lamp;
        this->*row.label = label;
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    KillTheSpy = PopupMenu1->addAction("&Close");
    KillTheSpy->setObjectName("KillTheSpy");
    connect(KillTheSpy, &QAction::triggered, this, &TCorvaneModemSpy::KillTheSpyClick);

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    connect(Timer, &QTimer::timeout, this, &TCorvaneModemSpy::TimerTimer);

    placementWindow_ = std::make_unique<QtPlacementWindow>(*this);
    // The settings file, by the name that the settings object uses.
    ModemSpyPlacement = std::make_unique<TPlacement>(*placementWindow_, SettingsFileName, PlacementSection);
    ModemSpyCreate();
}

TCorvaneModemSpy::~TCorvaneModemSpy()
{
    ModemSpyDestroy();
    if (CorvaneModemSpy == this)
        CorvaneModemSpy = nullptr;
}

void TCorvaneModemSpy::ModemSpyCreate()
{
    UartBase = 0;
    Timer->stop();
    Timer->setInterval(PollIntervalMs);
    for (int port = 0; port < 4; ++port) {
        const std::uint16_t base = ports_->ReadBiosWord(static_cast<std::uint16_t>(2 * port));
        if (base != 0) {
            UartBase = base;
            setWindowTitle(QString("Modem Status - COM%1").arg(port + 1));
            break;
        }
    }
    // It reads once it is shown.
    Poll();
}

void TCorvaneModemSpy::ModemSpyShow()
{
    // A hand-edited placement out of range leaves the window where the
    // window system puts it; the monitor has no messages.
    try {
        ModemSpyPlacement->RestorePlacement();
    } catch (const WavenestError&) {
    }
}

void TCorvaneModemSpy::ModemSpyDestroy()
{
    // A window never shown in this run has no place to remember: the one
    // saved before stays.
    if (!everShown_)
        return;
    try {
        ModemSpyPlacement->SavePlacement();
    } catch (const WavenestError&) {
    }
}

void TCorvaneModemSpy::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Poll();
    // The saved place is the first showing's; later the window comes back
    // where the user left it, and the window system's own showing (after a
    // minimise) keeps the place too.
    if (event->spontaneous() || everShown_)
        return;
    everShown_ = true;
    ModemSpyShow();
}

void TCorvaneModemSpy::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Also the window system's own hiding (a minimise, another desktop):
    // nothing is read while nothing is seen.
    Timer->stop();
    if (UnreadableNotice)
        UnreadableNotice->hide();
}

void TCorvaneModemSpy::contextMenuEvent(QContextMenuEvent* event)
{
    // The pop-up is centred on the pointer.
    const QPoint at = event->globalPos() - QPoint(PopupMenu1->sizeHint().width() / 2, 0);
    PopupMenu1->popup(at);
}

void TCorvaneModemSpy::SetToCom(int port)
{
    UartBase = ports_->ReadBiosWord(static_cast<std::uint16_t>(2 * port));
    setWindowTitle(QString("Modem Status - COM%1").arg(port + 1));
    if (UartBase == 0)
        ShowRegisters(nullptr);
    // Whether the new port's signals can be read, its first read tells.
    ShowReadable(true);
    Poll();
}

// Also true for a maximised or full-screen window, so polling rests in those states too.
bool TCorvaneModemSpy::Minimised() const
{
    return windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

void TCorvaneModemSpy::Poll()
{
    if (isVisible() && !Minimised() && UartBase != 0) {
        if (!Timer->isActive())
            Timer->start();
    } else {
        Timer->stop();
    }
}

void TCorvaneModemSpy::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Poll();
}

void TCorvaneModemSpy::SetToCom1Click(QObject*) { SetToCom(0); }
void TCorvaneModemSpy::SetToCom2Click(QObject*) { SetToCom(1); }
void TCorvaneModemSpy::SetToCom3Click(QObject*) { SetToCom(2); }
void TCorvaneModemSpy::SetToCom4Click(QObject*) { SetToCom(3); }

bool TCorvaneModemSpy::StaysOnTop() const { return placementWindow_->StaysOnTop(); }

void TCorvaneModemSpy::SetStayOnTop(bool onTop) { placementWindow_->SetStaysOnTop(onTop); }

void TCorvaneModemSpy::ApplyModemOptions(bool show, bool onTop, int comPort)
{
    // Done before showing, so that a hidden window gets its new style without being shown twice.
    SetStayOnTop(onTop);
    if (show) {
        this->show();
        raise();
    } else {
        hide();
    }
    // Another value keeps the watched port.
    if (comPort >= 0 && comPort < 4)
        SetToCom(comPort);
}

void TCorvaneModemSpy::TimerTimer()
{
    // Nothing is read of a hidden or minimised window or without a port;
    // the timer rests until the window is shown or a port is chosen.
    if (!isVisible() || Minimised() || UartBase == 0) {
        Timer->stop();
        return;
    }
    // The timer's events come one at a time and a read runs no event loop,
    // so they never overlap while the timer runs on (switched off and on,
    // it would be registered anew at every poll).
    UartRegisters registers;
    const bool read = ports_->ReadUartRegisters(UartBase, registers);
    ShowRegisters(read ? &registers : nullptr);
    ShowReadable(read);
}

// Colours the lamps from the registers; a null pointer gives them all the button face, TxD
// included. For example, a modem status of 0x50 lights RING (0x40) and CTS (0x10) in red and
// leaves DSR and DCD plain. TxD works the other way round: a line status with 0x40 set leaves it
// plain, and with that bit clear it turns green.
void TCorvaneModemSpy::ShowRegisters(const UartRegisters* registers)
{
    const QColor face = palette().color(QPalette::Button);
    for (const LampRow& row : Lamps) {
        QColor color = face;
        if (registers) {
            const bool set = (registerValue(*registers, row.source) & row.mask) == row.mask;
            const QColor& chosen = set ? row.whenSet : row.whenClear;
            if (chosen.isValid())
                color = chosen;
        }
        (this->*row.lamp)->SetColor(color);
    }
}

void TCorvaneModemSpy::ShowReadable(bool readable)
{
    if (readable == readable_)
        return;
    readable_ = readable;
    // Over the dark lamps the words stay at hand.
    Panel1->setToolTip(readable ? QString() : QString(UnreadableText));
    if (!readable && !UnreadableNotice)
        TellUnreadable();
}

void TCorvaneModemSpy::TellUnreadable()
{
    UnreadableNotice = new NoticeBalloon(UnreadableText, this);
    UnreadableNotice->setObjectName("UnreadableNotice");
    PlaceNotice();
    UnreadableNotice->show();
    QTimer::singleShot(NoticeMs, UnreadableNotice, &QWidget::hide);
}

void TCorvaneModemSpy::PlaceNotice()
{
    const QRect frame = frameGeometry();
    UnreadableNotice->setFixedWidth(std::max(frame.width(), 300));
    UnreadableNotice->adjustSize();
    // Under the window, or over it where the screen ends.
    QPoint at(frame.left(), frame.bottom() + 1);
    if (const QScreen* shown = screen()) {
        const QRect room = shown->availableGeometry();
        if (at.y() + UnreadableNotice->height() > room.bottom() + 1)
            at.setY(frame.top() - UnreadableNotice->height());
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - UnreadableNotice->width())));
    }
    UnreadableNotice->move(at);
}

void TCorvaneModemSpy::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The balloon goes with the window, also when the window system places
    // it after the first read.
    if (UnreadableNotice && UnreadableNotice->isVisible())
        PlaceNotice();
}

// The window is hidden and not destroyed, so it keeps its port and can be shown again; its
// placement is saved later, by the destructor.
void TCorvaneModemSpy::KillTheSpyClick() { hide(); }

} // namespace wavenest
