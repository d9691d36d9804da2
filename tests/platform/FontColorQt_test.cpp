/*
 * Checks the conversions between stored fonts and colours and Qt's QFont, QColor and widget
 * palettes. Colours are tested both ways, as plain values and as system colours, and fonts are
 * taken to Qt and back with their size in points or pixels. The pixels per inch are one setting
 * shared by all FontInfo records, so the font tests put it back after each run.
 */
#include "platform/FontColorQt.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <gtest/gtest.h>

namespace wavenest::test {
namespace {

struct ColorCase {
    const char* name;
    ColorValue value;
    QColor color;
};

class ColorConversion : public ::testing::TestWithParam<ColorCase> { };

TEST_P(ColorConversion, GivesTheRgbOfTheValue) { EXPECT_EQ(toQColor(GetParam().value), GetParam().color); }

// Red is in the low byte and blue in the third, the reverse of the usual RRGGBB. In 0x02C0C0C0 the
// top byte is dropped and each colour part is 0xC0, or 192.
INSTANTIATE_TEST_SUITE_P(Values, ColorConversion,
                         ::testing::Values(ColorCase{"black", 0, QColor(0, 0, 0)},
                                           ColorCase{"redInTheLowByte", 0x000000FF, QColor(255, 0, 0)},
                                           ColorCase{"greenInTheMiddle", 0x0000FF00, QColor(0, 255, 0)},
                                           ColorCase{"blueInTheHighByte", 0x00FF0000, QColor(0, 0, 255)},
                                           ColorCase{"defaultListPurple", 0x00800080, QColor(128, 0, 128)},
                                           ColorCase{"paletteFlagIgnored", 0x02C0C0C0, QColor(192, 192, 192)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColorConversionTest, SystemColoursComeFromTheApplicationPalette)
{
    // Negative values name system colours. The expected ones are read from the palette at run
    // time, so no theme is assumed.
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(toQColor(-6), palette.color(QPalette::Active, QPalette::Base)); // window background
    EXPECT_EQ(toQColor(-9), palette.color(QPalette::Active, QPalette::Text)); // window text
    EXPECT_EQ(toQColor(-16), palette.color(QPalette::Active, QPalette::Button)); // button face
    EXPECT_EQ(toQColor(-21), palette.color(QPalette::Active, QPalette::Light)); // button highlight
}

TEST(ColorConversionTest, AChosenColourComesBackAsPlainRgb)
{
    // Red 0x12 goes to the low byte and blue 0x56 to the third, which gives 0x00563412.
    EXPECT_EQ(toColorValue(QColor(0x12, 0x34, 0x56)), 0x00563412);
    // A QColor made from hue and saturation keeps them inside; it still has to come out as the RGB
    // of pure red.
    EXPECT_EQ(toColorValue(QColor::fromHsv(0, 255, 255)), 0x000000FF);
    EXPECT_EQ(toQColor(toColorValue(QColor(10, 200, 30))), QColor(10, 200, 30));
}

class FontConversionTest : public ::testing::Test {
protected:
    // Runs even after a failed assertion, so a test's 120 per inch does not reach the tests that
    // follow.
    void TearDown() override { FontInfo::SetPixelsPerInch(96); }
};

TEST_F(FontConversionTest, ARecordKeepsNameSizeStyleAndColourThroughQt)
{
    // Bold and underline on, italic and strike-out off: mixed values, so that two neighbouring
    // styles swapped would show.
    const FontStyle style{true, false, true, false};
    const FontInfo record("Courier New", 14, 0x000080FF, style);
    const QFont font = toQFont(record);
    EXPECT_EQ(font.family(), "Courier New");
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(fontColor(record), QColor(255, 128, 0));

    // A QFont has no colour, so the colour is handed over separately to get an equal record back.
    EXPECT_EQ(toFontInfo(font, record.Color()), record);
}

TEST_F(FontConversionTest, AMissingFontFallsBackOnItsMetricTwin)
{
    const QFont font = toQFont(FontInfo("Arial", 9, 0));
    EXPECT_EQ(font.families().value(0), "Arial");
    EXPECT_TRUE(font.families().contains("Liberation Sans"));
}

TEST_F(FontConversionTest, HeightAndSizeFollowTheScreensPixelsPerInch)
{
    FontInfo::SetPixelsPerInch(120);
    QFont pixels;
    pixels.setFamily("DejaVu Sans");
    // A negative height is the size of the characters without the extra space of the cell. 20
    // pixels give -20, and 20 * 72 / 120 gives 12 points.
    pixels.setPixelSize(20);
    const FontInfo fromPixels = toFontInfo(pixels, 0);
    EXPECT_EQ(fromPixels.Height(), -20);
    EXPECT_EQ(fromPixels.Size(), 12); // 20 pixels at 120 per inch

    QFont points;
    points.setFamily("DejaVu Sans");
    // Sizes are whole points, so 10.4 becomes 10. 10 * 120 / 72 is 16.67, rounded to a height of
    // -17.
    points.setPointSizeF(10.4);
    const FontInfo fromPoints = toFontInfo(points, 0);
    EXPECT_EQ(fromPoints.Size(), 10);
    EXPECT_EQ(fromPoints.Height(), -17);
}

TEST_F(FontConversionTest, ARecordWithoutASizeInPointsGivesAPixelFont)
{
    // A positive height is the character cell's: no size in points follows.
    FontInfo record("DejaVu Sans", 0, 0);
    // By the same rule with the sign turned, a height of 12 at 96 per inch gives a size of -9.
    // That is no use as points, so the 12 has to reach Qt as pixels.
    record.SetHeight(12);
    ASSERT_LT(record.Size(), 0);
    EXPECT_EQ(toQFont(record).pixelSize(), 12);

    // Neither size nor height: the application's size.
    EXPECT_EQ(toQFont(FontInfo("DejaVu Sans", 0, 0)).pointSizeF(), QApplication::font().pointSizeF());
}

TEST_F(FontConversionTest, TheScreensPixelsPerInchReachTheRecords)
{
    // Changes the shared setting, which TearDown sets back to 96.
    useScreenPixelsPerInch();
    EXPECT_EQ(FontInfo::PixelsPerInch(), screenPixelsPerInch());
    EXPECT_GT(screenPixelsPerInch(), 0);
}

TEST(WidgetAppearanceTest, AWidgetShowsTheFontColourAndBackground)
{
    QLabel label;
    // The record carries the text colour too, so one call sets both the font and the palette's
    // text.
    applyFont(&label, FontInfo("Times New Roman", 12, 0x000000FF, FontStyle{false, true, false, false}));
    applyBackground(&label, 0x0000FF00);
    EXPECT_EQ(label.font().pointSize(), 12);
    EXPECT_TRUE(label.font().italic());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_TRUE(label.autoFillBackground());

    // A list paints its lines on its base colour.
    QListWidget list;
    // For a list the background goes to Base and the font colour to Text, where the label above
    // used Window and WindowText.
    applyBackground(&list, 0x00800080);
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(128, 0, 128));
    applyFont(&list, FontInfo("Arial", 9, 0x00FFFFFF));
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(255, 255, 255));
}

} // namespace
} // namespace wavenest::test
