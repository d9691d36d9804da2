#include "ui/CorvUI.h"

#include "platform/HelpContext.h"
#include "platform/QtText.h"
#include "settings/Errors.h"
#include "settings/IniData.h"
#include "sitedb/AtomicFile.h"
#include "sitedb/Database.h"
#include "sitedb/DatabaseFileKind.h"
#include "sitedb/SiteList.h"
#include "ui/Corvpdlg.h"
#include "ui/PasswordPromptDialog.h"
#include "ui/ProbDlg.h"
#include "ui/QtProgressGauge.h"

#include <QAction>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTabBar>

#ifdef WAVENEST_HAVE_PRINTSUPPORT
#include <QPrintDialog>
#include <QPrinter>
#endif

namespace wavenest {

// Call this after each change of DatabaseFileName: the panel and the Save command both depend on
// it. An untitled database shows an empty panel and has Save disabled.
void TCorvaneMainWindow::ShowDatabaseFileName()
{
    FileNamePanel->setText(qt(DatabaseFileName));
    FileSaveDatabase->setEnabled(!DatabaseFileName.empty());
}

bool TCorvaneMainWindow::AskSaveFirst(const QString& text, bool (TCorvaneMainWindow::*save)())
{
    if (!DatabaseModified)
        return true;
    QMessageBox question(QMessageBox::Question, "Confirm", text,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    setHelpContext(&question, HelpTopic::SaveDatabase);
    const int answer = question.exec();
    if (answer == QMessageBox::Yes)
        return (this->*save)();
    return answer == QMessageBox::No; // Cancel, or the box closed from its frame
}

bool TCorvaneMainWindow::AskSaveBeforeReplacing()
{
    // Save As also for a titled database: the dialog starts with its name.
    return AskSaveFirst("Would you like to save the current database before starting a new one?",
                        &TCorvaneMainWindow::FileSaveAsDatabaseClick);
}

void TCorvaneMainWindow::FileNewDatabaseClick()
{
    if (!AskSaveBeforeReplacing())
        return;
    DatabaseFileName.clear();
    FileSaveDialog->selectFile(QString());
    ShowDatabaseFileName();
    SiteDatabase->ClearSites();
    DatabaseChanged({DatabaseChangeKind::DatabaseCleared});
}

void TCorvaneMainWindow::LoadRecentFile(QObject* sender) { FileOpenDatabaseClick(sender); }

void TCorvaneMainWindow::FileOpenDatabaseClick(QObject* sender)
{
    if (!AskSaveBeforeReplacing())
        return;
    std::string name;
    // A recent file item carries its list index, 0 to 2, as its data. A sender of another kind, or
    // none, leads to the open dialog.
    if (auto* recent = qobject_cast<QAction*>(sender);
        recent && (recent == FileRecent1 || recent == FileRecent2 || recent == FileRecent3)) {
        name = Settings->GetRecentFile(recent->data().toInt());
    } else {
        // The import commands use the same dialog with filters 1 and 2, so the database filter is
        // chosen anew here.
        FileOpenDialog->selectNameFilter(FileOpenDialog->nameFilters().value(0));
        if (FileOpenDialog->exec() != QDialog::Accepted || FileOpenDialog->selectedFiles().isEmpty())
            return;
        name = FileOpenDialog->selectedFiles().front().toStdString();
    }
    // A protected file always asks for its password; a file that is not
    // loaded leaves the database with the password it had.
    const std::string old = SiteDatabase->DataFile.GetPassword();
    SiteDatabase->DataFile.SetPassword(std::string());
    bool loaded = false;
    try {
        loaded = OpenDatabaseFile(name);
    } catch (...) {
        // OpenDatabaseFile turns a WavenestError into false. Other exceptions arrive here, and the
        // old password must be back before they travel on.
        SiteDatabase->DataFile.SetPassword(old);
        SetCategoryCaption();
        throw;
    }
    if (!loaded)
        SiteDatabase->DataFile.SetPassword(old);
    SetCategoryCaption();
}

bool TCorvaneMainWindow::OpenDatabaseFile(const std::string& fileName)
{
    // A protected file asks for its password in the prompt, for this load.
    PasswordPromptDialog prompt(this);
    struct PromptForThisLoad {
        PasswordFile& file;
        ~PromptForThisLoad() { file.SetPasswordPrompt(nullptr); }
    } promptInUse{SiteDatabase->DataFile};
    promptInUse.file.SetPasswordPrompt(&prompt);
    int result = 1;
    try {
        result = SiteDatabase->LoadFromFile(fileName, ProgressGaugeAdapter.get());
    } catch (const NotSiteDatabaseError&) {
        // Told by its first lines, before any password is asked.
        ShowProblem("The file " + fileName + " is not a site database.",
                    std::string("Open a site database file (*.sdb). To take in the sites of a bookmark or hotlist "
                                "file, use File > Import. The database shown before is still open."),
                    HelpTopic::OpenDatabase);
        return false;
    } catch (const WavenestError& error) {
        // The database reads into fresh objects: what was open stays open.
        ProgressBar->setValue(0);
        ShowProblem(std::string(error.what()),
                    std::string("Check that the file is a Wavenest site database and that it is not damaged. "
                                "The database shown before is still open."),
                    HelpTopic::OpenDatabase);
        return false;
    }
    if (result != 0) {
        ShowProblem("You have entered a password that does not correspond to the file: \r" + fileName + ".",
                    std::string("Open the file again and ensure you have entered the correct password."),
                    HelpTopic::DatabasePassword);
        return false;
    }
    DatabaseFileName = fileName;
    ShowDatabaseFileName();
    DatabaseChanged({.Kind = DatabaseChangeKind::DatabaseLoaded, .FileName = fileName});
    return true;
}

namespace {

// Whether a file that another program changed after this window read or
// wrote it is to be replaced; No is the default, as nothing is lost by it.
bool replaceChangedFile(QWidget* parent, const std::string& fileName)
{
    QMessageBox question(QMessageBox::Warning, "Confirm",
                         "The file " + qt(fileName) +
                             " has been changed by another program since this database was opened or saved. "
                             "Replacing it loses those changes.\n\nDo you want to replace it?",
                         QMessageBox::Yes | QMessageBox::No, parent);
    question.setDefaultButton(QMessageBox::No);
    question.setInformativeText("Choose No to leave the file as it is; you can then save this database "
                                "under another name with Save As.");
    setHelpContext(&question, HelpTopic::SaveDatabase);
    return question.exec() == QMessageBox::Yes;
}

} // namespace

bool TCorvaneMainWindow::WriteDatabase(const std::string& fileName)
{
    RenumberSummaryIndexes();
    try {
        try {
            SiteDatabase->SaveToFile(fileName, ProgressGaugeAdapter.get());
        } catch (const FileChangedError&) {
            ProgressBar->setValue(0);
            if (!replaceChangedFile(this, fileName))
                return false; // nothing written: the database stays modified
            SiteDatabase->SaveToFile(fileName, ProgressGaugeAdapter.get(), Database::ChangedFile::Replace);
        }
        return true;
    } catch (const WavenestError& error) {
        ProgressBar->setValue(0);
        ShowProblem("The database could not be saved to " + fileName + ": " + error.what(),
                    std::string("Save it under another name or in another folder, or make room on the disk. "
                                "The file that was there is unchanged."),
                    HelpTopic::SaveDatabase);
        return false;
    }
}

namespace {

bool nothingToSave()
{
    if (TotalSites() > 0)
        return false;
    ShowProblem(std::string("There is nothing to save!"),
                std::string("Add some sites to the database before attempting to save."), HelpTopic::SaveDatabase);
    return true;
}

} // namespace

bool TCorvaneMainWindow::FileSaveDatabaseClick()
{
    if (nothingToSave())
        return false;
    if (DatabaseFileName.empty())
        return FileSaveAsDatabaseClick();
    if (!WriteDatabase(DatabaseFileName))
        return false;
    DatabaseChanged({DatabaseChangeKind::DatabaseSaved});
    return true;
}

bool TCorvaneMainWindow::FileSaveAsDatabaseClick()
{
    if (nothingToSave())
        return false;
    if (!DatabaseFileName.empty())
        FileSaveDialog->selectFile(qt(DatabaseFileName));
    if (FileSaveDialog->exec() != QDialog::Accepted || FileSaveDialog->selectedFiles().isEmpty())
        return false;
    const std::string name = FileSaveDialog->selectedFiles().front().toStdString();
    if (!WriteDatabase(name))
        return false;
    DatabaseFileName = name;
    ShowDatabaseFileName();
    DatabaseChanged({.Kind = DatabaseChangeKind::DatabaseSavedAs, .FileName = name});
    return true;
}

void TCorvaneMainWindow::FilePasswordClick()
{
    TPasswordDlg dialog(this);
    const std::string old = SiteDatabase->DataFile.GetPassword();
    dialog.DatabasePassword = old;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::string chosen = dialog.DatabasePassword;
    SiteDatabase->DataFile.SetPassword(chosen);
    if (chosen != old)
        DatabaseChanged({DatabaseChangeKind::PasswordChanged});
}

void TCorvaneMainWindow::UpdateRecentFiles(const std::string& fileName)
{
    if (!fileName.empty()) {
        int place = 2;
        for (int i = 0; i < 3; ++i) {
            if (Settings->GetRecentFile(i) == fileName) {
                place = i;
                break;
            }
        }
        for (int i = place; i > 0; --i)
            Settings->SetRecentFile(i, Settings->GetRecentFile(i - 1));
        Settings->SetRecentFile(0, fileName);
        try {
            Settings->WriteRecentFiles();
        } catch (const WavenestError& error) {
            // The settings file refused the write: the list still holds in
            // memory for this run.
            ShowProblem(std::string(error.what()),
                        std::string("Make the settings file WAVENEST.INI writable to keep the recent files."),
                        HelpTopic::None);
        }
    }
    QAction* const items[] = {FileRecent1, FileRecent2, FileRecent3};
    for (int i = 0; i < 3; ++i) {
        // An "&" of the name is shown as it is, not taken as an access key.
        QString name = qt(Settings->GetRecentFile(i));
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        items[i]->setText(QString("&%1 ").arg(i + 1) + name);
    }
}

void TCorvaneMainWindow::FilePrintDatabaseClick()
{
#ifdef WAVENEST_HAVE_PRINTSUPPORT
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.exec();
#endif
}

void TCorvaneMainWindow::FilePrintSetupClick()
{
#ifdef WAVENEST_HAVE_PRINTSUPPORT
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print Setup");
    dialog.exec();
#endif
}

} // namespace wavenest
