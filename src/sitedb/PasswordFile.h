#pragma once

#include "sitedb/LineReader.h"
#include "sitedb/LineWriter.h"
#include "sitedb/Scramble.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace wavenest {

class PasswordPrompt;

// The line file of the database: one value a line, numbers in decimal.
// With a password the first line (the header) lets the password be checked
// and every later line is scrambled (sitedb/Scramble.h).
//
// Writing collects the file in memory and writes it to a temporary file that
// replaces the target only in ClosePasswordFile; AbandonPasswordFile (or
// destruction while open) drops it and leaves the target as it was.
// Reading takes the whole file in one read and splits it in memory.
//
// A protected file whose header is one character long is read as protected
// (a one-character password), so every file reads with the password it was
// written with.
class PasswordFile {
public:
    static constexpr int PasswordLimit = 255; // characters
    static constexpr std::size_t TextLimit = 255; // characters of a line's value
    // A line longer than this cannot come from a database file: reading it
    // raises InOutError instead of taking its first characters.
    static constexpr std::size_t MaxLineBytes = 64 * 1024;

    explicit PasswordFile(std::string_view password = {});
    ~PasswordFile();
    PasswordFile(const PasswordFile&) = delete;
    PasswordFile& operator=(const PasswordFile&) = delete;

    // Opens for writing (the header is written) or for reading (the header
    // is read and checked; with no password set the prompt is asked, and
    // with no prompt set that counts as Cancel). False for an empty file
    // name, a wrong password or Cancel: then the password is cleared and no
    // file is open. A file that cannot be made, opened or read, or an empty
    // file, raises InOutError; the password stays.
    bool OpenPasswordFile(bool forWriting, const std::string& fileName);
    // Ends the file: after writing, the complete file replaces the target.
    void ClosePasswordFile();
    // Ends the file without replacing anything.
    void AbandonPasswordFile() noexcept;
    bool IsOpen() const { return mode_ != Mode::Closed; }
    // Writing: ClosePasswordFile replaces the target only while it is still
    // that version, else raises FileChangedError and leaves it (AtomicFile.h).
    void ReplaceOnlyVersion(const FileIdentity& known) { writer_.ReplaceOnlyVersion(known); }
    // After ClosePasswordFile of a write: the version of the file written.
    const FileIdentity& WrittenIdentity() const { return writer_.CommittedIdentity(); }

    void SetPassword(std::string_view password); // cut to PasswordLimit characters
    const std::string& GetPassword() const { return password_; }
    bool HasPassword() const { return hasPassword_; }

    // The password prompt of protected files (not owned); may be null.
    void SetPasswordPrompt(PasswordPrompt* prompt) { prompt_ = prompt; }

    // 1-based position in the password's bytes of the next key byte.
    std::int16_t KeyPosition() const { return keyPosition_; }
    void AdvanceKeyPosition();

    // Texts are cut to 255 characters; line ends and the other bytes that
    // cannot stand in a line are escaped (Scramble.h), so they read back.
    void WriteTextLine(std::string_view text) { WriteLine(text, false); }
    void WriteTextLine(const char* text) { WriteLine(text, false); }
    // The same for a text of its own, as the fields of a record are: a whole
    // block is read from its start, so a short line is one block's work.
    // These are inlined in the writers of records, which write most lines.
    [[gnu::always_inline]] void WriteTextLine(const std::string& text) { WriteLine(text, blocks::canReadBlock(text)); }
    [[gnu::always_inline]] void WriteInt16Line(std::int16_t value) { WriteNumber(value); }
    [[gnu::always_inline]] void WriteInt32Line(std::int32_t value) { WriteNumber(value); }
    [[gnu::always_inline]] void WriteByteLine(std::uint8_t value) { WriteNumber(value); }

