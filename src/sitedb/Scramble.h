#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "sitedb/LineBlocks.h"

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

// True when the text holds a byte that the line-safe form escapes. Eight
// bytes at a time: a text without a byte below 0x1C needs no closer look.
inline bool hasEscapable(std::string_view text)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    const char* bytes = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        std::uint64_t low = 0;
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            low |= (word - 0x1C * Ones) & ~word;
        }
        std::uint64_t last; // the last eight bytes, where they do not fill a word
        std::memcpy(&last, bytes + n - 8, 8);
        low |= (last - 0x1C * Ones) & ~last;
        if ((low & (0x80 * Ones)) == 0)
            return false;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (needsEscape(static_cast<unsigned char>(bytes[i])))
            return true;
    return false;
}

// The room past its end that a buffer handed to the functions below must
// have: they work on a block of 16 bytes at a time.
inline constexpr std::size_t LinePadding = blocks::Size;

// Writes the escaped form of a text that holds escapable bytes at out.
char* writeEscaped(char* out, std::string_view text);

// Writes text in the line-safe form at out, which has room for twice its
// size and LinePadding more; returns the end of what was written.
inline char* writeLineSafe(char* out, std::string_view text)
{
    const bool escapes = text.size() >= blocks::Size ? blocks::copyTestingEscapes(out, text.data(), text.size())
                                                     : (std::memcpy(out, text.data(), text.size()), hasEscapable(text));
    return escapes ? writeEscaped(out, text) : out + text.size();
}
// The same for a text from whose start a whole block can be read
// (blocks::canReadBlock).
[[gnu::always_inline]] inline char* writeLineSafeBlocks(char* out, std::string_view text)
{
    return blocks::copyTestingEscapes(out, text.data(), text.size()) ? writeEscaped(out, text) : out + text.size();
}
// Undoes the line-safe form of writeLineSafe. An ESC that is not followed by
// one of the four escape letters is kept as it is when lenient, else raises
// InOutError.
std::string unescapeLine(std::string_view line, bool lenient);

// The header line of a password: the mark, then the scrambled password in
// the line-safe form. An empty password gives an empty header.
std::string scrambleHeader(std::string_view password);
// The password that a header line stands for. lineSafe tells whether to
// read it in the line-safe form (the header begins with the mark) or in the
// plain scheme. A malformed line-safe header raises InOutError.
std::string unscrambleHeader(std::string_view header, bool lineSafe);

// The key stream of one password, made once. The seed restarts at every
// line, so the draws of a line's n-th byte are the same on every line; with
// them and the password's bytes laid out ahead, a line scrambles many bytes
// at a time instead of one generator step per byte. An empty password
// scrambles nothing.
class ScrambleKey {
public:
    ScrambleKey() = default;
    explicit ScrambleKey(std::string_view password);

    const std::string& Password() const { return password_; }
    bool empty() const { return password_.empty(); }

    // Scrambles one line of text onto out (without its line end) in the
    // line-safe form; keyPosition (1-based) runs on through the password.
    void Scramble(std::string_view text, std::int16_t& keyPosition, std::string& out) const;
    // The same at out, which has room for twice the text's size and
    // LinePadding more; returns the end of what was written.
    char* Scramble(std::string_view text, std::int16_t& keyPosition, char* out) const;
    // The same for a text from whose start a whole block can be read
    // (blocks::canReadBlock): a short line costs a few block operations.
    char* ScrambleBlocks(std::string_view text, std::int16_t& keyPosition, char* out) const;
    // Restores one scrambled line (without its line end) onto out. lineSafe:
    // the line is in the line-safe form; else it is of the plain scheme. A
    // malformed escape raises InOutError.
    void Descramble(std::string_view line, std::int16_t& keyPosition, bool lineSafe, std::string& out) const;
    // The same at out, which has room for the line's size and LinePadding
    // more; returns the end of what was written.
    char* Descramble(std::string_view line, std::int16_t& keyPosition, bool lineSafe, char* out) const;
    // The same for a line that holds no escape to undo, from whose start a
    // whole block can be read; firstHigh is where the first restored byte
    // of 0x80 or above is, or std::string_view::npos.
    char* DescrambleBlocks(std::string_view line, std::int16_t& keyPosition, char* out, std::size_t& firstHigh) const;

private:
    // Bytes of a line that the tables cover; longer lines go on step by step.
    static constexpr std::size_t TableBytes = 1024;

    // Applies the key stream from line byte 0 on to n bytes in place, which
    // LinePadding more bytes follow.
    template <bool Scrambling>
    void Apply(unsigned char* bytes, std::size_t n, std::int16_t& keyPosition) const;
    // The same for n bytes (at most TableBytes) read from from a block at
    // a time and written to out; each resulting block goes to
    // visit(block, its place in the line, the bits of its bytes that
    // belong to the line). The last block ends with the line and may cover
    // bytes of the one before.
    template <bool Scrambling, typename Visit>
    void ApplyBlocks(const char* from, std::size_t n, std::int16_t& keyPosition, char* out, Visit visit) const;
    // The key byte (0-based) where a line begins at keyPosition.
    std::size_t FirstKey(std::int16_t keyPosition) const;

    // x mod the password's length for x below 2^32, without a division
    // (Lemire's method).
    std::size_t ModLength(std::size_t x) const
    {
        return static_cast<std::size_t>((static_cast<unsigned __int128>(lengthInverse_ * x) * password_.size()) >> 64);
    }

    std::string password_;
    std::uint64_t lengthInverse_ = 0;
    std::string draws_; // draws_[i]: the draw of a line's byte i
    std::vector<std::uint32_t> seeds_; // seeds_[n]: the seed after n draws
    std::string keyBytes_; // the password repeated, so that any key position reads on
};

// The same with a key made for the one call.
void scrambleLine(std::string_view text, std::string_view password, std::int16_t& keyPosition, std::string& out);
std::string descrambleLine(std::string_view line, std::string_view password, std::int16_t& keyPosition, bool lineSafe);

} // namespace wavenest
