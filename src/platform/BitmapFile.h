#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <string_view>

namespace wavenest {

// Reading the bitmap files that pictures are kept in (the site-type
// pictures): Windows bitmaps (BMP) only.
enum class BitmapLoad {
    Loaded,
    CannotOpen, // no such file, or it cannot be read
    NotBitmap, // the file opens but holds no valid Windows bitmap
};

// The local file of a bitmap name as the database keeps it. A name with a
// Windows drive ("C:\WAVENEST\WWW.BMP") names a folder this machine does not
// have: its bare file name is looked for in the current folder. Other names
// follow the path rule of the settings layer (relative to the current
// folder, found without regard to case).
QString bitmapFilePath(std::string_view name);

// Loads the bitmap file into image; anything but Loaded leaves image null.
BitmapLoad loadBitmapFile(std::string_view name, QImage& image);

// A button's glyph from its bitmap: two pictures side by side, the normal one
// and the disabled one (one picture when the bitmap is too narrow to halve);
// the colour of the bitmap's bottom-left pixel is see-through.
QIcon buttonGlyph(const QImage& bitmap);

} // namespace wavenest
