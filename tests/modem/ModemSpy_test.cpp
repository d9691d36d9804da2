#include "modem/FakeUart.h"
#include "modem/ModemSpy.h"
#include "settings/IniData.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include <sys/eventfd.h>
#include <unistd.h>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

class ModemSpyTest : public ::testing::Test {
protected:
    void SetUp() override { InitSettingsFileName(); }

    // The window over a machine with the given ports (COM1..COM4 bases);
    // with a notice, the machine tells when its port may become readable.
    TCorvaneModemSpy& make(std::array<std::uint16_t, 4> bases, int notice = -1)
    {
        auto fake = std::make_unique<FakeUart>();
        fake->bases = bases;
        fake->notice = notice;
        uart_ = fake.get();
        spy_ = std::make_unique<TCorvaneModemSpy>(nullptr, std::move(fake));
        return *spy_;
    }

    QColor face() const { return spy_->palette().color(QPalette::Button); }

    std::vector<QColor> lamps() const
    {
        return {spy_->shpRing->Color(), spy_->shpCts->Color(), spy_->shpDsr->Color(), spy_->shpDcd->Color(),
                spy_->shpRts->Color(),  spy_->shpDtr->Color(), spy_->shpRxd->Color(), spy_->shpTxd->Color()};
    }

    // Waits for the timer to read at least once more.
    bool polled(int times = 1)
    {
        const int from = uart_->reads;
        return QTest::qWaitFor([&] { return uart_->reads >= from + times; }, 2000);
    }

    TempCurrentDir folder_;
    FakeUart* uart_ = nullptr;
    std::unique_ptr<TCorvaneModemSpy> spy_;
};

TEST_F(ModemSpyTest, TheFirstInstalledPortIsWatchedFromTheStart)
{
    TCorvaneModemSpy& spy = make({0, 0x2F8, 0, 0});
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM2");
    EXPECT_EQ(spy.UartBase, 0x2F8);
    EXPECT_TRUE(spy.Timer->isActive());
    EXPECT_EQ(spy.Timer->interval(), 5);
    ASSERT_TRUE(polled());
    EXPECT_EQ(uart_->lastBase, 0x2F8);

    // COM1 is not installed: its caption, and nothing is read.
    spy.SetToCom1Click();
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM1");
    EXPECT_EQ(spy.UartBase, 0);
    const int reads = uart_->reads;
    QTest::qWait(50);
    EXPECT_EQ(uart_->reads, reads);
}

TEST_F(ModemSpyTest, WithNoPortTheCaptionStaysAndNothingIsRead)
{
    TCorvaneModemSpy& spy = make({0, 0, 0, 0});
    EXPECT_EQ(spy.windowTitle(), "Modem Status");
    EXPECT_EQ(spy.UartBase, 0);
    QTest::qWait(50);
    EXPECT_EQ(uart_->reads, 0);
}

// The lamps on the real window for the register values.
TEST_F(ModemSpyTest, TheLampsShowTheRegisterBits)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    const QColor off = face();
    const struct {
        const char* name;
        UartRegisters registers; // modem control, line status, modem status
        std::vector<QColor> lamps; // RING CTS DSR DCD RTS DTR RxD TxD
    } cases[] = {
        {"modem status 0xF0", {0x00, 0x40, 0xF0}, {Red, Red, Red, Red, off, off, off, off}},
        {"transmitter empty (line status 0x60)", {0x00, 0x60, 0x00}, {off, off, off, off, off, off, off, off}},
        {"data ready, sending (line status 0x01)", {0x00, 0x01, 0x00}, {off, off, off, off, off, off, Green, Green}},
        {"DTR and RTS (modem control 0x03)", {0x03, 0x40, 0x00}, {off, off, off, off, Red, Red, off, off}},
        {"ring alone (modem status 0x40)", {0x00, 0x40, 0x40}, {Red, off, off, off, off, off, off, off}},
    };
    for (const auto& c : cases) {
        uart_->registers = c.registers;
        ASSERT_TRUE(polled(2)) << c.name;
        EXPECT_EQ(lamps(), c.lamps) << c.name;
    }
}

// A read that fails puts the lamps out, shows nothing and keeps polling.
TEST_F(ModemSpyTest, AFailedReadLeavesTheLampsInTheButtonFaceAndPollsOn)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    uart_->registers = UartRegisters{0x03, 0x01, 0xF0};
    ASSERT_TRUE(polled(2));
    ModalBox boxes; // no box may appear
    uart_->registers.reset();
    ASSERT_TRUE(polled(3));
    EXPECT_EQ(lamps(), std::vector<QColor>(8, face()));
    EXPECT_TRUE(spy.Timer->isActive());
    boxes.verify();
}

TEST_F(ModemSpyTest, AMinimisedWindowReadsNothingAHiddenOnePolls)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    uart_->registers = UartRegisters{0x00, 0x40, 0x00};
    spy.show();
    ASSERT_TRUE(polled());
    spy.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.isMinimized(); }, 2000));
    // A window manager tells its own state changes late: the reads stop once
    // the minimised state has settled, within a quiet spell of 100 ms.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int before = uart_->reads;
            QTest::qWait(100);
            return uart_->reads == before;
        },
        3000));
    const int reads = uart_->reads;
    uart_->registers = UartRegisters{0x00, 0x40, 0xF0};
    QTest::qWait(60);
    EXPECT_EQ(uart_->reads, reads);
    EXPECT_EQ(spy.shpDcd->Color(), face()) << "not updated while minimised";

    spy.showNormal();
    ASSERT_TRUE(polled(2));
    EXPECT_EQ(spy.shpDcd->Color(), Red);

    spy.hide();
    ASSERT_TRUE(polled(2)) << "a hidden window polls";
}

