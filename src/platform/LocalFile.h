#pragma once

#include <QString>

#include <string_view>

namespace wavenest {

// The local path of a file name kept in its Windows form (".\WAVENEST.HLP")
// by the path rule of the settings layer, as a Qt string.
QString localFilePath(std::string_view windowsName);

} // namespace wavenest
