// Category moves by dragging a category tab, and the main window's side of
// the category window.

#include "ui/CorvUI.h"

#include "settings/Checked.h"
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "ui/CatSumm.h"
#include "ui/MouseDrag.h"
#include "ui/RaiseOnFirstShow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>

namespace wavenest {

namespace {

// Follows the mouse on the tab set: a left press on a tab and a move of the
// held mouse begin a drag of the tab set; the release drops it on the tab
// under the pointer. The tab set's own press handling (which makes the
// pressed tab current) runs as usual.
class CategoryTabDrag : public QObject {
public:
    explicit CategoryTabDrag(TCorvaneMainWindow& window) : QObject(window.CategoryTabSet), window_(window) { }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                drag_.Press(mouse->position().toPoint());
                if (window_.CategoryTabSet->tabAt(drag_.Start()) >= 0)
                    drag_.Arm();
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            if (drag_.Move(at, mouse->buttons() & Qt::LeftButton))
                drag_.ShowDrop(window_.CategoryTabSetOnDragOver(at), Qt::DragMoveCursor);
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && drag_.Release()) {
                // Once the tab set has finished with the release, so that a
                // question of the move never interrupts its mouse handling.
                const QPoint at = mouse->position().toPoint();
                QTimer::singleShot(0, &window_, [window = &window_, at] { window->CategoryTabSetOnDragDrop(at); });
            }
            break;
        }
        case QEvent::Hide:
        case QEvent::FocusOut:
            drag_.End();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TCorvaneMainWindow& window_;
    MouseDrag drag_;
};

} // namespace

void TCorvaneMainWindow::CreateCategoryWindow()
{
    CatSummDialogBox = new TCatSummDialogBox(this);
    connect(CatSummDialogBox, &TCatSummDialogBox::categoryChosen, this, &TCorvaneMainWindow::CatSummCategoryClick);
    new RaiseOnFirstShow(this, CatSummDialogBox);
    InitCategorySummary();
}

void TCorvaneMainWindow::InstallCategoryTabDrag() { CategoryTabSet->installEventFilter(new CategoryTabDrag(*this)); }

bool TCorvaneMainWindow::CategoryTabSetOnDragOver(const QPoint& at) const
{
    const int to = CategoryTabSet->tabAt(at);
    return to >= 0 && to != CategoryTabSet->currentIndex();
}

void TCorvaneMainWindow::CategoryTabSetOnDragDrop(const QPoint& at)
{
    const int from = CategoryTabSet->currentIndex();
    const int to = CategoryTabSet->tabAt(at);
    if (from < 0 || to < 0 || to == from)
        return;
    // The move shows another category: unsaved entry edits are asked about
    // first, and edits the user keeps keep everything as it was, so that the
    // edited site stays under the category it belongs to.
    if (KeepsUnsavedEntryEdits())
        return;
    // The category change that the move brings runs on the renumbered
    // sites: the entry's caption, the list and the site shown all belong to
    // the moved category.
    SiteDatabase->MoveCategory(from, to);
    DatabaseChanged({.Kind = DatabaseChangeKind::CategoryMoved, .To = to});
}

void TCorvaneMainWindow::CategorySummaryClick()
{
    if (!CatSummDialogBox)
        return;
    CatSummDialogBox->show();
    CatSummDialogBox->raise();
    CatSummDialogBox->activateWindow();
}

void TCorvaneMainWindow::CatSummCategoryClick(int category)
{
    CurrentCategory = checkedNarrow<std::uint8_t>(category, "Category");
    ChangeCategory(nullptr);
    // A refused change leaves the user's edits unsaved, and the window goes
    // back to the category shown; the first site would replace the edits.
    if (HasUnsavedEntryEdits()) {
        SelectCategory(CurrentCategory);
        return;
    }
    SelectFirstSite();
}

void TCorvaneMainWindow::InitCategorySummary()
{
    if (!CatSummDialogBox)
        return;
    CatSummDialogBox->InitCategorySummary(*SiteDatabase, Settings.get());
    CatSummDialogBox->SelectCategory(CurrentCategory);
}

void TCorvaneMainWindow::SelectCategory(int category)
{
    if (CatSummDialogBox)
        CatSummDialogBox->SelectCategory(category);
}

} // namespace wavenest
