#pragma once

#include "sitedb/SiteTypes.h"

#include <QDialog>

#include <array>
#include <string>

class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wavenest {

class Database;

// Asks for the name of a site list file and the options of its generation.
// The options come from the database and go back into it only when Generate
// is confirmed; the dialog writes no file itself.
class TGenerateSiteFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGenerateSiteFileDialog(QWidget* parent = nullptr);

    // Lends the database and takes its options as the working copy, shown at
    // once. openDatabaseFile is the file of the database shown (empty when
    // untitled): a list is never written over it.
    void InitGenerateDialog(Database& database, const std::string& openDatabaseFile = std::string());
    // The file name confirmed with Generate, whole, as typed or chosen.
    const std::string& GetSiteListFileName() const { return FileName; }

    // Each activation gives the type boxes the current site type names; the
    // user's choices stay as they are (a problem box closing activates the
    // dialog again).
    void OnActivate();
    void BrowseButtonClick();
    void AllButtonClick();
    void NoneButtonClick();
    // Checks the name and the keyword, keeps the dialog open with a problem
    // box when one is wrong, else stores the options and closes with OK.
    void GenerateButtonClick();

    QLabel* FileNameLabel = nullptr;
    QLineEdit* FileNameEditBox = nullptr;
    QPushButton* BrowseButton = nullptr;
    QPushButton* GenerateButton = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QFrame* GenerateSitesBevel = nullptr;
    QGroupBox* IncludeGroupBox = nullptr;
    QCheckBox* WWWCheckBox = nullptr;
    QCheckBox* EMailCheckBox = nullptr;
    QCheckBox* FTPCheckBox = nullptr;
    QCheckBox* FSPCheckBox = nullptr;
    QCheckBox* GopherCheckBox = nullptr;
    QCheckBox* ArchieCheckBox = nullptr;
    QCheckBox* TelnetCheckBox = nullptr;
    QPushButton* AllButton = nullptr;
    QPushButton* NoneButton = nullptr;
    QFrame* GenerateSitesOptionsPanel = nullptr;
    QGroupBox* OptionsGroupBox = nullptr;
    QCheckBox* AddressOnlyCheckBox = nullptr;
    QCheckBox* UseDefHdrsCheckBox = nullptr;
    QCheckBox* IncludeKeywordCheckBox = nullptr;
    QLineEdit* KeywordEditBox = nullptr;
    QCheckBox* OverrideIncCheckBox = nullptr;
    QFileDialog* FileBrowseDialog = nullptr;

    // The check box of a site type 0..6.
    QCheckBox* TypeCheckBox(SiteType type) const { return typeBoxes_.at(type); }

    Database* SiteDatabase = nullptr;
    // The working copy of the database's site-list options.
    struct SiteListOptions {
        std::array<bool, SiteTypes::TableSize> Include{};
        bool OverrideInclusion = false;
        bool UseHeaders = false;
        bool AddressOnly = false;
        bool IncludeKeyword = false;
        std::string Keyword;
    } Options;
    std::string FileName;

protected:
    bool event(QEvent* event) override;

private:
    void ShowGenerateOptions();
    void ReadGenerateOptions();
    // A problem box for a name that must not or cannot be written; true when
    // the name may be used.
    bool AcceptFileName();

    std::array<QCheckBox*, SiteTypes::Used> typeBoxes_{};
    std::string openDatabaseFile_;
};

} // namespace wavenest
