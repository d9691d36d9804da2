/*
 * Checks PasswordFile and the scramble functions against a slow second implementation of the byte
 * formulas. plainHeader and plainLine compute the scrambled bytes, escapedForm makes them
 * line-safe and plainSchemeFile joins them into a whole file; the tests compare these with what
 * PasswordFile writes, or let PasswordFile read them. Most tests write a file, close it, and read
 * it back through another object. The reference code and the scrambler share the global
 * RandomSeed, so a seed is only meaningful right after the call that left it. The key position
 * starts at 1 and runs on from line to line, so lines must be read in the order they were written.
 */
#include "SiteDbTestSupport.h"

#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/PasswordFile.h"
#include "sitedb/Scramble.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <optional>
#include <random>

using namespace wavenest;
using namespace wavenest::test;

namespace {

// The plain scheme, straight from its formulas: no escapes, no mark.
std::string plainHeader(std::string_view password)
{
    // The password's length is the seed, so two passwords of the same length draw the same random
    // numbers and differ only through the XOR with their own bytes.
    RandomSeed = static_cast<std::uint32_t>(password.size());
    std::string out;
    for (const char p : password) {
        const int r = RandomBelow(Scramble::HeaderRandomRange);
        // The sum can pass 255 and is cut to its low eight bits. The cast to unsigned char keeps a
        // byte of 0x80 or above from being sign-extended before the XOR.
        out += static_cast<char>(((static_cast<unsigned char>(p) ^ r) + Scramble::PrintableOffset) & 0xFF);
    }
    return out;
}

// The password must not be empty, as its first byte is the seed. The key position comes in and
// goes out through the reference, so that the next line can go on from it.
std::string plainLine(std::string_view text, std::string_view password, int& key)
{
    // Each line starts its random numbers again from the same seed; only the key position carries
    // over. Equal lines therefore differ in the file only through the place in the password at
    // which they start.
    RandomSeed = static_cast<unsigned char>(password[0]);
    std::string out;
    for (const char c : text) {
        const int r = RandomBelow(Scramble::LineRandomRange);
        const int k = static_cast<unsigned char>(password[static_cast<std::size_t>(key - 1)]);
        out += static_cast<char>((((static_cast<unsigned char>(c) + r) ^ k) + Scramble::PrintableOffset) & 0xFF);
        // The position counts from 1 and wraps after the last byte: with a password of three bytes
        // it goes 1, 2, 3, 1. The remainder is taken before the 1 is added, so it never becomes 0,
        // which would index before the password.
        key = key % static_cast<int>(password.size()) + 1;
    }
    return out;
}

// The line-safe form, straight from its definition.
std::string escapedForm(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        // XOR with 0x40 turns each of the four bytes into a printable one: LF (0x0A) becomes J, CR
        // (0x0D) becomes M, 0x1A becomes Z and ESC (0x1B) becomes [. ESC has to be in the set
        // itself, or a real ESC followed by J would read back as a line feed.
        if (c == '\n' || c == '\r' || c == '\x1A' || c == '\x1B')
            out += {'\x1B', static_cast<char>(c ^ 0x40)};
        else
            out += c;
    }
    return out;
}

// The password must not be empty. Nothing is escaped here, so a scrambled byte that happens to be
// CR or LF would split its line; tests that read such a file first count its line feeds.
std::string plainSchemeFile(const std::string& password, const std::vector<std::string>& lines)
{
    std::string file = plainHeader(password) + "\r\n";
    // One key position serves all the lines. The header is made without it, so the first data line
    // starts at 1.
    int key = 1;
    for (const std::string& line : lines)
        file += plainLine(line, password, key) + "\r\n";
    return file;
}

// Reads exactly the count asked for and does not look whether more follows. A test that cares
// about the end of the file reads once more and expects InOutError.
std::vector<std::string> readLines(PasswordFile& file, std::size_t count)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i)
        lines.push_back(file.ReadTextLine());
    return lines;
}

// Every character U+0000..U+00FF (so also CR, LF, 26 and ESC), and some
// multi-byte characters.
std::string everyCharacter()
{
    std::string text;
    for (int c = 0; c < 0x80; ++c)
        text += static_cast<char>(c);
    // From U+0080 on a character takes two bytes in UTF-8: U+00E9 gives 0xC0 | 3 = 0xC3 and 0x80 |
    // 0x29 = 0xA9. The whole text is 256 characters in 128 + 256 = 384 bytes.
    for (int c = 0x80; c < 0x100; ++c) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

struct PasswordFileTest : ::testing::Test {
    // GoogleTest builds a new fixture, and with it a new directory, for each test. The tests name
    // their files by relative paths such as f.sdb.
    TempCurrentDir dir;

    // Opens for writing, so an earlier file of that name is replaced. An empty password writes an
    // unprotected file. A failed ASSERT_TRUE leaves only this helper, not the test that called it,
    // which then goes on with whatever file is there.
    void writeLines(const std::string& password, const std::vector<std::string>& lines,
                    const std::string& name = "f.sdb")
    {
        PasswordFile file(password);
        ASSERT_TRUE(file.OpenPasswordFile(true, name));
        for (const std::string& line : lines)
            file.WriteTextLine(line);
        file.ClosePasswordFile();
    }
};

} // namespace

