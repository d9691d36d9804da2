#pragma once
// Steps a user takes in a dialog under test, as small helpers.

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace wavenest::test {

// Makes the window the active one and waits until it is.
inline void Activate(QWidget& window)
{
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Shows the dialog as its command shows it (modally), active.
inline void ShowModally(QWidget& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    Activate(dialog);
}

// Clicks the tab with the mouse.
inline void ClickTab(QTabBar* tabs, int tab)
{
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
}

} // namespace wavenest::test
