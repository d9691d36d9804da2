#pragma once
// The reading side of the database's line file: the lines of a file, each
// found with one scan that also tells what kind of bytes it holds.

#include "sitedb/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wavenest {

class LineReader {
public:
    static constexpr std::size_t NoHighByte = std::string_view::npos;

    // One line without its line end (LF, or CR LF). escape: it holds an ESC;
    // firstHigh: where its first byte of 0x80 or above is, or NoHighByte.
    struct Line {
        std::string_view bytes;
        bool escape = false;
        std::size_t firstHigh = NoHighByte;
    };

    // Reads the file (FileBytes::Read's checks and errors).
    void Open(const std::string& fileName);
    void Close() noexcept;

    bool AtEnd() const { return pos_ >= input_.size(); }
    std::uint64_t Size() const { return input_.size(); }
    std::uint64_t RemainingBytes() const { return input_.size() - pos_; }

    // The next line; at the end of the file an empty line (check AtEnd).
    Line Next();

    // The next byte, or -1 at the end; Advance moves past it.
    int Peek() const { return AtEnd() ? -1 : static_cast<unsigned char>(input_[pos_]); }
    void Advance() { ++pos_; }
    // The bytes from here up to (not including) the first byte for which
    // stop is true or the end, which are passed over.
    template <typename Stop>
    std::string_view TakeUntil(Stop stop)
    {
        const std::size_t start = pos_;
        while (pos_ < input_.size() && !stop(input_[pos_]))
            ++pos_;
        return input_.substr(start, pos_ - start);
    }
    // Passes over the rest of the line and its line end.
    void SkipLine();
    // A line that holds nothing but a number that fits 32 bits, in at most
    // 10 digits with an optional minus sign: its value, and the line is
    // passed over. For any other line false, and nothing is passed over.
    bool NextNumberLine(std::int32_t& value);

    // The number of lines from here to the end of the file.
    std::uint64_t CountLines() const;

private:
    FileBytes file_;
    std::string_view input_;
    std::size_t pos_ = 0;
};

} // namespace wavenest
