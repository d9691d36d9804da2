#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wavenest {

// The part of the text before the first occurrence of the character; the
// whole text when it does not occur; empty when the text begins with it.
std::string CopyUntilChar(std::string_view text, char character);

// A tool's command line cut into words: blanks (and tabs) outside double
// quotes separate words, a double quote opens or closes a quoted stretch of
// a word, and three double quotes in a row stand for one literal quote. No
// shell ever reads the words. A command without quotes is cut at its blanks.
struct CommandWords {
    std::vector<std::string> words;
    // A blank stands outside quotes somewhere in the command.
    bool blankOutsideQuotes = false;
    // The command ends inside a word that is not empty: text glued to the
    // command joins that word instead of starting one of its own.
    bool endsInWord = false;
};
CommandWords splitCommandLine(std::string_view commandLine);

// The program word at the head of a command line, by the rule above: the
// text before the first blank of an unquoted command, the quoted path of
// '"/opt/my tools/ftp" -v'.
std::string commandProgram(std::string_view commandLine);

// The word that splitCommandLine gives back as it is: quoted when it holds
// a blank, a tab or a quote, or is empty; unchanged otherwise.
std::string quoteCommandWord(std::string_view word);

// The folder of the program at the head of a command line (its program
// word), without a trailing separator: "C:\NET\FTP.EXE host" -> "C:\NET",
// "C:\FTP.EXE" -> "C:", '"/opt/my tools/ftp" -v' -> "/opt/my tools". Both
// "\" and "/" separate folders. A program word without a separator names no
// folder and gives an empty text.
std::string CommandDirectory(std::string_view commandLine);

// The words a tool starts with when a site's address goes on its command
// line. As the text "command, a blank unless the command holds one, the
// address", read by the rule above, except that the address is one literal
// piece: it is never cut at its blanks nor read for quotes. It becomes a
// word of its own when the command holds no blank outside quotes or ends
// in a blank (or an empty quoted word); otherwise it is glued to the end of the command's last word
// (a switch such as "-u").
struct CommandWithAddress {
    std::vector<std::string> words;
    // The address stands alone as a word (it is not glued to a switch).
    bool addressIsOwnWord = false;
    // The address is, or is glued to, the program word: it would choose
    // which program runs (a command without a program word, or one word
    // after a blank).
    bool addressNamesProgram = false;
};
CommandWithAddress addAddressToCommand(std::string_view commandLine, std::string_view address);

// The command line as the user reads it in messages: the command, a blank
// unless the command holds one outside quotes, and the address.
std::string commandLineText(std::string_view commandLine, std::string_view address);

} // namespace wavenest
