/*
 * Shows the sites of the current type and category as lines of text and carries a selected line
 * back to the entry by looking its text up in the database. Type and category changes check for
 * unsaved entry edits, then refill the list through FillSiteList. Selections made by code run with
 * programSelecting_ raised, so ListSelectionChanged ignores them and the code calls ListBoxClick
 * itself where the entry should follow. User selections reach ListBoxClick through a zero-delay
 * timer. IgnoreTabClick plays a similar part for tab moves made by ChangeCategory.
 */
#include "ui/CorvUI.h"

#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace wavenest {

namespace {

// A record of the class that a site type's list holds.
bool isRecordOfType(const BaseInternetInfo& site, SiteType type) { return site.GetSiteType() == type; }

} // namespace

// ---- the list

namespace {

// siteListLine as the list shows it, made without a text in between.
QString shownListLine(const BaseInternetInfo& site)
{
    const std::string& name = site.SiteName();
    const std::string& address = siteAddress(site);
    const auto ascii = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // The loops below turn each byte into one character, which holds only for ASCII. Other text
    // takes the slower path, where a UTF-8 sequence of several bytes is decoded as a whole.
    if (!ascii(name) || !ascii(address))
        return QString::fromStdString(siteListLine(site));
    // One extra place holds the tab: a name of 4 bytes and an address of 10 give 15. The buffer
    // starts uninitialised, so the writes below must fill exactly that many.
    QString line(static_cast<qsizetype>(name.size() + 1 + address.size()), Qt::Uninitialized);
    QChar* out = line.data();
    for (const char c : name)
        *out++ = QLatin1Char(c);
    *out++ = u'\t';
    for (const char c : address)
        *out++ = QLatin1Char(c);
    return line;
}

} // namespace

void TCorvaneMainWindow::FillSiteList()
{
    ++programSelecting_;
    SitesListBox->clear();
    // The lines go into the list at once, which sorts them in one go.
    QStringList lines;
    // A type without a list leaves the box empty rather than showing the lines of the type before
    // it.
    if (const TSiteList* list = SiteDatabase->GetSiteList(CurrentSiteType)) {
        lines.reserve(list->Count());
        for (int i = 0; i < list->Count(); ++i) {
            list->FetchAhead(i);
            const BaseInternetInfo& site = *(*list)[i];
            if (site.Category() == CurrentCategory)
                lines.append(shownListLine(site));
        }
    }
    SitesListBox->addItems(lines);
    --programSelecting_;
    PrevSiteButton->setEnabled(false);
    NextSiteButton->setEnabled(SitesListBox->count() > 0 && SitesListBox->item(0)->isSelected());
    // Done before SwitchSiteType or ChangeCategory goes on to SelectFirstSite, whose ListBoxClick
    // checks for unsaved edits again.
    ResetEntryModified();
}

// A change of the list's selection by mouse or keyboard. It runs once the
// input event is handled, so that its question box never interrupts the
// list's own mouse handling.
void TCorvaneMainWindow::ListSelectionChanged()
{
    if (programSelecting_ > 0 || listClickPending_)
        return;
    // Several signals from one input event end in a single ListBoxClick. The flag drops before
    // that call, so a selection made while its question box is open can queue another run.
    listClickPending_ = true;
    QTimer::singleShot(0, this, [this] {
        listClickPending_ = false;
        ListBoxClick();
    });
}

// With alone set, the line replaces the whole selection; otherwise it joins the lines already
// selected. The row must exist, and the entry does not follow until the caller runs ListBoxClick.
void TCorvaneMainWindow::SelectListLine(int row, bool alone)
{
    ++programSelecting_;
    if (alone)
        SitesListBox->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        SitesListBox->item(row)->setSelected(true);
    SitesListBox->scrollToItem(SitesListBox->item(row));
    --programSelecting_;
}

// The topmost selected line decides what the entry shows. Without a selection the entry, Prev and
// Next stay as they are, and only Update is disabled.
void TCorvaneMainWindow::ListBoxClick()
{
    int first = -1;
    for (int row = 0; row < SitesListBox->count(); ++row) {
        if (SitesListBox->item(row)->isSelected()) {
            first = row;
            break;
        }
    }
    if (first >= 0) {
        // Runs before the question about unsaved edits, so Prev and Next follow the selection even
        // when the user keeps the edits and the entry stays on its old site.
        UpdatePrevNext(first);
        if (!KeepsUnsavedEntryEdits()) {
            const std::string line = SitesListBox->item(first)->text().toStdString();
            ShowSite(SiteDatabase->FindSite(CurrentSiteType, CurrentCategory, line).get());
            ResetEntryModified();
        }
    }
    UpdateButton->setEnabled(false);
}

