#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wavenest {

// Text in memory is UTF-8. Limits of "N characters" count code points and
// every cut keeps whole characters.

// Number of characters (code points) of a UTF-8 text.
std::size_t utf8Length(std::string_view text);

// The first maxChars characters of the text (the whole text when shorter).
std::string utf8Left(std::string_view text, std::size_t maxChars);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point (at most 0x10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

// Windows-1252 bytes converted to UTF-8.
std::string cp1252ToUtf8(std::string_view bytes);

// A line read from a file: kept when it is valid UTF-8, else taken as
// Windows-1252, so files of the older 8-bit program still read.
std::string lineToUtf8(std::string_view bytes);

// Only the letters A to Z turned into a to z; every other byte unchanged.
std::string asciiLower(std::string_view text);

// The blanks that text files put around names and values.
inline constexpr std::string_view AsciiBlanks = " \t\r\f\v";

// The text without the blanks at its ends.
std::string_view trimmed(std::string_view text);

} // namespace wavenest
