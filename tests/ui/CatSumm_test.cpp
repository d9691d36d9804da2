/*
 * Drives TCatSummDialogBox with simulated clicks, keys and menu actions and checks its list, its
 * popup, its on-top state and its saved placement. A test gets its window from make(), which lends
 * it the fixture's database and a newly read TIniData, and reads the list back through names() and
 * selectedRows(). Mouse tests call showWindow() first, because click positions come from the
 * laid-out list. WAVENEST.INI lives in the fixture's temporary folder, so a test can write it
 * before make() or look at what a destroyed window left in it.
 */
#include "ui/CatSumm.h"

#include "settings/IniData.h"
#include "settings/Placemnt.h"
#include "sitedb/Database.h"
#include "support/TempDir.h"
#include "support/gui_ModalBox.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The window on its own, lent a database and the settings of a fresh folder.
class CatSummTest : public ::testing::Test {
protected:
    // The fixture's members are constructed before SetUp() runs, so the temporary folder is
    // already in place when the settings file name is set.
    void SetUp() override { InitSettingsFileName(); }

    // Builds a new TIniData on each call, so a test that rewrites WAVENEST.INI sees the new values
    // in the next window. The returned reference is dead after the next make() or window_.reset().
    TCatSummDialogBox& make(bool withSettings = true)
    {
        settings_ = std::make_unique<TIniData>();
        window_ = std::make_unique<TCatSummDialogBox>();
        window_->InitCategorySummary(database_, withSettings ? settings_.get() : nullptr);
        return *window_;
    }

    // Expects rather than asserts the exposure, so a test goes on after a failed wait and its
    // later checks report too.
    void showWindow()
    {
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Keeps the row order, so the index into the result is the category number, counted from 0.
    QStringList names() const
    {
        QStringList result;
        for (int row = 0; row < window_->CatSummListbox->count(); ++row)
            result << window_->CatSummListbox->item(row)->text();
        return result;
    }

    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (QListWidgetItem* item : window_->CatSummListbox->selectedItems())
            rows << window_->CatSummListbox->row(item);
        return rows;
    }

    // Scrolls first because visualItemRect() is in viewport coordinates: the centre of a line out
    // of view would lie outside the viewport and the click would miss it. The events are processed
    // afterwards so that a queued report has arrived when the caller counts.
    void clickLine(int row)
    {
        QListWidget* list = window_->CatSummListbox;
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QCoreApplication::processEvents();
    }

    // Destroyed in reverse order: the window goes first, while the settings, the database and the
    // folder it may still write to exist.
    TempCurrentDir folder_;
    Database database_;
    std::unique_ptr<TIniData> settings_;
    std::unique_ptr<TCatSummDialogBox> window_;
};

TEST_F(CatSummTest, ListsTheNamesInTheListsColourAndFontWithNoLineSelected)
{
    database_.SetCategoryName(2, "Work");
    // The colours hold red in the low byte, then green, then blue: 0x00008000 is green 128, and
    // 0x0000FFFF below is red 255 with green 255, which is yellow.
    database_.SetListBoxColor(0x00008000);
    database_.SetListBoxFont(FontInfo("Courier New", 14, 0x0000FFFF));
    TCatSummDialogBox& window = make();

    EXPECT_EQ(window.windowTitle(), "Categories");
    // Asserted, because at(31) below needs a full list. Categories count from 0 while the default
    // names count from 1, so row 31 reads "Group 32".
    ASSERT_EQ(names().size(), CategoryCount);
    EXPECT_EQ(names().at(0), "Group 1");
    EXPECT_EQ(names().at(2), "Work");
    EXPECT_EQ(names().at(31), "Group 32");
    EXPECT_EQ(selectedRows(), QList<int>{});
    const QPalette palette = window.CatSummListbox->palette();
    EXPECT_EQ(palette.color(QPalette::Base), QColor(0, 128, 0));
    EXPECT_EQ(palette.color(QPalette::Text), QColor(255, 255, 0));
    EXPECT_EQ(window.CatSummListbox->font().pointSize(), 14);
    // A line is as high as the larger font needs, never under 16 pixels.
    EXPECT_GE(window.CatSummListbox->visualItemRect(window.CatSummListbox->item(0)).height(),
              QFontMetrics(window.CatSummListbox->font()).height());
}

