#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wavenest {

// A colour of the field layout: -1..-21 name system colours, other values
// are RGB with red in the low byte and a palette flag 0..2 in the top byte.
using ColorValue = std::int32_t;
inline constexpr ColorValue MinColorValue = -21;
inline constexpr ColorValue MaxColorValue = 0x02FFFFFF;

// The colour itself, or the range error when it lies outside the range above.
ColorValue checkedColor(std::int64_t value);

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyle&) const = default;
};

// The style as stored in the database file: 1 bold + 10 italic +
// 100 underline + 1000 strike-out.
std::int16_t FontStyleCode(const FontStyle& style);
// Decimal digits from the right; a negative code gives no style and digits
// above the thousands are ignored.
FontStyle fontStyleFromCode(std::int16_t code);

// A font of the field layout. Size is in points, height in screen pixels
// (negative: character height without leading); setting either sets the
// other through the screen's pixels per inch.
class FontInfo {
public:
    static constexpr int NameLimit = 31; // characters

    FontInfo();
    FontInfo(std::string_view name, int size, ColorValue color, FontStyle style = {});

    const std::string& Name() const { return name_; }
    void SetName(std::string_view name); // cut to NameLimit characters

    int Size() const { return size_; }
    void SetSize(int size); // height := -round(size * ppi / 72)
    int Height() const { return height_; }
    void SetHeight(int height); // size := round(-height * 72 / ppi)

    ColorValue Color() const { return color_; }
    void SetColor(ColorValue color); // range-checked

    const FontStyle& Style() const { return style_; }
    void SetStyle(const FontStyle& style) { style_ = style; }

    // Copies every property of the other font.
    void Assign(const FontInfo& other) { *this = other; }

    bool operator==(const FontInfo&) const = default;

    // The screen's pixels per inch for size and height; 96 until the
    // platform layer sets the real value. Fonts keep the height they have.
    static int PixelsPerInch();
    static void SetPixelsPerInch(int pixelsPerInch);

private:
    std::string name_;
    int size_ = 0;
    int height_ = 0;
    ColorValue color_ = 0;
    FontStyle style_;
};

} // namespace wavenest
