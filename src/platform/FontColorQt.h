#pragma once

// The database's font records and colour values in Qt's terms, and back.

#include "sitedb/FontInfo.h"

#include <QColor>
#include <QFont>

class QWidget;

namespace wavenest {

// The screen's logical pixels per inch (96 without a screen), which relates a
// font's size in points to its height in pixels.
int screenPixelsPerInch();
// Gives the database's fonts the screen's pixels per inch.
void useScreenPixelsPerInch();

// A colour value as a Qt colour: RGB with red in the low byte (the palette
// flag of the top byte is not needed on this platform); -1..-21 the system
// colours, taken from the application's palette.
QColor toQColor(ColorValue color);
// A Qt colour as a plain RGB colour value.
ColorValue toColorValue(const QColor& color);

// A font record as a Qt font: the name (or its metric twin when it is not
// installed), the size in points (the height in pixels when the record has no
// size), the style. The record's colour is the text colour: see fontColor().
QFont toQFont(const FontInfo& font);
QColor fontColor(const FontInfo& font);
// A Qt font as a font record of the given colour: its size in points when it
// has one, else its height in pixels.
FontInfo toFontInfo(const QFont& font, ColorValue color);

// A widget shows the font record: its font and its text colour.
void applyFont(QWidget* widget, const FontInfo& font);
// A widget's background takes the colour.
void applyBackground(QWidget* widget, ColorValue color);

} // namespace wavenest
