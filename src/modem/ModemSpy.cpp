#include "modem/ModemSpy.h"

#include "platform/Forms.h"
#include "platform/SerialPort.h"
#include "platform/WindowPlacementQt.h"
#include "settings/Errors.h"
#include "settings/IniData.h"
#include "settings/Placemnt.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>

namespace wavenest {

TCorvaneModemSpy* CorvaneModemSpy = nullptr;

namespace {

constexpr int PollIntervalMs = 5;
constexpr const char* PlacementSection = "ModemSpy";
const QColor LitRed(255, 0, 0);
const QColor LitGreen(0, 128, 0);

enum class Register { ModemStatus, ModemControl, LineStatus };

// The lamps left to right: where each stands, its label, and the bit that
// lights it. TxD is lit while the transmitter is not empty.
struct LampRow {
    TModemLamp* TCorvaneModemSpy::*lamp;
    const char* objectName;
    QLabel* TCorvaneModemSpy::*label;
    TModemLamp::Shape shape;
    QRect place;
    const char* caption;
    int labelX;
    Register source;
    std::uint8_t mask;
    QColor whenSet; // invalid: the button face
    QColor whenClear;
};

const LampRow Lamps[] = {
    {&TCorvaneModemSpy::shpRing,
     "shpRing",
     &TCorvaneModemSpy::Label1,
     TModemLamp::Shape::Circle,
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
     TModemLamp::Shape::RoundRect,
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
     TModemLamp::Shape::RoundRect,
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
     TModemLamp::Shape::RoundRect,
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
     TModemLamp::Shape::RoundRect,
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
     TModemLamp::Shape::RoundRect,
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
     TModemLamp::Shape::Ellipse,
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
     TModemLamp::Shape::Ellipse,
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

} // namespace

TModemLamp::TModemLamp(Shape shape, QWidget* parent) : QWidget(parent), shape_(shape)
{
    color_ = palette().color(QPalette::Button);
}

void TModemLamp::SetColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

void TModemLamp::paintEvent(QPaintEvent*)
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
        auto* lamp = new TModemLamp(row.shape, Panel1);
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
    if (ports_->ChangeNotice() >= 0) {
        portChange_ = new QSocketNotifier(ports_->ChangeNotice(), QSocketNotifier::Read, this);
        portChange_->setEnabled(false);
        connect(portChange_, &QSocketNotifier::activated, this, [this] {
            if (ports_->CanReadNow(UartBase))
                Poll();
        });
    }

    placementWindow_ = std::make_unique<QtPlacementWindow>(*this);
    // The settings file, by the name that the settings object uses.
    ModemSpyPlacement = std::make_unique<TPlacement>(*placementWindow_, SettingsFileName, PlacementSection);
    ModemSpyCreate();
}

TCorvaneModemSpy::~TCorvaneModemSpy()
{
    // The notice's descriptor belongs to the ports, which go first.
    delete std::exchange(portChange_, nullptr);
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
    Timer->start();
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
    // The saved place is the first showing's; later the window comes back
    // where the user left it, and the window system's own showing (after a
    // minimise) keeps the place too.
    if (event->spontaneous() || everShown_)
        return;
    everShown_ = true;
    ModemSpyShow();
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
    Poll();
}

bool TCorvaneModemSpy::Minimised() const
{
    return windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

void TCorvaneModemSpy::Poll()
{
    if (portChange_)
        portChange_->setEnabled(false);
    if (!Minimised() && UartBase != 0)
        Timer->start();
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
    // Nothing is read of a minimised window or without a port; the timer
    // rests until the window is restored or a port is chosen.
    Timer->stop();
    if (Minimised() || UartBase == 0)
        return;
    UartRegisters registers;
    const bool read = ports_->ReadUartRegisters(UartBase, registers);
    ShowRegisters(read ? &registers : nullptr);
    // Waking every 5 ms for a port that nobody uses would cost more than
    // the reads: the backend tells when that changes.
    if (!read && portChange_ && !ports_->CanReadNow(UartBase)) {
        portChange_->setEnabled(true);
        return;
    }
    Timer->start();
}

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

void TCorvaneModemSpy::KillTheSpyClick() { hide(); }

} // namespace wavenest
