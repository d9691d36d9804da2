/*
 * Moves categories by dragging tabs and chooses them in the category window, then checks that
 * tabs, database, site list, entry and category window agree. Most tests start from a fixed set of
 * FTP sites whose names tell their original category, so a site's present category shows where it
 * was moved. Drags are built from single mouse events, because the first move has to pass the drag
 * distance before the drop point counts. Category numbers start at 0 while the default names start
 * at 1, so category 3 is "Group 4".
 */
#include "ui/SiteListMenuFixture.h"

#include "ui/CatSumm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <gmock/gmock.h>

namespace wavenest::test {
namespace {

using ::testing::HasSubstr;

// Reads the state of the tabs, the category window and the database in forms that can be compared
// as a whole, and provides the mouse gestures that change it.
class CategoryTest : public SiteListMenuFixture {
protected:
    // FTP sites "In 3" .. "In 7" in categories 3 to 7 (two in category 3),
    // category 3 shown, in a window wide enough to show tabs 0 to 7.
    TCorvaneMainWindow& openWithCategories()
    {
        TCorvaneMainWindow& w = open();
        w.resize(1400, 600);
        for (int category = 3; category <= 7; ++category)
            addStoredSite(SiteTypes::FTP, "In " + std::to_string(category), "ftp.in.org",
                          static_cast<std::uint8_t>(category));
        // Added last but listed first: "Also 3" comes before "In 3" in the list, so it is the site
        // shown whenever category 3 is chosen.
        addStoredSite(SiteTypes::FTP, "Also 3", "ftp.also.org", 3);
        switchType(SiteTypes::FTP);
        clickTab(3);
        return w;
    }

    QTabBar* tabs() const { return window_->CategoryTabSet; }

    QStringList tabTexts() const
    {
        QStringList texts;
        for (int tab = 0; tab < tabs()->count(); ++tab)
            texts << tabs()->tabText(tab);
        return texts;
    }

    QStringList windowNames() const
    {
        QStringList names;
        QListWidget* list = window_->CatSummDialogBox->CatSummListbox;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }

    // Gives row numbers, which equal category numbers, so one comparison checks both which lines
    // are selected and how many.
    QList<int> windowSelection() const
    {
        QList<int> rows;
        QListWidget* list = window_->CatSummDialogBox->CatSummListbox;
        for (QListWidgetItem* item : list->selectedItems())
            rows << list->row(item);
        return rows;
    }

    // Looks in the database and not in the list, so it also finds sites of categories that are not
    // shown. A missing name gives -1, which no expected category equals.
    int categoryOf(const std::string& name) const
    {
        for (const auto& site : *window_->SiteDatabase->GetSiteList(SiteTypes::FTP))
            if (site->SiteName() == name)
                return site->Category();
        return -1;
    }

