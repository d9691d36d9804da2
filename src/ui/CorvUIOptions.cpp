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
    DatabaseChanged({DatabaseChangeKind::DisplayedFieldsChanged});
}

void TCorvaneMainWindow::ChangeSiteTypeNamesMenuItemClick()
{
    TChangeSiteTypeNameDialog dialog(this);
    dialog.InitSiteTypeDialog(CurrentSiteType, *SiteDatabase);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DatabaseChanged({DatabaseChangeKind::SiteTypesChanged});
}

void TCorvaneMainWindow::HelpAboutClick()
{
    TAboutBox box(this);
    box.exec();
}

} // namespace wavenest