TEST_F(PasswordFileTest, UnprotectedFileIsPlainText)
{
    PasswordFile file;
    ASSERT_TRUE(file.OpenPasswordFile(true, "f.sdb"));
    file.WriteInt16Line(-1);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign would have a wider type.
    file.WriteInt32Line(-2147483647 - 1);
    file.WriteByteLine(255);
    file.WriteTextLine("Caf\xC3\xA9");
    file.WriteTextLine("");
    file.ClosePasswordFile();
    // The leading CR LF is the empty header line that an unprotected file has in place of a
    // scrambled password. Numbers are stored as decimal text.
    EXPECT_EQ(readFileBytes("f.sdb"), "\r\n-1\r\n-2147483648\r\n255\r\nCaf\xC3\xA9\r\n\r\n");
}

TEST_F(PasswordFileTest, HeaderChecksThePassword)
{
    writeLines("Secret", {"one"});
    const std::string bytes = readFileBytes("f.sdb");
    const std::string header = bytes.substr(0, bytes.find("\r\n"));
    // The size comes out even because none of the six scrambled bytes of this password needs an
    // escape; each escape would add one byte.
    EXPECT_EQ(header.size(), Scramble::HeaderMark.size() + 6); // the mark, then one byte a character
    EXPECT_EQ(bytes.find("Secret"), std::string::npos);
    EXPECT_EQ(bytes.find("one"), std::string::npos);

    PasswordFile right("Secret");
    ASSERT_TRUE(right.OpenPasswordFile(false, "f.sdb"));
    EXPECT_EQ(right.ReadTextLine(), "one");
    right.ClosePasswordFile();

    // The wrong ones differ in case only, are one character too short, one too long, or unrelated.
    // With no prompt set, the open is refused by returning false, and the password given to the
    // object is dropped.
    for (const char* wrong : {"secret", "Secre", "Secrets", "x"}) {
        PasswordFile file(wrong);
        EXPECT_FALSE(file.OpenPasswordFile(false, "f.sdb")) << wrong;
        EXPECT_EQ(file.GetPassword(), "");
        EXPECT_FALSE(file.HasPassword());
        EXPECT_FALSE(file.IsOpen());
    }
}

// One object goes through all the steps, so each depends on the password the step before has left:
// a successful open keeps the password, and a refused one clears it.
TEST_F(PasswordFileTest, PromptAnswersCancelAndNoPrompt)
{
    writeLines("Secret", {"one"});
    FakePrompt right("Secret"), caseOnly("SECRET"), cancel(std::nullopt);
    PasswordFile file;
    file.SetPasswordPrompt(&right);
    ASSERT_TRUE(file.OpenPasswordFile(false, "f.sdb"));
    EXPECT_EQ(right.calls, 1);
    EXPECT_EQ(file.GetPassword(), "Secret");
    EXPECT_TRUE(file.HasPassword());
    file.ClosePasswordFile();

    file.SetPasswordPrompt(&caseOnly); // the set password is checked, nobody asked
    ASSERT_TRUE(file.OpenPasswordFile(false, "f.sdb"));
    EXPECT_EQ(caseOnly.calls, 0);
    file.ClosePasswordFile();

    // Without a set password the prompt is asked again. Its answer differs in case and is refused
    // after a single call; there is no second try.
    file.SetPassword("");
    EXPECT_FALSE(file.OpenPasswordFile(false, "f.sdb"));
    EXPECT_EQ(caseOnly.calls, 1);

    file.SetPasswordPrompt(&cancel);
    EXPECT_FALSE(file.OpenPasswordFile(false, "f.sdb"));
    EXPECT_EQ(file.GetPassword(), "");
    EXPECT_FALSE(file.IsOpen());

    file.SetPasswordPrompt(nullptr); // no prompt counts as Cancel
    EXPECT_FALSE(file.OpenPasswordFile(false, "f.sdb"));
    EXPECT_FALSE(file.OpenPasswordFile(true, ""));
}

// With three password bytes, "abcd" moves the key 1, 2, 3, 1 and leaves it at 2. The empty line
// moves nothing, and 12 is scrambled as its two digits, taking the key from 2 over 3 to 1.
TEST_F(PasswordFileTest, KeyPositionRunsOnAcrossLines)
{
    PasswordFile file("abc");
    ASSERT_TRUE(file.OpenPasswordFile(true, "f.sdb"));
    EXPECT_EQ(file.KeyPosition(), 1);
    file.WriteTextLine("abcd");
    EXPECT_EQ(file.KeyPosition(), 2);
    file.WriteTextLine("");
    EXPECT_EQ(file.KeyPosition(), 2);
    file.WriteInt16Line(12);
    EXPECT_EQ(file.KeyPosition(), 1);
    file.ClosePasswordFile();

    // Same password and content: the same file.
    const std::string first = readFileBytes("f.sdb");
    // The number is given as the text "12" here, and the files must still be equal: a number line
    // is the scrambled form of its decimal digits and nothing else.
    writeLines("abc", {"abcd", "", "12"}, "g.sdb");
    EXPECT_EQ(first, readFileBytes("g.sdb"));
    const std::string emptyLine = "\r\n\r\n";
    EXPECT_NE(first.find(emptyLine), std::string::npos); // an empty line stays empty
}

