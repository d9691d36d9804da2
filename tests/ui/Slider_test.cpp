/*
 * Checks the slider's value rules, thumb geometry, painting and mouse dragging without the main
 * window around it. Many tests put the slider into the rating setup first, then set values or feed
 * it mouse calls and read back Value, ThumbRect or grabbed pixels. Thumb position and value are
 * tied by whole-number division in both directions, so many expected numbers depend on its
 * rounding. A drag needs a left press inside the thumb before any move counts.
 */
#include "support/CaseName.h"
#include "ui/Slider.h"

#include "settings/Errors.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace wavenest {
namespace {

// The main window's rating slider, as the window sets it up.
void makeRating(TSlider& s)
{
    // The tests rely on the geometry this gives: values 0 to 5 and a thumb 10 wide and 16 high
    // with 63 pixels of travel.
    setUpRatingSlider(s);
    s.grab(); // the first paint places the thumb
}

struct Changes {
    std::vector<int> values;
    void watch(TSlider& s)
    {
        // The handler keeps a pointer to this object, so it must stay where it is for as long as
        // the slider can report.
        s.OnValueChange = [this](TSlider* sender) { values.push_back(sender->Value()); };
    }
};

TEST(Slider, StartsWithItsDefaults)
{
    TSlider s;
    EXPECT_EQ(s.size(), QSize(50, 200));
    EXPECT_EQ(s.Orientation(), slVertical);
    EXPECT_EQ(s.Minimum(), 0);
    EXPECT_EQ(s.Maximum(), 100);
    EXPECT_EQ(s.TrackWidth(), 10);
    EXPECT_EQ(s.ThumbHeight(), 20);
    EXPECT_TRUE(s.Ctl3D());
    EXPECT_EQ(s.ThumbRect().left, -1);
    // 2 names no orientation; the cast gets it past the compiler so that the run-time check is
    // reached.
    EXPECT_THROW(s.SetOrientation(static_cast<TSliderOrientation>(2)), RangeError);
}

TEST(Slider, ValueIsClampedAndOnlyAChangeIsReported)
{
    TSlider s;
    makeRating(s);
    Changes changes;
    changes.watch(s);
    // Clamped to 0, the value it already has, so nothing is reported. 9 then becomes 5, and the
    // following 5 is again no change.
    s.SetValue(-3);
    s.SetValue(9);
    s.SetValue(5);
    s.SetValue(2);
    EXPECT_EQ(changes.values, std::vector<int>({5, 2}));

    s.SetValue(4);
    s.SetMaximum(3); // below Value: Value follows
    s.SetMinimum(-2);
    // Value is 3 here, still inside 1 to 3, so neither change of the minimum reports; the 0 set
    // next is raised to 1.
    s.SetMinimum(1);
    s.SetValue(0);
    EXPECT_EQ(changes.values, std::vector<int>({5, 2, 4, 3, 1}));
}

TEST(Slider, RatingThumbPlacesAndTrackRows)
{
    TSlider s;
    makeRating(s);
    std::vector<int> lefts;
    for (int v = 0; v <= 5; ++v) {
        s.SetValue(static_cast<std::int16_t>(v));
        lefts.push_back(s.ThumbRect().left);
        EXPECT_EQ(s.ThumbRect().right - s.ThumbRect().left, 10);
        EXPECT_EQ(s.ThumbRect().bottom, 16);
    }
    // Each left edge is value * 63 / 5 rounded down: 3 gives 37.8, so 37.
    EXPECT_EQ(lefts, std::vector<int>({0, 12, 25, 37, 50, 63}));

    s.SetValue(0);
    const QImage image = s.grab().toImage();
    // Column 40 is clear of the thumb, which covers columns 0 to 9 at value 0, and row 0 lies
    // above the track.
    const QColor background = image.pixelColor(40, 0);
    for (int row = 0; row < 16; ++row) {
        const bool onTrack = row >= 5 && row <= 10;
        EXPECT_EQ(image.pixelColor(40, row) != background, onTrack) << "row " << row;
    }
    EXPECT_EQ(image.pixelColor(40, 7), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(5, 7), QColor(0, 0, 128));
}

struct DragCase {
    const char* name;
    int from;
    int movement;
    int result;
};

class RatingDrag : public ::testing::TestWithParam<DragCase> { };

// The change is added to the value at the press and rounds toward zero both ways: 13 * 5 / 63
// gives 1 and -12 * 5 / 63 gives 0.
TEST_P(RatingDrag, ChangesByFiveTimesTheMovementDivSixtyThree)
{
    const DragCase c = GetParam();
    TSlider s;
    makeRating(s);
    s.SetValue(static_cast<std::int16_t>(c.from));
    const int x = s.ThumbRect().left + 5;
    s.MouseDown(Qt::LeftButton, x, 8);
    ASSERT_TRUE(s.Dragging());
    // Row 40 is far below the slider; a horizontal drag goes by x alone.
    s.MouseMove(x + c.movement, 40);
    EXPECT_EQ(s.Value(), c.result);
    s.MouseUp(Qt::LeftButton);
    EXPECT_FALSE(s.Dragging());
}

INSTANTIATE_TEST_SUITE_P(Cases, RatingDrag,
                         ::testing::Values(DragCase{"short_of_a_step", 0, 12, 0}, DragCase{"one_step", 0, 13, 1},
                                           DragCase{"the_whole_track", 0, 63, 5},
                                           DragCase{"stops_at_the_maximum", 0, 500, 5},
                                           DragCase{"short_of_a_step_back", 3, -12, 3},
                                           DragCase{"one_step_back", 3, -13, 2},
                                           DragCase{"stops_at_the_minimum", 3, -500, 0}),
                         test::CaseName());

TEST(Slider, OnlyALeftPressOnTheThumbStartsADrag)
{
    TSlider s;
    makeRating(s);
    s.MouseDown(Qt::LeftButton, 40, 8); // the track beside the thumb
    EXPECT_FALSE(s.Dragging());
    s.MouseDown(Qt::RightButton, 3, 8);
    EXPECT_FALSE(s.Dragging());
    s.MouseDown(Qt::LeftButton, 10, 8); // right edge lies outside
    EXPECT_FALSE(s.Dragging());
    s.MouseDown(Qt::LeftButton, 9, 15);
    EXPECT_TRUE(s.Dragging());
    s.MouseUp(Qt::RightButton);
    EXPECT_TRUE(s.Dragging());
    // Movement counts from the press at 9, not from the thumb's edge: 26 * 5 / 63 gives 2.
    s.MouseMove(9 + 26, 0);
    EXPECT_EQ(s.Value(), 2);
}

TEST(Slider, DragWithTheMouseInAWindow)
{
    TSlider s;
    makeRating(s);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    QTest::mouseMove(&s, QPoint(5 + 26, 8));
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, QPoint(5 + 26, 8));
    EXPECT_EQ(s.Value(), 2);
    // The thumb stands at the place of value 2, not at the 26 pixels the mouse moved.
    EXPECT_EQ(s.ThumbRect().left, 25);
    EXPECT_FALSE(s.Dragging());
}

