// The main window's site list commands: generating a site list and editing its headers.
#include "ui/CorvUI.h"

#include "settings/Errors.h"
#include "settings/IniData.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "ui/Gensite.h"
#include "ui/ProbDlg.h"
#include "ui/QtProgressGauge.h"
#include "ui/Sitehdrs.h"

#include <QProgressBar>

namespace wavenest {

void TCorvaneMainWindow::ToolsGenSiteListClick()
{
    if (TotalSites() <= 0) {
        ShowProblem(QStringLiteral("There are currently no sites in the database!"),
                    QStringLiteral("To generate a site list, you must have some addresses in the database. For help "
                                   "on adding new addresses, please click the help button."),
                    HelpTopic::AddSites);
        return;
    }
    std::string fileName;
    {
        TGenerateSiteFileDialog dialog(this);
        dialog.InitGenerateDialog(*SiteDatabase, DatabaseFileName);
        if (dialog.exec() != QDialog::Accepted)
            return;
        fileName = dialog.GetSiteListFileName();
    }
    try {
        SiteDatabase->GenerateSiteList(fileName, *Settings, *ProgressGaugeAdapter);
    } catch (const WavenestError& error) {
        ProgressBar->setValue(0);
        ShowProblem("The site list could not be written: " + std::string(error.what()),
                    std::string("Choose another name or folder for the site list. A file that was there is "
                                "unchanged."),
                    HelpTopic::GenerateSiteList);
    }
}

// The dialog works on the database and settings it is given by reference. The result of exec is
// not looked at, so accepting or cancelling makes no difference here.
void TCorvaneMainWindow::OptionsSiteHeadersClick()
{
    TSiteHeadersDialog dialog(this);
    dialog.InitSiteHeadersDialog(*SiteDatabase, *Settings);
    dialog.exec();
}

} // namespace wavenest
