/*
 * Converts the path that resolvePath gives into a Qt string, read as UTF-8.
 */
#include "platform/LocalFile.h"

#include "settings/PathHelper.h"

namespace wavenest {

QString localFilePath(std::string_view windowsName)
{
    return QString::fromStdString(resolvePath(windowsName).string());
}

} // namespace wavenest
