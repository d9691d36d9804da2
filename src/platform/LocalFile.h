#pragma once

#include <QString>

#include <string_view>

namespace wavenest {

// The local path of a file name kept in its Windows form (".\WAVENEST.HLP"):
// ".\" and "\" become "/", and an existing file of that name in its folder is
// found without regard to case.
QString localFilePath(std::string_view windowsName);

} // namespace wavenest
