/*
 * Builds one QIcon by filling in both %1 marks, so 16 names the 16x16 file.
 */
#include "ui/ProgramIcon.h"

namespace wavenest {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/wavenest.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace wavenest
