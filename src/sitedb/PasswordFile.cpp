#include "sitedb/PasswordFile.h"

#include "settings/Checked.h"
#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/PasswordPrompt.h"
#include "sitedb/Scramble.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace wavenest {

namespace {

constexpr std::size_t kTextLimit = 255; // characters of a line's value

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool hasHighBytes(std::string_view bytes)
{
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull)
            return true;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return true;
    return false;
}

// A UTF-8 text of at most 255 characters from the bytes of a line.
std::string finishText(std::string bytes)
{
    if (hasHighBytes(bytes) && !isValidUtf8(bytes))
        bytes = cp1252ToUtf8(bytes);
    if (bytes.size() > kTextLimit)
        bytes = utf8Left(bytes, kTextLimit);
    return bytes;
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
    constexpr std::size_t shown = 40;
    std::string out = "\"" + lineToUtf8(text.substr(0, shown));
    if (text.size() > shown)
        out += "...";
    return out + "\"";
}

} // namespace

PasswordFile::PasswordFile(std::string_view password) { SetPassword(password); }

PasswordFile::~PasswordFile() { AbandonPasswordFile(); }

void PasswordFile::SetPassword(std::string_view password)
{
    Password_ = utf8Left(password, PasswordLimit);
    HasPassword_ = !Password_.empty();
}

void PasswordFile::AdvanceKeyPosition()
{
    if (!Password_.empty())
        KeyPosition_ = static_cast<std::int16_t>(KeyPosition_ % static_cast<int>(Password_.size()) + 1);
}

bool PasswordFile::OpenPasswordFile(bool forWriting, const std::string& fileName)
{
    AbandonPasswordFile();
    if (fileName.empty()) {
        SetPassword({});
        return false;
    }
    FileName_ = fileName;
    KeyPosition_ = 1;
    LineNumber_ = 0;
    if (forWriting) {
        Writer_.Open(fileName);
        mode_ = Mode::Writing;
        std::string& out = Writer_.Buffer();
        out += ScrambleHeader(Password_);
        out += "\r\n";
        return true;
    }

    InputFile_ = FileBytes::Read(fileName);
    Input_ = InputFile_.view();
    InputPos_ = 0;
    if (Input_.empty())
        throw InOutError("The file \"" + fileName + "\" is empty: it holds no database.");
    mode_ = Mode::Reading;
    try {
        const std::string_view header = nextRawLine();
        LineSafe_ = true;
        if (!header.empty() && !checkHeader(header)) {
            AbandonPasswordFile();
            SetPassword({});
            return false;
        }
    } catch (...) {
        AbandonPasswordFile();
        throw;
    }
    HasPassword_ = !Password_.empty();
    return true;
}

bool PasswordFile::checkHeader(std::string_view header)
{
    std::optional<std::string> lineSafePassword;
    if (header.starts_with(Scramble::HeaderMark)) {
        try {
            lineSafePassword = UnscrambleHeader(header, true);
        } catch (const InOutError&) {
            // not a line-safe header after all: only the plain reading is left
        }
    }
    const std::string plainPassword = UnscrambleHeader(header, false);

    if (Password_.empty()) {
        if (!Prompt_)
            return false;
        const std::optional<std::string> answer = Prompt_->askPassword();
        if (!answer)
            return false;
        Password_ = utf8Left(*answer, PasswordLimit);
    }
    if (lineSafePassword && *lineSafePassword == Password_) {
        LineSafe_ = true;
        return true;
    }
    if (plainPassword == Password_) {
        LineSafe_ = false;
        return true;
    }
    return false;
}

void PasswordFile::ClosePasswordFile()
{
    if (mode_ == Mode::Writing) {
        mode_ = Mode::Closed;
        Writer_.Commit();
    }
    AbandonPasswordFile();
}

void PasswordFile::AbandonPasswordFile() noexcept
{
    Writer_.Abandon();
    InputFile_ = FileBytes();
    Input_ = {};
    InputPos_ = 0;
    mode_ = Mode::Closed;
}

