/*
 * Finds the local file behind a stored picture name, decodes it and cuts the result into a
 * button's pictures. loadBitmapFile resolves the name through bitmapFilePath itself, so callers
 * pass it as stored; buttonGlyph works on the decoded image alone.
 */
#include "platform/BitmapFile.h"

#include "platform/LocalFile.h"

#include <QBitmap>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include <string>

namespace wavenest {

namespace {

bool hasDrive(std::string_view name)
{
    return name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

} // namespace

QString bitmapFilePath(std::string_view name)
{
    if (hasDrive(name)) {
        const std::size_t folderEnd = name.find_last_of("\\/");
        const std::string_view bare = name.substr(folderEnd == std::string_view::npos ? 2 : folderEnd + 1);
        return localFilePath(".\\" + std::string(bare));
    }
    return localFilePath(name);
}

BitmapLoad loadBitmapFile(std::string_view name, QImage& image)
{
    image = QImage();
    QFile file(bitmapFilePath(name));
    if (name.empty() || !file.open(QIODevice::ReadOnly))
        return BitmapLoad::CannotOpen;
    // The content decides: a file of another picture format under a .BMP
    // name is no Windows bitmap.
    QImageReader reader(&file, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage read;
    if (!reader.read(&read) || read.isNull())
        return BitmapLoad::NotBitmap;
    image = read;
    return BitmapLoad::Loaded;
}

QIcon buttonGlyph(const QImage& bitmap)
{
    // Integer halves: a 33-pixel width gives two 16-pixel pictures and drops the last column; a
    // width of 1 gives 0.
    const int half = bitmap.width() / 2;
    auto picture = [&bitmap](int left, int width) {
        QPixmap pixmap = QPixmap::fromImage(bitmap.copy(left, 0, width, bitmap.height()));
        // The key colour is read from the whole bitmap, not the cut-out part, so both pictures are
        // masked by the same colour.
        pixmap.setMask(pixmap.createMaskFromColor(QColor(bitmap.pixel(0, bitmap.height() - 1)), Qt::MaskInColor));
        return pixmap;
    };
    QIcon icon;
    if (half == 0) {
        icon.addPixmap(picture(0, bitmap.width()));
        return icon;
    }
    icon.addPixmap(picture(0, half), QIcon::Normal);
    icon.addPixmap(picture(half, half), QIcon::Disabled);
    return icon;
}

} // namespace wavenest
