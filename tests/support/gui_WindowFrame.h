// Tests of exact window sizes and places, and the window manager.
#pragma once

#include "support/x11_Desktop.h"

#include <QGuiApplication>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <optional>
#include <ostream>

// Places read in failure messages.
inline void PrintTo(const QPoint& point, std::ostream* out) { *out << "(" << point.x() << ", " << point.y() << ")"; }

namespace wavenest::test {

// On a real X server the window manager owns a shown window's frame, size
// and place: it answers resizes and moves when it gets to them, and under
// load its late answers overwrite the sizes a test has just set. Tests of
// exact geometry run where the program alone decides it (offscreen).
inline bool windowManagerOwnsGeometry() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The X window of a top-level widget. (QWidget::winId() keeps the old one
// when a new style has made the window anew.)
inline std::uint32_t x11Window(QWidget& window)
{
    window.winId();
    return static_cast<std::uint32_t>(window.windowHandle()->winId());
}

// Where the window manager shows a top-level widget: the top-left of its
// client area on the screen, once the window is framed there and Qt knows it
// there too; nothing when that does not come within the time.
inline std::optional<QPoint> shownPlace(X11Desktop& desktop, QWidget& window, int timeoutMs = 10000)
{
    std::optional<QPoint> place;
    const bool settled = QTest::qWaitFor(
        [&] {
            const auto id = x11Window(window);
            const std::optional<X11Desktop::Area> area = desktop.clientArea(id);
            if (!area || !desktop.frameExtents(id))
                return false;
            place = QPoint(area->x, area->y);
            return window.geometry().topLeft() == *place;
        },
        timeoutMs);
    return settled ? place : std::nullopt;
}

// Whether the window manager no longer shows the widget's window.
inline bool shownNoMore(X11Desktop& desktop, QWidget& window, int timeoutMs = 10000)
{
    const auto id = x11Window(window);
    return QTest::qWaitFor([&] { return !desktop.clientArea(id); }, timeoutMs);
}

// Runs xdotool (as a person moves and clicks, through the X test extension);
// true when it ended well. Through QProcess: a Qt program has threads, and
// the forked child of xdotool() in x11_Desktop.h may hang before it execs.
inline bool xdotoolSteps(const QStringList& arguments)
{
    QProcess tool;
    tool.start("xdotool", arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Drags the widget's window by its title bar by the distance, as a person
// does, and waits until the window manager and Qt have it at its new place;
// that place, or nothing when it did not get there. A gesture the window
// manager missed (it was busy mapping, say) is made again from where the
// window stands.
inline std::optional<QPoint> dragByTitleBar(X11Desktop& desktop, QWidget& window, QPoint distance)
{
    const std::optional<QPoint> start = shownPlace(desktop, window);
    if (!start)
        return std::nullopt;
    const QPoint target = *start + distance;
    const auto point = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::optional<QPoint> now = shownPlace(desktop, window);
        const std::optional<std::array<int, 4>> frame = desktop.frameExtents(x11Window(window));
        if (!now || !frame)
            return std::nullopt;
        if (*now == target)
            return now;
        const QPoint grip(now->x() + window.width() / 2, now->y() - (*frame)[2] / 2);
        const QPoint way = target - *now;
        // The window manager moves the frame once the held pointer moves; the
        // button is let go when the window is there.
        if (!xdotoolSteps(QStringList{"mousemove"} + point(grip) + QStringList{"mousedown", "1"}))
            return std::nullopt;
        if (xdotoolSteps(QStringList{"mousemove"} + point(grip + way / 2)) &&
            xdotoolSteps(QStringList{"mousemove"} + point(grip + way))) {
            const bool there = QTest::qWaitFor(
                [&] {
                    const std::optional<X11Desktop::Area> area = desktop.clientArea(x11Window(window));
                    return area && QPoint(area->x, area->y) == target;
                },
                3000);
            static_cast<void>(there); // where it stands is asked again below
        }
        if (!xdotoolSteps({"mouseup", "1"}))
            return std::nullopt;
    }
    const std::optional<QPoint> end = shownPlace(desktop, window);
    return end == target ? end : std::nullopt;
}

} // namespace wavenest::test
