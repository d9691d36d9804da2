// The main window's import of Netscape bookmark and Mosaic hotlist files.
#include "ui/CorvUI.h"

#include "settings/Errors.h"
#include "settings/InputFile.h"
#include "settings/Utf8Text.h"
#include "sitedb/BookmarkReaders.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "ui/CorvSSum.h"
#include "ui/Imprtcat.h"
#include "ui/ProbDlg.h"

#include <QAction>
#include <QFileDialog>

#include <istream>
#include <streambuf>
#include <string_view>

namespace wavenest {

namespace {

// The open dialog offers its first filter again however the import ends.
class FirstFilterAfterwards {
public:
    explicit FirstFilterAfterwards(QFileDialog* dialog) : dialog_(dialog) { }
    // Done in a destructor because Import has many ways out, exceptions among them.
    ~FirstFilterAfterwards() { dialog_->selectNameFilter(dialog_->nameFilters().value(0)); }

private:
    // Not owned; the dialog must outlive this guard.
    QFileDialog* dialog_;
};

} // namespace

void TCorvaneMainWindow::Import(QObject* sender)
{
    const bool mosaic = sender == FileImportMosaic;
    const FirstFilterAfterwards firstFilter(FileOpenDialog);
    FileOpenDialog->selectNameFilter(FileOpenDialog->nameFilters().value(mosaic ? 2 : 1));
    if (FileOpenDialog->exec() != QDialog::Accepted || FileOpenDialog->selectedFiles().isEmpty())
        return;
    const std::string fileName = FileOpenDialog->selectedFiles().front().toStdString();

    std::unique_ptr<std::streambuf> source;
    try {
        source = BookmarkFileOpener ? BookmarkFileOpener(fileName) : std::make_unique<InputFileBuffer>(fileName);
    } catch (const WavenestError& error) {
        ShowProblem(std::string(error.what()),
                    std::string("Choose a bookmark or hotlist file that exists and that you may read."),
                    HelpTopic::ImportBookmarks);
        return;
    }
    std::istream file(source.get());
    // The stream then stands at the second line.
    const std::string firstLine = readBookmarkFirstLine(file);
    if (file.bad()) {
        ShowProblem("The file " + fileName + " could not be read.",
                    std::string("Check the disk or the folder the file is in and import it again."),
                    HelpTopic::ImportBookmarks);
        return;
    }
    const std::string_view browser = mosaic ? "mosaic" : "netscape";
    if (asciiLower(firstLine).find(browser) == std::string::npos) {
        if (mosaic)
            ShowProblem("The file " + fileName + " is NOT a Mosaic hotlist " + "file!!",
                        std::string("Please choose a hotlist file that was generated using Mosaic."), HelpTopic::None);
        else
            ShowProblem("The file " + fileName + " is NOT a Netscape bookmark " + "file!!",
                        std::string("Please choose a bookmark file that was generated using Netscape v1.2 or "
                                    "earlier."),
                        HelpTopic::None);
        return;
    }

    TImportSitesDialogBox dialog(this);
    dialog.DatabaseChanged = [this](const DatabaseChange& change) { DatabaseChanged(change); };
    try {
        SiteDatabase->ImportBookmarks(mosaic, CurrentCategory, file, dialog);
    } catch (const std::exception& error) {
        // The sites read before the error stay: the window and the summary
        // must hold them before anything else happens.
        DatabaseChanged({DatabaseChangeKind::BookmarksImported});
        ShowProblem("The import ended early: " + std::string(error.what()),
                    "The bookmarks read before the error are in the category " +
                        SiteDatabase->GetCategoryName(CurrentCategory) + ". Check the file and import it again.",
                    HelpTopic::ImportBookmarks);
        return;
    }
    if (dialog.FoundNoBookmarks) {
        // Nothing was read, so nothing changed: the window stays as it is.
        if (mosaic)
            ShowProblem("No hotlist entries were found in the file " + fileName + ".",
                        std::string("Please choose a hotlist file that was generated using Mosaic and that holds "
                                    "at least one entry."),
                        HelpTopic::ImportBookmarks);
        else
            ShowProblem("No bookmarks were found in the file " + fileName + ".",
                        std::string("Please choose a bookmark file that was generated using Netscape, or a browser "
                                    "that exports its bookmarks in Netscape's format, and that holds at least one "
                                    "bookmark."),
                        HelpTopic::ImportBookmarks);
        return;
    }
    DatabaseChanged({DatabaseChangeKind::BookmarksImported});
}

} // namespace wavenest
