#include "platform/LocalFile.h"

#include <QDir>
#include <QFileInfo>

namespace wavenest {

QString localFilePath(std::string_view windowsName)
{
    QString path = QString::fromUtf8(windowsName.data(), static_cast<qsizetype>(windowsName.size()));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;

    // The names of the shipped files are written in capitals; a copy whose
    // name differs in case only is the same file here.
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return info.path() == QLatin1String(".") ? entry : folder.filePath(entry);
    }
    return path;
}

} // namespace wavenest
