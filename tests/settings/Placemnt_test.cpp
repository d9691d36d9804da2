/*
 * Checks how a window's placement travels to and from an INI file, with a fake window in place of
 * a real one. Saving pulls the placement from the window and writes it as ten keys; restoring
 * reads the keys back and hands the window a placement only if the stored rectangle and ranges
 * hold up. The tests compare the exact file bytes and look at what the fake window recorded. They
 * run in a temporary current directory, because the file name is relative.
 */
#include "settings/Errors.h"
#include "settings/Placemnt.h"
#include "settings/ProfileFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace wavenest;
using wavenest::test::readFileBytes;
using wavenest::test::TempCurrentDir;
using wavenest::test::writeFileBytes;

namespace {

// A window without a window system: it reports and records placements.
class FakeWindow : public PlacementWindow {
public:
    WindowPlacement current;
    std::optional<WindowPlacement> applied;
    bool canReport = true;
    int reports = 0;

    bool GetWindowPlacement(WindowPlacement& placement) override
    {
        ++reports;
        if (!canReport)
            return false;
        // The caller fills in length before asking, as the Win32 call of this name requires; 22 is
        // the size of the 16-bit record.
        EXPECT_EQ(placement.length, 22);
        placement = current;
        return true;
    }
    void SetWindowPlacement(const WindowPlacement& placement) override { applied = placement; }
    std::string OwnerName() const override { return "SiteSummaryDialogBox"; }
};

struct PlacementTest : ::testing::Test {
    TempCurrentDir dir;
    FakeWindow window;
    // Keeps a reference to window, so window must be declared before it. The lower-case name
    // differs from the file made by given(), so these tests also lean on the lookup that ignores
    // case.
    TPlacement placement{window, ".\\wavenest.ini", "Window"};

    void given(const std::string& bytes) { writeFileBytes(dir.file("WAVENEST.INI"), bytes); }
    std::string bytes() const { return readFileBytes(dir.file("WAVENEST.INI")); }
};

WindowPlacement sample()
{
    WindowPlacement p;
    p.flags = PlacementFlags::RestoreToMaximized;
    p.showCmd = ShowCommand::ShowMaximized;
    p.minX = -1;
    p.minY = -1;
    p.maxX = -4;
    p.maxY = -4;
    p.left = -200;
    p.top = 30;
    p.right = 620;
    p.bottom = 470;
    return p;
}

} // namespace

TEST_F(PlacementTest, SectionDefaultsToTheOwnersName)
{
    const TPlacement plain(window);
    EXPECT_EQ(plain.Section(), "SiteSummaryDialogBox");
    EXPECT_EQ(plain.IniFileName(), "");
    EXPECT_EQ(TPlacement(window, ".\\wavenest.ini", "").Section(), "SiteSummaryDialogBox");
    EXPECT_EQ(placement.Section(), "Window");
}

TEST_F(PlacementTest, WithoutAFileNameNothingIsReadOrWritten)
{
    given("[SiteSummaryDialogBox]\nPlaceNormPosL=1\nPlaceNormPosR=100\n");
    TPlacement plain(window);
    plain.SavePlacement();
    plain.RestorePlacement();
    // Zero reports shows that saving stops before it even asks the window.
    EXPECT_EQ(window.reports, 0);
    EXPECT_FALSE(window.applied);
    EXPECT_EQ(bytes(), "[SiteSummaryDialogBox]\nPlaceNormPosL=1\nPlaceNormPosR=100\n");
}

TEST_F(PlacementTest, SaveWritesTheTenKeysInOrderAndRestorePutsTheWindowBack)
{
    given("; settings\r\n[Recent Files]\r\nFile1=A.SDB\r\n");
    window.current = sample();
    placement.SavePlacement();
    EXPECT_EQ(bytes(),
              "; settings\r\n[Recent Files]\r\nFile1=A.SDB\r\n\r\n[Window]\r\n"
              "PlaceFlags=2\r\nPlaceShowCmd=3\r\nPlaceMinPosX=-1\r\nPlaceMinPosY=-1\r\n"
              "PlaceMaxPosX=-4\r\nPlaceMaxPosY=-4\r\nPlaceNormPosL=-200\r\nPlaceNormPosT=30\r\n"
              "PlaceNormPosR=620\r\nPlaceNormPosB=470\r\n");

    // A second window starts with nothing applied, so what it receives can only come from the
    // file. File and section are spelled in another case on purpose.
    FakeWindow other;
    TPlacement(other, ".\\WAVENEST.INI", "window").RestorePlacement();
    ASSERT_TRUE(other.applied);
    EXPECT_EQ(*other.applied, sample());
    EXPECT_EQ(other.applied->length, 22);
}

