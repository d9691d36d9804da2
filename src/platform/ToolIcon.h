#pragma once

#include <QIcon>

#include <string>

namespace wavenest {

// The icon of a tool's program: the theme's icon of the program's name when
// the theme has one, else the generic icon of a program. A null icon when
// the word names no existing program that can be run (directly or on PATH),
// which is when a tool cannot be started from its button.
QIcon toolProgramIcon(const std::string& programWord);

} // namespace wavenest