TEST_F(PasswordFileTest, EveryCharacterReadsBackWithAnyPassword)
{
    const std::string all = everyCharacter();
    // The text has 256 characters and a read returns at most 255, so the first line lacks U+00FF.
    // The second starts at byte 128, which is the first byte of U+0080, and brings the missing
    // character.
    const std::vector<std::string> lines = {utf8Left(all, 255),
                                            utf8Left(all.substr(128), 255),
                                            "\xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD",
                                            "\r\n",
                                            "\x1A",
                                            "\x1B"
                                            "J",
                                            "after"};
    const std::string passwords[] = {
        "", "k", "\xC3\xA9", "pass word", std::string(255, 'z'), utf8Left(all.substr(1), 255), "\x7F\x7E\x7D"};
    for (const std::string& password : passwords) {
        writeLines(password, lines);
        // The reader is built without the password and gets it from the prompt, so the header
        // check has to accept each of these passwords as an answer.
        PasswordFile file;
        FakePrompt prompt(password);
        file.SetPasswordPrompt(&prompt);
        ASSERT_TRUE(file.OpenPasswordFile(false, "f.sdb")) << password.size();
        EXPECT_EQ(readLines(file, lines.size()), lines) << "password of " << password.size() << " bytes";
        EXPECT_THROW(file.ReadTextLine(), InOutError); // and no line more
    }
}

TEST(Scramble, EveryByteValueRoundTripsForRandomPasswords)
{
    // The fixed seed gives the same passwords on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string bytes;
    for (int i = 0; i < 1024; ++i)
        bytes += static_cast<char>(i & 0xFF);
    for (int length = 1; length <= 255; ++length) {
        std::string password;
        // Gives 1 to 255, so the password holds no zero byte.
        for (int i = 0; i < length; ++i)
            password += static_cast<char>(1 + random() % 255);
        std::shuffle(bytes.begin(), bytes.end(), random);
        // Writing and reading keep separate positions. Both start at 1 and must end equal, or the
        // next line would be descrambled with the wrong password bytes.
        std::int16_t writeKey = 1, readKey = 1;
        std::string line;
        scrambleLine(bytes, password, writeKey, line);
        // A raw CR, LF or 26 would end the line or the text too early for a reader. ESC is not in
        // this list because the escapes themselves begin with it.
        ASSERT_EQ(line.find_first_of("\r\n\x1A"), std::string::npos);
        ASSERT_EQ(descrambleLine(line, password, readKey, true), bytes) << length;
        EXPECT_EQ(readKey, writeKey);

        const std::string header = scrambleHeader(password);
        ASSERT_EQ(header.find_first_of("\r\n\x1A"), std::string::npos);
        ASSERT_EQ(unscrambleHeader(header, true), password);
    }
    std::int16_t key = 1;
    // The ESC is the last byte, so the byte it should introduce is gone. A scrambled line cannot
    // be restored from that, and the call throws.
    EXPECT_THROW(descrambleLine("ab\x1B", "pw", key, true), InOutError);
}

TEST(Scramble, FastScrambleGivesTheFormulasBytesForEveryByteAndPasswordLength)
{
    // Straight from the formulas, one generator step a byte: the scrambled
    // bytes in the line-safe form, the key position and the seed after it.
    struct Result {
        std::string line;
        int key;
        std::uint32_t seed;
    };
    // The key is taken by value, so plainLine advances this copy and the caller's start stays as
    // it was. The seed is read after plainLine has run and before anything else can draw.
    const auto reference = [](std::string_view text, std::string_view password, int key) {
        const std::string line = escapedForm(plainLine(text, password, key));
        return Result{line, key, RandomSeed};
    };
    std::mt19937 random(11);
    std::string bytes;
    for (int i = 0; i < 2100; ++i)
        bytes += static_cast<char>(i & 0xFF);
    // Lengths around the eight-byte words and past the key stream's table.
    const std::size_t lengths[] = {1, 2, 7, 8, 9, 15, 16, 17, 31, 64, 255, 1020, 1023, 1024, 1025, 1031, 2100};
    for (int passwordLength = 1; passwordLength <= 255; ++passwordLength) {
        std::string password;
        for (int i = 0; i < passwordLength; ++i)
            password += static_cast<char>(1 + random() % 255);
        std::shuffle(bytes.begin(), bytes.end(), random);
        for (const std::size_t length : lengths) {
            const std::string_view text = std::string_view(bytes).substr(0, length);
            // Lies between 1 and the password's length, the range plainLine needs. A start in the
            // middle of the password checks that the wrap is also right when the line does not
            // begin at the first byte.
            const auto start = static_cast<std::int16_t>(1 + random() % static_cast<unsigned>(passwordLength));
            const Result expected = reference(text, password, start);
            std::int16_t key = start;
            // The text already in the string shows that scrambleLine appends and does not
            // overwrite. A caller that reuses a string has to clear it first.
            std::string line = "kept ";
            scrambleLine(text, password, key, line);
            ASSERT_EQ(line, "kept " + expected.line) << passwordLength << " " << length;
            ASSERT_EQ(key, expected.key) << passwordLength << " " << length;
            ASSERT_EQ(RandomSeed, expected.seed) << passwordLength << " " << length;

            std::int16_t readKey = start;
            ASSERT_EQ(descrambleLine(expected.line, password, readKey, true), text) << passwordLength << " " << length;
            ASSERT_EQ(readKey, expected.key);
            ASSERT_EQ(RandomSeed, expected.seed);
        }
    }
}