TEST_F(PlacementTest, RestoreNeedsARectangleWithLeftBeforeRight)
{
    const char* const sections[] = {
        "", // nothing stored
        "[Window]\nPlaceNormPosL=100\nPlaceNormPosR=100\n", // empty
        "[Window]\nPlaceNormPosL=300\nPlaceNormPosR=100\n", // inverted
    };
    for (const char* text : sections) {
        given(text);
        placement.RestorePlacement();
        EXPECT_FALSE(window.applied) << text;
    }
    // Left is hexadecimal, 0x10 = 16, and 16 < 200 lets the rectangle pass. The unreadable show
    // command does not block the restore.
    given("[Window]\nPlaceNormPosL=0x10\nPlaceNormPosR=200\nPlaceShowCmd=junk\n");
    placement.RestorePlacement();
    ASSERT_TRUE(window.applied);
    EXPECT_EQ(window.applied->left, 16);
    EXPECT_EQ(window.applied->showCmd, ShowCommand::ShowNormal); // the default of an unreadable value
}

TEST_F(PlacementTest, ValuesOutsideTheirRangeRaiseAndApplyNothing)
{
    // Each text has a right edge of 100 and no left edge, so the rectangle is not what stops the
    // restore; the one bad value is. -1 and 65536 lie just outside 0 to 65535, 32768 and -32769
    // just outside -32768 to 32767.
    const char* const sections[] = {
        "[Window]\nPlaceFlags=-1\nPlaceNormPosR=100\n",
        "[Window]\nPlaceShowCmd=65536\nPlaceNormPosR=100\n",
        "[Window]\nPlaceNormPosB=32768\nPlaceNormPosR=100\n",
        "[Window]\nPlaceMinPosX=-32769\nPlaceNormPosR=100\n",
        "[Window]\nPlaceNormPosT=99999999999999999999\nPlaceNormPosR=100\n", // beyond 64 bits
    };
    for (const char* text : sections) {
        given(text);
        EXPECT_THROW(placement.RestorePlacement(), RangeError) << text;
        EXPECT_FALSE(window.applied) << text;
    }
    // The limits themselves are accepted.
    given("[Window]\nPlaceFlags=65535\nPlaceMinPosX=-32768\nPlaceNormPosR=32767\n");
    placement.RestorePlacement();
    ASSERT_TRUE(window.applied);
    EXPECT_EQ(window.applied->flags, 65535);
    EXPECT_EQ(window.applied->minX, -32768);
}

TEST_F(PlacementTest, AWindowThatCannotReportAbortsSilentlyAndWritesNothing)
{
    window.canReport = false;
    try {
        placement.SavePlacement();
        FAIL() << "no abort";
    } catch (const SilentAbort& abort) {
        EXPECT_STREQ(abort.what(), "Unable to retrieve window placement");
    }
    // Both spellings are checked, since a file system that respects case could hold either.
    EXPECT_FALSE(std::filesystem::exists(dir.file("WAVENEST.INI")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("wavenest.ini")));
}

TEST_F(PlacementTest, ARefusedWriteRaisesTheWriteError)
{
    given("[Window]\nPlaceFlags=0\n");
    std::filesystem::permissions(dir.file("WAVENEST.INI"), std::filesystem::perms::owner_read);
    window.current = sample();
    try {
        placement.SavePlacement();
        FAIL() << "the write was not refused";
    } catch (const InOutError& error) {
        // The message carries the name as given to TPlacement, not the spelling found on disk.
        EXPECT_STREQ(error.what(), "Unable to write to .\\wavenest.ini");
    }
    EXPECT_EQ(bytes(), "[Window]\nPlaceFlags=0\n");
}