    void moveMouse(const QPoint& at)
    {
        // A move has no button of its own, hence NoButton, but it reports the left button as held;
        // without that it would not count as part of a drag.
        QMouseEvent move(QEvent::MouseMove, at, tabs()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(tabs(), &move);
    }

    // Presses the tab, moves the held mouse to the point and releases it there.
    void dragTabTo(int from, const QPoint& to)
    {
        const QPoint start = tabs()->tabRect(from).center();
        QTest::mousePress(tabs(), Qt::LeftButton, {}, start);
        settle();
        // Two pixels beyond the start distance make sure that the drag has begun before the mouse
        // goes to its target.
        moveMouse(start + QPoint(QApplication::startDragDistance() + 2, 0));
        moveMouse(to);
        QTest::mouseRelease(tabs(), Qt::LeftButton, {}, to);
        settle();
    }
    void dragTab(int from, int to) { dragTabTo(from, tabs()->tabRect(to).center()); }

    // Clicks the category window's line.
    void chooseInWindow(int row)
    {
        QListWidget* list = window().CatSummDialogBox->CatSummListbox;
        // The line may lie outside the visible part, where its rectangle could not be clicked.
        list->scrollToItem(list->item(row));
        // An item view takes its mouse events in the viewport, and visualItemRect uses the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        settle();
    }

    void showCategoryWindow()
    {
        window().CategorySummaryClick();
        // Clicks and geometry are dependable only once the window is really on the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window().CatSummDialogBox));
    }
};

// Category 3 is taken out, 4 to 7 each move down by one, and the moved one becomes 7. Its sites go
// with it, and the shown category follows the drop.
TEST_F(CategoryTest, DraggingTab3OntoTab7MovesTheCategoryAndRenumbersTheOthers)
{
    TCorvaneMainWindow& w = openWithCategories();
    ASSERT_LT(tabs()->tabRect(7).right(), tabs()->width()) << "tab 7 is on the screen";
    showCategoryWindow();
    w.SetModified(false);

    dragTab(3, 7);
    EXPECT_EQ(tabs()->currentIndex(), 7);
    EXPECT_EQ(w.CurrentCategory, 7);
    // Tabs 2 to 8 are compared, one more on each side than the move touches, so "Group 3" and
    // "Group 9" must stay in place.
    EXPECT_EQ(tabTexts().mid(2, 7),
              (QStringList{"Group 3", "Group 5", "Group 6", "Group 7", "Group 8", "Group 4", "Group 9"}));
    EXPECT_EQ(w.SiteDatabase->GetCategoryName(7), "Group 4");
    EXPECT_EQ(lines(), (QStringList{"Also 3\tftp.also.org", "In 3\tftp.in.org"}));
    EXPECT_EQ(categoryOf("In 3"), 7);
    EXPECT_EQ(categoryOf("Also 3"), 7);
    // The site "In 4" is now in category 3, and so on up to "In 7" in category 6.
    for (int category = 4; category <= 7; ++category)
        EXPECT_EQ(categoryOf("In " + std::to_string(category)), category - 1) << category;
    // The entry belongs to the category now shown.
    EXPECT_EQ(w.SiteEntryGroupBox->title(), "Site Entry (Group 4)");
    EXPECT_EQ(w.SiteNameEditBox->text(), "Also 3");
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_EQ(windowNames(), tabTexts());
    EXPECT_EQ(windowSelection(), QList<int>{7});
    EXPECT_TRUE(w.DatabaseModified);

    // Update acts on the site shown, in its category.
    type(w.User1EditBox, "updated");
    // An entry that still remembered category 3 would put the site back there, or add a second
    // one; the category and the two lines rule out both.
    click(w.UpdateButton);
    EXPECT_EQ(categoryOf("Also 3"), 7);
    EXPECT_EQ(lines().size(), 2);
}

TEST_F(CategoryTest, ADropInAScrolledTabSetCountsFromTheFirstVisibleTab)
{
    TCorvaneMainWindow& w = open();
    switchType(SiteTypes::FTP);
    // The tab one pixel from the left edge, at half height, is the first one visible after
    // scrolling.
    auto firstVisible = [&] { return tabs()->tabAt(QPoint(1, tabs()->height() / 2)); };
    QToolButton* right = nullptr;
    // The scroll buttons are child tool buttons of the tab bar, told apart by the direction of
    // their arrows.
    for (QToolButton* arrow : tabs()->findChildren<QToolButton*>())
        if (arrow->arrowType() == Qt::RightArrow)
            right = arrow;
    ASSERT_NE(right, nullptr);
    // The limit of 40 clicks ends the loop even if the tabs never scroll as far as tab 10; the
    // check after it then fails.
    for (int click = 0; click < 40 && firstVisible() < 10; ++click)
        QTest::mouseClick(right, Qt::LeftButton);
    ASSERT_EQ(firstVisible(), 10);
    ASSERT_GE(tabs()->tabAt(tabs()->tabRect(13).center()), 13) << "the fourth visible tab is on the screen";

    // Category 12 moves down to 11 and the dragged one lands on 13. A drop counted without the ten
    // scrolled tabs would have ended elsewhere.
    dragTab(11, 13);
    EXPECT_EQ(w.CurrentCategory, 13);
    EXPECT_EQ(w.SiteDatabase->GetCategoryName(13), "Group 12");
    EXPECT_EQ(w.SiteDatabase->GetCategoryName(11), "Group 13");
}

TEST_F(CategoryTest, ADragBeginsOnlyOnceTheMouseMoves)
{
    TCorvaneMainWindow& w = openWithCategories();
    w.SetModified(false);
    const QPoint start = tabs()->tabRect(5).center();
    QTest::mousePress(tabs(), Qt::LeftButton, {}, start);
    settle();
    // No override cursor means that no drag is under way, although the button is held.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.CurrentCategory, 5) << "the press chooses the tab";

    moveMouse(start + QPoint(QApplication::startDragDistance() + 2, 0));
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor) << "over the pressed tab itself";
    moveMouse(tabs()->tabRect(6).center());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    // The point lies 40 pixels below the tab bar. The held mouse still reports to the bar there,
    // so the cursor can change to the forbidden one.
    moveMouse(QPoint(5, tabs()->height() + 40));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ForbiddenCursor) << "off the tabs";
    QTest::mouseRelease(tabs(), Qt::LeftButton, {}, QPoint(5, tabs()->height() + 40));
    settle();
    // An override cursor applies to the whole application, so it has to be removed on release even
    // when the drop is refused.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A press and a release without a move only choose the tab.
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(6).center());
    settle();
    EXPECT_EQ(w.CurrentCategory, 6);
    EXPECT_EQ(tabTexts().mid(5, 2), (QStringList{"Group 6", "Group 7"}));
    EXPECT_FALSE(w.DatabaseModified);
}

