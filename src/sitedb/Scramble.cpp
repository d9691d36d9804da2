/*
 * Scrambles and restores the header and lines of a password-protected file, and stores bytes that
 * cannot stand in a line as two-byte escapes. Each line byte is combined with a generator's draw
 * and a password byte: the draws start over for every line, while the password bytes go on from
 * line to line through keyPosition. Lines must therefore be restored in the order they were
 * written, from the same starting position. ScrambleKey keeps both streams in tables and works on
 * whole blocks, going on byte by byte past the tables. Escapes are added after scrambling and
 * removed before restoring, so they never count in either stream.
 */
#include "sitedb/Scramble.h"

#include "settings/Errors.h"

#include <bit>
#include <cstring>

namespace wavenest {

// The generator's state after the last header or line worked on, from which RandomBelow goes on.
// Scrambling and restoring only set it; they take their own seeds from the password.
std::uint32_t RandomSeed = 0;

namespace {

// Both constants belong to the file format: draws are not stored but computed again when reading,
// so a change here makes existing protected files unreadable.
constexpr std::uint32_t Multiplier = 1664525u;
constexpr std::uint32_t Increment = 1013904223u;

// The seed wraps at 32 bits, and the high half of the 64-bit product scales it to 0 up to n - 1,
// so n must be positive. From seed 0 with n = 100, the new seed is 1013904223 and the draw is 23.
inline int nextBelow(std::uint32_t& seed, int n)
{
    seed = seed * Multiplier + Increment;
    return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
}

inline unsigned char byteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// A data byte c scrambled with its draw r and key byte k, and back.
inline unsigned char scrambledByte(unsigned char c, unsigned char r, unsigned char k)
{
    // The sum wraps at 256 before the XOR, which keeps the step reversible: c = 250, r = 10 and k
    // = 65 give 4, then 69, and the offset goes on last.
    return static_cast<unsigned char>((((c + r) & 0xFF) ^ k) + Scramble::PrintableOffset);
}
inline unsigned char plainByte(unsigned char e, unsigned char r, unsigned char k)
{
    // Undoes the steps in reverse order. With the same numbers, 69 ^ 65 is 4, and 4 - 10 = -6
    // wraps back to 250.
    return static_cast<unsigned char>(((((e - Scramble::PrintableOffset) & 0xFF) ^ k) - r) & 0xFF);
}

// A block of a line's bytes scrambled (or restored) with the draws and key
// bytes of the same places, read at from and stored at out.
template <bool Scrambling>
inline blocks::Block keyedBlock(const void* from, const char* draws, const char* keys, void* out)
{
    const blocks::Block offset = blocks::repeat(Scramble::PrintableOffset);
    // All three blocks are loaded before the store, so out may be the same place as from, as it is
    // in Apply.
    const blocks::Block c = blocks::load(from), r = blocks::load(draws), k = blocks::load(keys);
    const blocks::Block e = Scrambling ? blocks::scrambled(c, r, k, offset) : blocks::plain(c, r, k, offset);
    blocks::store(out, e);
    return e;
}

inline void appendByte(std::string& out, unsigned char byte)
{
    // The XOR is its own inverse, so reading applies it again: a line feed (10) is stored as ESC
    // and 74 ('J'), and 74 ^ 0x40 is 10.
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
    // An ESC at the end has no letter. On either failure i stays where it is, so a lenient caller
    // can keep the ESC as an ordinary byte.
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
    // After an escape i stands on its letter, and the loop's own step passes it. f gets at most
    // one byte for each byte of the line, so room for the line's size is enough for the result.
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

// Needs room for twice the text at out; no terminating null is written, only the end returned.
char* writeEscaped(char* out, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (needsEscape(byte)) {
            *out++ = Scramble::EscapeByte;
            *out++ = static_cast<char>(byte ^ 0x40);
        } else {
            *out++ = c;
        }
    }
    return out;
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
            // When lenient, a broken escape keeps its ESC and the byte after it is looked at on
            // its own; otherwise the line is refused.
            if (!lenient)
                badEscape();
        }
        out += c;
    }
    return out;
}

