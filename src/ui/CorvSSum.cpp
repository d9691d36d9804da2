#include "ui/CorvSSum.h"

#include "platform/BitmapFile.h"
#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "platform/QtPlacementWindow.h"
#include "platform/WavenestApplication.h"
#include "settings/Errors.h"
#include "settings/IniData.h"
#include "settings/Placemnt.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"
#include "ui/ProbDlg.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QHash>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace wavenest {

namespace {

// Design places of the form, in pixels of its client area.
constexpr int ClientWidth = 441;
constexpr int ClientHeight = 332;
constexpr int ItemHeight = 16;
constexpr int MinimumSide = 250;
// A window that falls under MinimumSide in either direction is widened to this value, not merely
// to MinimumSide; see OnResize.
constexpr int NarrowestWidth = 300;
constexpr const char* PlacementSection = "SiteSummary";

bool passes(SiteType filter, SiteType type) { return filter == SiteTypes::All || filter == type; }

// Sorted lines are in alphabetical order without regard to case; lines that
// compare equal keep the order in which they came.
QString sortKey(const std::string& name) { return QString::fromStdString(name).toCaseFolded(); }

// How many entries of each name are still to go.
using NameCounts = std::unordered_map<std::string_view, int>;

// The entries without the first ones of each counted name of the type, as
// many as counted (the counts are used up). row: a place in the entries,
// then the place of its entry among those kept; when its entry went, the
// place of the first kept entry after it, else of the last one before it,
// and gone is set (as the list moves its current line off a removed one).
SummaryEntries withoutFirstOfEach(const SummaryEntries& entries, SiteType type, NameCounts& counts, int* row = nullptr,
                                  bool* gone = nullptr)
{
    SummaryEntries kept;
    kept.reserve(entries.size());
    int newRow = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SummaryEntry& entry = entries[i];
        const bool at = row && static_cast<int>(i) == *row;
        if (entry.Type == type) {
            const auto count = counts.find(entry.Name);
            if (count != counts.end() && count->second > 0) {
                --count->second;
                if (at)
                    *gone = true;
                continue;
            }
        }
        if (at || (row && newRow < 0 && static_cast<int>(i) > *row))
            newRow = static_cast<int>(kept.size());
        kept.push_back(entry);
    }
    if (row) {
        if (newRow < 0 && *row >= 0)
            newRow = static_cast<int>(kept.size()) - 1;
        *row = newRow;
    }
    return kept;
}

} // namespace

void showCorruptRecordProblem(const std::string& siteName)
{
    ShowProblem("There is a problem with your database file. The record " + siteName + " is corrupt.",
                std::string("Wavenest will attempt to restore your database. Please save your work in a new file "
                            "and reload. If you still have problems, please contact the author."),
                HelpTopic::DamagedDatabaseOrSettings);
}