TEST(Slider, VerticalRunsFromTheBottomUp)
{
    TSlider s; // 50 x 200, thumb 20, 0..100
    EXPECT_EQ(s.ThumbRect().left, -1);
    s.SetValue(100);
    EXPECT_EQ(s.ThumbRect().top, 0);
    s.SetValue(0);
    EXPECT_EQ(s.ThumbRect().bottom, 200);
    EXPECT_EQ(s.ThumbRect().top, 180);

    s.MouseDown(Qt::LeftButton, 25, 190);
    // A smaller y means a larger value here: 90 * 100 / 180 adds 50 to 0.
    s.MouseMove(25, 190 - 90); // up half the travel of 180
    EXPECT_EQ(s.Value(), 50);
}

TEST(Slider, DisabledThumbIsGrey)
{
    TSlider s;
    makeRating(s);
    s.SetValue(2);
    s.setEnabled(false);
    const QImage image = s.grab().toImage();
    EXPECT_EQ(image.pixelColor(s.ThumbRect().left + 4, 7), QColor(128, 128, 128));
    s.setEnabled(true);
    EXPECT_EQ(s.grab().toImage().pixelColor(s.ThumbRect().left + 4, 7), QColor(0, 0, 128));
}

TEST(Slider, DragBeyondSixteenBitsIsARangeErrorAndKeepsTheValue)
{
    TSlider s;
    s.resize(30, 20);
    s.SetOrientation(slHoriz);
    s.SetThumbHeight(10);
    s.SetMinimum(-32768);
    s.SetMaximum(32767);
    s.SetValue(32000);
    const int x = s.ThumbRect().left + 2;
    s.MouseDown(Qt::LeftButton, x, 5);
    // The travel is 30 - 10 = 20 for a range of 65535, so 5 pixels add 16383 and 48383 no longer
    // fits in 16 bits.
    EXPECT_THROW(s.MouseMove(x + 5, 5), RangeError);
    EXPECT_EQ(s.Value(), 32000);
}

TEST(Slider, AnEmptyRangeDoesNotDivideByZero)
{
    TSlider s;
    makeRating(s);
    // Minimum and maximum are now both 0, so placing the thumb cannot divide by the range.
    s.SetMaximum(0);
    s.grab();
    EXPECT_EQ(s.ThumbRect().left, 0);
    // Ten pixels wide with a thumb of ten makes the travel 0, which is the divisor when a drag is
    // turned into a value.
    s.resize(10, 16); // no travel left for the thumb
    s.MouseDown(Qt::LeftButton, 2, 8);
    s.MouseMove(30, 8);
    EXPECT_EQ(s.Value(), 0);
}

} // namespace
} // namespace wavenest
