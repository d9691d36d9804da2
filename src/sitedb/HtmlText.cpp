#include "sitedb/HtmlText.h"

#include "settings/Utf8Text.h"

#include <array>
#include <optional>
#include <utility>

namespace wavenest {

namespace {

constexpr std::array<std::pair<std::string_view, char>, 5> NamedReferences = {{
    {"amp", '&'},
    {"lt", '<'},
    {"gt", '>'},
    {"quot", '"'},
    {"apos", '\''},
}};

// More digits than any valid code point needs; longer runs are no reference.
constexpr std::size_t MaxDigits = 8;

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character of the numeric reference body ("#39", "#x27") as UTF-8, or
// nothing when it is malformed or names no character that text may hold.
std::optional<std::string> numericReference(std::string_view body)
{
    const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > MaxDigits)
        return std::nullopt;
    char32_t cp = 0;
    for (const char c : digits) {
        const int d = digitValue(c, hex);
        if (d < 0)
            return std::nullopt;
        cp = cp * (hex ? 16 : 10) + static_cast<char32_t>(d);
    }
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    std::string out;
    if (cp >= 0x80 && cp <= 0x9F)
        // HTML reads these as the Windows-1252 characters of the same byte.
        out = cp1252ToUtf8(std::string(1, static_cast<char>(cp)));
    else
        appendUtf8(out, cp);
    return out;
}

// The decoded form of the reference body between "&" and ";".
std::optional<std::string> decodeReference(std::string_view body)
{
    if (!body.empty() && body[0] == '#')
        return numericReference(body);
    for (const auto& [name, character] : NamedReferences)
        if (body == name)
            return std::string(1, character);
    return std::nullopt;
}

// Longest body worth looking at: "#x10FFFF" and the named ones are shorter.
constexpr std::size_t MaxBodyLength = 2 + MaxDigits;

} // namespace

std::string decodeCharacterReferences(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const std::string_view rest = text.substr(amp + 1, MaxBodyLength + 1);
        const std::size_t length = rest.find(';');
        if (length != std::string_view::npos) {
            if (auto decoded = decodeReference(rest.substr(0, length))) {
                out += *decoded;
                i = amp + 1 + length + 1;
                continue;
            }
        }
        out += '&';
        i = amp + 1;
    }
    return out;
}

} // namespace wavenest
