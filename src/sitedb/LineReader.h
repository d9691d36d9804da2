#pragma once
// The reading side of the database's line file: the lines of a file read in
// blocks into one buffer that is used again and again, each line found with
// one scan that also tells what kind of bytes it holds.

#include "settings/InputFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace wavenest {

class LineReader {
public:
    static constexpr std::size_t NoHighByte = std::string_view::npos;
    // A larger file is refused as no database file, as FileBytes does.
    static constexpr std::uint64_t MaxFileBytes = std::uint64_t(1) << 30;

    // One line without its line end (LF, or CR LF). escape: it holds an ESC;
    // firstHigh: where its first byte of 0x80 or above is, or NoHighByte.
    // The bytes stay valid until the reader is next asked for anything, and
    // a whole block (LineBlocks.h) can be read from their start.
    struct Line {
        std::string_view bytes;
        bool escape = false;
        std::size_t firstHigh = NoHighByte;
    };

    LineReader();
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens the file (openForReading's checks and errors; a file larger than
    // MaxFileBytes raises InOutError too). Read errors raise InOutError.
    void Open(const std::string& fileName);
    void Close() noexcept;

    bool AtEnd();
    // The bytes left in the file, as its size tells.
    std::uint64_t RemainingBytes() const;

    // The next line; at the end of the file an empty line (check AtEnd). A
    // line longer than the buffer raises InOutError.
    Line Next();

    // The next byte, or -1 at the end; Advance moves past it.
    int Peek();
    void Advance() { ++pos_; }
    // The bytes from here up to (not including) the first byte for which
    // stop is true or the end, which are passed over.
    template <typename Stop>
    std::string_view TakeUntil(Stop stop)
    {
        std::size_t i = pos_;
        for (;;) {
            while (i < end_ && !stop(buffer_[i]))
                ++i;
            if (i < end_ || eof_)
                break;
            const std::size_t offset = i - pos_;
            Refill();
            i = pos_ + offset;
        }
        const std::string_view token(buffer_.get() + pos_, i - pos_);
        pos_ = i;
        return token;
    }
    // Passes over the rest of the line and its line end.
    void SkipLine();
    // A line that holds nothing but a number that fits 32 bits, in at most
    // 10 digits with an optional minus sign: its value, and the line is
    // passed over. For any other line false, and nothing is passed over.
    bool NextNumberLine(std::int32_t& value);

    // The number of lines from here to the end of the file (a pass over the
    // rest of it, which stays where it is).
    std::uint64_t CountLines() const;

private:
    // Moves the bytes not yet passed over to the front and reads more behind
    // them; eof_ once the file has no more.
    void Refill();

    std::string fileName_;
    FileDescriptor fd_;
    std::unique_ptr<char[]> buffer_; // capacity, and room to read a block past its end
    std::size_t pos_ = 0; // next byte
    std::size_t end_ = 0; // end of the bytes read
    std::uint64_t passed_ = 0; // bytes of the file before the buffer's first
    std::uint64_t size_ = 0;
    bool eof_ = true;
};

} // namespace wavenest
