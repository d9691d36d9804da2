#pragma once

#include <string>
#include <string_view>

namespace wavenest {

// The part of the text before the first occurrence of the character; the
// whole text when it does not occur; empty when the text begins with it.
std::string CopyUntilChar(std::string_view text, char character);

// The folder of the program at the head of a command line (the text before
// the first blank), without a trailing separator: "C:\NET\FTP.EXE host" ->
// "C:\NET", "C:\FTP.EXE" -> "C:". Both "\" and "/" separate folders. A first
// word without a separator names no folder and gives an empty text.
std::string CommandDirectory(std::string_view commandLine);

} // namespace wavenest
