/*
 * Checks the text helpers that count, cut, validate and convert UTF-8 by whole characters, and the
 * checked conversions that raise instead of wrapping around. The byte cases sit on both sides of
 * each limit of well-formed UTF-8.
 */
#include "settings/Checked.h"
#include "settings/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace wavenest;

TEST(Utf8Text, CountsAndCutsWholeCharacters)
{
    // Eight characters in 15 bytes, with lengths from one to four bytes. The literal is split
    // before the e because a hexadecimal escape would take that letter as another digit.
    const std::string text = "Gr\xC3\xBC\xC3\x9F"
                             "e \xE2\x82\xAC\xF0\x9F\x98\x80"; // "Grüße €😀"
    EXPECT_EQ(utf8Length(text), 8u);
    EXPECT_EQ(utf8Left(text, 3), "Gr\xC3\xBC");
    EXPECT_EQ(utf8Left(text, 7),
              "Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC");
    EXPECT_EQ(utf8Left(text, 8), text);
    EXPECT_EQ(utf8Left(text, 0), "");
}

TEST(Utf8Text, MalformedLinesAreReadAsWindows1252)
{
    // E9 is followed by a blank, not a continuation byte, so the line is not UTF-8 and its high
    // bytes are converted one by one; 80 becomes the three-byte euro sign.
    EXPECT_EQ(lineToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(lineToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(Utf8Text, WellFormedSequencesEndWhereTheStandardSays)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    };
    // The cases around eight ASCII bytes matter to a check that skips plain text in blocks: it
    // must still catch a high byte in the last place of a block or right behind it.
    const Case cases[] = {
        {"plain ASCII", "plain", true},
        {"last ASCII", "\x7F", true},
        {"lone continuation", "\x80", false},
        {"overlong lead C0", "\xC0\xAF", false},
        {"overlong lead C1", "\xC1\xBF", false},
        {"first of two bytes", "\xC2\x80", true},
        {"last of two bytes", "\xDF\xBF", true},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"first of three bytes", "\xE0\xA0\x80", true},
        {"last before the surrogates", "\xED\x9F\xBF", true},
        {"first surrogate", "\xED\xA0\x80", false},
        {"after the surrogates", "\xEE\x80\x80", true},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"first of four bytes", "\xF0\x90\x80\x80", true},
        {"last code point", "\xF4\x8F\xBF\xBF", true},
        {"beyond the last", "\xF4\x90\x80\x80", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
        {"third byte no continuation", "\xE2\x82\x41", false},
        {"fourth byte no continuation", "\xF0\x9F\x98\x41", false},
        {"cut at the end", "caf\xC3", false},
        {"cut after eight ASCII", "abcdefgh\xE2\x82", false},
        {"sequence after eight ASCII", "abcdefgh\xE2\x82\xAC", true},
        {"ASCII after a sequence",
         "\xC3\xA9"
         "abcdefghijk",
         true},
        {"high byte in the eighth place", "abcdefg\xE9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

TEST(Utf8Text, LowersOnlyAsciiLetters) { EXPECT_EQ(asciiLower("AbZ \xC3\x84"), "abz \xC3\x84"); }

TEST(Checked, NarrowingAndIndexesRaise)
{
    EXPECT_EQ(checkedNarrow<std::int16_t>(32767), 32767);
    EXPECT_THROW(checkedNarrow<std::int16_t>(32768), RangeError);
    EXPECT_THROW(checkedNarrow<std::uint8_t>(-1), RangeError);
    // The index must be below the count: 2 of 3 passes, 3 does not. -1 must be caught before it
    // turns into a huge unsigned number.
    EXPECT_EQ(checkedIndex(2, 3u), 2u);
    EXPECT_THROW(checkedIndex(3, 3u), ListError);
    EXPECT_THROW(checkedIndex(-1, 3u), ListError);
    EXPECT_THROW(checkedRange(11, 0, 10), RangeError);
}
