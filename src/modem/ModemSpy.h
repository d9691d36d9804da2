#pragma once

#include "platform/SerialPort.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

namespace wavenest {

class QtPlacementWindow;
class TPlacement;

// One lamp of the modem status window: a shape filled with its colour.
class ModemLamp : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Circle, RoundRect, Ellipse };
    ModemLamp(Shape shape, QWidget* parent);

    QColor Color() const { return color_; }
    // Repaints only when the colour changes.
    void SetColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    QColor color_;
};

// The modem status monitor: a small window with a row of eight lamps that
// show the modem and line signals of one serial port (COM1 to COM4). While
// the window is shown, a 20 ms timer reads the port's modem status, modem
// control and line status registers and lights each lamp from one bit. It
// only reads: nothing is written to a port. Where the signals cannot be
// read without disturbing the port, the lamps stay dark and the window
// says so once.
class TCorvaneModemSpy : public QWidget {
    Q_OBJECT
public:
    // The owner is the main window; without ports given the machine's own
    // are read.
    explicit TCorvaneModemSpy(QWidget* owner = nullptr, std::unique_ptr<UartAccess> ports = nullptr);
    // Saves the placement when the window has been shown in this run.
    ~TCorvaneModemSpy() override;

    // Watch COM1 .. COM4: the base of that port (0 when it is not
    // installed) and its caption, whether or not the port exists.
    void SetToCom1Click(QObject* sender = nullptr);
    void SetToCom2Click(QObject* sender = nullptr);
    void SetToCom3Click(QObject* sender = nullptr);
    void SetToCom4Click(QObject* sender = nullptr);

    // Stays on top of other windows, or is a normal window.
    void SetStayOnTop(bool onTop);
    bool StaysOnTop() const;

    // The options of the main window and the Winsock tools dialog: shown
    // and brought to the front or hidden, stay-on-top style, and the port
    // 0..3 (COM1..COM4); another port value keeps the watched port.
    void ApplyModemOptions(bool show, bool onTop, int comPort);

    // One timer event: reads and lights the lamps. The timer rests while the
    // window shows nothing: hidden, minimised, or without a port.
    void TimerTimer();
    // The pop-up's "&Close": hides the window, which reads nothing until it
    // is shown again.
    void KillTheSpyClick();

    // The I/O base of the watched port; 0 = no port.
    std::uint16_t UartBase = 0;

    QFrame* Panel1 = nullptr;
    ModemLamp* shpRing = nullptr;
    ModemLamp* shpCts = nullptr;
    ModemLamp* shpDsr = nullptr;
    ModemLamp* shpDcd = nullptr;
    ModemLamp* shpRts = nullptr;
    ModemLamp* shpDtr = nullptr;
    ModemLamp* shpRxd = nullptr;
    ModemLamp* shpTxd = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* KillTheSpy = nullptr;
    QTimer* Timer = nullptr;
    std::unique_ptr<TPlacement> ModemSpyPlacement;
    // The once-told words that the signals cannot be read: a balloon under
    // the window that takes no focus; null until told.
    QLabel* UnreadableNotice = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ModemSpyCreate();
    void ModemSpyShow();
    void ModemSpyDestroy();
    void SetToCom(int port);
    // The timer runs while the window shows the port, and rests otherwise.
    void Poll();
    bool Minimised() const;
    // The lamps for the registers read; all in the button-face colour when
    // nothing could be read.
    void ShowRegisters(const UartRegisters* registers);
    // Whether the last read gave the signals; the first time it did not,
    // the window says why.
    void ShowReadable(bool readable);
    void TellUnreadable();
    // The balloon under the window, inside the screen.
    void PlaceNotice();

    std::unique_ptr<UartAccess> ports_;
    bool readable_ = true;
    std::unique_ptr<QtPlacementWindow> placementWindow_;
    bool everShown_ = false;
};

// The one modem status window of the run; null while there is none.
extern TCorvaneModemSpy* CorvaneModemSpy;

} // namespace wavenest
