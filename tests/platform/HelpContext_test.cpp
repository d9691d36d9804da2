/*
 * Tests which help context applies to a widget or menu item, and what the F1 key does with it. The
 * lookup starts at the item itself and moves outwards to its parents or its menu until it finds a
 * context, with 0 for none. The F1 tests send real key events and then ask the last help window
 * which topic it shows, so each one needs the key handler installed and no help window left
 * visible by the test before.
 */
#include "platform/HelpContext.h"

#include "platform/HelpWindow.h"
#include "support/gui_HelpFixture.h"
#include "support/gui_ModalBox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace wavenest {
namespace {

class HelpKey : public ::testing::Test {
protected:
    // The help window outlives a single test, so one left open is closed here; otherwise
    // shownTopic could report the topic of an earlier test.
    void SetUp() override
    {
        installHelpKeyHandler(*static_cast<QApplication*>(QCoreApplication::instance()));
        if (HelpWindow* help = lastHelpWindow())
            help->close();
    }
    // Gives an empty string both when no help window exists and when it is hidden, so a closed
    // window counts as no topic shown.
    QString shownTopic() const
    {
        HelpWindow* help = lastHelpWindow();
        return help && help->isVisible() ? help->currentTopic() : QString();
    }
    // A topic that a test opens with F1 must be in this list, or a message about the missing topic
    // comes instead.
    test::HelpFileFolder folder{{15, 33, 49, 64, 79}};
};

TEST_F(HelpKey, ContextsAreFoundOnTheWidgetOrItsParents)
{
    QWidget window;
    auto* group = new QWidget(&window);
    auto* edit = new QLineEdit(group);
    EXPECT_EQ(effectiveHelpContext(edit), 0);
    setHelpContext(&window, 19);
    EXPECT_EQ(effectiveHelpContext(edit), 19);
    setHelpContext(group, 15);
    EXPECT_EQ(effectiveHelpContext(edit), 15);
    // helpContext reads the widget's own number only, so it stays 0 while the effective one is 15
    // from the group.
    EXPECT_EQ(helpContext(edit), 0);
    setHelpContext(edit, 14);
    EXPECT_EQ(effectiveHelpContext(edit), 14);

    // A dialog's controls do not take the context of the window behind it.
    QWidget dialog(&window, Qt::Dialog);
    auto* button = new QLineEdit(&dialog);
    // The window behind carries 19 by now, so 0 shows that the search ends at the dialog although
    // the window is its parent.
    EXPECT_EQ(effectiveHelpContext(button), 0);
}

TEST_F(HelpKey, F1OpensTheTopicOfTheFocusedControl)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* entry = new QLineEdit(&window);
    auto* plain = new QLineEdit(&window);
    layout->addWidget(entry);
    layout->addWidget(plain);
    setHelpContext(entry, 15);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The field without a context goes first: once the other has opened the help window,
    // shownTopic would no longer be empty.
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_F1);
    EXPECT_TRUE(shownTopic().isEmpty());

    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_F1);
    EXPECT_EQ(shownTopic(), "15");
    EXPECT_TRUE(entry->text().isEmpty());
}

TEST_F(HelpKey, F1OverAMenuOpensTheHighlightedItemsTopic)
{
    QMenuBar bar;
    QMenu* sites = bar.addMenu("&Sites");
    QAction* www = sites->addAction("&World Wide Web");
    QAction* about = sites->addAction("&About");
    // A menu holds its context on its menuAction, and items without their own, such as About, fall
    // back to it.
    setHelpContext(sites->menuAction(), 49);
    setHelpContext(www, 64);
    EXPECT_EQ(effectiveHelpContext(www, sites), 64);
    EXPECT_EQ(effectiveHelpContext(about, sites), 49);
    EXPECT_EQ(effectiveHelpContext(nullptr, sites), 49);
    EXPECT_EQ(effectiveHelpContext(sites->menuAction(), nullptr), 49);

    QMenu popup;
    QAction* rename = popup.addAction("Change Category Name . . .");
    popup.addAction("ListBox Color . . .");
    setHelpContext(rename, 33);
    popup.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // The key goes to the popup and not to an item, so the active action decides the topic.
    popup.setActiveAction(rename);
    QTest::keyClick(&popup, Qt::Key_F1);
    EXPECT_EQ(shownTopic(), "33");
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(HelpKey, F1InAModalDialogOpensHelpThatTheDialogDoesNotBlock)
{
    QDialog dialog;
    dialog.setWindowTitle("Password Dialog");
    auto* edit = new QLineEdit(&dialog);
    setHelpContext(static_cast<QWidget*>(&dialog), 64);
    test::ModalBox box;
    QString topic;
    bool ownedByDialog = false;
    // The steps are laid down before exec, which does not return until the dialog closes; they run
    // while it is open.
    box.expect("Password Dialog")
        .key(Qt::Key_F1)
        .inspect([&](QWidget* w) {
            HelpWindow* help = lastHelpWindow();
            // In a lambda a failed ASSERT leaves only the lambda; topic then stays empty and the
            // check after exec fails too.
            ASSERT_NE(help, nullptr);
            topic = help->currentTopic();
            // Qt lets a modal dialog's own child windows take input, so help parented to the
            // dialog stays usable.
            ownedByDialog = help->parentWidget() == w && help->isVisible();
        })
        .close();
    edit->setFocus();
    dialog.exec();
    box.verify();
    EXPECT_EQ(topic, "64");
    EXPECT_TRUE(ownedByDialog);
}

} // namespace
} // namespace wavenest
