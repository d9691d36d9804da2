/*
 * Checks the files that ship with the program as they lie in the source tree: the settings file,
 * the site type pictures, the icons and the desktop entry. The files are read with Qt alone, and
 * the settings go through a small reader in the test itself. A missing or unreadable file
 * therefore shows up as a failed check.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QString shipped(const char* name)
{
    return QDir::cleanPath(QStringLiteral(WAVENEST_TEST_DATA "/../../assets/") + QLatin1String(name));
}

// The sections of a settings file with their keys, as written.
QMap<QString, QMap<QString, QString>> readSettings(const QString& path)
{
    // A file that cannot be opened gives an empty map, on which the checks for keys and values
    // then fail.
    QFile file(path);
    QMap<QString, QMap<QString, QString>> sections;
    if (!file.open(QIODevice::ReadOnly))
        return sections;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Trimming also takes off the carriage return of Windows line ends, which would otherwise
        // stay on the value.
        const QString line = raw.trimmed();
        // For [Title] the closing bracket is at index 6, so five characters from index 1 are
        // taken. Other lines are cut at the first equals sign only: A=b=c gives the key A and the
        // value b=c. A repeated key keeps its last value.
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1);
        else if (!line.startsWith(QLatin1Char(';')) && line.contains(QLatin1Char('=')))
            sections[section][line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
    }
    return sections;
}

TEST(ShippedSettingsFile, HoldsEveryGroupWithLaunchFlagsAndModemWindowOff)
{
    // Being const, the map returns an empty value for a missing group or key and does not insert
    // it, so the lookups add no groups to the loop at the end.
    const auto settings = readSettings(shipped("WAVENEST.INI"));
    const QStringList tools = {"WWW", "EMail", "FTP", "FSP", "Gopher", "Archie", "Telnet", "Manager", "User1"};
    for (const char* group : {"Winsock Tools Executables", "Winsock Tools Descriptions", "Winsock Launch TCPIP"})
        for (const QString& tool : tools)
            EXPECT_TRUE(settings[group].contains(tool)) << group << " " << tool.toStdString();
    for (const QString& tool : tools)
        EXPECT_EQ(settings["Winsock Launch TCPIP"][tool], "0") << tool.toStdString();
    for (const char* option :
         {"MinimizeWavenest", "MinimizeTCPIP", "UnloadTCPIP", "ShowModemStatus", "ModemStatusOnTop"})
        EXPECT_EQ(settings["Winsock Tools Executables"][option], "0") << option;
    EXPECT_EQ(settings["Winsock Tools Executables"]["COMPort"], "0");
    for (const char* value : {"CurrentSiteType", "CurrentCategory", "SiteSummaryOpen", "SiteSummarySorted",
                              "SiteSummaryOnTop", "CatSummaryOpen", "CatSummaryOnTop"})
        EXPECT_EQ(settings["Desktop State"][value], "0") << value;
    EXPECT_TRUE(settings["Default Fields"].contains("FTPLogin"));
    // No command line is spelt with a key of another group.
    const auto known = [](const QString& section) {
        return QStringList({"Winsock Tools Executables", "Winsock Tools Descriptions", "Winsock Launch TCPIP",
                            "Desktop State", "Recent Files", "Default Fields", "Title", "WWW Header", "EMail Header",
                            "FTP Header", "FSP Header", "Gopher Header", "Archie Header", "Telnet Header"})
            .contains(section);
    };
    // A group enters the map with its first key, so an unknown heading without keys is not
    // noticed. Keys above the first heading stand under an empty name and fail here.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        EXPECT_TRUE(known(it.key())) << it.key().toStdString();
}

TEST(ShippedSiteTypePictures, AreTwoImagesOfSixteenPixelsSideBySide)
{
    for (const char* name : {"WWW.BMP", "EMAIL.BMP", "FTP.BMP", "FSP.BMP", "GOPHER.BMP", "ARCHIE.BMP", "TELNET.BMP"}) {
        // Naming the format stops Qt from guessing it, so a picture of another kind under a .BMP
        // name does not load.
        const QImage picture(shipped(name), "BMP");
        ASSERT_FALSE(picture.isNull()) << name;
        EXPECT_EQ(picture.size(), QSize(32, 16)) << name;
    }
}

TEST(ShippedProgramIcon, ComesInTheSizesOfTheIconThemeAndTheDesktopEntryNamesIt)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // arg replaces both places of %1, so 16 gives the folder 16x16.
        const QString name = QStringLiteral("icons/hicolor/%1x%1/apps/wavenest.png").arg(size);
        const QImage icon(shipped(name.toLatin1().constData()), "PNG");
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        EXPECT_EQ(icon.size(), QSize(size, size)) << name.toStdString();
        EXPECT_TRUE(icon.hasAlphaChannel()) << name.toStdString();
    }
    QFile entry(shipped("wavenest.desktop.in"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The whole line must match: an entry with a file ending, such as Icon=wavenest.png, would
    // fail, since icon themes look the picture up by its bare name.
    EXPECT_TRUE(QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n')).contains(QStringLiteral("Icon=wavenest")));
}

} // namespace
