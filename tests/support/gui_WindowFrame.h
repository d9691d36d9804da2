// Tests of exact window sizes and places, and the window manager.
#pragma once

#include <QGuiApplication>

namespace wavenest::test {

// On a real X server the window manager owns a shown window's frame, size
// and place: it answers resizes and moves when it gets to them, and under
// load its late answers overwrite the sizes a test has just set. Tests of
// exact geometry run where the program alone decides it (offscreen).
inline bool windowManagerOwnsGeometry() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

} // namespace wavenest::test