namespace {

// A button that disables itself under the focus hands it on, to its partner
// or else to Clear: Qt would give it to the site list, where Del deletes the
// site shown.
void enablePrevNext(QPushButton* prevButton, bool prev, QPushButton* nextButton, bool next, QPushButton* clear)
{
    const auto handOn = [clear](QPushButton* button, bool enabled, QPushButton* partner, bool partnerEnabled) {
        if (!enabled && button->hasFocus())
            (partnerEnabled ? partner : clear)->setFocus(Qt::OtherFocusReason);
    };
    handOn(prevButton, prev, nextButton, next);
    handOn(nextButton, next, prevButton, prev);
    prevButton->setEnabled(prev);
    nextButton->setEnabled(next);
}

} // namespace

void TCorvaneMainWindow::UpdatePrevNext(int shown)
{
    const int count = SitesListBox->count();
    // With three lines and one selected, row 0 allows only Next, row 1 both and row 2 only Prev.
    // Two or more selected lines disable both.
    const bool single = count >= 2 && SitesListBox->selectedItems().size() <= 1;
    enablePrevNext(PrevSiteButton, single && shown > 0, NextSiteButton, single && shown < count - 1, ClearButton);
}

// Brings the buttons in line after lines were inserted, when the selected row may have shifted.
// Unlike ListBoxClick it leaves the entry alone.
void TCorvaneMainWindow::UpdatePrevNextForSelection()
{
    for (int row = 0; row < SitesListBox->count(); ++row) {
        if (SitesListBox->item(row)->isSelected()) {
            UpdatePrevNext(row);
            return;
        }
    }
    enablePrevNext(PrevSiteButton, false, NextSiteButton, false, ClearButton);
}

namespace {

int lastSelectedRow(const QListWidget* list)
{
    for (int row = list->count() - 1; row >= 0; --row)
        if (list->item(row)->isSelected())
            return row;
    return -1;
}

} // namespace

// The bottom-most selected line gives way to its neighbour (-1 above, +1
// below), when there is one; then the list's click behaviour runs.
void TCorvaneMainWindow::MoveSelection(int step)
{
    // With only row 2 selected, a step of -1 deselects it and selects row 1, which ListBoxClick
    // then shows. The deselection is guarded so that it does not queue a click of its own.
    const int last = lastSelectedRow(SitesListBox);
    if (last >= 0) {
        ++programSelecting_;
        SitesListBox->item(last)->setSelected(false);
        --programSelecting_;
        const int next = last + step;
        if (next >= 0 && next < SitesListBox->count())
            SelectListLine(next, false);
    }
    ListBoxClick();
}

void TCorvaneMainWindow::PrevSiteButtonClick() { MoveSelection(-1); }
void TCorvaneMainWindow::NextSiteButtonClick() { MoveSelection(+1); }

void TCorvaneMainWindow::SelectFirstSite()
{
    // Comes before the check for an empty list, so that a type or category without sites does not
    // keep showing the last site's name.
    if (!SiteNameEditBox->text().isEmpty() || CurrentSiteType == SiteTypes::FTP)
        ClearEntry();
    if (SitesListBox->count() == 0)
        return;
    // Takes the line at the top of the visible part, not always row 0: in a list scrolled down to
    // row 12, row 12 is selected. Row 0 serves when no line lies at that point.
    const QModelIndex top = SitesListBox->indexAt(QPoint(1, 1));
    SelectListLine(top.isValid() ? top.row() : 0, true);
    ListBoxClick();
}

// ---- site types

void TCorvaneMainWindow::SitesWWWClick(QObject* sender) { SwitchSiteType(SiteTypes::WWW, sender); }
void TCorvaneMainWindow::SitesEMailClick(QObject* sender) { SwitchSiteType(SiteTypes::EMail, sender); }
void TCorvaneMainWindow::SitesFTPClick(QObject* sender) { SwitchSiteType(SiteTypes::FTP, sender); }
void TCorvaneMainWindow::SitesFSPClick(QObject* sender) { SwitchSiteType(SiteTypes::FSP, sender); }
void TCorvaneMainWindow::SitesGopherClick(QObject* sender) { SwitchSiteType(SiteTypes::Gopher, sender); }
void TCorvaneMainWindow::SitesArchieClick(QObject* sender) { SwitchSiteType(SiteTypes::Archie, sender); }
void TCorvaneMainWindow::SitesTelnetClick(QObject* sender) { SwitchSiteType(SiteTypes::Telnet, sender); }

void TCorvaneMainWindow::SwitchSiteType(SiteType type, QObject* sender)
{
    if (CurrentSiteType != type && CheckSitesToolbarState(sender))
        return;
    // Must be read before CurrentSiteType is overwritten. Choosing the type already shown only
    // sets the menu mark, the button and Paste again, and keeps the entry and the selection.
    const bool changed = CurrentSiteType != type;
    CurrentSiteType = type;
    CheckSiteTypeMenu();
    PressSiteTypeButton();
    if (changed) {
        ShowFieldsForType();
        FillSiteList();
        SelectFirstSite();
    }
    ApplyPasteRule(type);
}

