/*
 * Drives a real modem status window over a fake UART and checks which port it reads, when it
 * reads, and what its lamps, balloon and saved placement come to. Each test gets its window from
 * the fixture's make(), which hands the fake over to the window but keeps a raw pointer, so
 * registers can be changed and reads counted while the window's own timer runs. Reads are not
 * forced by hand: a test sets the registers, waits for the read counter to move and then looks at
 * the lamps. Tests that need a stored placement write the settings file before they build the
 * window.
 */
#include "modem/FakeUart.h"
#include "modem/ModemSpy.h"
#include "settings/IniData.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Colours of lit lamps: red for the modem status and modem control signals, green for RxD and TxD.
// An unlit lamp has the window's button face, which depends on the palette and is therefore asked
// for with face().
const QColor Red(255, 0, 0);
const QColor Green(0, 128, 0);

// The balloon that tells that the signals cannot be read; null until told.
QLabel* noticeOf(const TCorvaneModemSpy& spy) { return spy.findChild<QLabel*>("UnreadableNotice"); }

// The order of the members matters. spy_ comes last and so is destroyed first, while folder_ still
// exists, because a window that was shown saves its placement on destruction.
class ModemSpyTest : public ::testing::Test {
protected:
    // folder_ is already constructed when this runs, so the settings file name is set up with the
    // test's own folder in place.
    void SetUp() override { InitSettingsFileName(); }

    // The window over a machine with the given ports (COM1..COM4 bases).
    TCorvaneModemSpy& make(std::array<std::uint16_t, 4> bases)
    {
        auto fake = std::make_unique<FakeUart>();
        fake->bases = bases;
        // The pointer has to be taken before the move. From then on the fake goes with the window,
        // so uart_ must not be used once spy_ has been reset.
        uart_ = fake.get();
        spy_ = std::make_unique<TCorvaneModemSpy>(nullptr, std::move(fake));
        return *spy_;
    }

    QColor face() const { return spy_->palette().color(QPalette::Button); }

    // The order must stay that of the colour lists in TheLampsShowTheRegisterBits, as the vectors
    // are compared position by position.
    std::vector<QColor> lamps() const
    {
        return {spy_->shpRing->Color(), spy_->shpCts->Color(), spy_->shpDsr->Color(), spy_->shpDcd->Color(),
                spy_->shpRts->Color(),  spy_->shpDtr->Color(), spy_->shpRxd->Color(), spy_->shpTxd->Color()};
    }

    // Waits for the timer to read at least once more.
    bool polled(int times = 1)
    {
        // Counting starts at the call, so reads made earlier do not satisfy the wait. At a timer
        // interval of 20 ms the two seconds have room for about 100 reads, and a slow machine only
        // makes the wait longer.
        const int from = uart_->reads;
        return QTest::qWaitFor([&] { return uart_->reads >= from + times; }, 2000);
    }

    // Whether nothing is read for a while.
    bool readsNothing()
    {
        // The 100 ms cover five timer intervals, so a polling window would move the counter. The
        // timer is asked as well, which catches one that runs without reading.
        const int from = uart_->reads;
        QTest::qWait(100);
        return uart_->reads == from && !spy_->Timer->isActive();
    }

    TempCurrentDir folder_;
    FakeUart* uart_ = nullptr;
    std::unique_ptr<TCorvaneModemSpy> spy_;
};

TEST_F(ModemSpyTest, TheFirstInstalledPortIsWatchedFromTheStart)
{
    // A base of 0 marks a port that is not installed: the search passes over COM1 and settles on
    // COM2 at 0x2F8.
    TCorvaneModemSpy& spy = make({0, 0x2F8, 0, 0});
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM2");
    EXPECT_EQ(spy.UartBase, 0x2F8);
    EXPECT_TRUE(readsNothing()) << "not before the window is shown";
    spy.show();
    EXPECT_TRUE(spy.Timer->isActive());
    EXPECT_EQ(spy.Timer->interval(), 20);
    ASSERT_TRUE(polled());
    EXPECT_EQ(uart_->lastBase, 0x2F8);

    // COM1 is not installed: its caption, and nothing is read.
    spy.SetToCom1Click();
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM1");
    EXPECT_EQ(spy.UartBase, 0);
    EXPECT_TRUE(readsNothing());
    spy.SetToCom2Click();
    EXPECT_TRUE(polled()) << "the port chosen again is read again";
}

