// The kernel's reports of figures by name.
#include "sitedb/KernelFigures.h"

#include "settings/Utf8Text.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>

namespace wavenest {

namespace {

// The first word of the text and the rest after it.
std::string_view takeWord(std::string_view& text)
{
    text = trimmed(text);
    const std::size_t end = std::min(text.find_first_of(AsciiBlanks), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

bool isKibibytes(std::string_view unit)
{
    return unit.size() == 2 && (unit[0] == 'k' || unit[0] == 'K') && (unit[1] == 'b' || unit[1] == 'B');
}

// The value of a line after its colon, in bytes; nothing when it is none.
std::optional<std::uint64_t> valueOf(std::string_view rest)
{
    const std::string_view number = takeWord(rest);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    if (!isKibibytes(takeWord(rest)))
        return value;
    if (value > std::numeric_limits<std::uint64_t>::max() / 1024)
        return std::nullopt;
    return value * 1024;
}

} // namespace

KernelFigures KernelFigures::Parse(std::string_view text)
{
    KernelFigures report;
    while (!text.empty()) {
        const std::size_t lineEnd = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, lineEnd);
        text.remove_prefix(std::min(lineEnd + 1, text.size()));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = trimmed(line.substr(0, colon));
        if (name.empty())
            continue;
        if (const std::optional<std::uint64_t> value = valueOf(line.substr(colon + 1)))
            report.figures_.insert_or_assign(std::string(name), *value);
    }
    return report;
}

KernelFigures KernelFigures::Read(const std::string& fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return {};
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return Parse(text);
}

std::optional<std::uint64_t> KernelFigures::Figure(std::string_view name) const
{
    const auto found = figures_.find(name);
    if (found == figures_.end())
        return std::nullopt;
    return found->second;
}

} // namespace wavenest