// The lines of the summary list: entries in display order, sorted on demand.
class SummaryListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(entries_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const SummaryEntry& entry = entries_[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QString::fromStdString(entry.Name);
        if (role == Qt::UserRole)
            return static_cast<int>(entry.Type);
        return {};
    }

    const SummaryEntries& Entries() const { return entries_; }

    // The lines left after a removal, in the order they keep.
    void KeepOnly(SummaryEntries entries)
    {
        beginResetModel();
        entries_ = std::move(entries);
        endResetModel();
    }
    const SummaryEntry& At(int row) const { return entries_.at(static_cast<std::size_t>(row)); }

    void Reset(SummaryEntries entries)
    {
        beginResetModel();
        entries_ = std::move(entries);
        if (sorted_)
            SortEntries();
        endResetModel();
    }

    void Add(SummaryEntry entry)
    {
        auto place = entries_.end();
        if (sorted_) {
            // After the last line that does not sort behind the new one.
            const QString key = sortKey(entry.Name);
            place = std::upper_bound(entries_.begin(), entries_.end(), key,
                                     [](const QString& k, const SummaryEntry& e) { return k < sortKey(e.Name); });
        }
        const int row = static_cast<int>(place - entries_.begin());
        beginInsertRows(QModelIndex(), row, row);
        entries_.insert(place, std::move(entry));
        endInsertRows();
    }

    void RemoveAt(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        entries_.erase(entries_.begin() + row);
        endRemoveRows();
    }

    // The line at from goes to to; the lines between shift by one.
    void Move(int from, int to)
    {
        if (from == to)
            return;
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
        SummaryEntry entry = std::move(entries_[static_cast<std::size_t>(from)]);
        entries_.erase(entries_.begin() + from);
        entries_.insert(entries_.begin() + to, std::move(entry));
        endMoveRows();
    }

    void SetSorted(bool sorted)
    {
        sorted_ = sorted;
        if (!sorted || entries_.size() < 2)
            return;
        beginResetModel();
        SortEntries();
        endResetModel();
    }

    bool Sorted() const { return sorted_; }

private:
    void SortEntries()
    {
        std::vector<QString> keys;
        keys.reserve(entries_.size());
        for (const SummaryEntry& entry : entries_)
            keys.push_back(sortKey(entry.Name));
        std::vector<std::size_t> order(entries_.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        SummaryEntries sorted;
        sorted.reserve(entries_.size());
        for (std::size_t i : order)
            sorted.push_back(std::move(entries_[i]));
        entries_ = std::move(sorted);
    }

    SummaryEntries entries_;
    bool sorted_ = false;
};

namespace {

// The summary's list: a line reached by a key counts as chosen, as a
// clicked one does.
class SummaryListView : public QListView {
public:
    using QListView::QListView;
    // Receives the row of the new current line; it may be left empty.
    std::function<void(int)> KeyChose;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The list handles the key first, and the lines are then compared, so a key that leaves
        // the current line unchanged, such as Down on the last line, chooses nothing.
        const QPersistentModelIndex before = currentIndex();
        QListView::keyPressEvent(event);
        if (currentIndex().isValid() && currentIndex() != before && KeyChose)
            KeyChose(currentIndex().row());
    }
};

// Draws a line as the window's DrawListBoxItem says: the brush, the picture
// of the line's type with its pure red shown in the brush colour, the name.
class SummaryLineDelegate : public QStyledItemDelegate {
public:
    explicit SummaryLineDelegate(const TSiteSummaryDialogBox& box) : QStyledItemDelegate(nullptr), box_(box) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        const QColor brush = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
        painter->save();
        painter->fillRect(option.rect, brush);
        int offset = 2;
        const int type = index.data(Qt::UserRole).toInt();
        if (type >= 0 && type < SiteTypes::Used) {
            // An emptied picture is 0 wide: the name then starts at 6.
            const QImage& picture = box_.SiteTypeBitmaps[static_cast<std::size_t>(type)];
            if (!picture.isNull())
                painter->drawImage(option.rect.topLeft() + QPoint(2, 0), InBrush(picture, brush));
            offset = picture.width() + 6;
        }
        painter->setFont(option.font);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(offset, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The fixed height gives lines of equal height, on which the list's uniform item sizes
        // rely.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
    }

private:
    // The picture with every pure red pixel in the brush colour, kept for
    // the pictures and colours in use.
    const QImage& InBrush(const QImage& picture, const QColor& brush) const
    {
        const auto key = qMakePair(picture.cacheKey(), brush.rgb());
        auto found = painted_.find(key);
        if (found != painted_.end())
            return *found;
        if (painted_.size() > 64)
            painted_.clear();
        QImage image = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFFu) == 0xFF0000u)
                    line[x] = brush.rgb();
        }
        return *painted_.insert(key, image);
    }

    const TSiteSummaryDialogBox& box_;
    mutable QHash<QPair<qint64, QRgb>, QImage> painted_;
};

} // namespace