TEST_F(ModemSpyTest, WithNoPortTheCaptionStaysAndNothingIsRead)
{
    TCorvaneModemSpy& spy = make({0, 0, 0, 0});
    spy.show();
    EXPECT_EQ(spy.windowTitle(), "Modem Status");
    EXPECT_EQ(spy.UartBase, 0);
    EXPECT_TRUE(readsNothing());
    // Compared with 0 and not with an earlier count, so a read made during show() would be caught
    // too.
    EXPECT_EQ(uart_->reads, 0);
}

// The lamps on the real window for the register values.
TEST_F(ModemSpyTest, TheLampsShowTheRegisterBits)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    const QColor off = face();
    // In the modem status, 0x10 is CTS, 0x20 DSR, 0x40 ring and 0x80 DCD, so 0xF0 lights all four.
    // Modem control 0x03 is DTR (0x01) plus RTS (0x02). TxD works the other way round: it is lit
    // while the transmitter is not empty, so line status 0x40 keeps it dark and 0x01 lights it
    // along with RxD.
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
    // One window goes through all the rows, so a row also proves that the lamps of the row before
    // go out again: the second must clear the four red ones of the first.
    for (const auto& c : cases) {
        uart_->registers = c.registers;
        ASSERT_TRUE(polled(2)) << c.name;
        EXPECT_EQ(lamps(), c.lamps) << c.name;
    }
}

// A read that fails puts the lamps out and keeps polling; the window says
// once, in a balloon that takes no focus and in the lamps' tooltip, why.
TEST_F(ModemSpyTest, AFailedReadLeavesTheLampsInTheButtonFaceAndSaysWhyOnce)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    QApplication::setActiveWindow(&spy);
    // These values light all eight lamps, so that the button face found everywhere after the
    // failure cannot be left over from lamps that were dark before.
    uart_->registers = UartRegisters{0x03, 0x01, 0xF0};
    ASSERT_TRUE(polled(2));
    EXPECT_EQ(noticeOf(spy), nullptr) << "nothing to say while the signals are read";
    EXPECT_TRUE(spy.Panel1->toolTip().isEmpty());
    ModalBox boxes; // no box may appear
    // Empty registers make the fake's read fail. The attempt still counts in reads, which is why
    // polled() works here too.
    uart_->registers.reset();
    ASSERT_TRUE(polled(3));
    EXPECT_EQ(lamps(), std::vector<QColor>(8, face()));
    EXPECT_TRUE(spy.Timer->isActive());

    QLabel* notice = noticeOf(spy);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_THAT(notice->text().toStdString(), HasSubstr("cannot be read without disturbing the port"));
    EXPECT_THAT(notice->text().toStdString(), HasSubstr("administrator (root)"));
    EXPECT_FALSE(notice->geometry().intersects(spy.frameGeometry())) << "the lamps stay in sight";
    spy.move(spy.pos() + QPoint(40, 30));
    // The balloon lines up with the left edge of the window frame. The move may take effect late,
    // hence the wait instead of a direct check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->x() == spy.frameGeometry().left(); }, 2000))
        << "the balloon goes with the window";
    EXPECT_FALSE(notice->geometry().intersects(spy.frameGeometry()));
    EXPECT_EQ(QApplication::activeWindow(), &spy) << "the balloon takes no focus";
    EXPECT_EQ(spy.Panel1->toolTip(), notice->text());

    // Hidden with the window, and not said again: not when the window is
    // shown again, not after the signals came back and went again.
    spy.KillTheSpyClick();
    EXPECT_FALSE(notice->isVisible());
    spy.show();
    ASSERT_TRUE(polled(2));
    // A good read clears the tooltip and lights the lamps again. The next failure brings back the
    // tooltip but not the balloon, and no second label is created.
    uart_->registers = UartRegisters{0x03, 0x01, 0xF0};
    ASSERT_TRUE(polled(2));
    EXPECT_TRUE(spy.Panel1->toolTip().isEmpty());
    EXPECT_EQ(spy.shpDtr->Color(), Red);
    uart_->registers.reset();
    ASSERT_TRUE(polled(2));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(spy.findChildren<QLabel*>("UnreadableNotice").size(), 1);
    EXPECT_EQ(spy.Panel1->toolTip(), notice->text());
    boxes.verify();
}

