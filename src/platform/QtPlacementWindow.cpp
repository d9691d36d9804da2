#include "platform/QtPlacementWindow.h"

#include "settings/Checked.h"

#include <QEvent>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace wavenest {

// Remembers whether the window has a place of its own and, at each showing
// after that, asks for the place: the client area where it was last.
class WindowPlaceKeeper : public QObject {
public:
    explicit WindowPlaceKeeper(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    void Place() { placed_ = true; }
    bool Placed() const { return placed_; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Move && event->spontaneous() && window_.isVisible())
            placed_ = true;
        else if (event->type() == QEvent::Show && !event->spontaneous() && placed_)
            AskForPlace();
        return false;
    }

private:
    // Qt makes the native window before it tells the widget it shows: the
    // place set on it now is mapped as the window's own request, which the
    // window manager keeps.
    void AskForPlace()
    {
        if (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        if (QWindow* native = window_.windowHandle())
            native->setGeometry(window_.geometry());
    }

    QWidget& window_;
    bool placed_ = false;
};

QtPlacementWindow::QtPlacementWindow(QWidget& window) : window_(window), keeper_(new WindowPlaceKeeper(window)) { }

QtPlacementWindow::~QtPlacementWindow() { delete keeper_.data(); }

bool QtPlacementWindow::GetWindowPlacement(WindowPlacement& placement)
{
    const Qt::WindowStates state = window_.windowState();
    QRect normal = window_.normalGeometry();
    if (!normal.isValid())
        normal = window_.geometry();
    if (!normal.isValid())
        return false;

    placement = WindowPlacement{};
    if (state & Qt::WindowMinimized) {
        placement.showCmd = ShowCommand::ShowMinimized;
        if (state & Qt::WindowMaximized)
            placement.flags = PlacementFlags::RestoreToMaximized;
    } else if (state & Qt::WindowMaximized) {
        placement.showCmd = ShowCommand::ShowMaximized;
    } else {
        placement.showCmd = ShowCommand::ShowNormal;
    }
    placement.left = checkedNarrow<std::int16_t>(normal.left(), "Window position");
    placement.top = checkedNarrow<std::int16_t>(normal.top(), "Window position");
    placement.right = checkedNarrow<std::int16_t>(normal.left() + normal.width(), "Window position");
    placement.bottom = checkedNarrow<std::int16_t>(normal.top() + normal.height(), "Window position");
    return true;
}

void QtPlacementWindow::SetWindowPlacement(const WindowPlacement& placement)
{
    const QRect normal(placement.left, placement.top, placement.right - placement.left,
                       placement.bottom - placement.top);
    Qt::WindowStates state = window_.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state != window_.windowState())
        window_.setWindowState(state);
    if (normal.isValid()) {
        window_.setGeometry(normal);
        if (keeper_)
            keeper_->Place();
    }

    switch (placement.showCmd) {
    case ShowCommand::ShowMinimized:
        // A window that was minimised comes back as the user left it before:
        // maximised when so flagged, else normal; it never starts as an icon.
        if (placement.flags & PlacementFlags::RestoreToMaximized)
            window_.setWindowState(state | Qt::WindowMaximized);
        break;
    case ShowCommand::ShowMaximized:
        window_.setWindowState(state | Qt::WindowMaximized);
        break;
    default:
        break;
    }
}

std::string QtPlacementWindow::OwnerName() const { return window_.objectName().toStdString(); }

bool QtPlacementWindow::StaysOnTop() const { return window_.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void QtPlacementWindow::SetStaysOnTop(bool onTop)
{
    if (StaysOnTop() == onTop)
        return;
    const bool shown = window_.isVisible();
    const QRect place = window_.geometry();
    window_.setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // The change moves the window to where its old frame stood, which the
    // next native window would take for its client area (a frame's width
    // lower at each start): the client area goes back where it was. A
    // window without a place yet is left to the window manager.
    if (keeper_ && keeper_->Placed())
        window_.setGeometry(place);
    if (shown)
        window_.show();
}

} // namespace wavenest
