#include "platform/TypedLimit.h"

#include "support/CaseName.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace wavenest {
namespace {

// One way the user puts "XYZ" into the box, at the end of its text.
struct InputPath {
    const char* name;
    std::function<void(QLineEdit*)> put;
};

void putFromClipboard(QLineEdit* box, const std::function<void()>& paste)
{
    QApplication::clipboard()->setText("XYZ");
    box->end(false);
    paste();
}

const InputPath Paths[] = {
    {"typing",
     [](QLineEdit* box) {
         box->end(false);
         QTest::keyClicks(box, "XYZ");
     }},
    {"ctrl_v",
     [](QLineEdit* box) { putFromClipboard(box, [box] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }); }},
    {"shift_ins",
     [](QLineEdit* box) { putFromClipboard(box, [box] { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); }); }},
    {"the_boxs_menu",
     [](QLineEdit* box) {
         putFromClipboard(box, [box] {
             QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
             QCoreApplication::sendEvent(box, &request);
             QMenu* menu = box->findChild<QMenu*>();
             ASSERT_TRUE(menu);
             QAction* paste = nullptr;
             for (QAction* item : menu->actions())
                 if (item->text().startsWith("&Paste"))
                     paste = item;
             ASSERT_TRUE(paste);
             paste->trigger();
             delete menu;
         });
     }},
    {"an_input_method",
     [](QLineEdit* box) {
         box->end(false);
         QInputMethodEvent commit;
         commit.setCommitString("XYZ");
         QCoreApplication::sendEvent(box, &commit);
     }},
    {"a_drop",
     [](QLineEdit* box) {
         QMimeData data;
         data.setText("XYZ");
         const QPointF end(box->width() - 4, box->height() / 2);
         QDragEnterEvent enter(end.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(box, &enter);
         QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(box, &drop);
     }},
};

class TypedLimit : public ::testing::TestWithParam<InputPath> {
protected:
    TypedLimit()
    {
        box_.setGeometry(0, 0, 200, 24);
        limitTyping(&box_, 8);
        box_.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&box_));
        box_.setFocus();
    }
    QLineEdit box_;
};

// The user's input fills the box up to the limit, and a longer text the
// program set is kept whole and grows no more.
TEST_P(TypedLimit, HoldsForTheUsersInputOnly)
{
    box_.setText("abcdef");
    GetParam().put(&box_);
    EXPECT_EQ(box_.text(), "abcdefXY");

    box_.setText("WorldWideWeb");
    EXPECT_EQ(box_.text(), "WorldWideWeb") << "the program's text is not cut";
    GetParam().put(&box_);
    EXPECT_EQ(box_.text(), "WorldWideWeb");
}

INSTANTIATE_TEST_SUITE_P(Paths, TypedLimit, ::testing::ValuesIn(Paths), test::CaseName());

// An empty or unowned clipboard pastes nothing, and the selected text stays.
TEST_F(TypedLimit, APasteOfNothingLeavesTheBoxAsItWas)
{
    box_.setText("WorldWideWeb");
    for (const auto& [key, modifier] :
         {std::pair{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier}}) {
        for (const bool owned : {false, true}) {
            if (owned)
                QApplication::clipboard()->setText(QString());
            else
                QApplication::clipboard()->clear();
            box_.selectAll();
            QTest::keyClick(&box_, key, modifier);
            EXPECT_EQ(box_.text(), "WorldWideWeb");
        }
    }
}

// The X11 paste of the selection with the middle button.
TEST_F(TypedLimit, HoldsForTheMiddleButtonsPaste)
{
    if (!QApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "no selection to paste on this platform";
    const auto middlePaste = [this] {
        QApplication::clipboard()->setText("XYZ", QClipboard::Selection);
        box_.end(false);
        QTest::mouseClick(&box_, Qt::MiddleButton, {}, QPoint(box_.width() - 4, box_.height() / 2));
    };
    box_.setText("abcdef");
    middlePaste();
    EXPECT_EQ(box_.text(), "abcdefXY");
    box_.setText("WorldWideWeb");
    middlePaste();
    EXPECT_EQ(box_.text(), "WorldWideWeb");
}

} // namespace
} // namespace wavenest