TEST_F(ModemSpyTest, AClickPutsTheBalloonAway)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    // No registers were set, so the reads fail from the start. The label does not exist before the
    // first failure, so the condition tests for null first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticeOf(spy) && noticeOf(spy)->isVisible(); }, 2000));
    QTest::mouseClick(noticeOf(spy), Qt::LeftButton);
    EXPECT_FALSE(noticeOf(spy)->isVisible());
    EXPECT_TRUE(spy.isVisible());
}

// The window reads nothing while it shows nothing.
TEST_F(ModemSpyTest, AHiddenOrMinimisedWindowReadsNothing)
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
    // The new value 0xF0 contains the DCD bit 0x80, so a single read in these 60 ms, three timer
    // intervals, would turn that lamp red. Only the counter is compared, since readsNothing()
    // would also demand a stopped timer.
    const int reads = uart_->reads;
    uart_->registers = UartRegisters{0x00, 0x40, 0xF0};
    QTest::qWait(60);
    EXPECT_EQ(uart_->reads, reads);
    EXPECT_EQ(spy.shpDcd->Color(), face()) << "not updated while minimised";

    spy.showNormal();
    ASSERT_TRUE(polled(2));
    EXPECT_EQ(spy.shpDcd->Color(), Red);

    spy.hide();
    EXPECT_TRUE(readsNothing()) << "hidden";
    spy.show();
    ASSERT_TRUE(polled(2)) << "shown again";
}

TEST_F(ModemSpyTest, ThePopUpsCloseHidesTheWindowWhichThenReadsNothing)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0, 0, 0});
    spy.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&spy));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(100, 10), spy.mapToGlobal(QPoint(100, 10)));
    QApplication::sendEvent(spy.Panel1, &menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.PopupMenu1->isVisible(); }, 2000));
    EXPECT_EQ(spy.KillTheSpy->text(), "&Close");
    // The click lands in the middle of the entry's own rectangle, so the menu itself has to
    // trigger the action, as it does for a user.
    QTest::mouseClick(spy.PopupMenu1, Qt::LeftButton, {}, spy.PopupMenu1->actionGeometry(spy.KillTheSpy).center());
    EXPECT_FALSE(spy.isVisible());
    EXPECT_TRUE(readsNothing());
}

// COMPort values 0..3 choose the port; any other keeps the one found.
TEST_F(ModemSpyTest, TheOptionsShowStyleAndChooseThePort)
{
    TCorvaneModemSpy& spy = make({0x3F8, 0x2F8, 0x3E8, 0});
    // The arguments are shown, stays on top and COMPort, which counts from 0: the value 2 picks
    // the third base, 0x3E8, and the caption COM3.
    spy.ApplyModemOptions(true, true, 2);
    EXPECT_TRUE(spy.isVisible());
    EXPECT_TRUE(spy.StaysOnTop());
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM3");
    EXPECT_EQ(spy.UartBase, 0x3E8);

    spy.move(40, 60);
    const QPoint place = spy.pos();
    // Qt hides a window when setWindowFlags() changes its flags, so visibility and position are
    // both checked after the style has changed.
    spy.ApplyModemOptions(true, false, 7);
    EXPECT_TRUE(spy.isVisible()) << "a change of style keeps the window shown";
    EXPECT_FALSE(spy.StaysOnTop());
    EXPECT_EQ(spy.pos(), place) << "and in its place";
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM3") << "COMPort 7 keeps the port";

    // COMPort 3 is in range although its base is 0, so the choice takes effect: the caption names
    // COM4 and UartBase becomes 0.
    spy.ApplyModemOptions(false, false, 3);
    EXPECT_FALSE(spy.isVisible());
    EXPECT_EQ(spy.windowTitle(), "Modem Status - COM4");
    EXPECT_EQ(spy.UartBase, 0);
}

TEST_F(ModemSpyTest, ThePlacementIsRestoredWhenFirstShownAndSavedWhenDestroyed)
{
    // The file holds edges, not sizes: 387 - 120 gives the width 267 and 125 - 90 the height 35.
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
    // Destroying the window is what writes the placement, so the file may be read only after this.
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
    // The whole file is compared, so even rewriting the same values in another form would fail. A
    // window that was never shown has no place of its own worth storing.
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
    // Only the right edge is out of range, yet nothing of the placement is used for the size:
    // 99999 - 10 would be 99989 wide, while the window keeps its 267 by 35.
    EXPECT_EQ(spy.size(), QSize(267, 35));
}

} // namespace
} // namespace wavenest::test