TEST_F(PasswordFileTest, PlainSchemeFilesStillRead)
{
    // 7-bit text, and 8-bit characters whose scrambled bytes miss the line ends.
    const std::vector<std::string> lines = {"Site name", "1", "ftp.example.com", "~}|{",
                                            "Gr\xC3\xBC\xC3\x9F"
                                            "e"};
    for (const std::string password : {"k", "Secret", "longer pass phrase"}) {
        std::string file = plainSchemeFile(password, lines);
        // These two checks keep the test honest: if a scrambled byte came out as ESC or LF, the
        // file would no longer hold one line per text, and the reads below would fail for a reason
        // that has nothing to do with the reader.
        ASSERT_EQ(file.find('\x1B'), std::string::npos);
        ASSERT_EQ(std::count(file.begin(), file.end(), '\n'), static_cast<long>(lines.size() + 1));
        writeFileBytes("old.sdb", file);
        PasswordFile reader(password);
        ASSERT_TRUE(reader.OpenPasswordFile(false, "old.sdb")) << password;
        EXPECT_EQ(readLines(reader, lines.size()), lines) << password;
        // The lines are 9, 1, 15, 4 and 7 bytes long, 36 in all; the last counts 7 because its two
        // accented letters take two bytes each. For "Secret" that gives 36 % 6 + 1 = 1.
        EXPECT_EQ(reader.KeyPosition(), (9 + 1 + 15 + 4 + 7) % static_cast<int>(std::string(password).size()) + 1);
    }
}

TEST_F(PasswordFileTest, AsciiTextIsWrittenInThePlainScheme)
{
    const std::vector<std::string> lines = {"Site name", "ftp.example.com", "21", "{[(text below 125)]}"};
    writeLines("Secret", lines);
    // The comparison is against unescaped reference bytes, so it holds only while no scrambled
    // byte of these lines or of the header needs an escape.
    const std::string written = readFileBytes("f.sdb");
    const std::string plain = plainSchemeFile("Secret", lines);
    // The same data lines; only the header carries the mark.
    EXPECT_EQ(written.substr(written.find("\r\n")), plain.substr(plain.find("\r\n")));
    EXPECT_EQ(written.substr(0, written.find("\r\n")), std::string(Scramble::HeaderMark) + plainHeader("Secret"));
}

TEST_F(PasswordFileTest, PlainHeaderThatLooksMarkedStillReads)
{
    // A 4-byte password whose plain header begins with the mark's bytes.
    RandomSeed = 4;
    // These are the same two numbers plainHeader will draw first, since it seeds with the
    // password's length, 4. The draws must stay in this order, as each belongs to one password
    // byte.
    const int r0 = RandomBelow(Scramble::HeaderRandomRange);
    const int r1 = RandomBelow(Scramble::HeaderRandomRange);
    std::string password;
    // Undoes the header formula: take the offset off, then XOR with the draw. plainHeader applies
    // the same draw and offset again, which yields ESC and then E.
    password += static_cast<char>(((0x1B - Scramble::PrintableOffset) & 0xFF) ^ r0);
    password += static_cast<char>(('E' - Scramble::PrintableOffset) ^ r1);
    // Fills the password up to four bytes. Another length would change the seed, and the two
    // computed bytes would no longer give the mark.
    password += "xy";
    const std::string file = plainSchemeFile(password, {"abc", "def"});
    ASSERT_EQ(std::count(file.begin(), file.end(), '\n'), 3);
    // Confirms that the header really looks marked. The open below succeeds only if the reader
    // also tries such a header as a plain one, with the mark's bytes belonging to the password.
    ASSERT_TRUE(file.starts_with(Scramble::HeaderMark));
    writeFileBytes("old.sdb", file);
    PasswordFile reader(password);
    ASSERT_TRUE(reader.OpenPasswordFile(false, "old.sdb"));
    EXPECT_EQ(readLines(reader, 2), (std::vector<std::string>{"abc", "def"}));
}

TEST_F(PasswordFileTest, OneCharacterHeaderIsProtected)
{
    writeFileBytes("old.sdb", plainSchemeFile("q", {"value"}));
    // The header is a single byte. Only an empty first line means unprotected, so even one byte
    // must make the file ask for a password.
    ASSERT_EQ(readFileBytes("old.sdb").find("\r\n"), 1u);
    PasswordFile wrong;
    EXPECT_FALSE(wrong.OpenPasswordFile(false, "old.sdb")); // protected: no prompt, so refused
    PasswordFile right("q");
    ASSERT_TRUE(right.OpenPasswordFile(false, "old.sdb"));
    EXPECT_EQ(right.ReadTextLine(), "value");

    writeLines("q", {"new"});
    PasswordFile again("q");
    ASSERT_TRUE(again.OpenPasswordFile(false, "f.sdb"));
    EXPECT_EQ(again.ReadTextLine(), "new");
}

