// The main window's find command, its site summary and the site-type
// buttons' captions and pictures.
#include "ui/CorvUI.h"

#include "platform/BitmapFile.h"
#include "sitedb/Database.h"
#include "sitedb/SiteRecords.h"
#include "ui/CorvSSum.h"
#include "ui/Finddlg.h"
#include "ui/ProbDlg.h"
#include "ui/QtProgressGauge.h"
#include "ui/RaiseOnFirstShow.h"

#include <QIcon>
#include <QListWidget>
#include <QToolButton>

namespace wavenest {

namespace {

const std::string SiteTypeBitmapSolution = "This file is needed to draw the site type buttons on the bottom of the "
                                           "screen. Please reconfigure the site type buttons.";

} // namespace

// ---- the find command

void TCorvaneMainWindow::EditFindSiteClick()
{
    // The program's start makes the dialog; until then there is nothing to show.
    if (!FindSiteDialog)
        return;
    FindSiteDialog->InitFindDialog(*SiteDatabase);
    if (FindSiteDialog->exec() != QDialog::Accepted)
        return;
    SiteType type = static_cast<SiteType>(FindSiteDialog->SearchSiteType);
    const SearchStateRecord before = SearchState;
    const auto site = SiteDatabase->SearchSites(FindSiteDialog->SearchText, FindSiteDialog->NameAndAddressOnly, type,
                                                ProgressGaugeAdapter.get(), FindSiteDialog->FindNext);
    if (!site) {
        ShowProblem("The string '" + FindSiteDialog->SearchText + "' was not " + "found in the sites database.",
                    std::string("Check the spelling of the word you are searching for. Double check the search "
                                "limitation fields as well."),
                    HelpTopic::FindSite);
        return;
    }
    // A hit that is not shown leaves the next Find Next where it was.
    if (!ShowFoundSite(site, type))
        SearchState = before;
}

bool TCorvaneMainWindow::ShowFoundSite(const std::shared_ptr<BaseInternetInfo>& site, SiteType type)
{
    // A category that no tab shows would leave the window half switched.
    if (site->Category() >= CategoryCount) {
        showCorruptRecordProblem(site->SiteName());
        return false;
    }
    // Asked before anything switches: the switches below clear the entry.
    if (KeepsUnsavedEntryEdits())
        return false;
    ShowSiteTypeUnasked(type);
    CurrentCategory = site->Category();
    ChangeCategory(nullptr);
    ShowSite(site.get());
    ResetEntryModified();

    // The site's own line is the only one selected.
    const QString line = QString::fromStdString(siteListLine(*site));
    int row = -1;
    for (int i = 0; i < SitesListBox->count() && row < 0; ++i)
        if (SitesListBox->item(i)->text() == line)
            row = i;
    if (row >= 0) {
        SelectListLine(row, true);
    } else {
        ++programSelecting_;
        SitesListBox->clearSelection();
        --programSelecting_;
    }
    UpdatePrevNextForSelection();
    return true;
}

// ---- the site summary

void TCorvaneMainWindow::CreateSiteSummary()
{
    SiteSummaryDialogBox = new TSiteSummaryDialogBox(this);
    new RaiseOnFirstShow(this, SiteSummaryDialogBox);
    SiteSummaryDialogBox->ShowChosenSite = [this](const std::shared_ptr<BaseInternetInfo>& site, SiteType type) {
        return ShowFoundSite(site, type);
    };
}

void TCorvaneMainWindow::SitesSiteSummaryClick()
{
    SiteSummaryDialogBox->show();
    SiteSummaryDialogBox->raise();
    SiteSummaryDialogBox->activateWindow();
}

void TCorvaneMainWindow::InitSiteSummary()
{
    SiteSummaryDialogBox->InitSiteSummary(SiteDatabase.get(), Settings.get());
}

void TCorvaneMainWindow::RenumberSummaryIndexes() { SiteSummaryDialogBox->RenumberSummaryIndexes(); }

// ---- the site-type buttons

void TCorvaneMainWindow::SetupSiteTypeButtons()
{
    // Each type on its own: a picture that fails leaves the others to load.
    for (SiteType type = 0; type < SiteTypes::Used; ++type) {
        QToolButton* button = SiteTypeButton(type);
        button->setText(QString::fromStdString(SiteDatabase->GetSiteTypeName(type)));
        const std::string& file = SiteDatabase->GetSiteTypeBitmap(type);
        QImage bitmap;
        const BitmapLoad load = loadBitmapFile(file, bitmap);
        if (load == BitmapLoad::Loaded) {
            button->setIcon(buttonGlyph(bitmap));
            continue;
        }
        button->setIcon(QIcon());
        if (load == BitmapLoad::CannotOpen)
            ShowProblem("The bitmap file " + file + " could not be found.", SiteTypeBitmapSolution, HelpTopic::None);
        else
            ShowProblem("The bitmap " + file + " is not a Windows-" + "compatible bitmap file.", SiteTypeBitmapSolution,
                        HelpTopic::None);
    }
}

} // namespace wavenest
