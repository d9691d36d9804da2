// Stand-ins for the site entry, site list and file commands until their own
// files define them: each definition here goes when its real one lands.
#include "ui/CorvUI.h"

namespace wavenest {

void TCorvaneMainWindow::BuildSiteEntryGroup() {}
void TCorvaneMainWindow::ConnectSiteCommands() {}
bool TCorvaneMainWindow::FileSaveDatabaseClick() { return false; }
bool TCorvaneMainWindow::FileSaveAsDatabaseClick() { return false; }
void TCorvaneMainWindow::OpenDatabaseFile(const std::string&) {}
void TCorvaneMainWindow::UpdateRecentFiles(const std::string&) {}
void TCorvaneMainWindow::PressSiteTypeButton() {}
void TCorvaneMainWindow::ChangeCategory(QObject*) {}
void TCorvaneMainWindow::ShowFieldsForType() {}
void TCorvaneMainWindow::SelectFirstSite() {}

} // namespace wavenest
