#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wavenest {

// The password scramble of protected database files, and the escape that
// keeps line ends out of a line.
//
// A data byte c at key byte k becomes (((c + r) xor k) + PrintableOffset)
// mod 256, r the next draw of RandomBelow(LineRandomRange) with the seed
// restarted at every line from the password's first byte. The header line
// holds the password's bytes p as ((p xor r) + PrintableOffset) mod 256, r
// from RandomBelow(HeaderRandomRange) seeded with the password's length.
//
// Line-safe form: a scrambled byte (or, in an unprotected file, a text byte)
// that is LF, CR, 26 (end of file) or ESC is written as ESC followed by the
// byte xor 0x40 ("J", "M", "Z", "["), so every line reads back exactly for
// all 256 byte values. With a 7-bit password, text of codes below 125 never
// scrambles to one of these bytes, so for it the line-safe form is the plain
// scheme itself. A header written in
// the line-safe form begins with the mark ESC "E"; a header without the mark
// is of the plain scheme, whose data lines are read without escapes.
namespace Scramble {
inline constexpr std::uint8_t PrintableOffset = 32;
inline constexpr int HeaderRandomRange = 96;
inline constexpr int LineRandomRange = 4;
inline constexpr char EscapeByte = '\x1B';
inline constexpr std::string_view HeaderMark = "\x1B"
                                               "E";
} // namespace Scramble

// The generator of the scramble: one seed for the program; RandomBelow(n)
// takes one step of the linear congruential recurrence and returns 0..n-1
// from the high part of the new seed.
extern std::uint32_t RandomSeed;
int RandomBelow(int n);

// True for the bytes that the line-safe form escapes.
inline bool needsEscape(unsigned char byte) { return byte == '\n' || byte == '\r' || byte == 26 || byte == 0x1B; }

// True when the text holds a byte that the line-safe form escapes.
bool hasEscapable(std::string_view text);

// Appends text in the line-safe form.
void appendEscaped(std::string& out, std::string_view text);
// Undoes appendEscaped. An ESC that is not followed by one of the four
// escape letters is kept as it is when lenient, else raises InOutError.
std::string unescapeLine(std::string_view line, bool lenient);

// The header line of a password: the mark, then the scrambled password in
// the line-safe form. An empty password gives an empty header.
std::string ScrambleHeader(std::string_view password);
// The password that a header line stands for. lineSafe tells whether to
// read it in the line-safe form (the header begins with the mark) or in the
// plain scheme. A malformed line-safe header raises InOutError.
std::string UnscrambleHeader(std::string_view header, bool lineSafe);

// Scrambles one line of text onto out (without its line end) in the
// line-safe form; keyPosition (1-based) runs on through the password.
void ScrambleLine(std::string_view text, std::string_view password, std::int16_t& keyPosition, std::string& out);
// Restores one scrambled line (without its line end). lineSafe: the line is
// in the line-safe form; else it is of the plain scheme. A malformed escape
// raises InOutError.
std::string DescrambleLine(std::string_view line, std::string_view password, std::int16_t& keyPosition, bool lineSafe);

} // namespace wavenest