TEST_F(PasswordFileTest, NumbersWithoutPassword)
{
    writeFileBytes("n.sdb", "\r\n 12 rest of line\r\n\r\n  \t-7\r\n300\r\n+5\n99999\n12x\n");
    PasswordFile file;
    ASSERT_TRUE(file.OpenPasswordFile(false, "n.sdb"));
    EXPECT_EQ(file.ReadInt16Line(), 12);
    EXPECT_EQ(file.ReadInt32Line(), -7);
    EXPECT_EQ(file.LineNumber(), 4u);
    // 300 does not fit a byte. The failed read has still used up its line, which is why the next
    // one returns 5.
    EXPECT_THROW(file.ReadByteLine(), RangeError);
    EXPECT_EQ(file.ReadByteLine(), 5);
    EXPECT_THROW(file.ReadInt16Line(), RangeError);
    EXPECT_THROW(file.ReadInt32Line(), InOutError);
    EXPECT_THROW(file.ReadInt32Line(), InOutError); // end of the file
}

TEST_F(PasswordFileTest, NumberLinesReadAlikeInEveryForm)
{
    struct Case {
        const char* name;
        std::string line;
        std::optional<std::int32_t> value; // none: InOutError
    };
    // The limits come in pairs: 2147483647 is read and 2147483648 is refused. The digits are not
    // limited by their count, since eleven of them with leading zeros still give 12.
    const Case cases[] = {
        {"zero", "0\r\n", 0},
        {"minus zero", "-0\r\n", 0},
        {"largest", "2147483647\r\n", 2147483647},
        {"smallest", "-2147483648\r\n", -2147483647 - 1},
        {"leading zeros", "0000000012\r\n", 12},
        {"eleven digits", "00000000012\r\n", 12},
        {"past 32 bits", "2147483648\r\n", std::nullopt},
        {"sign alone", "-\r\n", std::nullopt},
        {"plus sign", "+5\r\n", 5},
        {"rest of the line", "12 and more\r\n", 12},
        {"blanks before", "  \t7\r\n", 7},
        {"line feed alone", "9\n", 9},
        {"carriage return twice", "9\r\r\n", 9},
        {"no line end", "31", 31},
        {"letters after", "12x\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        const bool lineEnd = c.line.back() == '\n';
        // A second number follows only when the line is ended; after "31" without a line end, the
        // 4 would join it and make 314.
        writeFileBytes("n.sdb", "\r\n" + c.line + (lineEnd ? "4\r\n" : ""));
        PasswordFile file;
        ASSERT_TRUE(file.OpenPasswordFile(false, "n.sdb")) << c.name;
        if (c.value) {
            EXPECT_EQ(file.ReadInt32Line(), *c.value) << c.name;
            EXPECT_EQ(file.LineNumber(), 2u) << c.name;
            if (lineEnd) {
                EXPECT_EQ(file.ReadInt32Line(), 4) << c.name; // the next line is the next number
            }
        } else {
            EXPECT_THROW(file.ReadInt32Line(), InOutError) << c.name;
        }
    }
}

TEST_F(PasswordFileTest, LinesReadBackWhateverBytesTheyHold)
{
    // Lines of every length around the reader's blocks, of ASCII, UTF-8,
    // Windows-1252 bytes, escapes (valid and stray) and lone CRs, ended by
    // CR LF or LF: each reads as its bytes unescaped, as UTF-8 when they are
    // UTF-8 and else as Windows-1252, cut to 255 characters.
    const std::vector<std::string> pieces = {"a",    "Z",     " ",    "\t",    "\xC3\xA9", "\xE6\x97\xA5",
                                             "\xE9", "\x80",  "\xFF", "\x1BJ", "\x1BM",    "\x1B[",
                                             "\x1B", "\x1Bx", "\r",   "~"};
    std::mt19937 random(5);
    std::vector<std::string> stored;
    std::string file = "\r\n";
    for (int length = 0; length < 80; ++length) {
        // ASCII, then one piece of each kind at the end, then random pieces.
        for (const std::string& last : pieces) {
            std::string line(static_cast<std::size_t>(length), 'x');
            line += last == "\r" ? "\rr" : last; // a CR just before the line end would end the line
            stored.push_back(line);
        }
        for (int variant = 0; variant < 4; ++variant) {
            std::string line;
            // Pieces are up to three bytes long, so a line may end up to two bytes past the length
            // asked for.
            while (static_cast<int>(line.size()) < length)
                line += pieces[random() % pieces.size()];
            if (!line.empty() && line.back() == '\r')
                line.back() = 'r';
            stored.push_back(line);
        }
    }
    for (const std::string& line : stored)
        file += line + (random() % 2 ? "\r\n" : "\n");
    // A read gives the first 255 characters of this line and drops the rest. The following read
    // reports the end of the file, so nothing of the cut part is left over as a line of its own.
    stored.push_back(std::string(300, 'y') + "\xC3\xA9");
    file += stored.back() + "\r\n";
    writeFileBytes("lines.sdb", file);

    PasswordFile reader;
    ASSERT_TRUE(reader.OpenPasswordFile(false, "lines.sdb"));
    for (const std::string& line : stored)
        ASSERT_EQ(reader.ReadTextLine(), utf8Left(lineToUtf8(unescapeLine(line, true)), 255))
            << testing::PrintToString(line);
    EXPECT_THROW(reader.ReadTextLine(), InOutError);
}

TEST_F(PasswordFileTest, LinesAndNumbersReadAlikeWhereverTheReadersBlocksEnd)
{
    // The reader takes the file in blocks of some hundred kilobytes: short
    // lines and numbers in all their forms, over and over, each file shifted
    // by one more byte, so that the first block ends at every byte of them.
    struct Item {
        std::string bytes; // as stored
        std::optional<std::int32_t> number; // read as a number, else as text
        std::string text;
    };
    // Number reads skip empty lines, as in the form with two of them before the 6, while a text
    // read returns an empty line as "". The order of the forms is the order in which the file
    // repeats them.
    const std::vector<Item> forms = {
        {"12\r\n", 12, {}},
        {"-7\n", -7, {}},
        {"  \t 345 rest\r\n", 345, {}},
        {"\r\n\r\n 6\r\n", 6, {}},
        {"2147483647\r\n", 2147483647, {}},
        {std::string(30, ' ') + "-98765\r\n", -98765, {}},
        {"42 and the rest of its line, which is skipped\r\n", 42, {}},
        {"caf\xC3\xA9\r\n", {}, "caf\xC3\xA9"},
        {"esc\x1BJ\r\n", {}, "esc\n"},
        {"\r\n", {}, ""},
        {"caf\xE9\n", {}, "caf\xC3\xA9"},
    };
    // One round of the forms is 147 bytes. Shifts 0 to 146 therefore move a fixed block end over
    // each byte of the round once.
    std::size_t period = 0;
    for (const Item& item : forms)
        period += item.bytes.size();
    for (std::size_t shift = 0; shift < period; ++shift) {
        std::vector<const Item*> items;
        // The shift is a text line of its own, read back before the items, so the items themselves
        // stay unchanged.
        std::string file = "\r\n" + std::string(shift, 'f') + "\r\n";
        for (std::size_t i = 0; file.size() < 300 * 1024; ++i) {
            items.push_back(&forms[i % forms.size()]);
            file += items.back()->bytes;
        }
        writeFileBytes("blocks.sdb", file);
        PasswordFile reader;
        ASSERT_TRUE(reader.OpenPasswordFile(false, "blocks.sdb"));
        ASSERT_EQ(reader.ReadTextLine(), std::string(shift, 'f'));
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->number)
                ASSERT_EQ(reader.ReadInt32Line(), *items[i]->number) << shift << " " << i;
            else
                ASSERT_EQ(reader.ReadTextLine(), items[i]->text) << shift << " " << i;
        }
        // Each item ends with a line feed, so the count covers the header, the shift line, and the
        // empty lines that number reads skipped.
        EXPECT_EQ(reader.LineNumber(), static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')));
        EXPECT_THROW(reader.ReadTextLine(), InOutError);
    }
}

