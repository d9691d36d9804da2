// The reading side of the database's line file.
#include "sitedb/LineReader.h"

#include "settings/Errors.h"
#include "sitedb/LineBlocks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wavenest {

namespace {

constexpr unsigned char Escape = 0x1B;

// Scans from begin for the line end, noting ESCs and high bytes on the way.
// Returns where the LF is, or end.
const char* scanLine(const char* begin, const char* end, LineReader::Line& line)
{
    const char* p = begin;
    const char* firstHigh = nullptr;
    bool escape = false;
#if defined(__SSE2__)
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i escapes = _mm_set1_epi8(static_cast<char>(Escape));
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned feed = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeeds)));
        // Only the bytes before the line end count.
        const unsigned before = feed ? (feed & (0u - feed)) - 1 : 0xFFFFu;
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(block)) & before;
        if (high && !firstHigh)
            firstHigh = p + __builtin_ctz(high);
        if (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, escapes))) & before)
            escape = true;
        if (feed) {
            p += __builtin_ctz(feed);
            goto found;
        }
    }
#endif
    for (; p < end && *p != '\n'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == Escape)
            escape = true;
        else if (c >= 0x80 && !firstHigh)
            firstHigh = p;
    }
#if defined(__SSE2__)
found:
#endif
    const char* stop = p;
    if (stop > begin && stop[-1] == '\r')
        --stop;
    line.bytes = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    line.escape = escape;
    line.firstHigh =
        firstHigh && firstHigh < stop ? static_cast<std::size_t>(firstHigh - begin) : LineReader::NoHighByte;
    return p;
}

} // namespace

namespace {
constexpr std::size_t Capacity = 256 * 1024; // more than the longest line a database file may hold
}

LineReader::LineReader() = default;
LineReader::~LineReader() = default;

void LineReader::Open(const std::string& fileName)
{
    Close();
    FileDescriptor fd = openForReading(fileName);
    struct stat info { };
    if (::fstat(fd.Get(), &info) != 0)
        throwFileError("Cannot read the file", fileName, errno);
    if (static_cast<std::uint64_t>(info.st_size) > MaxFileBytes)
        throw InOutError("Cannot read the file \"" + fileName + "\": it is too large (" + std::to_string(info.st_size) +
                         " bytes).");
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(Capacity + blocks::Size);
    fileName_ = fileName;
    fd_ = std::move(fd);
    size_ = static_cast<std::uint64_t>(info.st_size);
    eof_ = false;
}

void LineReader::Close() noexcept
{
    fd_ = FileDescriptor();
    pos_ = end_ = 0;
    passed_ = size_ = 0;
    eof_ = true;
}

void LineReader::Refill()
{
    if (eof_)
        return;
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        passed_ += pos_;
        end_ -= pos_;
        pos_ = 0;
    }
    if (end_ == Capacity)
        throw InOutError("the line is too long (more than " + std::to_string(Capacity) +
                         " bytes): the file is damaged.");
    ssize_t n;
    do
        n = ::read(fd_.Get(), buffer_.get() + end_, Capacity - end_);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        throwFileError("Cannot read the file", fileName_, errno);
    if (n == 0)
        eof_ = true;
    end_ += static_cast<std::size_t>(n);
    size_ = std::max(size_, passed_ + end_);
    if (passed_ + end_ > MaxFileBytes) // grew while being read
        throw InOutError("Cannot read the file \"" + fileName_ + "\": it is too large.");
}

bool LineReader::AtEnd()
{
    if (pos_ >= end_)
        Refill();
    return pos_ >= end_;
}

std::uint64_t LineReader::RemainingBytes() const
{
    const std::uint64_t at = passed_ + pos_;
    return size_ > at ? size_ - at : 0;
}

int LineReader::Peek()
{
    if (pos_ >= end_)
        Refill();
    return pos_ < end_ ? static_cast<unsigned char>(buffer_[pos_]) : -1;
}

LineReader::Line LineReader::Next()
{
    Line line;
    for (;;) {
        const char* data = buffer_.get();
        const char* stop = scanLine(data + pos_, data + end_, line);
        if (stop < data + end_ || eof_) { // the line end, or the file's last line
            pos_ = std::min(end_, static_cast<std::size_t>(stop - data) + 1);
            return line;
        }
        Refill(); // and the line is looked at again from its start
    }
}

void LineReader::SkipLine()
{
    for (;;) {
        if (const void* end = std::memchr(buffer_.get() + pos_, '\n', end_ - pos_)) {
            pos_ = static_cast<std::size_t>(static_cast<const char*>(end) - buffer_.get()) + 1;
            return;
        }
        pos_ = end_;
        if (eof_)
            return;
        Refill();
    }
}

bool LineReader::NextNumberLine(std::int32_t& value)
{
    constexpr std::size_t Longest = 14; // a sign, ten digits, CR LF
    if (end_ - pos_ < Longest)
        Refill();
    const char* p = buffer_.get() + pos_;
    const char* end = buffer_.get() + end_;
    const bool negative = p < end && *p == '-';
    p += negative;
    const char* digits = p;
    std::int64_t number = 0;
    while (p < end && *p >= '0' && *p <= '9' && p - digits < 10)
        number = number * 10 + (*p++ - '0');
    if (p == digits)
        return false;
    if (p < end && *p == '\r')
        ++p;
    if (p < end ? *p != '\n' : !eof_)
        return false;
    if (negative)
        number = -number;
    if (!std::in_range<std::int32_t>(number))
        return false;
    pos_ = std::min(end_, static_cast<std::size_t>(p - buffer_.get()) + 1);
    value = static_cast<std::int32_t>(number);
    return true;
}

std::uint64_t LineReader::CountLines() const
{
    const std::string_view held(buffer_.get() + pos_, end_ - pos_);
    auto lines = static_cast<std::uint64_t>(std::count(held.begin(), held.end(), '\n'));
    char last = held.empty() ? '\n' : held.back();
    if (!eof_) {
        auto block = std::make_unique<char[]>(64 * 1024);
        auto offset = static_cast<off_t>(passed_ + end_);
        for (;;) {
            const ssize_t n = ::pread(fd_.Get(), block.get(), 64 * 1024, offset);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throwFileError("Cannot read the file", fileName_, errno);
            if (n == 0)
                break;
            lines += static_cast<std::uint64_t>(std::count(block.get(), block.get() + n, '\n'));
            last = block[static_cast<std::size_t>(n) - 1];
            offset += n;
        }
    }
    return lines + (last != '\n'); // a last line without a line end
}

} // namespace wavenest
