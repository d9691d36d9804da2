#include "platform/QtPlacementWindow.h"
#include "settings/Placemnt.h"
#include "support/TempDir.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace wavenest::test {
namespace {

TEST(QtPlacementWindow, ReportsTheNormalRectangleAndTheShowState)
{
    QWidget window;
    window.setObjectName("SomeForm");
    window.setGeometry(30, 40, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QtPlacementWindow placed(window);
    EXPECT_EQ(placed.OwnerName(), "SomeForm");

    WindowPlacement placement;
    ASSERT_TRUE(placed.GetWindowPlacement(placement));
    EXPECT_EQ(placement.showCmd, ShowCommand::ShowNormal);
    EXPECT_EQ(placement.left, 30);
    EXPECT_EQ(placement.top, 40);
    EXPECT_EQ(placement.right, 330);
    EXPECT_EQ(placement.bottom, 240);

    window.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(placed.GetWindowPlacement(placement));
    EXPECT_EQ(placement.showCmd, ShowCommand::ShowMaximized);
    EXPECT_EQ(placement.right - placement.left, 300) << "the normal rectangle, not the maximised one";
}

TEST(QtPlacementWindow, PutsTheWindowBackThroughItsPlacementComponent)
{
    TempCurrentDir folder;
    {
        // The first window and its placement are gone before the second window is made, so the
        // geometry can come back only through the file.
        QWidget window;
        window.setGeometry(50, 60, 320, 240);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QtPlacementWindow placed(window);
        TPlacement placement(placed, ".\\wavenest.ini", "Window");
        placement.SavePlacement();
    }
    QWidget window;
    // A different start geometry, so that the match below cannot come about without the restore.
    window.setGeometry(0, 0, 100, 100);
    QtPlacementWindow placed(window);
    // The name differs in case from the one saved under, and the same file must still be found.
    TPlacement placement(placed, ".\\WAVENEST.INI", "Window");
    placement.RestorePlacement();
    EXPECT_EQ(window.geometry(), QRect(50, 60, 320, 240));
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
}

TEST(QtPlacementWindow, AMaximisedOrMinimisedPlacementNeverStartsAsAnIcon)
{
    QWidget window;
    QtPlacementWindow placed(window);
    WindowPlacement placement;
    placement.left = 10;
    placement.top = 20;
    placement.right = 210;
    placement.bottom = 220;

    placement.showCmd = ShowCommand::ShowMaximized;
    placed.SetWindowPlacement(placement);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);

    placement.showCmd = ShowCommand::ShowMinimized;
    placed.SetWindowPlacement(placement);
    // Minimised comes back as a normal window, and the maximised state of the step before is
    // cleared as well.
    EXPECT_EQ(window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    EXPECT_EQ(window.geometry(), QRect(10, 20, 200, 200));

    // showCmd is still ShowMinimized here; the flag alone turns the result from normal to
    // maximised.
    placement.flags = PlacementFlags::RestoreToMaximized;
    placed.SetWindowPlacement(placement);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

} // namespace
} // namespace wavenest::test