// Numbers in a protected file follow other rules than in a plain one: a byte wraps around, so 300
// gives 300 - 256 = 44 and -1 gives 255. The empty line is an error and is not skipped, and bad
// digits raise ConvertError in place of InOutError.
TEST_F(PasswordFileTest, NumbersWithPassword)
{
    writeLines("pw", {"300", "-1", "12x", "", "40000", "99999999999"});
    PasswordFile file("pw");
    ASSERT_TRUE(file.OpenPasswordFile(false, "f.sdb"));
    EXPECT_EQ(file.ReadByteLine(), 44);
    EXPECT_EQ(file.ReadByteLine(), 255);
    EXPECT_THROW(file.ReadInt16Line(), ConvertError);
    EXPECT_THROW(file.ReadInt16Line(), ConvertError);
    EXPECT_THROW(file.ReadInt16Line(), RangeError);
    EXPECT_THROW(file.ReadInt32Line(), ConvertError);
}

TEST_F(PasswordFileTest, LineEndsInsideValuesDoNotShiftLaterLines)
{
    const std::vector<std::string> lines = {"Title\r\nwith break", "tab\there \x1A end", "esc \x1B J", "last"};
    for (const char* password : {"", "pw"}) {
        writeLines(password, lines);
        PasswordFile file(password);
        ASSERT_TRUE(file.OpenPasswordFile(false, "f.sdb"));
        EXPECT_EQ(readLines(file, lines.size()), lines) << password;
        // One header and four data lines. The line break inside the first text is stored as
        // escapes, so it does not count as a line.
        EXPECT_EQ(file.LineNumber(), 5u);
    }
    // An unprotected value is escaped only where it must be.
    writeLines("", {"a\nb"});
    EXPECT_EQ(readFileBytes("f.sdb"),
              "\r\na\x1B"
              "Jb\r\n");
}

