// The reading side of the database's line file.
#include "sitedb/LineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wavenest {

namespace {

constexpr unsigned char kEscape = 0x1B;

// Scans from begin for the line end, noting ESCs and high bytes on the way.
// Returns where the LF is, or end.
const char* scanLine(const char* begin, const char* end, LineReader::Line& line)
{
    const char* p = begin;
    const char* firstHigh = nullptr;
    bool escape = false;
#if defined(__SSE2__)
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i escapes = _mm_set1_epi8(static_cast<char>(kEscape));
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
        if (c == kEscape)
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

void LineReader::Open(const std::string& fileName)
{
    Close();
    file_ = FileBytes::Read(fileName);
    input_ = file_.view();
}

void LineReader::Close() noexcept
{
    file_ = FileBytes();
    input_ = {};
    pos_ = 0;
}

LineReader::Line LineReader::Next()
{
    Line line;
    const char* data = input_.data();
    const char* stop = scanLine(data + pos_, data + input_.size(), line);
    pos_ = std::min(input_.size(), static_cast<std::size_t>(stop - data) + 1);
    return line;
}

void LineReader::SkipLine()
{
    const std::size_t end = input_.find('\n', pos_);
    pos_ = end == std::string_view::npos ? input_.size() : end + 1;
}

bool LineReader::NextNumberLine(std::int32_t& value)
{
    const char* p = input_.data() + pos_;
    const char* end = input_.data() + input_.size();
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
    if (p < end && *p != '\n')
        return false;
    if (negative)
        number = -number;
    if (!std::in_range<std::int32_t>(number))
        return false;
    pos_ = std::min(input_.size(), static_cast<std::size_t>(p - input_.data()) + 1);
    value = static_cast<std::int32_t>(number);
    return true;
}

std::uint64_t LineReader::CountLines() const
{
    const std::string_view rest = input_.substr(pos_);
    const auto ends = static_cast<std::uint64_t>(std::count(rest.begin(), rest.end(), '\n'));
    return ends + (!rest.empty() && rest.back() != '\n'); // a last line without a line end
}

} // namespace wavenest
