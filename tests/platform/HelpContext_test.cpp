/*
 * Checks how a help context is looked up for widgets and menu entries, and that F1 opens the
 * matching topic. The lookup starts at the control and goes outward until it finds a context,
 * stopping at the window the control belongs to. The F1 tests send a real key press through the
 * application-wide handler and then ask the last help window which topic it shows. They depend on
 * the fixture, which supplies a help file with the needed topics and closes any help window left
 * open before.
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

// A topic that a test opens with F1 has to be in the folder's list, otherwise the help window has
// no section to show for it.
class HelpKey : public ::testing::Test {
protected:
    void SetUp() override
    {
        installHelpKeyHandler(*static_cast<QApplication*>(QCoreApplication::instance()));
        // The last help window can outlive the test that opened it. Left open, it would make
        // shownTopic() report that test's topic.
        if (HelpWindow* help = lastHelpWindow())
            help->close();
    }
    QString shownTopic() const
    {
        HelpWindow* help = lastHelpWindow();
        return help && help->isVisible() ? help->CurrentTopic() : QString();
    }
    test::HelpFileFolder folder{{HelpTopic::SiteEntry, HelpTopic::Categories, HelpTopic::FileMenu,
                                  HelpTopic::WWWSites, HelpTopic::HelpMenu}};
};

TEST_F(HelpKey, ContextsAreFoundOnTheWidgetOrItsParents)
{
    QWidget window;
    auto* group = new QWidget(&window);
    auto* edit = new QLineEdit(group);
    EXPECT_EQ(effectiveHelpContext(edit), HelpTopic::None);
    setHelpContext(&window, HelpTopic::StatusBar);
    EXPECT_EQ(effectiveHelpContext(edit), HelpTopic::StatusBar);
    setHelpContext(group, HelpTopic::SiteEntry);
    EXPECT_EQ(effectiveHelpContext(edit), HelpTopic::SiteEntry);
    // helpContext() tells only what was set on the widget itself, so it stays None while the
    // effective context comes from the group.
    EXPECT_EQ(helpContext(edit), HelpTopic::None);
    setHelpContext(edit, HelpTopic::SiteList);
    EXPECT_EQ(effectiveHelpContext(edit), HelpTopic::SiteList);

    // A dialog's controls do not take the context of the window behind it.
    QWidget dialog(&window, Qt::Dialog);
    // The dialog has the window as its parent, but it is a window of its own, and there the search
    // ends.
    auto* button = new QLineEdit(&dialog);
    EXPECT_EQ(effectiveHelpContext(button), HelpTopic::None);
}

TEST_F(HelpKey, F1OpensTheTopicOfTheFocusedControl)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* entry = new QLineEdit(&window);
    auto* plain = new QLineEdit(&window);
    layout->addWidget(entry);
    layout->addWidget(plain);
    setHelpContext(entry, HelpTopic::SiteEntry);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Neither this field nor its window has a context, so F1 opens nothing. It has to come first,
    // while no help window is open.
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
    // The context of a menu sits on its menuAction() and serves the entries that have none, such
    // as About, and the case where no entry is highlighted.
    setHelpContext(sites->menuAction(), HelpTopic::FileMenu);
    setHelpContext(www, HelpTopic::WWWSites);
    EXPECT_EQ(effectiveHelpContext(www, sites), HelpTopic::WWWSites);
    EXPECT_EQ(effectiveHelpContext(about, sites), HelpTopic::FileMenu);
    EXPECT_EQ(effectiveHelpContext(nullptr, sites), HelpTopic::FileMenu);
    EXPECT_EQ(effectiveHelpContext(sites->menuAction(), nullptr), HelpTopic::FileMenu);

    QMenu popup;
    QAction* rename = popup.addAction("Change Category Name . . .");
    popup.addAction("ListBox Color . . .");
    setHelpContext(rename, HelpTopic::Categories);
    popup.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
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
    setHelpContext(static_cast<QWidget*>(&dialog), HelpTopic::WWWSites);
    test::ModalBox box;
    QString topic;
    bool ownedByDialog = false;
    // The steps are laid down before exec(), which does not return until the dialog is closed. The
    // topic and the owner are noted inside the step, while the help window is open. Help has to be
    // a child of the dialog, because Qt blocks input to other windows while a modal dialog runs.
    box.expect("Password Dialog")
        .key(Qt::Key_F1)
        .inspect([&](QWidget* w) {
            HelpWindow* help = lastHelpWindow();
            ASSERT_NE(help, nullptr);
            topic = help->CurrentTopic();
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
