#include "sitedb/PasswordFile.h"

#include "settings/Checked.h"
#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/PasswordPrompt.h"
#include "sitedb/Scramble.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace wavenest {

namespace {

constexpr std::size_t TextLimit = PasswordFile::TextLimit;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::size_t None = LineReader::NoHighByte;

// Where the first byte of 0x80 or above is, or None.
std::size_t firstHighByte(std::string_view bytes)
{
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return i;
    return None;
}

// True when bytes, whose first byte of 0x80 or above is at firstHigh, are
// UTF-8; the part before firstHigh is ASCII, so the rest decides.
bool isUtf8From(std::string_view bytes, std::size_t firstHigh)
{
    return firstHigh == None || isValidUtf8(bytes.substr(firstHigh));
}

// A UTF-8 text of at most 255 characters from the bytes of a line, whose
// first byte of 0x80 or above is at firstHigh. The bytes are taken as they
// are when they are UTF-8 (each character at least one byte), else as
// Windows-1252.
std::string textOf(std::string_view bytes, std::size_t firstHigh)
{
    if (!isUtf8From(bytes, firstHigh))
        return utf8Left(cp1252ToUtf8(bytes), TextLimit);
    if (bytes.size() <= TextLimit)
        return std::string(bytes);
    return utf8Left(bytes, TextLimit);
}

// The same for bytes of their own, kept where they can be.
std::string finishText(std::string bytes)
{
    const std::size_t firstHigh = firstHighByte(bytes);
    if (isUtf8From(bytes, firstHigh) && bytes.size() <= TextLimit)
        return bytes;
    return textOf(bytes, firstHigh);
}

// Decimal text with an optional sign; nothing when it is not a number that
// fits 32 bits.
std::optional<std::int32_t> parseDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    if (negative)
        value = -value;
    if (!std::in_range<std::int32_t>(value))
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string quoted(std::string_view text)
{
    constexpr std::size_t Shown = 40;
    std::string out = "\"" + lineToUtf8(text.substr(0, Shown));
    if (text.size() > Shown)
        out += "...";
    return out + "\"";
}

// The number of a restored line of a protected file, after blanks; a line
// that holds no such number raises ConvertError.
std::int32_t numberOfLine(std::string_view line)
{
    const std::optional<std::int32_t> value =
        parseDecimal(line.substr(std::min(line.find_first_not_of(" \t"), line.size())));
    if (!value)
        throw ConvertError(quoted(line) + " is not a valid integer value.");
    return *value;
}

} // namespace

PasswordFile::PasswordFile(std::string_view password) { SetPassword(password); }

PasswordFile::~PasswordFile() { AbandonPasswordFile(); }

void PasswordFile::SetPassword(std::string_view password)
{
    password_ = utf8Left(password, PasswordLimit);
    hasPassword_ = !password_.empty();
}

void PasswordFile::AdvanceKeyPosition()
{
    if (!password_.empty())
        keyPosition_ = static_cast<std::int16_t>(keyPosition_ % static_cast<int>(password_.size()) + 1);
}

bool PasswordFile::OpenPasswordFile(bool forWriting, const std::string& fileName)
{
    AbandonPasswordFile();
    if (fileName.empty()) {
        SetPassword({});
        return false;
    }
    fileName_ = fileName;
    keyPosition_ = 1;
    lineNumber_ = 0;
    if (forWriting) {
        writer_.Open(fileName);
        mode_ = Mode::Writing;
        UseKeyOfPassword();
        const std::string header = scrambleHeader(password_);
        char* out = std::copy(header.begin(), header.end(), writer_.Room(header.size() + 2));
        *out++ = '\r';
        *out++ = '\n';
        writer_.Wrote(out);
        return true;
    }

    reader_.Open(fileName);
    if (reader_.AtEnd())
        throw InOutError("The file \"" + fileName + "\" is empty: it holds no database.");
    mode_ = Mode::Reading;
    try {
        const std::string_view header = NextRawLine().bytes;
        lineSafe_ = true;
        if (!header.empty() && !CheckHeader(header)) {
            AbandonPasswordFile();
            SetPassword({});
            return false;
        }
    } catch (...) {
        AbandonPasswordFile();
        throw;
    }
    hasPassword_ = !password_.empty();
    UseKeyOfPassword();
    return true;
}

void PasswordFile::UseKeyOfPassword()
{
    if (key_.Password() != password_)
        key_ = ScrambleKey(password_);
}

bool PasswordFile::CheckHeader(std::string_view header)
{
    std::optional<std::string> lineSafePassword;
    if (header.starts_with(Scramble::HeaderMark)) {
        try {
            lineSafePassword = unscrambleHeader(header, true);
        } catch (const InOutError&) {
            // not a line-safe header after all: only the plain reading is left
        }
    }
    const std::string plainPassword = unscrambleHeader(header, false);

    if (password_.empty()) {
        if (!prompt_)
            return false;
        const std::optional<std::string> answer = prompt_->AskPassword();
        if (!answer)
            return false;
        password_ = utf8Left(*answer, PasswordLimit);
    }
    if (lineSafePassword && *lineSafePassword == password_) {
        lineSafe_ = true;
        return true;
    }
    if (plainPassword == password_) {
        lineSafe_ = false;
        return true;
    }
    return false;
}

