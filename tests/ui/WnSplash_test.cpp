#include "ui/WnSplash.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace wavenest {
namespace {

TEST(WavenestSplash, ShowsTitleAndVersionOnTopWithoutBorder)
{
    TWavenestSplash splash;
    EXPECT_EQ(VersionText(), "Version 1.20");
    EXPECT_EQ(splash.VersionLabel->text(), "Version 1.20");
    EXPECT_TRUE(splash.BetaVersionLabel->text().isEmpty());
    EXPECT_EQ(splash.TitlePanel->text(), "Wavenest");
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(splash.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(0, 0, 128));

    splash.ShowAndPaint();
    EXPECT_TRUE(splash.isVisible());
    const QRect screen = splash.screen()->availableGeometry();
    EXPECT_LE(std::abs(splash.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(splash.geometry().center().y() - screen.center().y()), 1);
}

} // namespace
} // namespace wavenest