TSiteSummaryDialogBox::TSiteSummaryDialogBox(QWidget* owner) : QDialog(owner, Qt::Window)
{
    setObjectName("SiteSummaryDialogBox");
    setWindowTitle("Site Summary");
    setFont(namedPixelFont("MS Sans Serif", 11, true));
    resize(ClientWidth, ClientHeight);

    SiteSummaryPanel = new QLabel("Select a site", this);
    SiteSummaryPanel->setObjectName("SiteSummaryPanel");
    SiteSummaryPanel->setGeometry(8, 8, 337, 33);
    SiteSummaryPanel->setAlignment(Qt::AlignCenter);
    setSunkenPanel(SiteSummaryPanel, 2);
    SiteSummaryPanel->setAutoFillBackground(true);
    SiteSummaryPanel->setFont(namedPixelFont("MS Sans Serif", 13, true));
    QPalette panelPalette = SiteSummaryPanel->palette();
    panelPalette.setColor(QPalette::Window, QColor(0, 128, 0));
    panelPalette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    SiteSummaryPanel->setPalette(panelPalette);

    lines_ = new SummaryListModel(this);
    auto* list = new SummaryListView(this);
    list->KeyChose = [this](int line) { KeyChoseLine(line); };
    SiteSummaryListBox = list;
    SiteSummaryListBox->setObjectName("SiteSummaryListBox");
    SiteSummaryListBox->setGeometry(8, 48, 337, 257);
    SiteSummaryListBox->setModel(lines_);
    SiteSummaryListBox->setItemDelegate(new SummaryLineDelegate(*this));
    SiteSummaryListBox->itemDelegate()->setParent(SiteSummaryListBox);
    SiteSummaryListBox->setUniformItemSizes(true);
    SiteSummaryListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    SiteSummaryListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SiteSummaryListBox->setDragDropMode(QAbstractItemView::NoDragDrop);
    QPalette listPalette = SiteSummaryListBox->palette();
    listPalette.setColor(QPalette::Base, QColor(255, 255, 0));
    listPalette.setColor(QPalette::Text, Qt::black);
    SiteSummaryListBox->setPalette(listPalette);
    SiteSummaryListBox->viewport()->installEventFilter(this);

    SiteSummaryTabSet = bottomTabSet(this, "SiteSummaryTabSet",
                                     "QTabBar::tab { background: green; color: white; padding: 1px 6px; }"
                                     "QTabBar::tab:selected { background: black; }");
    SiteSummaryTabSet->addTab("All");
    for (int type = 0; type < SiteTypes::Used; ++type)
        SiteSummaryTabSet->addTab(QString());
    SiteSummaryTabSet->setGeometry(8, 304, 337, 21);
    connect(SiteSummaryTabSet, &QTabBar::currentChanged, this, &TSiteSummaryDialogBox::TabSetChange);

    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setGeometry(362, 6, 76, 27);
    OkButton->setAutoDefault(false);
    connect(OkButton, &QPushButton::clicked, this, &TSiteSummaryDialogBox::OkButtonClick);
    HelpBtn = new QPushButton("&Help", this);
    HelpBtn->setObjectName("HelpBtn");
    HelpBtn->setGeometry(362, 37, 76, 27);
    HelpBtn->setAutoDefault(false);
    setHelpContext(HelpBtn, HelpTopic::SiteSummary);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { showHelpTopic(helpContext(HelpBtn)); });

    SortedCheckBox = new QCheckBox("Sorted", this);
    SortedCheckBox->setObjectName("SortedCheckBox");
    SortedCheckBox->move(362, 88);
    connect(SortedCheckBox, &QCheckBox::clicked, this, &TSiteSummaryDialogBox::SortedCheckBoxOnClick);
    OnTopCheckBox = new QCheckBox("On top", this);
    OnTopCheckBox->setObjectName("OnTopCheckBox");
    OnTopCheckBox->move(362, 120);
    connect(OnTopCheckBox, &QCheckBox::clicked, this, &TSiteSummaryDialogBox::OnTopCheckBoxOnClick);

    placementWindow_ = std::make_unique<QtPlacementWindow>(*this);
    // The placement lives in the settings file (".\\wavenest.ini" names the
    // same file, names being found without regard to case).
    SiteSummaryPlacement = std::make_unique<TPlacement>(*placementWindow_, SettingsFileName, PlacementSection);

    LoadSiteTypeBitmaps();
}

