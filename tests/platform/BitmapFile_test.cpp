/*
 * Checks how loadBitmapFile finds a picture from a stored name in Windows form and what it reports
 * when it cannot. Each case builds the same files in a new temporary current folder, loads one
 * stored name and compares both the result and the image left behind.
 */
#include "platform/BitmapFile.h"

#include "support/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace wavenest {
namespace {

// A failed ASSERT leaves only this helper, not the test that called it.
void writeBitmap(const std::filesystem::path& file, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "BMP"));
}

struct BitmapCase {
    const char* label;
    const char* stored; // the name as the database keeps it
    BitmapLoad expected;
};

class BitmapFileLoad : public ::testing::TestWithParam<BitmapCase> { };

TEST_P(BitmapFileLoad, FindsTheFileAndTellsWhatItHolds)
{
    test::TempCurrentDir folder;
    std::filesystem::create_directory(folder.file("pics"));
    writeBitmap(folder.file("MyWWW.bmp"), 32, 16);
    // Folder and file both differ in case from the stored PICS\GOPHER.BMP, so each part of the
    // path has to be matched without regard to case.
    writeBitmap(folder.file("pics") / "Gopher.BMP", 32, 16);
    test::writeFileBytes(folder.file("NOTE.BMP"), "this is text, not a picture\n");
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(QString::fromStdString(folder.file("PNG.BMP").string()), "PNG"));

    const BitmapCase& c = GetParam();
    // Starts as a real 4 by 4 image, so a failed load has to clear it and a good one has to
    // replace it.
    QImage image(4, 4, QImage::Format_RGB32);
    EXPECT_EQ(loadBitmapFile(c.stored, image), c.expected);
    if (c.expected == BitmapLoad::Loaded) {
        EXPECT_EQ(image.size(), QSize(32, 16));
    } else {
        EXPECT_TRUE(image.isNull());
    }
}

// The folders of the drive paths do not exist here; those names are found by their last part in
// the current folder. NOTE.BMP and PNG.BMP can be opened but hold no BMP data, hence NotBitmap and
// not CannotOpen.
INSTANTIATE_TEST_SUITE_P(
    Names, BitmapFileLoad,
    ::testing::Values(BitmapCase{"bare_name_other_case", "MYWWW.BMP", BitmapLoad::Loaded},
                      BitmapCase{"dot_backslash_form", ".\\mywww.bmp", BitmapLoad::Loaded},
                      BitmapCase{"relative_folder", "PICS\\GOPHER.BMP", BitmapLoad::Loaded},
                      BitmapCase{"windows_drive_and_folder", "C:\\WAVENEST\\BMP\\MYWWW.BMP", BitmapLoad::Loaded},
                      BitmapCase{"windows_drive_only", "D:MYWWW.BMP", BitmapLoad::Loaded},
                      BitmapCase{"missing", "TELNET.BMP", BitmapLoad::CannotOpen},
                      BitmapCase{"empty_name", "", BitmapLoad::CannotOpen},
                      BitmapCase{"a_folder", "PICS", BitmapLoad::CannotOpen},
                      BitmapCase{"text_file", "NOTE.BMP", BitmapLoad::NotBitmap},
                      BitmapCase{"other_picture_format", "PNG.BMP", BitmapLoad::NotBitmap}),
    [](const ::testing::TestParamInfo<BitmapCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace wavenest
