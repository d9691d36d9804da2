#include "settings/CommandLine.h"
#include "settings/PathHelper.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace wavenest;
using wavenest::test::TempCurrentDir;
using wavenest::test::writeFileBytes;

namespace fs = std::filesystem;

TEST(CommandLine, CopyUntilChar)
{
    EXPECT_EQ(CopyUntilChar("C:\\NET\\FTP.EXE host", ' '), "C:\\NET\\FTP.EXE");
    EXPECT_EQ(CopyUntilChar("NoBlankHere", ' '), "NoBlankHere");
    EXPECT_EQ(CopyUntilChar("", ' '), "");
    EXPECT_EQ(CopyUntilChar(" leading", ' '), "");
    EXPECT_EQ(CopyUntilChar("a|b|c", '|'), "a");
}

TEST(CommandLine, CommandDirectory)
{
    struct Case {
        const char* commandLine;
        const char* folder;
    };
    const Case cases[] = {
        {"C:\\NET\\FTP.EXE host", "C:\\NET"},
        {"C:\\NET\\APPS\\GOPHER.EXE", "C:\\NET\\APPS"},
        {"C:\\FTP.EXE", "C:"},
        {"C:\\NET\\", "C:\\NET"},
        {"C:\\NET\\FTP.EXE -d C:\\TEMP\\X", "C:\\NET"},
        {"FTP.EXE host", ""},
        {"FTP.EXE -d C:\\TEMP\\X", ""},
        {"", ""},
        // "/" separates folders too.
        {"/usr/bin/ftp host", "/usr/bin"},
        {"/usr/local/bin/", "/usr/local/bin"},
        {"tools/lynx -dump http://a/b", "tools"},
        {"/telnet host", "/"},
        {"ftp http://host/path", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandDirectory(c.commandLine), c.folder) << c.commandLine;
}

TEST(PathHelper, WindowsNamesBecomePlatformPaths)
{
    EXPECT_EQ(toPlatformPath(".\\WAVENEST.INI"), "./WAVENEST.INI");
    EXPECT_EQ(toPlatformPath("BITMAPS\\WWW.BMP"), "BITMAPS/WWW.BMP");
    EXPECT_EQ(toPlatformPath("/already/fine"), "/already/fine");
}

TEST(PathHelper, NamesAreFoundWithoutRegardToCase)
{
    const TempCurrentDir dir;
    fs::create_directory(dir.file("Bitmaps"));
    writeFileBytes(dir.file("Bitmaps/www.bmp"), "x");
    writeFileBytes(dir.file("wavenest.ini"), "x");

    EXPECT_EQ(resolvePath(".\\WAVENEST.INI"), fs::path("./wavenest.ini"));
    EXPECT_EQ(resolvePath(".\\wavenest.ini"), fs::path("./wavenest.ini"));
    EXPECT_EQ(resolvePath("BITMAPS\\WWW.BMP"), fs::path("Bitmaps/www.bmp"));
    EXPECT_EQ(resolvePath((dir.path() / "BITMAPS/WWW.BMP").string()), dir.path() / "Bitmaps/www.bmp");
    // Missing parts keep their spelling: the path to create.
    EXPECT_EQ(resolvePath("BITMAPS\\NEW.BMP"), fs::path("Bitmaps/NEW.BMP"));
    EXPECT_EQ(resolvePath("NOFOLDER\\WWW.BMP"), fs::path("NOFOLDER/WWW.BMP"));

    // An exact match wins over other spellings.
    writeFileBytes(dir.file("WAVENEST.INI"), "y");
    EXPECT_EQ(resolvePath(".\\WAVENEST.INI"), fs::path("./WAVENEST.INI"));
    EXPECT_EQ(resolvePath(".\\Wavenest.Ini"), fs::path("./WAVENEST.INI")); // the first in name order
}