TSiteSummaryDialogBox::~TSiteSummaryDialogBox()
{
    destroying_ = true;
    try {
        SiteSummaryPlacement->SavePlacement();
    } catch (const WavenestError&) {
        // The program is ending: a settings file that refuses the write
        // only loses the window's place.
    }
    SiteSummaryListBox->viewport()->removeEventFilter(this);
}

const SummaryEntries& TSiteSummaryDialogBox::DisplayedEntries() const { return lines_->Entries(); }

// ---- the summary's operations

void TSiteSummaryDialogBox::InitSiteSummary(Database* database, TIniData* settings)
{
    lines_->Reset({});
    DragMoved = false;
    SiteDatabase = database;
    Settings = settings;
    // The rebuild below is the one of the "All" tab.
    TypeFilter = SiteTypes::All;
    {
        const QSignalBlocker quiet(SiteSummaryTabSet);
        SiteSummaryTabSet->setCurrentIndex(0);
    }
    if (Settings) {
        const bool sorted = (Settings->GetDesktopState(DesktopStateIndex::SiteSummarySorted) & 0xFF) != 0;
        SortedCheckBox->setChecked(sorted);
        SetSorted(sorted);
        OnTopCheckBox->setChecked(Settings->GetDesktopState(DesktopStateIndex::SiteSummaryOnTop) != 0);
        SetOnTop(OnTopCheckBox->isChecked());
    }
    DrawSiteSummaryListBox();
    SummaryList = lines_->Entries();
    // The records take their places at once: a repaired position does not
    // come back as a problem at the next rebuild, and every record names its
    // own entry.
    RenumberSummaryIndexes();
}

void TSiteSummaryDialogBox::AddSummaryEntry(const std::string& name, SiteType type)
{
    if (passes(TypeFilter, type))
        lines_->Add(SummaryEntry{name, type});
    SummaryList.push_back(SummaryEntry{name, type});
}

int TSiteSummaryDialogBox::RemoveSummaryEntry(const std::string& name, SiteType type, std::int32_t position)
{
    const SummaryEntry entry{name, type};
    if (passes(TypeFilter, type)) {
        const SummaryEntries& lines = lines_->Entries();
        const auto line = std::find(lines.begin(), lines.end(), entry);
        if (line != lines.end())
            lines_->RemoveAt(static_cast<int>(line - lines.begin()));
    }
    int index = -1;
    if (position >= 0 && static_cast<std::size_t>(position) < SummaryList.size() &&
        SummaryList[static_cast<std::size_t>(position)] == entry)
        index = position;
    else
        index = IndexOfSummaryEntry(SummaryList, name, type);
    if (index >= 0)
        SummaryList.erase(SummaryList.begin() + index);
    RenumberSummaryIndexes();
    return index;
}

void TSiteSummaryDialogBox::RemoveSummaryEntries(const std::vector<std::string>& names, SiteType type)
{
    if (names.empty())
        return;
    NameCounts counts;
    for (const std::string& name : names)
        ++counts[name];
    if (passes(TypeFilter, type)) {
        NameCounts lineCounts = counts;
        QItemSelectionModel* selection = SiteSummaryListBox->selectionModel();
        int current = selection->currentIndex().row();
        const bool selected = current >= 0 && selection->isSelected(selection->currentIndex());
        bool currentGone = false;
        SummaryEntries kept = withoutFirstOfEach(lines_->Entries(), type, lineCounts, &current, &currentGone);
        if (static_cast<int>(kept.size()) != lines_->rowCount()) {
            // One reset for all the lines that go. The current line stays;
            // when its line went, the list's single selection moves to the
            // line that takes its place, as it does for a line removed alone.
            lines_->KeepOnly(std::move(kept));
            if (current >= 0)
                selection->setCurrentIndex(lines_->index(current),
                                           selected || currentGone ? QItemSelectionModel::ClearAndSelect
                                                                   : QItemSelectionModel::NoUpdate);
        }
    }
    SummaryList = withoutFirstOfEach(SummaryList, type, counts);
    RenumberSummaryIndexes();
}