// ---- writing

void PasswordFile::WriteTextLine(std::string_view text)
{
    if (mode_ != Mode::Writing)
        throw InOutError("The database file is not open for writing.");
    std::string cut;
    if (text.size() > kTextLimit) {
        cut = utf8Left(text, kTextLimit);
        text = cut;
    }
    std::string& out = Writer_.Buffer();
    if (HasPassword_)
        ScrambleLine(text, Password_, KeyPosition_, out);
    else if (!hasEscapable(text))
        out += text;
    else
        appendEscaped(out, text);
    out += "\r\n";
    Writer_.FlushIfFull();
}

void PasswordFile::writeNumber(std::int64_t value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    WriteTextLine(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void PasswordFile::WriteInt16Line(std::int16_t value) { writeNumber(value); }
void PasswordFile::WriteInt32Line(std::int32_t value) { writeNumber(value); }
void PasswordFile::WriteByteLine(std::uint8_t value) { writeNumber(value); }

// ---- reading

std::string_view PasswordFile::nextRawLine()
{
    if (mode_ != Mode::Reading)
        throw InOutError("The database file is not open for reading.");
    ++LineNumber_;
    if (InputPos_ >= Input_.size())
        throw InOutError("the file ends too early (it is cut off or damaged).");
    const std::size_t end = Input_.find('\n', InputPos_);
    const std::size_t stop = end == std::string_view::npos ? Input_.size() : end;
    std::string_view line(Input_.data() + InputPos_, stop - InputPos_);
    InputPos_ = end == std::string::npos ? Input_.size() : end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > MaxLineBytes)
        throw InOutError("the line is too long (" + std::to_string(line.size()) + " bytes): the file is damaged.");
    return line;
}

std::string PasswordFile::ReadTextLine()
{
    const std::string_view raw = nextRawLine();
    if (HasPassword_)
        return finishText(DescrambleLine(raw, Password_, KeyPosition_, LineSafe_));
    return finishText(unescapeLine(raw, true));
}

std::int32_t PasswordFile::readNumber()
{
    if (HasPassword_) {
        const std::string line = ReadTextLine();
        std::string_view text(line);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        const std::optional<std::int32_t> value = parseDecimal(text);
        if (!value)
            throw ConvertError(quoted(line) + " is not a valid integer value.");
        return *value;
    }

    if (mode_ != Mode::Reading)
        throw InOutError("The database file is not open for reading.");
    // Blanks and line ends before the number are skipped.
    std::size_t line = LineNumber_ + 1;
    while (InputPos_ < Input_.size() && isBlank(Input_[InputPos_])) {
        if (Input_[InputPos_] == '\n')
            ++line;
        ++InputPos_;
    }
    LineNumber_ = line;
    if (InputPos_ >= Input_.size())
        throw InOutError("the file ends too early (it is cut off or damaged).");
    const std::size_t start = InputPos_;
    while (InputPos_ < Input_.size() && !isBlank(Input_[InputPos_]))
        ++InputPos_;
    const std::string_view token(Input_.data() + start, InputPos_ - start);
    // The rest of the line is skipped.
    const std::size_t end = Input_.find('\n', InputPos_);
    InputPos_ = end == std::string::npos ? Input_.size() : end + 1;
    if (token.size() > MaxLineBytes)
        throw InOutError("the line is too long: the file is damaged.");
    const std::optional<std::int32_t> value = parseDecimal(token);
    if (!value)
        throw InOutError("Invalid numeric input: " + quoted(token) + ".");
    return *value;
}

std::int16_t PasswordFile::ReadInt16Line() { return checkedNarrow<std::int16_t>(readNumber(), "Number"); }

std::int32_t PasswordFile::ReadInt32Line() { return readNumber(); }

std::uint8_t PasswordFile::ReadByteLine()
{
    const std::int32_t value = readNumber();
    if (HasPassword_)
        return static_cast<std::uint8_t>(value & 0xFF);
    return checkedNarrow<std::uint8_t>(value, "Byte value");
}

} // namespace wavenest
