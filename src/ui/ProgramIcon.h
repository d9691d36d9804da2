// The program's icon: its windows carry it and the about box shows it.
#pragma once

#include <QIcon>

namespace wavenest {

// The icon in every size of the icon theme (16 to 256 pixels), built into the
// program, so that it never depends on what the desktop has installed.
QIcon ProgramIcon();

} // namespace wavenest
