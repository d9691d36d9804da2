// The main window's views brought in line after a change of the database:
// the site list, the total, the site summary, the category window, Paste,
// Prev and Next, the "Modified" mark and, for a whole new database, the rest.
#include "ui/CorvUI.h"

#include "platform/QtText.h"
#include "sitedb/SiteList.h"
#include "sitedb/SiteRecords.h"
#include "ui/CatSumm.h"
#include "ui/CorvSSum.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace wavenest {

void TCorvaneMainWindow::DatabaseChanged(const DatabaseChange& change)
{
    using enum DatabaseChangeKind;
    switch (change.Kind) {
    case SiteInserted:
        AddListLines(change.Lines);
        UpdatePrevNextForSelection();
        SiteSummaryDialogBox->AddSummaryEntry(change.Names.front(), change.Type);
        ShowTotalSites();
        SetModified(true);
        return;
    case UpdatedSiteDetached:
        for (const QString& line : change.Lines) {
            const int before = SitesListBox->count();
            RemoveListLine(line);
            if (SitesListBox->count() != before)
                break;
        }
        RemoveSitesFromSummary(change.Sites, change.Type);
        return;
    case SitesDeleted:
        RemoveListRows(change.Rows);
        RemoveSitesFromSummary(change.Sites, change.Type);
        if (!change.Sites.empty())
            SetModified(true);
        SelectFirstSite();
        ShowTotalSites();
        return;
    case SitesCut:
        // The entry and Prev and Next stay as they are.
        RemoveListRows(change.Rows);
        RemoveSitesFromSummary(change.Sites, change.Type);
        if (!change.Sites.empty()) {
            ListBoxPasteSite->setEnabled(true);
            SetModified(true);
        }
        ShowTotalSites();
        return;
    case SitesPasted: {
        QStringList lines;
        for (const auto& site : change.Sites)
            lines.append(qt(siteListLine(*site)));
        AddListLines(lines);
        for (const auto& site : change.Sites)
            SiteSummaryDialogBox->AddSummaryEntry(site->SiteName(), change.Type);
        if (!change.Sites.empty()) {
            ListBoxPasteSite->setEnabled(false);
            SetModified(true);
        }
        if (change.Complete)
            NextSiteButton->setEnabled(SitesListBox->count() > 1);
        ShowTotalSites();
        // The pasted sites take their places at the summary's end.
        RenumberSummaryIndexes();
        return;
    }
    case BookmarksAdded:
        // The summary holds the new sites while the import dialog is open;
        // the main window shows them once the import is over.
        InitSiteSummary();
        return;
    case UnplacedBookmarksRemoved:
        SiteSummaryDialogBox->RemoveSummaryEntries(change.Names, SiteTypes::WWW);
        return;
    case BookmarksImported:
        // The WWW type, as its command shows it, without the question about
        // unsaved entry edits.
        ShowSiteTypeUnasked(SiteTypes::WWW);
        FillSiteList();
        ShowTotalSites();
        RenumberSummaryIndexes();
        InitSiteSummary();
        // Also when no site was kept.
        SetModified(true);
        SelectFirstSite();
        return;
    case DatabaseCleared:
        ShowFieldsForType();
        SetCategoryCaption();
        FillSiteList();
        ClearEntry();
        InitSiteSummary();
        InitCategorySummary();
        ShowTotalSites();
        SetModified(false);
        return;
    case DatabaseLoaded:
        // The file brings its own look, site types, field layout and sites.
        // The start sets up the look, the buttons, the fields and the list
        // once, for the saved site type and category, and shows the first
        // site when the window is set up; the open command shows the
        // category's caption.
        if (!Initialising) {
            ApplyFieldAppearance();
            SetupToolButtons();
            SetupSiteTypeButtons();
            ShowFieldsForType();
            FillSiteList();
        }
        ShowTotalSites();
        ShowCategoryNames();
        InitSiteSummary();
        InitCategorySummary();
        UpdateRecentFiles(change.FileName);
        SetModified(false);
        if (!Initialising)
            SelectFirstSite();
        return;
    case DatabaseSaved:
        SetModified(false);
        return;
    case DatabaseSavedAs:
        UpdateRecentFiles(change.FileName);
        SetModified(false);
        return;
    case PasswordChanged:
    case FieldLayoutChanged:
    case FieldAppearanceChanged:
        // The command's own control already shows its change.
        SetModified(true);
        return;
    case CategoryMoved:
        ShowCategoryNames();
        // The tab set reports the move as a click: the category change shows
        // the moved category's caption, sites and first site.
        CategoryTabSet->setCurrentIndex(change.To);
        if (CatSummDialogBox)
            CatSummDialogBox->FillCategoryList();
        SelectCategory(CurrentCategory);
        SetModified(true);
        return;
    case CategoryRenamed:
        ShowCategoryNames();
        SetCategoryCaption();
        SetModified(true);
        // No line is selected until a category is next chosen.
        if (CatSummDialogBox)
            CatSummDialogBox->FillCategoryList();
        return;
    case SiteTypesChanged:
        SetupSiteTypeButtons();
        SetupToolButtons();
        SetModified(true);
        return;
    case ListAppearanceChanged:
        SetModified(true);
        // The category window lists in the site list's colour and font.
        InitCategorySummary();
        return;
    case DisplayedFieldsChanged:
        // The flags changed only what the entry shows: a site being typed in
        // is not thrown away for it. The dialog does not mark the database
        // modified; the flags reach the file with the next save.
        if (HasUnsavedEntryEdits())
            ShowFieldLayout();
        else
            ShowFieldsForType();
        return;
    }
}

void TCorvaneMainWindow::ShowTotalSites()
{
    TotalSitesPanel->setText(QString("Total Addresses: %1").arg(TotalSites()));
}

void TCorvaneMainWindow::SetModified(bool modified)
{
    DatabaseModified = modified;
    ModifiedPanel->setText(modified ? "Modified" : " ");
}

void TCorvaneMainWindow::AddListLines(const QStringList& lines)
{
    // A line sorted in above a selected one moves the selection, which is no
    // click of the user: it must not show that site in the entry.
    ++programSelecting_;
    for (const QString& line : lines)
        SitesListBox->addItem(line);
    --programSelecting_;
}

void TCorvaneMainWindow::RemoveListRows(const std::vector<int>& rows)
{
    ++programSelecting_;
    for (const int row : rows)
        delete SitesListBox->takeItem(row);
    --programSelecting_;
}

// The sites left the database one after the other; their entries leave the
// summary in the same order. Each site's SummaryIndex was written before the
// first of them left, so it is moved up past the entries gone since, as the
// renumbering after each removal would have moved it.
void TCorvaneMainWindow::RemoveSitesFromSummary(const std::vector<std::shared_ptr<BaseInternetInfo>>& sites,
                                                SiteType type)
{
    std::vector<int> gone;
    for (const auto& site : sites) {
        std::int32_t position = site->SummaryIndex();
        for (const int place : gone)
            if (position >= 0 && place >= 0 && place < position)
                --position;
        gone.push_back(SiteSummaryDialogBox->RemoveSummaryEntry(site->SiteName(), type, position));
    }
}

} // namespace wavenest
