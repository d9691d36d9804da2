#pragma once

#include "sitedb/SiteTypes.h"
#include "ui/CorvSSumOrder.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QListView;
class QPushButton;
class QTabBar;

namespace wavenest {

class BaseInternetInfo;
class Database;
class QtPlacementWindow;
class TIniData;
class TPlacement;
class SummaryListModel;

// The problem box of a site record that holds what no site may hold (a
// summary position or a category out of range).
void showCorruptRecordProblem(const std::string& siteName);

// The site summary: every site of the database, of all seven types, in the
// user's order (the summary order), each line the picture of its site type
// and the site name. Tabs filter by type, Sorted shows the lines
// alphabetically, and in the "All" view lines are dragged to reorder. A
// chosen line is shown in the main window. The window keeps the master list
// of all entries in summary order and writes the positions into the sites'
// SummaryIndex.
class TSiteSummaryDialogBox : public QDialog {
    Q_OBJECT
public:
    explicit TSiteSummaryDialogBox(QWidget* owner = nullptr);
    ~TSiteSummaryDialogBox() override;

    // (Re)initialises from the database and rebuilds everything; without
    // settings the Sorted and On top boxes stay as they are.
    void InitSiteSummary(Database* database, TIniData* settings);
    // Appends a site's entry (at its alphabetical place in a sorted view).
    void AddSummaryEntry(const std::string& name, SiteType type);
    // Removes a site's entry, then renumbers. position is the site's
    // SummaryIndex when the caller has it: among entries of one name and type
    // it tells which one is the site's. The entry's place in the master list
    // before it went; -1 when there was none.
    int RemoveSummaryEntry(const std::string& name, SiteType type, std::int32_t position = -1);
    // RemoveSummaryEntry of each name of the type in turn, with one pass
    // over the lines and one renumbering: a name given k times takes the
    // first k entries of that name and type.
    void RemoveSummaryEntries(const std::vector<std::string>& names, SiteType type);
    // Every site's place in the master list into its SummaryIndex; a site
    // the summary does not hold yet is added at its end first.
    void RenumberSummaryIndexes();

    // Asked to show the site of a chosen line in the main window, with its
    // type; false when the main window did not show it.
    std::function<bool(const std::shared_ptr<BaseInternetInfo>&, SiteType)> ShowChosenSite;

    // --- the form's components ---
    QPushButton* OkButton = nullptr;
    QPushButton* HelpBtn = nullptr;
    QListView* SiteSummaryListBox = nullptr;
    QLabel* SiteSummaryPanel = nullptr;
    QTabBar* SiteSummaryTabSet = nullptr;
    QCheckBox* SortedCheckBox = nullptr;
    QCheckBox* OnTopCheckBox = nullptr;
    std::unique_ptr<TPlacement> SiteSummaryPlacement;

    // --- own fields ---
    Database* SiteDatabase = nullptr;
    TIniData* Settings = nullptr;
    SiteType TypeFilter = SiteTypes::All;
    std::int16_t DragPosition = -1;
    SummaryEntries SummaryList;
    bool DragMoved = false;

    // The site-type pictures, by type; loading replaces their contents.
    std::array<QImage, SiteTypes::Used> SiteTypeBitmaps;

    // The lines shown, in their order.
    const SummaryEntries& DisplayedEntries() const;

    // --- the window's operations and handlers ---
    void LoadSiteTypeBitmaps();
    // The rebuild of the displayed list from the database; true when it
    // found sites that could not take their stored position.
    bool DrawSiteSummaryListBox();
    void SiteSummListBoxClick(int line);
    void TabSetChange(int tab);
    void SortedCheckBoxOnClick();
    void OnTopCheckBoxOnClick();
    void OkButtonClick();
    void OnActivate();
    void OnResize();
    void ListBoxOnMouseDown(const QPoint& at);
    void ListBoxOnMouseMove(const QPoint& at);
    void ListBoxOnMouseUp(const QPoint& at);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetSorted(bool sorted);
    void SetOnTop(bool onTop);
    void SavePlacement();
    void KeyChoseLine(int line);

    SummaryListModel* lines_ = nullptr;
    std::unique_ptr<QtPlacementWindow> placementWindow_;
    bool bitmapProblemShown_ = false;
    // A press on a line in the "All" view that may become a drag.
    bool dragArmed_ = false;
    bool Dragging = false;
    QPoint pressPoint_;
    int pressLine_ = -1;
    // Set by the destructor, which saves the placement itself: the events
    // of the window being taken apart run no handler.
    bool destroying_ = false;
};

} // namespace wavenest
