#include "settings/CommandLine.h"

namespace wavenest {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::string CopyUntilChar(std::string_view text, char character)
{
    return std::string(text.substr(0, text.find(character)));
}

CommandWords splitCommandLine(std::string_view commandLine)
{
    CommandWords result;
    std::string word;
    bool inQuote = false;
    int quotes = 0; // double quotes in a row just read
    for (char c : commandLine) {
        if (c == '"') {
            if (++quotes == 3) {
                // Three in a row: one literal quote, and the quoting state
                // is as before the first of them.
                quotes = 0;
                word += '"';
            }
            continue;
        }
        if (quotes == 1)
            inQuote = !inQuote;
        quotes = 0;
        if (!inQuote && isBlank(c)) {
            result.blankOutsideQuotes = true;
            if (!word.empty())
                result.words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // An empty quoted word ("") is no word: text glued to it starts a word.
    result.endsInWord = !word.empty();
    if (!word.empty())
        result.words.push_back(word);
    return result;
}

std::string commandProgram(std::string_view commandLine)
{
    CommandWords command = splitCommandLine(commandLine);
    return command.words.empty() ? std::string() : command.words.front();
}

std::string quoteCommandWord(std::string_view word)
{
    if (!word.empty() && word.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(word);
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"')
            quoted += "\"\"\"";
        else
            quoted += c;
    }
    return quoted + '"';
}

std::string CommandDirectory(std::string_view commandLine)
{
    const std::string program = commandProgram(commandLine);
    const std::size_t last = program.find_last_of("\\/");
    if (last == std::string::npos)
        return {};
    // "/prog" lives in the root folder; an empty text would mean no folder.
    if (last == 0 && program[0] == '/')
        return "/";
    return program.substr(0, last);
}

CommandWithAddress addAddressToCommand(std::string_view commandLine, std::string_view address)
{
    CommandWords command = splitCommandLine(commandLine);
    CommandWithAddress result;
    result.words = std::move(command.words);
    if (command.blankOutsideQuotes && command.endsInWord) {
        result.addressNamesProgram = result.words.size() == 1;
        result.words.back() += address;
    } else {
        result.addressNamesProgram = result.words.empty();
        result.addressIsOwnWord = true;
        result.words.emplace_back(address);
    }
    return result;
}

std::string commandLineText(std::string_view commandLine, std::string_view address)
{
    std::string text(commandLine);
    if (!splitCommandLine(commandLine).blankOutsideQuotes)
        text += ' ';
    return text + std::string(address);
}

} // namespace wavenest
