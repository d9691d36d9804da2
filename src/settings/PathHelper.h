#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wavenest {

// File names keep their Windows form in the program (".\WAVENEST.INI",
// "WWW.BMP"); these helpers map them to this platform's files.

// ".\" and "\" become "/": ".\WAVENEST.INI" -> "./WAVENEST.INI".
std::string toPlatformPath(std::string_view windowsName);

// The real path of a Windows-form name: each part of the path is looked up
// in its folder without regard to case (an exact match wins; among several
// others, the first in name order). Parts that do not exist keep their
// spelling, so the result is also the path to create a new file at.
// ".\WAVENEST.INI" and ".\wavenest.ini" give the same existing file.
std::filesystem::path resolvePath(std::string_view windowsName);

} // namespace wavenest
