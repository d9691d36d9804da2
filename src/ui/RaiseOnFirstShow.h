#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace wavenest {

// A secondary window shown at the start, before the main window, comes up
// under it: once the main window is on the screen, the window is raised
// above it. Owned by the window it raises.
class RaiseOnFirstShow : public QObject {
public:
    RaiseOnFirstShow(QWidget* mainWindow, QWidget* window) : QObject(window), window_(window)
    {
        mainWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, window_, [window = window_] {
                if (window->isVisible())
                    window->raise();
            });
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace wavenest
