#include "platform/FontColorQt.h"

#include "platform/Forms.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <array>
#include <cmath>
#include <utility>

namespace wavenest {

namespace {

constexpr int DefaultPixelsPerInch = 96;

// The system colours -1..-21, in the order of their numbers, as roles of
// the application's palette.
const std::array<std::pair<QPalette::ColorGroup, QPalette::ColorRole>, 21> SystemColors = {{
    {QPalette::Active, QPalette::Button}, // scroll bar
    {QPalette::Active, QPalette::Dark}, // desktop
    {QPalette::Active, QPalette::Highlight}, // active caption
    {QPalette::Inactive, QPalette::Mid}, // inactive caption
    {QPalette::Active, QPalette::Window}, // menu
    {QPalette::Active, QPalette::Base}, // window
    {QPalette::Active, QPalette::Shadow}, // window frame
    {QPalette::Active, QPalette::WindowText}, // menu text
    {QPalette::Active, QPalette::Text}, // window text
    {QPalette::Active, QPalette::HighlightedText}, // caption text
    {QPalette::Active, QPalette::Window}, // active border
    {QPalette::Inactive, QPalette::Window}, // inactive border
    {QPalette::Active, QPalette::Dark}, // application workspace
    {QPalette::Active, QPalette::Highlight}, // highlight
    {QPalette::Active, QPalette::HighlightedText}, // highlighted text
    {QPalette::Active, QPalette::Button}, // button face
    {QPalette::Active, QPalette::Dark}, // button shadow
    {QPalette::Disabled, QPalette::Text}, // grey text
    {QPalette::Active, QPalette::ButtonText}, // button text
    {QPalette::Disabled, QPalette::WindowText}, // inactive caption text
    {QPalette::Active, QPalette::Light}, // button highlight
}};

} // namespace

int screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return DefaultPixelsPerInch;
    // Qt reports a fractional value, so it is rounded: 95.6 becomes 96. A result of 0 or less
    // falls back to the default.
    const int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
    return dpi > 0 ? dpi : DefaultPixelsPerInch;
}

void useScreenPixelsPerInch() { FontInfo::SetPixelsPerInch(screenPixelsPerInch()); }

QColor toQColor(ColorValue color)
{
    if (color < 0) {
        // Maps -1 to index 0 and -21 to index 20; -22 gives 21, which is past the table and
        // becomes black.
        const auto index = static_cast<std::size_t>(-color - 1);
        if (index >= SystemColors.size())
            return QColor(Qt::black);
        const auto [group, role] = SystemColors[index];
        return QApplication::palette().color(group, role);
    }
    const auto rgb = static_cast<std::uint32_t>(color);
    // For 0xFF8000 this gives red 0, green 128 and blue 255, the reverse of the usual web order.
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

ColorValue toColorValue(const QColor& color)
{
    // The colour may be held in another model such as HSV, so it is brought to RGB first. Alpha is
    // dropped, and a system colour that came through toQColor returns as plain RGB, not as its
    // negative number.
    const QColor rgb = color.toRgb();
    return static_cast<ColorValue>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

QFont toQFont(const FontInfo& font)
{
    QFont result = namedFont(QString::fromStdString(font.Name()), 8);
    if (font.Size() > 0)
        result.setPointSize(font.Size());
    else if (font.Height() != 0)
        result.setPixelSize(std::abs(font.Height()));
    else
        result.setPointSizeF(QApplication::font().pointSizeF());
    const FontStyle& style = font.Style();
    result.setBold(style.bold);
    result.setItalic(style.italic);
    result.setUnderline(style.underline);
    result.setStrikeOut(style.strikeOut);
    return result;
}

QColor fontColor(const FontInfo& font) { return toQColor(font.Color()); }

FontInfo toFontInfo(const QFont& font, ColorValue color)
{
    FontStyle style;
    style.bold = font.bold();
    style.italic = font.italic();
    style.underline = font.underline();
    style.strikeOut = font.strikeOut();
    FontInfo result(font.family().toStdString(), 0, color, style);
    if (font.pointSizeF() > 0)
        result.SetSize(static_cast<int>(std::lround(font.pointSizeF())));
    else if (font.pixelSize() > 0)
        result.SetHeight(-font.pixelSize());
    return result;
}

void applyFont(QWidget* widget, const FontInfo& font)
{
    widget->setFont(toQFont(font));
    QPalette palette = widget->palette();
    const QColor color = fontColor(font);
    // Labels draw with WindowText, edit boxes and lists with Text, buttons with ButtonText, so
    // setting all three makes this work for each kind. Without a colour group, setColor covers the
    // disabled state too.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

void applyBackground(QWidget* widget, ColorValue color)
{
    QPalette palette = widget->palette();
    const QColor background = toQColor(color);
    palette.setColor(QPalette::Window, background);
    // A list paints its lines on the base colour; other controls keep the
    // base of their own boxes (a radio button's circle).
    if (qobject_cast<QAbstractItemView*>(widget))
        palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
    // A child widget does not fill itself with its Window colour by default; without this the
    // parent's background would show through.
    widget->setAutoFillBackground(true);
    widget->update();
}

} // namespace wavenest
