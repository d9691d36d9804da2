#pragma once
// Steps a user takes in a dialog under test, as small helpers.

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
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

// Replaces the box's text by typing, as the user does. (Ctrl+A may be a key
// of the window, so the old text is selected directly.)
inline void Retype(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    if (box->hasSelectedText())
        QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// Replaces the box's text by typing the lines, one Return between them.
inline void RetypeLines(QPlainTextEdit* box, const QStringList& lines)
{
    box->setFocus();
    box->selectAll();
    if (box->textCursor().hasSelection())
        QTest::keyClick(box, Qt::Key_Delete);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[i]);
    }
}

// Clicks the tab with the mouse.
inline void ClickTab(QTabBar* tabs, int tab)
{
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
}

} // namespace wavenest::test