std::string scrambleHeader(std::string_view password)
{
    // An empty header is how a file without a password begins; OpenPasswordFile skips the password
    // check for it.
    if (password.empty())
        return {};
    std::string out(Scramble::HeaderMark);
    // The seed is the password's length in bytes. The reader gets the same number by counting the
    // stored bytes, so the length needs no place of its own.
    std::uint32_t seed = static_cast<std::uint32_t>(password.size());
    for (std::size_t i = 0; i < password.size(); ++i) {
        const int r = nextBelow(seed, Scramble::HeaderRandomRange);
        appendByte(out, static_cast<unsigned char>(((byteAt(password, i) ^ r) + Scramble::PrintableOffset) & 0xFF));
    }
    RandomSeed = seed;
    return out;
}

std::string unscrambleHeader(std::string_view header, bool lineSafe)
{
    std::string stored;
    if (lineSafe) {
        if (!header.starts_with(Scramble::HeaderMark))
            throw InOutError("The password line of the file is damaged.");
        header.remove_prefix(Scramble::HeaderMark.size());
        forEachStoredByte(header, true, [&](unsigned char e) { stored += static_cast<char>(e); });
    } else {
        // In the plain reading a leading mark is data like the rest, which is why CheckHeader can
        // try both readings on one header.
        stored = header;
    }
    // Counted after the mark and the escapes are gone; the raw header's size would give another
    // seed and so other draws.
    std::uint32_t seed = static_cast<std::uint32_t>(stored.size());
    for (char& ch : stored) {
        const int r = nextBelow(seed, Scramble::HeaderRandomRange);
        ch = static_cast<char>(((static_cast<unsigned char>(ch) - Scramble::PrintableOffset) & 0xFF) ^ r);
    }
    RandomSeed = seed;
    return stored;
}

ScrambleKey::ScrambleKey(std::string_view password) : password_(password)
{
    if (password_.empty())
        return;
    // 2^64 divided by the length, rounded up: 6148914691236517206 for a length of 3. For a length
    // of 1 the sum wraps to 0.
    lengthInverse_ = ~std::uint64_t{0} / password_.size() + 1;
    // The tables reach a block past what they cover, for the last block of
    // a line.
    draws_.resize(TableBytes + LinePadding);
    // seeds_[i] is the state after i draws, hence the one entry more than TableBytes: a line of n
    // bytes can look up the state it ends with.
    seeds_.resize(TableBytes + 1);
    std::uint32_t seed = byteAt(password_, 0);
    seeds_[0] = seed;
    for (std::size_t i = 0; i < draws_.size(); ++i) {
        draws_[i] = static_cast<char>(nextBelow(seed, Scramble::LineRandomRange));
        if (i < TableBytes)
            seeds_[i + 1] = seed;
    }
    // Covers the loop's largest result, which overshoots its target by less than one password.
    keyBytes_.reserve(password_.size() * 2 + TableBytes + LinePadding);
    // The extra password length lets a line start at any key position and still find TableBytes
    // key bytes and the padding in one run.
    while (keyBytes_.size() < password_.size() + TableBytes + LinePadding)
        keyBytes_ += password_;
}

std::size_t ScrambleKey::FirstKey(std::int16_t keyPosition) const
{
    // A position outside the password (never set by the file) starts over at 1.
    return keyPosition >= 1 && static_cast<std::size_t>(keyPosition) <= password_.size()
        ? static_cast<std::size_t>(keyPosition) - 1
        : 0;
}

