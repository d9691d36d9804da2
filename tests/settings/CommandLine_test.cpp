/*
 * Checks how a command text is split into words, how its program and folder are found, how an
 * address is joined to it, and how names with backslashes become paths on disk. Most tests walk a
 * table of cases and print the case's name or text on a mismatch. The quoting tests lean on
 * splitCommandLine: what quoteCommandWord makes must split back into the same word, and the joined
 * address is judged by the resulting words. The lookup test needs a temporary current directory,
 * because most names it resolves are relative.
 */
#include "settings/CommandLine.h"
#include "settings/PathHelper.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace wavenest;
using wavenest::test::TempCurrentDir;
using wavenest::test::writeFileBytes;

namespace fs = std::filesystem;

// The copy ends before the first separator, so "a|b|c" gives "a". A text without the separator
// comes back whole, and one that starts with it gives an empty text.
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
    // Only the program word counts: the backslashes in "-d C:\\TEMP\\X" leave the result alone.
    // The part after the last separator is dropped, so "C:\\NET\\" gives "C:\\NET" and a bare name
    // gives "". The root is the exception that keeps its separator: "/telnet host" gives "/", not
    // an empty text.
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
        // A quoted program path may hold blanks; blanks in the arguments
        // never make a folder.
        {"\"/opt/my tools/ftp\" -v", "/opt/my tools"},
        {"\"C:\\Program Files\\FTP.EXE\"", "C:\\Program Files"},
        {"ftp \"/some dir/x\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandDirectory(c.commandLine), c.folder) << c.commandLine;
}

TEST(CommandLine, WordsFollowTheQuotingRule)
{
    struct Case {
        const char* name;
        const char* commandLine;
        std::vector<std::string> words;
        // True once a blank or tab stands outside quotes, even when the text holds nothing else.
        // The blank in "\"/opt/my tools/ftp\"" is inside quotes and does not count.
        bool blankOutsideQuotes;
        // True when text added right behind would lengthen the last word. A trailing blank or an
        // empty quoted word gives false, a quote left open gives true.
        bool endsInWord;
    };
    // Quotes switch blanks to plain characters and may start inside a word: a"b c"d is the one
    // word "ab cd". In """hi""" the first quote opens, the next two give one literal quote, and
    // the end mirrors this. An empty quoted word is dropped from the list.
    const Case cases[] = {
        {"plain", "/usr/bin/ftp -v host", {"/usr/bin/ftp", "-v", "host"}, true, true},
        {"one word", "x-www-browser", {"x-www-browser"}, false, true},
        {"quoted path", "\"/opt/my tools/ftp\"", {"/opt/my tools/ftp"}, false, true},
        {"quote inside a word", "a\"b c\"d e", {"ab cd", "e"}, true, true},
        {"three quotes are one", "say \"\"\"hi\"\"\"", {"say", "\"hi\""}, true, true},
        {"shell text stays text", "prog $HOME;ls `id` | x", {"prog", "$HOME;ls", "`id`", "|", "x"}, true, true},
        {"trailing blank", "x-terminal-emulator -e ftp ", {"x-terminal-emulator", "-e", "ftp"}, true, false},
        {"tabs separate", "a\tb", {"a", "b"}, true, true},
        {"empty quoted word", "prog -o \"\"", {"prog", "-o"}, true, false},
        {"open quote", "prog \"-u ", {"prog", "-u "}, true, true},
        {"blanks only", "   ", {}, true, false},
        {"empty", "", {}, false, false},
    };
    for (const Case& c : cases) {
        const CommandWords split = splitCommandLine(c.commandLine);
        EXPECT_EQ(split.words, c.words) << c.name;
        EXPECT_EQ(split.blankOutsideQuotes, c.blankOutsideQuotes) << c.name;
        EXPECT_EQ(split.endsInWord, c.endsInWord) << c.name;
    }
    EXPECT_EQ(commandProgram("\"/opt/my tools/ftp\" -v"), "/opt/my tools/ftp");
    // For an unquoted command the program is the text before the first blank, so both functions
    // must agree here.
    EXPECT_EQ(commandProgram("C:\\NET\\FTP.EXE host"), CopyUntilChar("C:\\NET\\FTP.EXE host", ' '))
        << "an unquoted command keeps its meaning";
    EXPECT_EQ(commandProgram("  "), "");
}

