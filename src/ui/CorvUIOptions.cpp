// The main window's commands of the displayed fields dialog, the site types
// dialog and the about box.
#include "ui/CorvUI.h"

#include "ui/Corvadlg.h"
#include "ui/Indspfld.h"
#include "ui/Sitetype.h"

namespace wavenest {

void TCorvaneMainWindow::FieldsDisplayed()
{
    TDisplayFieldsDialog dialog(this);
    dialog.InitDisplayFields(CurrentSiteType, *SiteDatabase);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The flags changed only what the entry shows: a site being typed in is
    // not thrown away for it.
    if (HasUnsavedEntryEdits())
        ShowFieldLayout();
    else
        ShowFieldsForType();
}

void TCorvaneMainWindow::ChangeSiteTypeNamesMenuItemClick()
{
    TChangeSiteTypeNameDialog dialog(this);
    dialog.InitSiteTypeDialog(CurrentSiteType, *SiteDatabase);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetupSiteTypeButtons();
    SetupToolButtons();
    SetModified(true);
}

void TCorvaneMainWindow::HelpAboutClick()
{
    TAboutBox box(this);
    box.exec();
}

} // namespace wavenest
