#include "support/gui_ModalBox.h"
#include "support/gui_PrivateDisplay.h"
#include "ui/ProbDlg.h"
#include "ui/WnSplash.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace wavenest {
namespace {

TEST(WavenestSplash, ShowsTitleAndVersionOnTopWithoutBorder)
{
    TWavenestSplash splash;
    EXPECT_EQ(versionText(), "Version 1.20");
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

TEST(WavenestSplash, StepsAsideWhileABoxOfTheStartIsOpen)
{
    TWavenestSplash splash;
    splash.ShowAndPaint();
    test::ModalBox boxes;
    boxes.expect("Problem").inspect([&](QWidget*) { EXPECT_FALSE(splash.isVisible()); }).press("OK");
    ShowProblem(std::string("The file x.sdb does not exist!!"), std::string("Give a file that exists."),
                HelpTopic::None);
    boxes.verify();
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isVisible(); }, 2000)) << "back once the box is closed";

    // Hidden by the start when it is done, no later box brings it back.
    splash.hide();
    boxes.expect("Problem").press("OK");
    ShowProblem(std::string("Later"), std::string("Later"), HelpTopic::None);
    boxes.verify();
    QTest::qWait(50);
    EXPECT_FALSE(splash.isVisible());
}

// The start hides and releases the splash while it still stands aside for a
// box that has just closed: its queued return must not bring it back, nor
// touch it once it is gone.
TEST(WavenestSplash, HiddenAndReleasedRightAfterABoxItStaysGone)
{
    QPointer<TWavenestSplash> splash(new TWavenestSplash);
    splash->ShowAndPaint();
    test::ModalBox boxes;
    boxes.expect("Problem").press("OK");
    ShowProblem(std::string("The file x.sdb does not exist!!"), std::string("Give a file that exists."),
                HelpTopic::None);
    boxes.verify();

    splash->hide();
    splash->deleteLater();
    bool seenAgain = false;
    for (int tick = 0; tick < 30; ++tick) {
        QTest::qWait(10);
        seenAgain = seenAgain || (splash && splash->isVisible());
    }
    EXPECT_FALSE(seenAgain);
    EXPECT_TRUE(splash.isNull());
}

// How many pixels of the screen area are close to the colour, read back from
// the X server itself (what a person sees), not from Qt's own buffer.
int pixelsOnScreen(const QRect& area, const QColor& colour)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return -1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                          static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                                          static_cast<std::uint16_t>(area.width()),
                                          static_cast<std::uint16_t>(area.height()), ~0u),
                            nullptr),
        &std::free);
    int count = -1;
    if (image && image->depth == 24) {
        count = 0;
        const std::uint8_t* pixel = xcb_get_image_data(image.get());
        const int length = xcb_get_image_data_length(image.get());
        for (int i = 0; i + 3 < length; i += 4) {
            // 32 bits per pixel, blue in the lowest byte.
            if (std::abs(pixel[i] - colour.blue()) < 40 && std::abs(pixel[i + 1] - colour.green()) < 40 &&
                std::abs(pixel[i + 2] - colour.red()) < 40)
                ++count;
        }
    }
    xcb_disconnect(connection);
    return count;
}

// Run by the test below in a child process on a private X server: the splash
// is on the screen, painted, as soon as ShowAndPaint returns, before any
// event loop runs (the main window's creation follows at once).
TEST(WavenestSplashOnX, DISABLED_IsPaintedWhenShowAndPaintReturns)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Each start is a race with the server's mapping of the window: a few.
    for (int start = 0; start < 5; ++start) {
        TWavenestSplash splash;
        splash.ShowAndPaint();
        const QPoint origin = splash.geometry().topLeft();
        const QRect title(splash.TitlePanel->mapTo(&splash, QPoint(0, 0)) + origin, splash.TitlePanel->size());
        const QRect version(splash.VersionLabel->mapTo(&splash, QPoint(0, 0)) + origin, splash.VersionLabel->size());
        EXPECT_GT(pixelsOnScreen(title, Qt::blue), 200) << "the blue title text, start " << start;
        EXPECT_GT(pixelsOnScreen(title, QColor(192, 192, 192)), 5000) << "the silver panel, start " << start;
        EXPECT_GT(pixelsOnScreen(version, QColor(0, 128, 128)), 50) << "the teal version text, start " << start;
    }
}

TEST(WavenestSplashOnX, TitleAndVersionAreOnTheScreenBeforeTheEventLoopRuns)
{
    test::PrivateDisplay display;
    if (!display.usable())
        GTEST_SKIP() << "no private X server (Xvfb) could be started";
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", QString::fromStdString(display.name()));
    // The one test runs whole, whatever shard of the program this is.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=WavenestSplashOnX.DISABLED_IsPaintedWhenShowAndPaintReturns"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
} // namespace wavenest