void TSiteSummaryDialogBox::RenumberSummaryIndexes()
{
    if (!SiteDatabase)
        return;
    // A site the summary does not hold yet (the database took it in without
    // telling the summary) joins at the end, as an added site does, rather
    // than being written as a position no site may hold.
    const SummaryEntries unlisted = writeSummaryPositions(*SiteDatabase, SummaryList);
    if (unlisted.empty())
        return;
    for (const SummaryEntry& entry : unlisted)
        AddSummaryEntry(entry.Name, entry.Type);
    writeSummaryPositions(*SiteDatabase, SummaryList);
}

bool TSiteSummaryDialogBox::DrawSiteSummaryListBox()
{
    const int total = TotalSites();
    if (total <= 0 || !SiteDatabase)
        return false;
    SummaryPlacement placed = placeSummaryEntries(*SiteDatabase, TypeFilter, total);
    for (const std::string& name : placed.corrupt)
        showCorruptRecordProblem(name);
    lines_->Reset(std::move(placed.entries));
    return placed.misplaced;
}

void TSiteSummaryDialogBox::LoadSiteTypeBitmaps()
{
    std::array<QImage, SiteTypes::Used> loaded;
    bool failed = false;
    for (SiteType type = 0; type < SiteTypes::Used && !failed; ++type) {
        const std::string_view file =
            SiteDatabase ? std::string_view(SiteDatabase->GetSiteTypeBitmap(type)) : DefaultBitmapFiles[type];
        failed = loadBitmapFile(file, loaded[static_cast<std::size_t>(type)]) != BitmapLoad::Loaded;
    }
    if (failed) {
        SiteTypeBitmaps = {};
        // Reported once until a load succeeds: closing the box activates the
        // window, which loads again.
        if (!bitmapProblemShown_) {
            bitmapProblemShown_ = true;
            ShowProblem(std::string("Wavenest was not able to load one of the site type bitmap files."),
                        std::string("Check that your site type configuration points to valid Windows bitmap files "
                                    "and that you are running Wavenest from the correct working directory"),
                        HelpTopic::SiteTypeNamesAndPictures);
        }
    } else {
        SiteTypeBitmaps = loaded;
        bitmapProblemShown_ = false;
    }
    SiteSummaryListBox->viewport()->update();
}

// ---- choosing a line

void TSiteSummaryDialogBox::SiteSummListBoxClick(int line)
{
    if (!SiteDatabase || line < 0 || line >= lines_->rowCount())
        return;
    const SummaryEntry entry = lines_->At(line);
    SiteType type = entry.Type;
    // The k-th line of a name and type stands for the k-th site of that name
    // in its type's list.
    const SummaryEntries& lines = lines_->Entries();
    int rank = static_cast<int>(std::count(lines.begin(), lines.begin() + line, entry));

    // The search finds sites whose name or address contains the text; the
    // line's site is the one whose name is the text.
    const SearchStateRecord before = SearchState;
    std::shared_ptr<BaseInternetInfo> chosen;
    bool continued = false;
    while (auto hit = SiteDatabase->SearchSites(entry.Name, true, type, nullptr, continued)) {
        continued = true;
        if (hit->SiteName() != entry.Name)
            continue;
        chosen = hit;
        if (rank-- == 0)
            break;
    }
    if (!chosen) {
        ShowProblem("The string '" + entry.Name + "' was not " + "found in the sites database.",
                    std::string("This may indicate a problem with the Wavenest. Please contact the author."),
                    HelpTopic::DamagedDatabaseOrSettings);
        return;
    }
    if (ShowChosenSite && !ShowChosenSite(chosen, type))
        SearchState = before;
}

void TSiteSummaryDialogBox::KeyChoseLine(int line)
{
    if (destroying_)
        return;
    // Chosen once the key is handled, as a click is.
    QTimer::singleShot(0, this, [this, line] { SiteSummListBoxClick(line); });
}

// ---- tabs and boxes

