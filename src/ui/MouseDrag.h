// The gesture of a drag that follows the held mouse inside the program.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QPoint>

namespace wavenest {

// A press arms the drag; a move of the held mouse past the platform's drag
// distance begins it; while it runs the cursor tells whether the place under
// it takes the drop; the release ends it. The widgets' own mouse handling
// runs as usual: the callers watch their events and ask this gesture.
class MouseDrag {
public:
    MouseDrag() = default;
    MouseDrag(const MouseDrag&) = delete;
    MouseDrag& operator=(const MouseDrag&) = delete;
    ~MouseDrag() { End(); }

    // A press at the point: a drag before it ends; the caller arms the new
    // one when the press is on something that can be dragged.
    void Press(const QPoint& at)
    {
        End();
        start_ = at;
    }
    void Arm() { armed_ = true; }
    // A move of the mouse (at, with the buttons held or not); true while
    // the drag runs.
    bool Move(const QPoint& at, bool held)
    {
        if (!armed_ || !held) {
            End();
            return false;
        }
        if (!dragging_ && (at - start_).manhattanLength() >= QApplication::startDragDistance()) {
            dragging_ = true;
            QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
        }
        return dragging_;
    }
    // The cursor over the place the drag is at: the shape when it takes
    // the drop, else the forbidden sign.
    void ShowDrop(bool taken, Qt::CursorShape shape)
    {
        if (dragging_)
            QGuiApplication::changeOverrideCursor(taken ? shape : Qt::ForbiddenCursor);
    }
    // The release: true when a drag ran, which the caller then drops.
    bool Release()
    {
        const bool ran = dragging_;
        End();
        return ran;
    }
    void End()
    {
        if (dragging_)
            QGuiApplication::restoreOverrideCursor();
        dragging_ = false;
        armed_ = false;
    }

    // Where the last press was.
    const QPoint& Start() const { return start_; }

private:
    QPoint start_;
    bool armed_ = false;
    bool dragging_ = false;
};

} // namespace wavenest