TEST_F(PasswordFileTest, BytesThatMustBeEscapedAreFoundAnywhereInALine)
{
    // Each of the four bytes at every place of lines around the writer's
    // eight-byte words, with and without a password.
    std::vector<std::string> lines;
    // Lengths 1 to 40 have 820 places together, and four bytes make 3280 lines.
    for (const char special : {'\n', '\r', '\x1A', '\x1B'})
        for (std::size_t length = 1; length <= 40; ++length)
            for (std::size_t at = 0; at < length; ++at) {
                std::string line(length, 'k');
                line[at] = special;
                lines.push_back(line);
            }
    for (const char* password : {"", "pw", "\xC3\xA9 longer password"}) {
        writeLines(password, lines);
        const std::string bytes = readFileBytes("f.sdb");
        // One line feed per line and one for the header. A single unescaped LF would raise the
        // count before any line is read back.
        ASSERT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(lines.size() + 1)) << password;
        PasswordFile file(password);
        ASSERT_TRUE(file.OpenPasswordFile(false, "f.sdb"));
        ASSERT_EQ(readLines(file, lines.size()), lines) << password;
    }
}

TEST_F(PasswordFileTest, LongLinesAndEightBitText)
{
    const std::string longLine(300, 'x');
    // The stray ESC is followed by a blank, which is none of the escape letters; in an unprotected
    // file it stays as it is. The last line has no line end and still counts as a line.
    writeFileBytes("t.sdb", "\r\n" + longLine + "\r\ncaf\xE9\r\nstray \x1B here\nno line end");
    PasswordFile file;
    ASSERT_TRUE(file.OpenPasswordFile(false, "t.sdb"));
    EXPECT_EQ(file.ReadTextLine(), std::string(255, 'x'));
    EXPECT_EQ(file.ReadTextLine(), "caf\xC3\xA9");
    EXPECT_EQ(file.ReadTextLine(), "stray \x1B here");
    EXPECT_EQ(file.ReadTextLine(), "no line end");
    EXPECT_THROW(file.ReadTextLine(), InOutError);

    writeFileBytes("huge.sdb", "\r\n" + std::string(PasswordFile::MaxLineBytes + 1, 'y') + "\r\n");
    // The same object is opened again without a close in between.
    ASSERT_TRUE(file.OpenPasswordFile(false, "huge.sdb"));
    EXPECT_THROW(file.ReadTextLine(), InOutError);
}

TEST_F(PasswordFileTest, FilesThatCannotBeOpened)
{
    PasswordFile file("keep");
    EXPECT_THROW(file.OpenPasswordFile(false, "missing.sdb"), InOutError);
    std::filesystem::create_directory("folder");
    EXPECT_THROW(file.OpenPasswordFile(false, "folder"), InOutError);
    EXPECT_THROW(file.OpenPasswordFile(true, "folder"), InOutError);
    EXPECT_THROW(file.OpenPasswordFile(true, "no/such/folder/f.sdb"), InOutError);
    EXPECT_THROW(file.OpenPasswordFile(false, "/dev/zero"), InOutError); // would never end
    EXPECT_THROW(file.OpenPasswordFile(true, "/dev/null"), InOutError); // never replaced
    writeFileBytes("empty.sdb", "");
    EXPECT_THROW(file.OpenPasswordFile(false, "empty.sdb"), InOutError);
    // Failures to open the file at all throw and leave the password alone, unlike a refused
    // password, which returns false and clears it.
    EXPECT_EQ(file.GetPassword(), "keep");
    EXPECT_FALSE(file.IsOpen());
}

namespace {

// Texts of every length around the writer's and reader's 16-byte blocks
// (and the longest line), whose bytes run through all 256 values.
std::vector<std::string> textsOfEveryLengthAndByte(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> texts;
    // Runs on from text to text and does not restart, so the same length meets different byte
    // values. The first four variants use it; the last two are random.
    int next = 0;
    for (std::size_t length = 0; length <= 50; ++length)
        for (int variant = 0; variant < 6; ++variant) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i)
                text += static_cast<char>(variant < 4 ? next++ & 0xFF : random() & 0xFF);
            texts.push_back(text);
        }
    for (const std::size_t length : {63u, 64u, 65u, 200u, 255u}) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>(next++ & 0xFF);
        texts.push_back(text);
    }
    // A text held outside the string itself though shorter than a block.
    std::string shortened(100, 'h');
    shortened.resize(5);
    texts.push_back(shortened);
    return texts;
}

} // namespace

