#include "sitedb/Scramble.h"

#include "settings/Errors.h"

#include <cstring>

namespace wavenest {

std::uint32_t RandomSeed = 0;

namespace {

constexpr std::uint32_t kMultiplier = 1664525u;
constexpr std::uint32_t kIncrement = 1013904223u;

inline int nextBelow(std::uint32_t& seed, int n)
{
    seed = seed * kMultiplier + kIncrement;
    return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
}

inline unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

inline void appendByte(std::string& out, unsigned char byte)
{
    if (needsEscape(byte)) {
        out += Scramble::EscapeByte;
        out += static_cast<char>(byte ^ 0x40);
    } else {
        out += static_cast<char>(byte);
    }
}

// The byte that the escape at line[i] (an ESC) stands for; i moves to the
// escape letter. -1 when line[i] does not begin a valid escape.
inline int escapedByte(std::string_view line, std::size_t& i)
{
    if (i + 1 >= line.size())
        return -1;
    const unsigned char decoded = byteAt(line, i + 1) ^ 0x40;
    if (!needsEscape(decoded))
        return -1;
    ++i;
    return decoded;
}

[[noreturn]] void badEscape() { throw InOutError("A scrambled line is damaged (broken escape)."); }

// Walks the bytes of a line in the line-safe form or as they stand.
template <typename F>
void forEachStoredByte(std::string_view line, bool lineSafe, F&& f)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        unsigned char e = byteAt(line, i);
        if (lineSafe && e == static_cast<unsigned char>(Scramble::EscapeByte)) {
            const int decoded = escapedByte(line, i);
            if (decoded < 0)
                badEscape();
            e = static_cast<unsigned char>(decoded);
        }
        f(e);
    }
}

} // namespace

int RandomBelow(int n) { return nextBelow(RandomSeed, n); }

bool hasEscapable(std::string_view text)
{
    // Eight bytes at a time: a word without a byte below 0x1C needs no look.
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (((word - 0x1C * ones) & ~word & (0x80 * ones)) == 0)
            continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (needsEscape(byteAt(text, k)))
                return true;
    }
    for (; i < text.size(); ++i)
        if (needsEscape(byteAt(text, i)))
            return true;
    return false;
}

void appendEscaped(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        appendByte(out, byteAt(text, i));
}

std::string unescapeLine(std::string_view line, bool lenient)
{
    if (line.find(Scramble::EscapeByte) == std::string_view::npos)
        return std::string(line);
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == Scramble::EscapeByte) {
            const int decoded = escapedByte(line, i);
            if (decoded >= 0) {
                out += static_cast<char>(decoded);
                continue;
            }
            if (!lenient)
                badEscape();
        }
        out += c;
    }
    return out;
}

std::string ScrambleHeader(std::string_view password)
{
    if (password.empty())
        return {};
    std::string out(Scramble::HeaderMark);
    std::uint32_t seed = static_cast<std::uint32_t>(password.size());
    for (std::size_t i = 0; i < password.size(); ++i) {
        const int r = nextBelow(seed, Scramble::HeaderRandomRange);
        appendByte(out, static_cast<unsigned char>(((byteAt(password, i) ^ r) + Scramble::PrintableOffset) & 0xFF));
    }
    RandomSeed = seed;
    return out;
}

std::string UnscrambleHeader(std::string_view header, bool lineSafe)
{
    std::string stored;
    if (lineSafe) {
        if (!header.starts_with(Scramble::HeaderMark))
            throw InOutError("The password line of the file is damaged.");
        header.remove_prefix(Scramble::HeaderMark.size());
        forEachStoredByte(header, true, [&](unsigned char e) { stored += static_cast<char>(e); });
    } else {
        stored = header;
    }
    std::uint32_t seed = static_cast<std::uint32_t>(stored.size());
    for (char& ch : stored) {
        const int r = nextBelow(seed, Scramble::HeaderRandomRange);
        ch = static_cast<char>(((static_cast<unsigned char>(ch) - Scramble::PrintableOffset) & 0xFF) ^ r);
    }
    RandomSeed = seed;
    return stored;
}

void ScrambleLine(std::string_view text, std::string_view password, std::int16_t& keyPosition, std::string& out)
{
    if (text.empty() || password.empty())
        return;
    const auto length = static_cast<int>(password.size());
    int key = keyPosition;
    std::uint32_t seed = byteAt(password, 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int r = nextBelow(seed, Scramble::LineRandomRange);
        const int k = byteAt(password, static_cast<std::size_t>(key - 1));
        appendByte(out, static_cast<unsigned char>((((byteAt(text, i) + r) & 0xFF) ^ k) + Scramble::PrintableOffset));
        if (++key > length)
            key = 1;
    }
    keyPosition = static_cast<std::int16_t>(key);
    RandomSeed = seed;
}

std::string DescrambleLine(std::string_view line, std::string_view password, std::int16_t& keyPosition, bool lineSafe)
{
    std::string out;
    if (line.empty() || password.empty())
        return out;
    out.resize(line.size()); // escapes only make the stored form longer
    std::size_t length = 0;
    const auto keyLength = static_cast<int>(password.size());
    int key = keyPosition;
    std::uint32_t seed = byteAt(password, 0);
    forEachStoredByte(line, lineSafe, [&](unsigned char e) {
        const int r = nextBelow(seed, Scramble::LineRandomRange);
        const int k = byteAt(password, static_cast<std::size_t>(key - 1));
        out[length++] = static_cast<char>(((((e - Scramble::PrintableOffset) & 0xFF) ^ k) - r) & 0xFF);
        if (++key > keyLength)
            key = 1;
    });
    out.resize(length);
    keyPosition = static_cast<std::int16_t>(key);
    RandomSeed = seed;
    return out;
}

} // namespace wavenest
