#pragma once

#include "ui/SiteWindowFixture.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace wavenest::test {

// The main window with its site list's pop-up menu opened as a right click
// opens it.
class SiteListMenuFixture : public SiteWindowFixture {
protected:
    // A right click on the line (below the lines for -1), which keeps a
    // selection the click falls on; the pop-up is then open.
    QMenu* openListMenu(int row = -1)
    {
        QListWidget* list = window().SitesListBox;
        const QPoint at =
            row >= 0 ? list->visualItemRect(list->item(row)).center() : QPoint(5, list->viewport()->height() - 5);
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        if (!window().SitesListBoxMenu->isVisible())
            QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window().SitesListBoxMenu->isVisible(); }, 2000));
        return window().SitesListBoxMenu;
    }

    // Clicks the item of an open pop-up menu.
    static void choose(QMenu* menu, QAction* item)
    {
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        settle();
    }

    // Ctrl+click on a line: adds it to the selection or takes it out.
    void toggleLine(int row) { clickLine(row, Qt::ControlModifier); }

    // A key pressed while the list has the focus.
    void listKey(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidget* list = window().SitesListBox;
        list->setFocus();
        QTest::keyClick(list, static_cast<Qt::Key>(key), modifiers);
        settle();
    }
};

} // namespace wavenest::test