TEST_F(CatSummTest, ARefillShowsANewNameAndSelectsNothingUntilTold)
{
    TCatSummDialogBox& window = make();
    window.SelectCategory(5);
    EXPECT_EQ(selectedRows(), QList<int>{5});

    database_.SetCategoryName(5, "Renamed");
    window.FillCategoryList();
    EXPECT_EQ(names().at(5), "Renamed");
    EXPECT_EQ(selectedRows(), QList<int>{});

    window.SelectCategory(31);
    EXPECT_EQ(selectedRows(), QList<int>{31});
    // 32 is one past the last row. It clears the selection of row 31 instead of leaving it.
    window.SelectCategory(32);
    EXPECT_EQ(selectedRows(), QList<int>{});
}

TEST_F(CatSummTest, AChoiceByMouseOrKeyboardIsReportedAndTheProgramsOwnIsNot)
{
    TCatSummDialogBox& window = make();
    showWindow();
    // Connected before the selection made by the program, so a report caused by SelectCategory(3)
    // would be counted.
    QSignalSpy chosen(&window, &TCatSummDialogBox::categoryChosen);

    window.SelectCategory(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen.count(), 0);

    // A click chooses its line once, also the line already selected.
    clickLine(3);
    // Row 3 was already selected by the program, so this click changes no selection and still has
    // to be reported. takeFirst() empties the spy, which is why the count is 1 again after the
    // next click.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 3);
    clickLine(7);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 7);
    clickLine(7);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 7);

    window.CatSummListbox->setFocus();
    // The last click left the current line at 7, so one step down reports 8.
    QTest::keyClick(window.CatSummListbox, Qt::Key_Down);
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 8);
}

TEST_F(CatSummTest, APressDraggedOverLinesChoosesOnlyTheLineItIsReleasedOn)
{
    TCatSummDialogBox& window = make();
    showWindow();
    QSignalSpy chosen(&window, &TCatSummDialogBox::categoryChosen);
    QWidget* lines = window.CatSummListbox->viewport();
    const auto at = [&](int row) {
        return window.CatSummListbox->visualItemRect(window.CatSummListbox->item(row)).center();
    };

    QTest::mousePress(lines, Qt::LeftButton, {}, at(2));
    QCoreApplication::processEvents();
    for (int row : {3, 4, 5}) {
        // In a move event the button that caused it is NoButton, and the held one is given in the
        // buttons state. Without Qt::LeftButton there the list would see a plain hover, not a
        // drag.
        QMouseEvent move(QEvent::MouseMove, at(row), lines->mapToGlobal(at(row)), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(lines, &move);
        QCoreApplication::processEvents();
    }
    // The selection follows the pointer from 2 to 5 during the drag, while the report waits for
    // the release.
    EXPECT_EQ(selectedRows(), QList<int>{5});
    EXPECT_EQ(chosen.count(), 0) << "nothing is chosen while the button is held";
    QTest::mouseRelease(lines, Qt::LeftButton, {}, at(5));
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.takeFirst().at(0).toInt(), 5);
}

