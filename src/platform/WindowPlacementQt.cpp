/*
 * Translates between Qt's window state with its normal geometry and a WindowPlacement record of
 * 16-bit edges and a show command. Reading keeps the normal rectangle even while the window is
 * maximised or minimised, and applying sets that rectangle before the state, so that restoring the
 * window later returns to it.
 */
#include "platform/WindowPlacementQt.h"

#include "settings/Checked.h"

#include <QRect>
#include <QWidget>

namespace wavenest {

bool QtPlacementWindow::GetWindowPlacement(WindowPlacement& placement)
{
    const Qt::WindowStates state = window_.windowState();
    // Qt may have no normal geometry yet, for instance before the window is first shown; the
    // current geometry then serves.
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
    // QRect::right() is left + width - 1, so the exclusive edge is computed: left 100 and width
    // 800 give 900, not 899.
    placement.right = checkedNarrow<std::int16_t>(normal.left() + normal.width(), "Window position");
    placement.bottom = checkedNarrow<std::int16_t>(normal.top() + normal.height(), "Window position");
    return true;
}

void QtPlacementWindow::SetWindowPlacement(const WindowPlacement& placement)
{
    const QRect normal(placement.left, placement.top, placement.right - placement.left,
                       placement.bottom - placement.top);
    // Both states are taken off first, so the geometry below is applied to a normal window. Other
    // states, such as full screen, are kept.
    Qt::WindowStates state = window_.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state != window_.windowState())
        window_.setWindowState(state);
    // An empty or inverted rectangle is skipped, but the show state below still applies.
    if (normal.isValid())
        window_.setGeometry(normal);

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

std::string QtPlacementWindow::ownerName() const { return window_.objectName().toStdString(); }

} // namespace wavenest