// Works in place and needs a password that is not empty. The last block may change bytes past n,
// so the buffer must have the padding behind it.
template <bool Scrambling>
void ScrambleKey::Apply(unsigned char* bytes, std::size_t n, std::int16_t& keyPosition) const
{
    const std::size_t length = password_.size();
    const std::size_t first = FirstKey(keyPosition);
    const char* draws = draws_.data();
    const char* keys = keyBytes_.data() + first;
    // Whole blocks over the part the tables cover (the last one may reach
    // into the padding; TableBytes is a multiple of the block).
    const std::size_t covered = n < TableBytes ? n : TableBytes;
    for (std::size_t i = 0; i < covered; i += blocks::Size)
        keyedBlock<Scrambling>(bytes + i, draws + i, keys + i, bytes + i);

    // Past the tables, step by step.
    std::uint32_t seed = seeds_[covered];
    // Goes on where the tables end, with the seed after covered draws and the matching key byte.
    // For a line within the tables the loop does not run, and seed is already the final state.
    std::size_t key = ModLength(first + covered);
    for (std::size_t i = covered; i < n; ++i) {
        const auto r = static_cast<unsigned char>(nextBelow(seed, Scramble::LineRandomRange));
        const auto k = byteAt(password_, key);
        bytes[i] = Scrambling ? scrambledByte(bytes[i], r, k) : plainByte(bytes[i], r, k);
        if (++key == length)
            key = 0;
    }
    // With a password of 5 bytes, position 4 and n = 4, the key bytes used are 4, 5, 1 and 2, so
    // the next position is (3 + 4) % 5 + 1 = 3.
    keyPosition = static_cast<std::int16_t>(ModLength(first + n) + 1);
    RandomSeed = seed;
}

// Takes 1 to TableBytes bytes. from and out must not overlap, because the last block may read
// bytes again whose results are already stored.
template <bool Scrambling, typename Visit>
void ScrambleKey::ApplyBlocks(const char* from, std::size_t n, std::int16_t& keyPosition, char* out, Visit visit) const
{
    using namespace blocks;
    const std::size_t first = FirstKey(keyPosition);
    const char* draws = draws_.data();
    const char* keys = keyBytes_.data() + first;
    const auto at = [&](std::size_t i) { return keyedBlock<Scrambling>(from + i, draws + i, keys + i, out + i); };
    // A whole block is read even when n is smaller, so from must be readable that far; the mask
    // keeps the surplus bytes out of what visit sees.
    if (n <= Size) {
        visit(at(0), 0, firstBits(n));
    } else {
        std::size_t i = 0;
        for (; i + Size < n; i += Size)
            visit(at(i), i, firstBits(Size));
        // The last block ends exactly at n, so nothing past the text is read. It may overlap the
        // block before it, but the same input, draws and keys store the same bytes again.
        visit(at(n - Size), n - Size, firstBits(Size));
    }
    keyPosition = static_cast<std::int16_t>(ModLength(first + n) + 1);
    RandomSeed = seeds_[n];
}

namespace {

// Puts the n bytes at out, some of which need an escape, into the escaped
// form in place, from the back, so that no byte is overwritten before it is
// moved; out has room for twice n.
char* escapeInPlace(char* out, std::size_t n)
{
    std::size_t escapes = 0;
    for (std::size_t i = 0; i < n; ++i)
        escapes += needsEscape(static_cast<unsigned char>(out[i]));
    // For the three bytes a, line feed, b there is one escape, so the end is out + 4. From the
    // back, b goes to 3, 'J' to 2, ESC to 1 and a to 0.
    char* const end = out + n + escapes;
    char* to = end;
    for (std::size_t i = n; i-- > 0;) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (needsEscape(byte)) {
            *--to = static_cast<char>(byte ^ 0x40);
            *--to = Scramble::EscapeByte;
        } else {
            *--to = static_cast<char>(byte);
        }
    }
    return end;
}

} // namespace

char* ScrambleKey::Scramble(std::string_view text, std::int16_t& keyPosition, char* out) const
{
    if (text.empty() || password_.empty())
        return out;
    // From a full block on, ScrambleBlocks reads only within the text. A shorter text is copied to
    // out first, where the padding makes whole blocks possible.
    if (text.size() >= blocks::Size)
        return ScrambleBlocks(text, keyPosition, out);
    std::memcpy(out, text.data(), text.size());
    Apply<true>(reinterpret_cast<unsigned char*>(out), text.size(), keyPosition);
    if (!hasEscapable(std::string_view(out, text.size()))) // always so for 7-bit text below 125 and a 7-bit password
        return out + text.size();
    return escapeInPlace(out, text.size());
}