void TSiteSummaryDialogBox::TabSetChange(int tab)
{
    // Tab 3 stands for type 2; tab 0, and the -1 Qt reports for no tab, mean "All". Only the lines
    // are rebuilt, SummaryList keeps the full order.
    TypeFilter = tab <= 0 ? SiteTypes::All : static_cast<SiteType>(tab - 1);
    if (DrawSiteSummaryListBox())
        RenumberSummaryIndexes();
}

void TSiteSummaryDialogBox::SetSorted(bool sorted) { lines_->SetSorted(sorted); }

// Sorting here rearranges the screen only: SummaryList keeps its order, and the renumbering writes
// that order, not the alphabetical one.
void TSiteSummaryDialogBox::SortedCheckBoxOnClick()
{
    const bool sorted = SortedCheckBox->isChecked();
    SetSorted(sorted);
    SiteSummaryListBox->viewport()->update();
    RenumberSummaryIndexes();
    if (Settings)
        Settings->SetDesktopState(DesktopStateIndex::SiteSummarySorted, sorted ? 1 : 0);
}

void TSiteSummaryDialogBox::SetOnTop(bool onTop) { placementWindow_->SetStaysOnTop(onTop); }

void TSiteSummaryDialogBox::OnTopCheckBoxOnClick()
{
    // Must come first: SetOnTop shows the window again, and showEvent then restores the saved
    // placement. Without a fresh save the window would jump to an older place.
    SavePlacement();
    const bool onTop = OnTopCheckBox->isChecked();
    if (Settings)
        Settings->SetDesktopState(DesktopStateIndex::SiteSummaryOnTop, onTop ? 1 : 0);
    SetOnTop(onTop);
}

// Hiding keeps the box and its lists alive for the next show, and hideEvent saves the placement.
void TSiteSummaryDialogBox::OkButtonClick() { hide(); }

void TSiteSummaryDialogBox::OnActivate()
{
    if (SiteDatabase)
        for (SiteType type = 0; type < SiteTypes::Used; ++type)
            SiteSummaryTabSet->setTabText(type + 1, QString::fromStdString(SiteDatabase->GetSiteTypeName(type)));
    LoadSiteTypeBitmaps();
}

void TSiteSummaryDialogBox::OnResize()
{
    // The limits apply to the window with its frame, while resize takes the client size, so only
    // the difference is added. An outer size of 200 by 400 grows by 100 in width and 0 in height;
    // the resize event that follows then does the layout.
    const QSize outer = frameGeometry().size();
    if (outer.height() < MinimumSide || outer.width() < MinimumSide) {
        const int wantWidth = std::max(outer.width(), NarrowestWidth);
        const int wantHeight = std::max(outer.height(), MinimumSide);
        resize(width() + wantWidth - outer.width(), height() + wantHeight - outer.height());
        return;
    }
    // At the design size of 441 by 332, with a button 76 wide and a panel 33 high, this gives 337
    // by 257, the list's design size.
    const int listWidth = width() - 28 - OkButton->width();
    const int listHeight = height() - 42 - SiteSummaryPanel->height();
    SiteSummaryListBox->resize(listWidth, listHeight);
    SiteSummaryPanel->resize(listWidth, SiteSummaryPanel->height());
    SiteSummaryTabSet->setGeometry(SiteSummaryTabSet->x(), SiteSummaryListBox->y() + listHeight, listWidth,
                                   SiteSummaryTabSet->height());
    const int buttonLeft = width() - 7 - OkButton->width();
    for (QWidget* control : {static_cast<QWidget*>(OkButton), static_cast<QWidget*>(HelpBtn),
                             static_cast<QWidget*>(SortedCheckBox), static_cast<QWidget*>(OnTopCheckBox)})
        control->move(buttonLeft, control->y());
}

// ---- dragging lines (the "All" view only)