TEST_F(PasswordFileTest, TextsAndNumbersOfEveryLengthAndByteAreWrittenAsTheFormulasSay)
{
    const std::vector<std::string> texts = textsOfEveryLengthAndByte(3);
    const std::int32_t numbers[] = {0, 9, 10, 99, 255, -1, 32767, -32768, 2147483647, -2147483647 - 1};
    std::mt19937 random(9);
    std::vector<std::string> passwords = {
        "", "k", "pw", "abc", std::string(15, 'p'), std::string(16, 'q'), std::string(17, 'r'), std::string(255, 'z')};
    for (int i = 0; i < 6; ++i) {
        std::string password;
        // The length is drawn once, in the loop's first part, and lies between 1 and 255; the
        // condition then only compares against it.
        for (std::size_t n = 1 + random() % 255; password.size() < n;)
            password += static_cast<char>(1 + random() % 255);
        passwords.push_back(password);
    }
    for (const std::string& password : passwords) {
        PasswordFile file(password);
        ASSERT_TRUE(file.OpenPasswordFile(true, "f.sdb"));
        // The mark stands outside escapedForm: its own ESC must stay as it is, while a scrambled
        // password byte that equals ESC is escaped. Without a password the header is just the line
        // end.
        std::string expected = (password.empty() ? "" : std::string(Scramble::HeaderMark)) +
            escapedForm(password.empty() ? "" : plainHeader(password)) + "\r\n";
        int key = 1;
        std::uint32_t seed = 0;
        const auto expect = [&](std::string_view bytes) {
            // plainLine cannot take an empty password, whose first byte it reads. Empty text adds
            // only a line end and leaves the key and the noted seed as they are.
            if (password.empty() || bytes.empty()) {
                expected += escapedForm(bytes) + "\r\n";
                return;
            }
            expected += escapedForm(plainLine(bytes, password, key)) + "\r\n";
            seed = RandomSeed;
        };
        for (const std::string& text : texts) {
            file.WriteTextLine(text);
            expect(text);
        }
        for (const std::int32_t number : numbers) {
            file.WriteInt32Line(number);
            expect(std::to_string(number));
        }
        const std::uint32_t seedAfterWriting = RandomSeed;
        const int keyAfterWriting = file.KeyPosition();
        file.ClosePasswordFile();
        ASSERT_EQ(readFileBytes("f.sdb"), expected) << "password of " << password.size() << " bytes";
        if (!password.empty()) {
            EXPECT_EQ(seedAfterWriting, seed);
            EXPECT_EQ(keyAfterWriting, key);
        }

        // Each reads back as its bytes: UTF-8 where they are, else Windows-1252.
        PasswordFile reader(password);
        ASSERT_TRUE(reader.OpenPasswordFile(false, "f.sdb"));
        for (const std::string& text : texts)
            ASSERT_EQ(reader.ReadTextLine(), utf8Left(lineToUtf8(text), 255))
                << "password of " << password.size() << " bytes, " << testing::PrintToString(text);
        for (const std::int32_t number : numbers)
            ASSERT_EQ(reader.ReadInt32Line(), number) << "password of " << password.size() << " bytes";
        // Reading must move the key exactly as far as writing did, across empty lines, escaped
        // bytes and numbers alike.
        EXPECT_EQ(reader.KeyPosition(), keyAfterWriting);
    }
}

TEST_F(PasswordFileTest, AByteOfEightBitsAnywhereInAProtectedLineDecidesHowItReads)
{
    // One byte of 0x80 or above at every place of lines around the reader's
    // 16-byte blocks: a lone Windows-1252 "é", or the first byte of a
    // two-byte UTF-8 "é" at the line's end, where it is cut short.
    std::vector<std::string> lines;
    for (std::size_t length = 1; length <= 48; ++length)
        for (std::size_t at = 0; at < length; ++at) {
            std::string line(length, 'a');
            // Neither byte forms valid UTF-8 here, because it is followed by an "a" or by nothing
            // where a continuation byte would be needed. The whole line is then taken as
            // Windows-1252, in which 0xC3 reads as "Ã".
            line[at] = '\xE9';
            lines.push_back(line);
            line[at] = '\xC3';
            lines.push_back(line);
        }
    for (const char* password : {"pw", "\xC3\xA9 longer password"}) {
        writeLines(password, lines);
        PasswordFile file(password);
        ASSERT_TRUE(file.OpenPasswordFile(false, "f.sdb"));
        for (const std::string& line : lines)
            ASSERT_EQ(file.ReadTextLine(), cp1252ToUtf8(line)) << password << " " << testing::PrintToString(line);
    }
}

TEST_F(PasswordFileTest, AFileOfManyBlocksReadsBackLineForLine)
{
    // Several megabytes: the writer fills one block while it writes another.
    const auto lineOf = [](int i) {
        return "line " + std::to_string(i) + std::string(i % 40, static_cast<char>('a' + i % 26));
    };
    for (const char* password : {"", "pw"}) {
        {
            PasswordFile file(password);
            ASSERT_TRUE(file.OpenPasswordFile(true, "f.sdb"));
            for (int i = 0; i < 120000; ++i) {
                file.WriteTextLine(lineOf(i));
                file.WriteInt32Line(i);
            }
            file.ClosePasswordFile();
        }
        // Makes sure the file is larger than 3 MiB, so that it really spans many blocks; with
        // shorter lines the test would pass without reaching the switch between them.
        ASSERT_GT(std::filesystem::file_size("f.sdb"), 3u << 20);
        PasswordFile reader(password);
        ASSERT_TRUE(reader.OpenPasswordFile(false, "f.sdb"));
        for (int i = 0; i < 120000; ++i) {
            // Both reads compare with values worked out again from the index, so a block that was
            // lost, doubled or swapped shows at the first line it touches.
            ASSERT_EQ(reader.ReadTextLine(), lineOf(i)) << "password \"" << password << "\"";
            ASSERT_EQ(reader.ReadInt32Line(), i) << "password \"" << password << "\"";
        }
    }
}
