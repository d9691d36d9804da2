#include "settings/CommandLine.h"

namespace wavenest {

std::string CopyUntilChar(std::string_view text, char character)
{
    return std::string(text.substr(0, text.find(character)));
}

std::string CommandDirectory(std::string_view commandLine)
{
    const std::string program = CopyUntilChar(commandLine, ' ');
    const std::size_t last = program.find_last_of("\\/");
    if (last == std::string::npos)
        return {};
    // "/prog" lives in the root folder; an empty text would mean no folder.
    if (last == 0 && program[0] == '/')
        return "/";
    return program.substr(0, last);
}

} // namespace wavenest
