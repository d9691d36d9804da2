#pragma once

#include "sitedb/ImportDialog.h"
#include "ui/DatabaseChange.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace wavenest {

class BaseInternetInfo;
class Database;
class TTabListBox;

// "Choose Import Categories": the user moves the newly imported sites into
// categories; "Done" removes the ones still listed. Each listed title stands
// for the one WWW site of the import category whose name is exactly the
// title (never a site whose name is only part of it). Closing the dialog
// from its frame keeps the listed sites in the import category.
class TImportSitesDialogBox : public QDialog, public ImportDialog {
    Q_OBJECT
public:
    explicit TImportSitesDialogBox(QWidget* parent = nullptr);
    ~TImportSitesDialogBox() override;

    // Told what the dialog changed, as the import command lends it the main
    // window's views: BookmarksAdded once it is set up, and at "Done"
    // UnplacedBookmarksRemoved with the titles of the sites removed, in the
    // list's order.
    std::function<void(const DatabaseChange&)> DatabaseChanged;

    void AddImportTitle(const std::string& title) override;
    void InitImportDialog(std::uint8_t category, Database& database) override;
    void SiteLimitReached() override;
    void ShowModal() override;
    void NoBookmarksFound() override;

    void AllButtonClick();
    void NoneButtonClick();
    // Moves the sites of the selected titles into the chosen category; the
    // titles leave the list.
    void ImportButtonClick();
    // Removes the sites still listed, after a warning when none was placed.
    void OKBtnClick();

    TTabListBox* ImportSitesListBox = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CategoryComboBox = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* AllButton = nullptr;
    QPushButton* NoneButton = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QLabel* WorldImage = nullptr;

    std::uint8_t ImportCategory = 0;
    Database* SiteDatabase = nullptr;
    std::int16_t InitialCount = 0;
    // The import found no bookmark at all; the dialog was not shown.
    bool FoundNoBookmarks = false;

private:
    std::shared_ptr<BaseInternetInfo> SiteOfTitle(const QString& title) const;

    // The new sites by name, found once when the dialog is set up: only the
    // dialog changes the database while it is open.
    std::unordered_map<std::string, std::shared_ptr<BaseInternetInfo>> sites_;
};

} // namespace wavenest