void TSiteSummaryDialogBox::ListBoxOnMouseDown(const QPoint& at)
{
    // The line under the pointer is the one dragged; a press on no line
    // drags nothing.
    pressLine_ = SiteSummaryListBox->indexAt(at).row();
    pressPoint_ = at;
    DragPosition = static_cast<std::int16_t>(pressLine_);
    dragArmed_ = TypeFilter == SiteTypes::All && pressLine_ >= 0;
}

void TSiteSummaryDialogBox::ListBoxOnMouseMove(const QPoint& at)
{
    if (!dragArmed_)
        return;
    if (!Dragging) {
        if ((at - pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        Dragging = true;
        SiteSummaryListBox->viewport()->setCursor(Qt::SizeVerCursor);
    }
    DragMoved = true;
    int over = SiteSummaryListBox->indexAt(at).row();
    // Above or below the visible lines: the list scrolls by one line.
    const QRect visible = SiteSummaryListBox->viewport()->rect();
    if (over < 0 && lines_->rowCount() > 0) {
        if (at.y() < visible.top())
            over = std::max(0, SiteSummaryListBox->indexAt(QPoint(1, visible.top() + 1)).row() - 1);
        else if (at.y() > visible.bottom()) {
            const int bottom = SiteSummaryListBox->indexAt(QPoint(1, visible.bottom() - 1)).row();
            over = bottom < 0 ? lines_->rowCount() - 1 : std::min(lines_->rowCount() - 1, bottom + 1);
        }
    }
    if (over < 0 || over == DragPosition)
        return;
    lines_->Move(DragPosition, over);
    const QModelIndex moved = lines_->index(over);
    SiteSummaryListBox->selectionModel()->setCurrentIndex(moved, QItemSelectionModel::ClearAndSelect);
    SiteSummaryListBox->scrollTo(moved);
    DragPosition = static_cast<std::int16_t>(over);
}

void TSiteSummaryDialogBox::ListBoxOnMouseUp(const QPoint& /*at*/)
{
    if (DragMoved) {
        DragMoved = false;
        SummaryList = lines_->Entries();
        RenumberSummaryIndexes();
    }
    if (Dragging) {
        Dragging = false;
        SiteSummaryListBox->viewport()->unsetCursor();
    }
    dragArmed_ = false;
}

// ---- events

bool TSiteSummaryDialogBox::eventFilter(QObject* watched, QEvent* event)
{
    if (destroying_ || watched != SiteSummaryListBox->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            ListBoxOnMouseDown(mouse->position().toPoint());
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragArmed_ && (mouse->buttons() & Qt::LeftButton)) {
            ListBoxOnMouseMove(mouse->position().toPoint());
            if (Dragging)
                return true; // the list's own selection does not follow a drag
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        const bool dragged = Dragging || DragMoved;
        const QPoint at = mouse->position().toPoint();
        ListBoxOnMouseUp(at);
        const int line = pressLine_;
        pressLine_ = -1;
        // A click chooses its line once the list has handled the release,
        // so that a box it opens never interrupts the list's own handling.
        if (!dragged && line >= 0 && SiteSummaryListBox->indexAt(at).row() == line)
            QTimer::singleShot(0, this, [this, line] { SiteSummListBoxClick(line); });
        if (dragged)
            return true;
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TSiteSummaryDialogBox::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !destroying_)
        OnActivate();
    return QDialog::event(event);
}

void TSiteSummaryDialogBox::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as after minimizing; only a show by
    // the program puts the window back to its saved place.
    if (!event->spontaneous()) {
        try {
            SiteSummaryPlacement->RestorePlacement();
        } catch (const WavenestError&) {
            // A damaged placement leaves the window where it is.
        }
    }
    QDialog::showEvent(event);
}

void TSiteSummaryDialogBox::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous() && !destroying_)
        SavePlacement();
}

void TSiteSummaryDialogBox::SavePlacement()
{
    try {
        SiteSummaryPlacement->SavePlacement();
    } catch (const SilentAbort&) {
    } catch (const WavenestError& error) {
        WavenestApplication::ShowError(QString::fromStdString(error.what()));
    }
}

void TSiteSummaryDialogBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!destroying_)
        OnResize();
}

} // namespace wavenest
