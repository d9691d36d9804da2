#pragma once

// The category window: the 32 category names, a click shows that category in
// the main window.

#include <QWidget>

#include <memory>

class QAction;
class QListWidget;
class QMenu;

namespace wavenest {

class Database;
class TIniData;
class TPlacement;
class QtPlacementWindow;

// A small modeless window listing the category names in category order, in
// the colour and font of the main window's site list. It lives for the whole
// run: closing it hides it. Its placement is restored when it is created and
// saved when it is destroyed.
class TCatSummDialogBox : public QWidget {
    Q_OBJECT

public:
    explicit TCatSummDialogBox(QWidget* owner = nullptr);
    ~TCatSummDialogBox() override;

    QListWidget* CatSummListbox = nullptr;
    QMenu* CatSummPopup = nullptr;
    QAction* CatSummPopupClose = nullptr;
    QAction* CatSummOnTop = nullptr;
    std::unique_ptr<QtPlacementWindow> PlacementWindow;
    std::unique_ptr<TPlacement> CatSummPlacement;

    // Lent by the main window; never freed here. Settings may be null.
    Database* SiteDatabase = nullptr;
    TIniData* Settings = nullptr;

    // Takes the database's names, list colour and font and, with settings,
    // the saved on-top state; refills the list.
    void InitCategorySummary(Database& database, TIniData* settings);
    // The 32 names; no line is selected afterwards.
    void FillCategoryList();
    // Selects the category's line (none for a number outside 0..31).
    void SelectCategory(int category);

    void OnClick();
    void OnTopClick();
    void CatSummPopupCloseClick();

    bool StaysOnTop() const;

signals:
    // The user chose the category's line.
    void categoryChosen(int category);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectionChanged();
    void ChooseLater();

    // Selections made by the program are not the user's choices.
    int programSelecting_ = 0;
    // A choice waits for its input event to end; the selection changes of
    // one event choose once.
    bool clickPending_ = false;
    // A left button pressed on the lines: its release chooses.
    bool mouseChoosing_ = false;
    // A place worth saving: restored at creation or shown during the run.
    bool placed_ = false;
};

} // namespace wavenest