TEST_F(CategoryTest, ADropOnTheCurrentTabOrOffTheTabsChangesNothing)
{
    TCorvaneMainWindow& w = openWithCategories();
    w.SetModified(false);
    const QStringList before = tabTexts();
    struct Case {
        const char* name;
        QPoint at;
    };
    // Three pixels off the centre, the drop is still on tab 3 but no longer at the point of the
    // press.
    for (const Case& c : {Case{"on the current tab", tabs()->tabRect(3).center() + QPoint(3, 0)},
                          Case{"below the tabs", QPoint(tabs()->tabRect(6).center().x(), tabs()->height() + 30)}}) {
        SCOPED_TRACE(c.name);
        // Asks the handler directly first; the real drag after it shows that the refusal is also
        // respected.
        EXPECT_FALSE(w.CategoryTabSetOnDragOver(c.at));
        dragTabTo(3, c.at);
        EXPECT_EQ(tabTexts(), before);
        EXPECT_EQ(w.CurrentCategory, 3);
        EXPECT_EQ(categoryOf("In 3"), 3);
        EXPECT_FALSE(w.DatabaseModified);
    }
}

// The edits are left open between the two drags, so the same question comes twice and each answer
// is tried on the same state.
TEST_F(CategoryTest, AMoveAsksAboutUnsavedEditsAndNoKeepsEverything)
{
    TCorvaneMainWindow& w = openWithCategories();
    w.SetModified(false);
    type(w.User1EditBox, "unsaved");
    const QStringList before = tabTexts();
    {
        ModalBox boxes;
        boxes.expect("Confirm").press("No");
        // The press is on the tab already shown, so the question belongs to the move and not to a
        // change of tab.
        dragTab(3, 7);
        boxes.verify();
    }
    EXPECT_EQ(tabTexts(), before);
    EXPECT_EQ(tabs()->currentIndex(), 3);
    EXPECT_EQ(w.CurrentCategory, 3);
    EXPECT_EQ(categoryOf("In 3"), 3);
    // Category 4 is checked too, because a half-finished move would already have renumbered it.
    EXPECT_EQ(categoryOf("In 4"), 4);
    EXPECT_EQ(w.User1EditBox->text(), "unsaved");
    EXPECT_EQ(w.SiteEntryGroupBox->title(), "Site Entry (Group 4)");
    EXPECT_FALSE(w.DatabaseModified);

    ModalBox boxes;
    boxes.expect("Confirm").press("Yes");
    dragTab(3, 7);
    boxes.verify();
    EXPECT_EQ(w.CurrentCategory, 7);
    EXPECT_EQ(categoryOf("In 3"), 7);
    // After Yes the entry is filled again from the first site of the moved category, which
    // replaces the typed text.
    EXPECT_EQ(w.SiteNameEditBox->text(), "Also 3");
    EXPECT_NE(w.User1EditBox->text(), "unsaved");
}