char* ScrambleKey::ScrambleBlocks(std::string_view text, std::int16_t& keyPosition, char* out) const
{
    const std::size_t n = text.size();
    if (n == 0 || password_.empty())
        return out;
    // Too long for the tables, so Apply does the work in place; escapeInPlace then runs even when
    // no byte needs an escape and leaves the bytes as they are.
    if (n > TableBytes) {
        std::memcpy(out, text.data(), n);
        Apply<true>(reinterpret_cast<unsigned char*>(out), n, keyPosition);
    } else {
        unsigned escapes = 0;
        ApplyBlocks<true>(text.data(), n, keyPosition, out, [&](blocks::Block e, std::size_t, unsigned valid) {
            escapes |= blocks::escapeBits(e) & valid;
        });
        if (!escapes) // always so for 7-bit text below 125 and a 7-bit password
            return out + n;
    }
    return escapeInPlace(out, n);
}

void ScrambleKey::Scramble(std::string_view text, std::int16_t& keyPosition, std::string& out) const
{
    const std::size_t start = out.size();
    // Room for the worst case, every byte escaped. The resize can move the string's memory, so
    // text must not point into out.
    out.resize(start + 2 * text.size() + LinePadding);
    out.resize(static_cast<std::size_t>(Scramble(text, keyPosition, &out[start]) - out.data()));
}

char* ScrambleKey::Descramble(std::string_view line, std::int16_t& keyPosition, bool lineSafe, char* out) const
{
    if (line.empty() || password_.empty())
        return out;
    // Counts the restored bytes, not the stored ones: the key position moves by n, just as it did
    // when the text was scrambled.
    std::size_t n = 0;
    if (lineSafe && line.find(Scramble::EscapeByte) != std::string_view::npos)
        forEachStoredByte(line, true, [&](unsigned char e) { out[n++] = static_cast<char>(e); });
    else
        std::memcpy(out, line.data(), n = line.size());
    // A broken escape throws before this point, so keyPosition has not moved then.
    Apply<false>(reinterpret_cast<unsigned char*>(out), n, keyPosition);
    return out + n;
}

char* ScrambleKey::DescrambleBlocks(std::string_view line, std::int16_t& keyPosition, char* out,
                                    std::size_t& firstHigh) const
{
    // No escapes are undone here, so a line-safe line that holds one must go through Descramble. A
    // line shorter than a block must be readable for a whole block.
    const std::size_t n = line.size();
    firstHigh = std::string_view::npos;
    if (n == 0 || password_.empty())
        return out;
    if (n > TableBytes) {
        out = Descramble(line, keyPosition, false, out);
        const std::string_view restored(out - n, n);
        for (std::size_t i = 0; i < n && firstHigh == std::string_view::npos; ++i)
            if (static_cast<unsigned char>(restored[i]) >= 0x80)
                firstHigh = i;
        return out;
    }
    ApplyBlocks<false>(line.data(), n, keyPosition, out, [&](blocks::Block c, std::size_t at, unsigned valid) {
        const unsigned high = blocks::highBits(c) & valid;
        // Blocks come in ascending order and the lowest bit is the first byte, so the first hit is
        // final: a mask of binary 1000 in the block at 32 gives 35.
        if (high && firstHigh == std::string_view::npos)
            firstHigh = at + static_cast<std::size_t>(std::countr_zero(high));
    });
    return out + n;
}

void ScrambleKey::Descramble(std::string_view line, std::int16_t& keyPosition, bool lineSafe, std::string& out) const
{
    const std::size_t start = out.size();
    out.resize(start + line.size() + LinePadding);
    out.resize(static_cast<std::size_t>(Descramble(line, keyPosition, lineSafe, &out[start]) - out.data()));
}

// Appends to out and moves keyPosition on for the next line. The tables are built anew on each
// call, so a caller with many lines does better to keep a ScrambleKey.
void scrambleLine(std::string_view text, std::string_view password, std::int16_t& keyPosition, std::string& out)
{
    ScrambleKey(password).Scramble(text, keyPosition, out);
}

// keyPosition must come in as it was when this line was scrambled, and lineSafe must match the
// form the line was written in.
std::string descrambleLine(std::string_view line, std::string_view password, std::int16_t& keyPosition, bool lineSafe)
{
    std::string out;
    ScrambleKey(password).Descramble(line, keyPosition, lineSafe, out);
    return out;
}

} // namespace wavenest
