#include "sitedb/FontInfo.h"

#include "settings/Checked.h"
#include "settings/Utf8Text.h"

#include <cmath>

namespace wavenest {

namespace {
int pixelsPerInch = 96;
} // namespace

// The wide parameter lets a value be checked before it is narrowed.
ColorValue checkedColor(std::int64_t value)
{
    return static_cast<ColorValue>(checkedRange<std::int64_t>(value, MinColorValue, MaxColorValue, "Colour"));
}

std::int16_t FontStyleCode(const FontStyle& style)
{
    return static_cast<std::int16_t>((style.bold ? 1 : 0) + (style.italic ? 10 : 0) + (style.underline ? 100 : 0) +
                                     (style.strikeOut ? 1000 : 0));
}

FontStyle fontStyleFromCode(std::int16_t code)
{
    // Truncating division: a negative code leaves every digit test false.
    int rest = code;
    FontStyle style;
    style.bold = rest % 2 == 1;
    rest /= 10;
    style.italic = rest % 2 == 1;
    rest /= 10;
    style.underline = rest % 2 == 1;
    rest /= 10;
    style.strikeOut = rest % 2 == 1;
    return style;
}

FontInfo::FontInfo() { SetSize(0); }

FontInfo::FontInfo(std::string_view name, int size, ColorValue color, FontStyle style) : style_(style)
{
    SetName(name);
    SetSize(size);
    SetColor(color);
}

void FontInfo::SetName(std::string_view name) { name_ = utf8Left(name, NameLimit); }

void FontInfo::SetSize(int size)
{
    size_ = size;
    height_ = -static_cast<int>(std::lround(static_cast<double>(size) * pixelsPerInch / 72.0));
}

void FontInfo::SetHeight(int height)
{
    height_ = height;
    size_ = static_cast<int>(std::lround(-static_cast<double>(height) * 72.0 / pixelsPerInch));
}

void FontInfo::SetColor(ColorValue color) { color_ = checkedColor(color); }

int FontInfo::PixelsPerInch() { return pixelsPerInch; }

// The lower bound of 1 keeps SetHeight from dividing by zero.
void FontInfo::SetPixelsPerInch(int value) { pixelsPerInch = checkedRange(value, 1, 10000, "Pixels per inch"); }

} // namespace wavenest
