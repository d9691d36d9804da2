#pragma once

#include "settings/Placemnt.h"

#include <QPointer>

#include <string>

class QWidget;

namespace wavenest {

class WindowPlaceKeeper;

// The window-placement calls over a Qt top-level window: the show state from
// windowState(), the normal rectangle from normalGeometry() (client area,
// right and bottom exclusive). Qt knows no minimised or maximised positions;
// they are reported as 0 and ignored when applied.
//
// Once the window has a place of its own (a placement applied, or the place
// the window manager or the user gave it), every later showing puts its
// client area back there: a window manager places a window afresh each time
// it is mapped unless the window asks for its place.
class QtPlacementWindow : public PlacementWindow {
public:
    explicit QtPlacementWindow(QWidget& window);
    ~QtPlacementWindow() override;

    QtPlacementWindow(const QtPlacementWindow&) = delete;
    QtPlacementWindow& operator=(const QtPlacementWindow&) = delete;

    bool GetWindowPlacement(WindowPlacement& placement) override;
    void SetWindowPlacement(const WindowPlacement& placement) override;
    std::string OwnerName() const override;

    bool StaysOnTop() const;
    // The window stays on top of other windows or not. The new style makes a
    // new native window; shown or hidden, the window keeps its place.
    void SetStaysOnTop(bool onTop);

private:
    QWidget& window_;
    QPointer<WindowPlaceKeeper> keeper_;
};

} // namespace wavenest
