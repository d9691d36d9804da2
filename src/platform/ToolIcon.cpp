/*
 * Resolves the word to a program first, then looks up its bare file name in the icon theme:
 * "/usr/bin/xterm" is sought as "xterm".
 */
#include "platform/ToolIcon.h"

#include "platform/Process.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace wavenest {

QIcon toolProgramIcon(const std::string& programWord)
{
    const std::string file = programFile(programWord);
    if (file.empty())
        return {};
    const QString name = QFileInfo(QString::fromStdString(programWord)).fileName();
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QIcon generic = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    // A theme may lack even the generic icon; the style's own then stands in, as a null icon means
    // "cannot be started".
    return generic.isNull() ? QApplication::style()->standardIcon(QStyle::SP_ComputerIcon) : generic;
}

} // namespace wavenest