// Leaves the site list as it was; the caller refills it, as the bookmark import does with
// FillSiteList.
void TCorvaneMainWindow::ShowSiteTypeUnasked(SiteType type)
{
    CurrentSiteType = type;
    CheckSiteTypeMenu();
    PressSiteTypeButton();
    ApplyPasteRule(type);
    ShowFieldsForType();
}

void TCorvaneMainWindow::ApplyPasteRule(SiteType type)
{
    // Only the first record on the clipboard is compared with the type. A missing or empty
    // clipboard disables Paste, and the order of the tests keeps At(0) from being reached then.
    const bool pasteable = SiteClipboard && SiteClipboard->Count() > 0 && isRecordOfType(*SiteClipboard->At(0), type);
    ListBoxPasteSite->setEnabled(pasteable);
}

// Returns true when the switch must not go on. CurrentSiteType is still the old type at this
// point, which is what lets the marks be put back from it.
bool TCorvaneMainWindow::CheckSitesToolbarState(QObject* /*sender*/)
{
    if (!KeepsUnsavedEntryEdits())
        return false;
    // The user keeps the edits: the check mark and the pressed button go back
    // to the type shown (the group releases the button that was pressed).
    CheckSiteTypeMenu();
    PressSiteTypeButton();
    ApplyPasteRule(CurrentSiteType);
    return true;
}

void TCorvaneMainWindow::CheckSiteTypeMenu()
{
    if (QAction* item = SiteTypeMenuItem(CurrentSiteType)) {
        item->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked action be unchecked, so exclusivity is lifted
    // while the marks of a type without a menu item are cleared.
    SitesMenuGroup->setExclusive(false);
    for (QAction* item : SitesMenuGroup->actions())
        item->setChecked(false);
    SitesMenuGroup->setExclusive(true);
}

void TCorvaneMainWindow::PressSiteTypeButton()
{
    if (QToolButton* button = SiteTypeButton(CurrentSiteType))
        button->setChecked(true);
}

// ---- categories

void TCorvaneMainWindow::SetCategoryCaption()
{
    // The name shows as it is: an "&" marks no access key.
    const QString name = QString::fromStdString(SiteDatabase->GetCategoryName(CurrentCategory));
    // A category named "News & Mail" is passed as "News && Mail", which the title draws with a
    // single "&".
    SiteEntryGroupBox->setTitle("Site Entry (" + QString(name).replace('&', QLatin1String("&&")) + ")");
}

void TCorvaneMainWindow::ShowCategoryNames()
{
    // A tab shows its name as it is: an "&" marks no access key.
    for (int category = 0; category < CategoryCount; ++category)
        CategoryTabSet->setTabText(
            category,
            QString::fromStdString(SiteDatabase->GetCategoryName(category)).replace('&', QLatin1String("&&")));
}

// A tab click brings the new category in the tab set's index; other callers have already put it in
// CurrentCategory. Whichever side is behind is brought in line, or the change is undone when the
// user keeps unsaved edits.
void TCorvaneMainWindow::ChangeCategory(QObject* sender)
{
    const bool fromTabs = sender == CategoryTabSet;
    if (fromTabs && IgnoreTabClick) {
        IgnoreTabClick = false;
        return;
    }
    if (KeepsUnsavedEntryEdits()) {
        if (fromTabs) {
            if (CategoryTabSet->currentIndex() != CurrentCategory) {
                // setCurrentIndex signals at once and re-enters this method, which uses up the
                // flag. It is set only when the index differs: an unchanged index sends no signal,
                // and the flag would swallow the user's next tab click.
                IgnoreTabClick = true;
                CategoryTabSet->setCurrentIndex(CurrentCategory);
            }
        } else {
            // The tabs have not moved yet and still hold the old category: if a caller set 5 while
            // tab 2 is current, this goes back to 2.
            CurrentCategory = static_cast<std::uint8_t>(CategoryTabSet->currentIndex());
        }
        return;
    }
    if (fromTabs) {
        CurrentCategory = static_cast<std::uint8_t>(CategoryTabSet->currentIndex());
    } else if (CategoryTabSet->currentIndex() != CurrentCategory) {
        IgnoreTabClick = true;
        CategoryTabSet->setCurrentIndex(CurrentCategory);
    }
    SetCategoryCaption();
    FillSiteList();
    // Other callers choose the site themselves; the window's start does so as its last step, once
    // everything is set up.
    if (fromTabs)
        SelectFirstSite();
    SelectCategory(CurrentCategory);
}

// ---- bindings

void TCorvaneMainWindow::ConnectSiteList()
{
    connect(SitesListBox, &QListWidget::itemSelectionChanged, this, &TCorvaneMainWindow::ListSelectionChanged);
    // The tab set is passed as the sender because ChangeCategory tells a tab change from a direct
    // call by it. The signal also comes for index changes made by code, such as a category move.
    connect(CategoryTabSet, &QTabBar::currentChanged, this, [this] { ChangeCategory(CategoryTabSet); });
}

} // namespace wavenest