TEST_F(CatSummTest, ARightClickOpensThePopupAndChoosesNothing)
{
    TCatSummDialogBox& window = make();
    showWindow();
    window.SelectCategory(2);
    QSignalSpy chosen(&window, &TCatSummDialogBox::categoryChosen);
    QListWidget* list = window.CatSummListbox;
    const QPoint at = list->visualItemRect(list->item(6)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
    // The simulated press delivers a mouse event alone, so the context menu event is sent by hand,
    // between press and release.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &menuEvent);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.CatSummPopup->isVisible());
    EXPECT_EQ(selectedRows(), QList<int>{2});
    EXPECT_EQ(chosen.count(), 0);
    // The popup opened without blocking sendEvent(), so the test has to close it itself.
    window.CatSummPopup->close();
}

TEST_F(CatSummTest, OnTopTwiceLeavesTheDesktopStateAndANormalWindow)
{
    TCatSummDialogBox& window = make();
    showWindow();
    ASSERT_FALSE(window.CatSummOnTop->isChecked());

    window.CatSummOnTop->trigger();
    EXPECT_TRUE(window.CatSummOnTop->isChecked());
    EXPECT_TRUE(window.StaysOnTop());
    // QWidget::setWindowFlags() hides a visible widget, so a change of the on-top flag must be
    // followed by showing the window again.
    EXPECT_TRUE(window.isVisible()) << "a new window flag must not hide the window";
    EXPECT_EQ(settings_->GetDesktopState(DesktopStateIndex::CatSummaryOnTop), 1);

    window.CatSummOnTop->trigger();
    EXPECT_FALSE(window.CatSummOnTop->isChecked());
    EXPECT_FALSE(window.StaysOnTop());
    EXPECT_EQ(settings_->GetDesktopState(DesktopStateIndex::CatSummaryOnTop), 0);
}

TEST_F(CatSummTest, AReinitialisationKeepsTheOnTopState)
{
    TCatSummDialogBox& window = make();
    window.CatSummOnTop->trigger();
    // Passes the same settings object that the trigger has just updated, so the state read back is
    // on.
    window.InitCategorySummary(database_, settings_.get());
    EXPECT_TRUE(window.CatSummOnTop->isChecked());
    EXPECT_TRUE(window.StaysOnTop());

    // Without settings the state is left as it is.
    window.InitCategorySummary(database_, nullptr);
    EXPECT_TRUE(window.StaysOnTop());
}

TEST_F(CatSummTest, TheSavedOnTopStateTakesOnlyTheLowByte)
{
    // 256 is 0x100, whose low byte is 0, so the window is not on top; 257 is 0x101, low byte 1, so
    // it is. The text is written before make(), which is when the settings are read.
    writeFileBytes(folder_.file("WAVENEST.INI"), "[Desktop State]\nCatSummaryOnTop=256\n");
    EXPECT_FALSE(make().StaysOnTop());
    writeFileBytes(folder_.file("WAVENEST.INI"), "[Desktop State]\nCatSummaryOnTop=257\n");
    EXPECT_TRUE(make().StaysOnTop());
}

TEST_F(CatSummTest, CloseItemAndWindowFrameOnlyHide)
{
    TCatSummDialogBox& window = make();
    // Turns null if the window object is deleted, which tells hiding from destroying after a
    // close.
    QPointer<TCatSummDialogBox> alive(&window);
    for (bool fromFrame : {false, true}) {
        SCOPED_TRACE(fromFrame ? "window frame" : "Close item");
        showWindow();
        if (fromFrame)
            window.close();
        else
            window.CatSummPopupClose->trigger();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(alive);
    }
    EXPECT_EQ(window.CatSummPopupClose->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}

TEST_F(CatSummTest, ThePlacementComesBackWhenTheWindowIsCreatedAgain)
{
    make();
    showWindow();
    window_->setGeometry(300, 200, 180, 320);
    // Destroying the window is what brings its placement into the file, so the file is read after
    // this line.
    window_.reset();
    EXPECT_THAT(readFileBytes(folder_.file("WAVENEST.INI")), HasSubstr("[CatSummDialogBox]"));

    // The new window is not shown: the geometry is already restored when InitCategorySummary()
    // returns.
    TCatSummDialogBox& again = make();
    EXPECT_EQ(again.geometry(), QRect(300, 200, 180, 320));
}

TEST_F(CatSummTest, AWindowNeverPlacedNorShownWritesNoPlacement)
{
    make();
    window_.reset();
    // No settings file existed before, so this also shows that merely creating the settings and
    // the window writes none.
    EXPECT_FALSE(std::filesystem::exists(folder_.file("WAVENEST.INI")));
}

TEST_F(CatSummTest, APlacementOutOfRangeLeavesTheWindowWhereItIs)
{
    writeFileBytes(folder_.file("WAVENEST.INI"),
                   "[CatSummDialogBox]\nPlaceNormPosL=10\nPlaceNormPosT=10\n"
                   "PlaceNormPosR=99999\nPlaceNormPosB=300\n");
    // The expectation is set up before make(), because the message box opens during initialisation
    // and make() returns only once it has been answered.
    ModalBox boxes;
    boxes.expect()
        .inspect([](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(message, nullptr);
            EXPECT_THAT(message->text().toStdString(), HasSubstr("range"));
        })
        .press("OK");
    TCatSummDialogBox& window = make();
    boxes.verify();
    // One bad edge rejects the whole placement: the top of 10 and bottom of 300 are in the file
    // too, yet the height stays at the window's own 348.
    EXPECT_EQ(window.size(), QSize(160, 348));
    EXPECT_EQ(names().size(), CategoryCount);
}

} // namespace
} // namespace wavenest::test