void PasswordFile::ClosePasswordFile()
{
    if (mode_ == Mode::Writing) {
        mode_ = Mode::Closed;
        writer_.Commit();
    }
    AbandonPasswordFile();
}

void PasswordFile::AbandonPasswordFile() noexcept
{
    writer_.Abandon();
    reader_.Close();
    mode_ = Mode::Closed;
}

// ---- writing

void PasswordFile::WriteAnyTextLine(std::string_view text)
{
    if (mode_ != Mode::Writing)
        throw InOutError("The database file is not open for writing.");
    std::string cut;
    if (text.size() > TextLimit) {
        cut = utf8Left(text, TextLimit);
        text = cut;
    }
    // Escapes at most double a line.
    char* out = writer_.Room(2 * text.size() + LinePadding + 2);
    out = hasPassword_ ? key_.Scramble(text, keyPosition_, out) : writeLineSafe(out, text);
    *out++ = '\r';
    *out++ = '\n';
    writer_.Wrote(out);
}

// ---- reading

LineReader::Line PasswordFile::NextRawLine()
{
    if (mode_ != Mode::Reading)
        throw InOutError("The database file is not open for reading.");
    ++lineNumber_;
    if (reader_.AtEnd())
        throw InOutError("the file ends too early (it is cut off or damaged).");
    const LineReader::Line line = reader_.Next();
    if (line.bytes.size() > MaxLineBytes)
        throw InOutError("the line is too long (" + std::to_string(line.bytes.size()) +
                         " bytes): the file is damaged.");
    return line;
}

char* PasswordFile::Descrambled(const LineReader::Line& line, char* out)
{
    if (!(lineSafe_ && line.escape))
        return key_.DescrambleBlocks(line.bytes, keyPosition_, out, firstHigh_);
    char* end = key_.Descramble(line.bytes, keyPosition_, true, out);
    firstHigh_ = firstHighByte(std::string_view(out, static_cast<std::size_t>(end - out)));
    return end;
}

std::string PasswordFile::ReadTextLine()
{
    const LineReader::Line line = NextRawLine();
    if (hasPassword_) {
        // Restored in place first, so that a short text takes no memory of its own.
        constexpr std::size_t InPlaceRoom = 4 * TextLimit;
        if (line.bytes.size() <= InPlaceRoom) {
            char bytes[InPlaceRoom + LinePadding];
            const std::string_view text(bytes, static_cast<std::size_t>(Descrambled(line, bytes) - bytes));
            return textOf(text, firstHigh_);
        }
        std::string bytes;
        key_.Descramble(line.bytes, keyPosition_, lineSafe_ && line.escape, bytes);
        return finishText(std::move(bytes));
    }
    if (line.escape)
        return finishText(unescapeLine(line.bytes, true));
    return textOf(line.bytes, line.firstHigh);
}

std::int32_t PasswordFile::ReadNumber()
{
    if (hasPassword_) {
        const LineReader::Line raw = NextRawLine();
        // A line that can be a number is restored in place.
        constexpr std::size_t Longest = 24;
        char digits[Longest + LinePadding] = {};
        if (raw.bytes.size() <= Longest)
            return numberOfLine(std::string_view(digits, static_cast<std::size_t>(Descrambled(raw, digits) - digits)));
        std::string bytes;
        key_.Descramble(raw.bytes, keyPosition_, lineSafe_ && raw.escape, bytes);
        return numberOfLine(finishText(std::move(bytes)));
    }

    if (mode_ != Mode::Reading)
        throw InOutError("The database file is not open for reading.");
    std::int32_t number = 0;
    if (reader_.NextNumberLine(number)) {
        ++lineNumber_;
        return number;
    }
    // Blanks and line ends before the number are skipped.
    std::size_t line = lineNumber_ + 1;
    for (int c = reader_.Peek(); c >= 0 && isBlank(static_cast<char>(c)); c = reader_.Peek()) {
        if (c == '\n')
            ++line;
        reader_.Advance();
    }
    lineNumber_ = line;
    if (reader_.AtEnd())
        throw InOutError("the file ends too early (it is cut off or damaged).");
    const std::string_view token = reader_.TakeUntil(isBlank);
    // The rest of the line is skipped.
    if (reader_.Peek() != '\n')
        reader_.SkipLine();
    else
        reader_.Advance();
    if (token.size() > MaxLineBytes)
        throw InOutError("the line is too long: the file is damaged.");
    const std::optional<std::int32_t> value = parseDecimal(token);
    if (!value)
        throw InOutError("Invalid numeric input: " + quoted(token) + ".");
    return *value;
}

std::int16_t PasswordFile::ReadInt16Line() { return checkedNarrow<std::int16_t>(ReadNumber(), "Number"); }

std::int32_t PasswordFile::ReadInt32Line() { return ReadNumber(); }

std::uint8_t PasswordFile::ReadByteLine()
{
    const std::int32_t value = ReadNumber();
    if (hasPassword_)
        return static_cast<std::uint8_t>(value & 0xFF);
    return checkedNarrow<std::uint8_t>(value, "Byte value");
}

} // namespace wavenest