TEST(CommandLine, AQuotedWordReadsBackAsItWas)
{
    for (const std::string word :
         {"/usr/bin/ftp", "/opt/my tools/ftp", "C:\\A B\\x.exe", "say \"hi\"", "tab\there", ""}) {
        const std::string quoted = quoteCommandWord(word);
        // The added switch shows that the quoted word ends where it should: a missing closing
        // quote would pull " -v" into the first word.
        const CommandWords split = splitCommandLine(quoted + " -v");
        // Stops the test before front() is called on an empty vector, which is undefined.
        ASSERT_FALSE(split.words.empty()) << quoted;
        // An empty word leaves nothing behind when split, so the switch becomes the first word.
        EXPECT_EQ(split.words.front(), word.empty() ? "-v" : word) << quoted;
    }
    EXPECT_EQ(quoteCommandWord("/usr/bin/ftp"), "/usr/bin/ftp") << "a word without blanks stays as it is";
    EXPECT_EQ(quoteCommandWord("/opt/my tools/ftp"), "\"/opt/my tools/ftp\"");
}

// The address is added as the command's text and the address would be
// read, with the address as one literal piece.
TEST(CommandLine, TheAddressIsAWordOfItsOwnOrGluedToTheLastWord)
{
    struct Case {
        const char* name;
        const char* command;
        const char* address;
        std::vector<std::string> words;
        // False when the address was glued on. In these cases that happens only if the command has
        // a blank outside quotes and also ends in a word: "ftp -u" gives "-uhost", while a lone
        // program gets a separate word.
        bool ownWord;
        // True when the address ends up in the first word, alone or as part of it, as in
        // "proghost".
        bool namesProgram;
    };
    const Case cases[] = {
        {"program alone", "/usr/bin/lynx", "www.example.org", {"/usr/bin/lynx", "www.example.org"}, true, false},
        {"glued to a switch", "ftp -u", "host", {"ftp", "-uhost"}, false, false},
        {"glued to a prefix", "lynx gopher://", "host", {"lynx", "gopher://host"}, false, false},
        {"after a trailing blank",
         "x-terminal-emulator -e ftp ",
         "host",
         {"x-terminal-emulator", "-e", "ftp", "host"},
         true,
         false},
        {"quoted program with blanks", "\"/opt/my tools/ftp\"", "host", {"/opt/my tools/ftp", "host"}, true, false},
        {"blanks and quotes in the address stay", "prog", "a b\"c; $(id)", {"prog", "a b\"c; $(id)"}, true, false},
        {"glued address keeps its blanks", "prog -x", "a b", {"prog", "-xa b"}, false, false},
        {"after an empty quoted word", "prog -o \"\"", "host", {"prog", "-o", "host"}, true, false},
        {"no program word", "", "host", {"host"}, true, true},
        {"blanks only", "  ", "host", {"host"}, true, true},
        {"glued to the program word", " prog", "host", {"proghost"}, false, true},
    };
    for (const Case& c : cases) {
        const CommandWithAddress built = addAddressToCommand(c.command, c.address);
        EXPECT_EQ(built.words, c.words) << c.name;
        EXPECT_EQ(built.addressIsOwnWord, c.ownWord) << c.name;
        EXPECT_EQ(built.addressNamesProgram, c.namesProgram) << c.name;
    }
    // The text form follows the same rule as the word list: a blank is put before an address of
    // its own, none before a glued one, and the program keeps its quotes.
    EXPECT_EQ(commandLineText("/usr/bin/lynx", "host"), "/usr/bin/lynx host");
    EXPECT_EQ(commandLineText("ftp -u", "host"), "ftp -uhost");
    EXPECT_EQ(commandLineText("\"/opt/my tools/ftp\"", "host"), "\"/opt/my tools/ftp\" host");
}

TEST(PathHelper, WindowsNamesBecomePlatformPaths)
{
    EXPECT_EQ(toPlatformPath(".\\WAVENEST.INI"), "./WAVENEST.INI");
    EXPECT_EQ(toPlatformPath("BITMAPS\\WWW.BMP"), "BITMAPS/WWW.BMP");
    EXPECT_EQ(toPlatformPath("/already/fine"), "/already/fine");
}

TEST(PathHelper, NamesAreFoundWithoutRegardToCase)
{
    // Declared first, so that the relative names below are looked up in an empty folder of this
    // test.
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
    // With the folder missing there is nothing to match the file name against, so the whole rest
    // keeps its spelling.
    EXPECT_EQ(resolvePath("NOFOLDER\\WWW.BMP"), fs::path("NOFOLDER/WWW.BMP"));

    // An exact match wins over other spellings.
    writeFileBytes(dir.file("WAVENEST.INI"), "y");
    EXPECT_EQ(resolvePath(".\\WAVENEST.INI"), fs::path("./WAVENEST.INI"));
    // Neither file has this spelling. Both differ only in case, and capitals sort before small
    // letters, so "WAVENEST.INI" comes before "wavenest.ini".
    EXPECT_EQ(resolvePath(".\\Wavenest.Ini"), fs::path("./WAVENEST.INI")); // the first in name order
}
