#pragma once

#include "settings/Placemnt.h"

#include <string>

class QWidget;

namespace wavenest {

// The window-placement calls over a Qt top-level window: the show state from
// windowState(), the normal rectangle from normalGeometry() (client area,
// right and bottom exclusive). Qt knows no minimised or maximised positions;
// they are reported as 0 and ignored when applied.
class QtPlacementWindow : public PlacementWindow {
public:
    explicit QtPlacementWindow(QWidget& window) : window_(window) { }

    bool GetWindowPlacement(WindowPlacement& placement) override;
    void SetWindowPlacement(const WindowPlacement& placement) override;
    std::string ownerName() const override;

private:
    QWidget& window_;
};

} // namespace wavenest