    // A text line as UTF-8 (a line that is not valid UTF-8 is taken as
    // Windows-1252), cut to 255 characters. The end of the file raises
    // InOutError.
    std::string ReadTextLine();
    // Without a password, blanks and line ends before the number are skipped
    // and the rest of its line is skipped; bad digits raise InOutError. With
    // a password the number is its line; bad digits raise ConvertError.
    // Out of range raises RangeError; with a password a byte keeps its low
    // 8 bits.
    std::int16_t ReadInt16Line();
    std::int32_t ReadInt32Line();
    std::uint8_t ReadByteLine();

    // Reading: the bytes and the lines left in the file; CanHoldLines tells
    // whether they could hold count more lines (each takes a byte at least).
    std::uint64_t BytesLeft() const { return reader_.RemainingBytes(); }
    std::uint64_t LinesLeft() const { return reader_.CountLines(); }
    bool CanHoldLines(std::uint64_t count) const { return count <= BytesLeft(); }

    // Number of the line last read (1 is the header), for error messages.
    std::size_t LineNumber() const { return lineNumber_; }
    const std::string& FileName() const { return fileName_; }

private:
    enum class Mode { Closed, Writing, Reading };

    // The room a line of at most TextLimit bytes may take, escapes, the
    // line end and the blocks' padding included.
    static constexpr std::size_t LineRoom = 2 * TextLimit + LinePadding + 2;

    [[gnu::always_inline]] void WriteLine(std::string_view text, bool wholeBlocks)
    {
        // A line of at most 255 bytes has at most 255 characters.
        if (mode_ != Mode::Writing || text.size() > TextLimit)
            return WriteAnyTextLine(text);
        char* out = writer_.Room(LineRoom);
        if (hasPassword_)
            out = wholeBlocks ? key_.ScrambleBlocks(text, keyPosition_, out) : key_.Scramble(text, keyPosition_, out);
        else
            out = wholeBlocks ? writeLineSafeBlocks(out, text) : writeLineSafe(out, text);
        EndLine(out);
    }
    void EndLine(char* out)
    {
        out[0] = '\r';
        out[1] = '\n';
        writer_.Wrote(out + 2);
    }
    void WriteAnyTextLine(std::string_view text);
    [[gnu::always_inline]] void WriteNumber(std::int32_t value)
    {
        if (mode_ != Mode::Writing)
            return WriteAnyTextLine({});
        // Digits need no escape; a scrambled number is read from a block.
        char digits[blocks::Size] = {};
        const std::string_view number(digits, static_cast<std::size_t>(DecimalDigits(digits, value) - digits));
        char* out = writer_.Room(LineRoom);
        if (hasPassword_) {
            out = key_.ScrambleBlocks(number, keyPosition_, out);
        } else {
            std::memcpy(out, digits, sizeof digits);
            out += number.size();
        }
        EndLine(out);
    }
    // The decimal digits of value, after a minus sign when it is negative,
    // at out (which has room for 11); returns their end.
    static char* DecimalDigits(char* out, std::int32_t value)
    {
        if (static_cast<std::uint32_t>(value) < 10) {
            *out = static_cast<char>('0' + value);
            return out + 1;
        }
        return std::to_chars(out, out + 11, value).ptr;
    }
    void UseKeyOfPassword();
    LineReader::Line NextRawLine();
    // Restores a scrambled line at out, which has room for its size and
    // LinePadding more; returns the end and sets firstHigh_.
    char* Descrambled(const LineReader::Line& line, char* out);
    std::int32_t ReadNumber();
    bool CheckHeader(std::string_view header);

    LineWriter writer_;
    LineReader reader_;
    std::size_t lineNumber_ = 0;
    std::string fileName_;
    Mode mode_ = Mode::Closed;
    bool lineSafe_ = true; // reading: the file uses the line-safe form
    std::size_t firstHigh_ = 0; // of the line descrambled last

    std::string password_;
    ScrambleKey key_; // of password_ while a file is open
    bool hasPassword_ = false;
    std::int16_t keyPosition_ = 1;
    PasswordPrompt* prompt_ = nullptr;
};

} // namespace wavenest
