/*
 * Checks how TTabListBox turns percentages of its width into tab stops, places the tabbed parts of
 * a line, and keeps its lines sorted. Percentage text goes in through SetTabPercentages, and the
 * stops that follow from it and the current width are compared with those of ComputeTabStops,
 * which needs no widget. The sorting tests fill lists in different ways and compare the resulting
 * order, since lines differing only in case tie and must keep the order they were added in.
 */
#include "support/CaseName.h"
#include "ui/Tablist.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

#include <vector>

namespace wavenest {
namespace {

using Stops = std::vector<std::int16_t>;

// With a base width of 8 a quarter character is 2 pixels: 50 percent of 305 is about 152 pixels,
// or 76 units, and the extent is twice the width.
TEST(TabListBox, StopsAreAShareOfTheWidthInQuarterCharacters)
{
    TTabListBox::PercentageArray half{50, 100};
    const auto layout = TTabListBox::ComputeTabStops(305, half, 8);
    EXPECT_EQ(layout.stops, Stops({76, 152}));
    EXPECT_EQ(layout.extent, 610);

    // A zero ends the list, so the 50 behind it makes no stop.
    TTabListBox::PercentageArray none{0, 50};
    EXPECT_TRUE(TTabListBox::ComputeTabStops(305, none, 8).stops.empty());

    TTabListBox::PercentageArray wide{200};
    EXPECT_THROW(TTabListBox::ComputeTabStops(40000, wide, 1), RangeError);
    // Twice 40000 is 80000, refused even though these percentages yield no stops.
    EXPECT_THROW(TTabListBox::ComputeTabStops(40000, none, 8), RangeError); // extent above 65535
}

// The two pointers choose the check: readBack set means the text is accepted, message set means an
// EOrderException with that text, and both null means a ConvertError.
struct PercentageCase {
    const char* name;
    const char* text;
    const char* readBack; // null: the text is refused
    const char* message; // the EOrderException's text, null for the conversion error
};

class TabPercentages : public ::testing::TestWithParam<PercentageCase> { };

TEST_P(TabPercentages, ParseOrRefuse)
{
    const PercentageCase& c = GetParam();
    TTabListBox list;
    // Valid percentages go in first, so that a refused text can be shown to leave them untouched.
    list.SetTabPercentages("10, 20");
    if (c.readBack) {
        list.SetTabPercentages(c.text);
        EXPECT_EQ(list.GetTabPercentages(), c.readBack);
        return;
    }
    if (c.message) {
        try {
            list.SetTabPercentages(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const EOrderException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    } else {
        EXPECT_THROW(list.SetTabPercentages(c.text), ConvertError);
    }
    EXPECT_EQ(list.GetTabPercentages(), "10, 20");
}

constexpr const char* Increasing = "Tab percentage values must be in increasing order";
constexpr const char* Between = "Tab percentage values must be between 0 and 200";

// Numbers are separated either by commas, with blanks allowed around them, or by blanks alone;
// mixing the two is a conversion error. $1E is read as hexadecimal 30. Reading stops after ten
// values, so even an x in eleventh place is not noticed. A leading 0 is accepted as text, though
// it yields no stops.
INSTANTIATE_TEST_SUITE_P(Cases, TabPercentages,
                         ::testing::Values(PercentageCase{"comma_separated", "50, 100", "50, 100", nullptr},
                                           PercentageCase{"blank_separated", "50 100", "50, 100", nullptr},
                                           PercentageCase{"blanks_and_hex", "  5 ,$1E,  200 ", "5, 30, 200", nullptr},
                                           PercentageCase{"mixed_separators", "10 20, 30", nullptr, nullptr},
                                           PercentageCase{"decreasing", "100, 50", nullptr, Increasing},
                                           PercentageCase{"repeated", "50, 50", nullptr, Increasing},
                                           PercentageCase{"above_200", "0, 250", nullptr, Between},
                                           PercentageCase{"negative", "-1", nullptr, Between},
                                           PercentageCase{"empty_text", "", nullptr, nullptr},
                                           PercentageCase{"trailing_comma", "50,", nullptr, nullptr},
                                           PercentageCase{"eleventh_value_dropped", "1,2,3,4,5,6,7,8,9,10,11",
                                                          "1, 2, 3, 4, 5, 6, 7, 8, 9, 10", nullptr},
                                           PercentageCase{"eleventh_value_not_read", "1,2,3,4,5,6,7,8,9,10,x",
                                                          "1, 2, 3, 4, 5, 6, 7, 8, 9, 10", nullptr},
                                           PercentageCase{"starting_at_zero", "0, 50", "0, 50", nullptr}),
                         test::CaseName());

TEST(TabListBox, WideningMovesTheStopsAndHeightAloneSendsNothing)
{
    TTabListBox list;
    list.resize(305, 100);
    // Qt holds back a hidden widget's resize event until it is shown, so the list must be on
    // screen for the resizes below to take effect at once.
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.SetTabPercentages("50, 100");
    // Asked for and not written as a number, so the expected stops follow whatever base width
    // applies where the test runs.
    const int b = TTabListBox::DialogBaseWidth();
    TTabListBox::PercentageArray half{50, 100};
    EXPECT_EQ(list.TabStops(), TTabListBox::ComputeTabStops(305, half, b).stops);
    EXPECT_EQ(list.HorizontalExtent(), 610);

    QSignalSpy sent(&list, &TTabListBox::tabStopsChanged);
    list.resize(305, 300);
    EXPECT_EQ(sent.count(), 0);
    list.resize(610, 300);
    EXPECT_EQ(sent.count(), 1);
    EXPECT_EQ(list.TabStops(), TTabListBox::ComputeTabStops(610, half, b).stops);
    EXPECT_EQ(list.HorizontalExtent(), 1220);

    // The refused text must neither send the signal nor move the stops, so the count stays at 1.
    EXPECT_THROW(list.SetTabPercentages("60, 30"), EOrderException);
    EXPECT_EQ(sent.count(), 1);
    EXPECT_EQ(list.TabStops(), TTabListBox::ComputeTabStops(610, half, b).stops);

    list.SetTabPercentages("0, 50");
    EXPECT_TRUE(list.TabStops().empty());
}

// The stops are pixels here, not quarter characters: at base width 8, a stop of 150 units would
// put the part at 300. The part behind a TAB goes to the first stop beyond the text before it.
TEST(TabListBox, PartsStartAtTheNextStopBehindTheText)
{
    const QFontMetrics metrics(QFont("DejaVu Sans", 9));
    // Measured because it depends on the font: a name 40 pixels wide gives (40 / 64 + 1) * 64 =
    // 64, and one of exactly 64 gives 128.
    const int name = metrics.horizontalAdvance("Debian");
    EXPECT_EQ(TTabListBox::PartPositions("Debian\twww.debian.org", {150, 300}, metrics, 8), std::vector<int>({0, 150}));
    // A first part reaching past the first stop moves the second to the next.
    const QString longName(60, QLatin1Char('W'));
    EXPECT_EQ(TTabListBox::PartPositions(longName + "\tx", {10, 100000}, metrics, 8), std::vector<int>({0, 100000}));
    // Without set stops, the standard stops every 64 pixels (b = 8).
    EXPECT_EQ(TTabListBox::PartPositions("Debian\tx", {}, metrics, 8), std::vector<int>({0, (name / 64 + 1) * 64}));
}

TEST(TabListBox, ScrollsOverTwiceItsWidth)
{
    TTabListBox list;
    list.resize(300, 120);
    list.SetTabPercentages("50, 100");
    list.SetItemHeight(16);
    list.addItem("Debian\twww.debian.org");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 16);
    // The scroll range is the extent, twice 300, less what the viewport shows at once.
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 600 - list.viewport()->width());
}

QStringList linesOf(const TTabListBox& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

// The compare works on lower case: the underscore (95) comes before a (97), whereas upper case
// would put it behind Z (90).
TEST(TabListBox, SortedLinesIgnoreCaseAndKeepTheOrderOfEqualOnes)
{
    TTabListBox list;
    list.SetSorted(true);
    for (const char* line : {"Zebra\tz.org", "apple\ta.org", "Mango\tm.org", "APPLE\ta.org", "banana\tb.org",
                             "apple\ta.org", "_under\tu.org", "Apple\ta.org"})
        list.addItem(line);
    EXPECT_EQ(linesOf(list),
              QStringList({"_under\tu.org", "apple\ta.org", "APPLE\ta.org", "apple\ta.org", "Apple\ta.org",
                           "banana\tb.org", "Mango\tm.org", "Zebra\tz.org"}));

    // Turning sorting on later sorts what is there, equal lines in their order.
    TTabListBox later;
    later.addItems({"b", "B", "a", "A", "c"});
    EXPECT_EQ(linesOf(later), QStringList({"b", "B", "a", "A", "c"}));
    later.SetSorted(true);
    EXPECT_EQ(linesOf(later), QStringList({"a", "A", "b", "B", "c"}));
    later.addItem("0");
    later.addItem("C");
    EXPECT_EQ(linesOf(later), QStringList({"0", "a", "A", "b", "B", "c", "C"}));
}

TEST(TabListBox, ManyLinesAtOnceSortAsOneAtATime)
{
    // Pieces whose case folding is special: sharp s, dotted and dotless i,
    // the three sigmas, the Kelvin sign, letters beyond 16 bits (Deseret),
    // combining marks, and TABs, digits and punctuation around the letters.
    const QStringList pieces = {"a",
                                "A",
                                "Z",
                                "_",
                                "0",
                                "\t",
                                u8"\u00DF",
                                u8"\u1E9E",
                                "SS",
                                "ss",
                                u8"\u0130",
                                u8"\u0131",
                                "I",
                                "i",
                                u8"\u03A3",
                                u8"\u03C3",
                                u8"\u03C2",
                                u8"\u212A",
                                "k",
                                "K",
                                u8"\u00E9",
                                u8"\u00C9",
                                u8"e\u0301",
                                u8"\U0001F600",
                                u8"\U00010400",
                                u8"\U00010428",
                                "~"};
    // A fixed seed makes the lines the same on each run, and taking remainders avoids the standard
    // distributions, whose results may differ between libraries.
    std::mt19937 random(9);
    QStringList lines;
    for (int i = 0; i < 3000; ++i) {
        QString line;
        // The count n is drawn once per line and is 0 to 4, so empty and repeated lines occur and
        // give the sort many ties.
        for (int k = 0, n = static_cast<int>(random() % 5); k < n; ++k)
            line += pieces[static_cast<qsizetype>(random() % static_cast<unsigned>(pieces.size()))];
        lines << line;
    }
    // This list is the reference: its lines are placed one by one, and the batch must match it
    // exactly, including the order of ties such as a and A.
    TTabListBox oneAtATime;
    oneAtATime.SetSorted(true);
    for (const QString& line : lines)
        oneAtATime.addItem(line);
    TTabListBox atOnce;
    atOnce.SetSorted(true);
    atOnce.addItems(lines);
    EXPECT_EQ(linesOf(atOnce), linesOf(oneAtATime));
    // More lines into a filled list go to their places among the others.
    atOnce.addItems({"b", "B", u8"\u00DF"});
    for (const QString& line : QStringList{"b", "B", u8"\u00DF"})
        oneAtATime.addItem(line);
    EXPECT_EQ(linesOf(atOnce), linesOf(oneAtATime));
}

} // namespace
} // namespace wavenest
