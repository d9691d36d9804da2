#pragma once
// The bytes of a line sixteen at a time: SSE2 where the compiler has it, a
// plain loop over the bytes elsewhere. Every operation works on one block
// in registers, so that a line is loaded once, tested and stored without
// reading back what was just written.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wavenest::blocks {

inline constexpr std::size_t Size = 16;

// Bits 0..n-1, for n up to Size.
inline unsigned firstBits(std::size_t n) { return (1u << n) - 1; }

// A text's storage holds capacity() + 1 bytes (its characters and the
// terminating zero), so a whole block can be read from the start of every
// text with a capacity of Size - 1 or more: with the standard libraries of
// GCC and Clang that is every text.
inline bool canReadBlock(const std::string& text) { return text.capacity() >= Size - 1; }

#if defined(__SSE2__)

using Block = __m128i;

inline Block load(const void* from) { return _mm_loadu_si128(static_cast<const __m128i*>(from)); }
inline void store(void* to, Block block) { _mm_storeu_si128(static_cast<__m128i*>(to), block); }
inline Block repeat(std::uint8_t byte) { return _mm_set1_epi8(static_cast<char>(byte)); }

// ((c + r) xor k) + offset and back, each byte mod 256.
inline Block scrambled(Block c, Block r, Block k, Block offset)
{
    return _mm_add_epi8(_mm_xor_si128(_mm_add_epi8(c, r), k), offset);
}
inline Block plain(Block e, Block r, Block k, Block offset)
{
    return _mm_sub_epi8(_mm_xor_si128(_mm_sub_epi8(e, offset), k), r);
}

// Bit i set when byte i is 0x80 or above.
inline unsigned highBits(Block block) { return static_cast<unsigned>(_mm_movemask_epi8(block)); }

// Bit i set when byte i is LF, CR, 26 or ESC: the bytes the line-safe form
// escapes. Text rarely holds a byte below 28, so one comparison settles most
// blocks.
inline unsigned escapeBits(Block block)
{
    const Block low = _mm_cmpeq_epi8(_mm_min_epu8(block, repeat(27)), block);
    if (_mm_movemask_epi8(low) == 0)
        return 0;
    const Block hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, repeat('\n')), _mm_cmpeq_epi8(block, repeat('\r'))),
                     _mm_or_si128(_mm_cmpeq_epi8(block, repeat(26)), _mm_cmpeq_epi8(block, repeat(27))));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

#else

struct Block {
    std::uint8_t bytes[Size];
};

inline Block load(const void* from)
{
    Block block;
    std::memcpy(block.bytes, from, Size);
    return block;
}
inline void store(void* to, Block block) { std::memcpy(to, block.bytes, Size); }
inline Block repeat(std::uint8_t byte)
{
    Block block;
    std::memset(block.bytes, byte, Size);
    return block;
}

inline Block scrambled(Block c, Block r, Block k, Block offset)
{
    for (std::size_t i = 0; i < Size; ++i)
        c.bytes[i] = static_cast<std::uint8_t>(((c.bytes[i] + r.bytes[i]) ^ k.bytes[i]) + offset.bytes[i]);
    return c;
}
inline Block plain(Block e, Block r, Block k, Block offset)
{
    for (std::size_t i = 0; i < Size; ++i)
        e.bytes[i] = static_cast<std::uint8_t>(((e.bytes[i] - offset.bytes[i]) ^ k.bytes[i]) - r.bytes[i]);
    return e;
}

template <typename Test>
unsigned bitsWhere(const Block& block, Test test)
{
    unsigned bits = 0;
    for (std::size_t i = 0; i < Size; ++i)
        if (test(block.bytes[i]))
            bits |= 1u << i;
    return bits;
}
inline unsigned highBits(Block block)
{
    return bitsWhere(block, [](std::uint8_t b) { return b >= 0x80; });
}
inline unsigned escapeBits(Block block)
{
    return bitsWhere(block, [](std::uint8_t b) { return b == '\n' || b == '\r' || b == 26 || b == 27; });
}

#endif

// Copies n bytes from text to out a block at a time and tells whether one
// of them needs an escape. When n < Size a whole block is read from text
// (see canReadBlock) and written to out; a longer text is read within its
// n bytes, and out gets no more than them. Inlined at every line written.
[[gnu::always_inline]] inline bool copyTestingEscapes(char* out, const char* text, std::size_t n)
{
    if (n <= Size) {
        const Block block = load(text);
        store(out, block);
        return (escapeBits(block) & firstBits(n)) != 0;
    }
    unsigned hits = 0;
    std::size_t i = 0;
    for (; i + Size < n; i += Size) {
        const Block block = load(text + i);
        store(out + i, block);
        hits |= escapeBits(block);
    }
    // The last block ends with the text; it may cover bytes already done.
    const Block last = load(text + n - Size);
    store(out + n - Size, last);
    return (hits | escapeBits(last)) != 0;
}

} // namespace wavenest::blocks