// A port that nobody else uses cannot be read: the timer rests until the
// machine tells of a change, and polls every 5 ms again after it.
TEST_F(ModemSpyTest, TheTimerRestsWhileThePortCannotBeRead)
{
    const int notice = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ASSERT_GE(notice, 0);
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0}, notice);
    uart_->canReadNow = false;
    ASSERT_TRUE(polled());
    QTest::qWait(20);
    const int reads = uart_->reads;
    QTest::qWait(60);
    EXPECT_EQ(uart_->reads, reads);
    EXPECT_FALSE(spy.Timer->isActive());

    // Another process opens the port.
    uart_->canReadNow = true;
    uart_->registers = UartRegisters{0x00, 0x40, 0x80};
    const std::uint64_t one = 1;
    ASSERT_EQ(::write(notice, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    ASSERT_TRUE(polled(3));
    EXPECT_EQ(spy.shpDcd->Color(), Red);
    EXPECT_TRUE(spy.Timer->isActive());
    spy_.reset();
    ::close(notice);
}

TEST_F(ModemSpyTest, ThePopUpsCloseHidesTheWindowWhichGoesOnPolling)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spy));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 10), spy.mapToGlobal(QPoint(100, 10)));
    QApplication::sendEvent(spy.Panel1, &menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.PopupMenu1->isVisible(); }, 2000));
    EXPECT_EQ(spy.KillTheSpy->text(), "&Close");
    QTest::mouseClick(spy.PopupMenu1, Qt::LeftButton, {}, spy.PopupMenu1->actionGeometry(spy.KillTheSpy).center());
    EXPECT_FALSE(spy.isVisible());
    ASSERT_TRUE(polled());
}

// COMPort values 0..3 choose the port; any other keeps the one found.
TEST_F(ModemSpyTest, TheOptionsShowStyleAndChooseThePort)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0x2F8, 0x3E8, 0});
    spy.ApplyModemOptions(true, true, 2);
    EXPECT_TRUE(spy.isVisible());
    EXPECT_TRUE(spy.StaysOnTop());
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM3");
    EXPECT_EQ(spy.UartBase, 0x3E8);

    spy.move(40, 60);
    const QPoint place = spy.pos();
    spy.ApplyModemOptions(true, false, 7);
    EXPECT_TRUE(spy.isVisible()) << "a change of style keeps the window shown";
    EXPECT_FALSE(spy.StaysOnTop());
    EXPECT_EQ(spy.pos(), place) << "and in its place";
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM3") << "COMPort 7 keeps the port";

    spy.ApplyModemOptions(false, false, 3);
    EXPECT_FALSE(spy.isVisible());
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM4");
    EXPECT_EQ(spy.UartBase, 0);
}

TEST_F(ModemSpyTest, ThePlacementIsRestoredWhenFirstShownAndSavedWhenDestroyed)
{
    writeFileBytes(folder_.file("WAVENEST.INI"),
                   "[ModemSpy]\r\nPlaceShowCmd=1\r\nPlaceNormPosL=120\r\n"
                   "PlaceNormPosT=90\r\nPlaceNormPosR=387\r\nPlaceNormPosB=125\r\n");
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    EXPECT_EQ(spy.geometry(), QRect(120, 90, 267, 35));
    spy.setGeometry(200, 150, 267, 35);
    spy.hide();
    EXPECT_THAT(readFileBytes(folder_.file("WAVENEST.INI")), HasSubstr("PlaceNormPosL=120")) << "hiding saves nothing";
    spy.show();
    EXPECT_EQ(spy.geometry(), QRect(200, 150, 267, 35)) << "shown again where it was left";
    spy_.reset();
    const std::string saved = readFileBytes(folder_.file("WAVENEST.INI"));
    EXPECT_THAT(saved, HasSubstr("PlaceNormPosL=200"));
    EXPECT_THAT(saved, HasSubstr("PlaceNormPosT=150"));
}

TEST_F(ModemSpyTest, AWindowNeverShownKeepsTheSavedPlacement)
{
    const std::string stored = "[ModemSpy]\r\nPlaceShowCmd=1\r\nPlaceNormPosL=120\r\nPlaceNormPosT=90\r\n"
                               "PlaceNormPosR=387\r\nPlaceNormPosB=125\r\n";
    writeFileBytes(folder_.file("WAVENEST.INI"), stored);
    make({0x3F8, 0, 0, 0});
    spy_.reset();
    EXPECT_EQ(readFileBytes(folder_.file("WAVENEST.INI")), stored);
}

// A hand-edited placement out of range: no box, and the window system
// places the window.
TEST_F(ModemSpyTest, APlacementOutOfRangeLeavesTheWindowWhereTheWindowSystemPutsIt)
{
    writeFileBytes(folder_.file("WAVENEST.INI"),
                   "[ModemSpy]\r\nPlaceShowCmd=1\r\nPlaceNormPosL=10\r\n"
                   "PlaceNormPosT=10\r\nPlaceNormPosR=99999\r\nPlaceNormPosB=45\r\n");
    ModalBox boxes; // no box may appear
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    boxes.verify();
    EXPECT_TRUE(spy.isVisible());
    EXPECT_EQ(spy.size(), QSize(267, 35));
}

} // namespace
} // namespace wavenest::test