TEST_F(CategoryTest, TheCategoryWindowOpensFromTheMenuAndTheListsKey)
{
    TCorvaneMainWindow& w = openWithCategories();
    ASSERT_FALSE(w.CatSummDialogBox->isVisible());
    w.SitesCategorySummary->trigger();
    EXPECT_TRUE(w.CatSummDialogBox->isVisible());
    EXPECT_EQ(windowSelection(), QList<int>{3});

    w.CatSummDialogBox->hide();
    listKey(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(w.CatSummDialogBox->isVisible());
}

TEST_F(CategoryTest, AChoiceInTheCategoryWindowAsksAboutUnsavedEdits)
{
    struct Case {
        const char* name;
        const char* answer;
        int shown;
    };
    for (const Case& c : {Case{"No keeps the edits", "No", 3}, Case{"Yes changes the category", "Yes", 5}}) {
        SCOPED_TRACE(c.name);
        // Each case builds its own window and sites, so the edits of one cannot influence the
        // other.
        TCorvaneMainWindow& w = openWithCategories();
        showCategoryWindow();
        type(w.User1EditBox, "unsaved");
        ModalBox boxes;
        boxes.expect("Confirm").press(c.answer);
        chooseInWindow(5);
        boxes.verify();
        EXPECT_EQ(w.CurrentCategory, c.shown);
        EXPECT_EQ(tabs()->currentIndex(), c.shown);
        EXPECT_EQ(windowSelection(), QList<int>{c.shown});
        if (c.shown == 3) {
            EXPECT_EQ(w.User1EditBox->text(), "unsaved");
            EXPECT_EQ(lines().size(), 2);
        } else {
            EXPECT_EQ(lines(), QStringList{"In 5\tftp.in.org"});
            EXPECT_EQ(w.SiteNameEditBox->text(), "In 5");
            EXPECT_EQ(selectedRows(), QList<int>{0});
        }
        // Closes the case's window before the next one opens; w is not valid after this.
        window_.reset();
    }
}

TEST_F(CategoryTest, AChoiceWithoutEditsShowsTheCategorysFirstSite)
{
    TCorvaneMainWindow& w = openWithCategories();
    showCategoryWindow();
    ModalBox boxes; // no question
    chooseInWindow(6);
    boxes.verify();
    EXPECT_EQ(w.CurrentCategory, 6);
    EXPECT_EQ(w.SiteEntryGroupBox->title(), "Site Entry (Group 7)");
    EXPECT_EQ(w.SiteNameEditBox->text(), "In 6");
}

TEST_F(CategoryTest, AClickOnTheSelectedCategoryGoesBackToItsFirstSite)
{
    TCorvaneMainWindow& w = openWithCategories();
    showCategoryWindow();
    ASSERT_EQ(windowSelection(), QList<int>{3});
    // Moves to the second site, so that a return to the first one can be seen.
    clickLine(1);
    ASSERT_EQ(w.SiteNameEditBox->text(), "In 3");

    ModalBox boxes; // no question
    // The line is already selected, so the selection does not change; the click alone has to bring
    // back the first site.
    chooseInWindow(3);
    boxes.verify();
    EXPECT_EQ(w.CurrentCategory, 3);
    EXPECT_EQ(w.SiteNameEditBox->text(), "Also 3");
    EXPECT_EQ(selectedRows(), QList<int>{0});
}

TEST_F(CategoryTest, TheCategoryWindowOpenAtCloseIsOpenAtTheNextStart)
{
    // Both states are tested, so neither result can come from a fixed default.
    for (bool openAtClose : {true, false}) {
        SCOPED_TRACE(openAtClose ? "open" : "closed");
        {
            TCorvaneMainWindow& w = open();
            w.CatSummDialogBox->setVisible(openAtClose);
            ASSERT_TRUE(w.close());
            // The window is destroyed before the settings are read, so they are in their final
            // state.
            window_.reset();
        }
        EXPECT_THAT(settingsText(), HasSubstr(openAtClose ? "CatSummaryOpen=1" : "CatSummaryOpen=0"));
        TCorvaneMainWindow& again = open();
        EXPECT_EQ(again.CatSummDialogBox->isVisible(), openAtClose);

        window_.reset();
    }
}

TEST_F(CategoryTest, TheCategoryWindowKeepsItsPlaceAndAPlaceOutOfRangeNeverStopsTheStart)
{
    {
        TCorvaneMainWindow& w = open();
        showCategoryWindow();
        w.CatSummDialogBox->setGeometry(500, 120, 170, 300);
        // The window is destroyed without being closed first, and its place must be in the
        // settings all the same.
        window_.reset();
    }
    EXPECT_THAT(settingsText(), HasSubstr("[CatSummDialogBox]"));
    EXPECT_EQ(open().CatSummDialogBox->geometry(), QRect(500, 120, 170, 300));
    window_.reset();

    settingsFile("[CatSummDialogBox]\nPlaceNormPosL=10\nPlaceNormPosR=70000\nPlaceNormPosB=300\n");
    ModalBox boxes;
    // Registered before the start, because the box appears while the window is being opened and
    // would otherwise wait for an answer.
    boxes.expect().press("OK");
    TCorvaneMainWindow& w = open();
    boxes.verify();
    EXPECT_TRUE(w.isVisible());
    showCategoryWindow();
    // After the rejected place the category window still opens and has one line for each category.
    EXPECT_EQ(windowNames().size(), CategoryCount);
}

} // namespace
} // namespace wavenest::test
