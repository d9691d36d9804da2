// The site types dialog: the names of the seven site types and their pictures.
#pragma once

#include "sitedb/SiteTypes.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QFileDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;

namespace wavenest {

class Database;
enum class BitmapLoad;

// Edits working copies of the seven names and bitmap file names, one tab
// per site type, with a sample of the shown type's button. OK stores all
// seven in the database; Cancel stores nothing.
class TChangeSiteTypeNameDialog : public QDialog {
    Q_OBJECT
public:
    // The longest name the user can type; a longer stored name is kept.
    static constexpr int NameLimit = 8;

    explicit TChangeSiteTypeNameDialog(QWidget* parent = nullptr);

    // Lends the database and shows the site type first (the tab selected as
    // a click selects it, then the picture checked).
    void InitSiteTypeDialog(SiteType siteType, Database& database);
    // Every activation names the tabs by the stored names.
    void OnActivate();
    // Keeps the shown type's boxes in the working copies and shows the new
    // type's, with its picture checked. The change always goes through, so
    // that the tab and the boxes show the same type.
    void SiteTypeNameTabSetChange(int newTab);
    // The name box left: the sample and the tab show the name.
    void SiteTypeNameOnExit();
    // The file box left: the picture is checked without a word.
    void SiteTypeGlyphOnExit();
    // Chooses a bitmap file; its full path goes into the file box.
    void BrowseOnClick();
    // Checks the shown type's picture and, when it is good, stores all seven
    // names and files and closes with OK.
    void OKBtnClick();

    QFrame* SiteTypeNamePanel = nullptr;
    QToolButton* SampleButton = nullptr;
    QLabel* SiteTypeNameLabel = nullptr;
    QLineEdit* SiteTypeNameEditBox = nullptr;
    QLabel* GlyphLabel = nullptr;
    QLineEdit* GlyphFilenameEditBox = nullptr;
    QPushButton* BrowseButton = nullptr;
    QTabBar* SiteTypeNameTabSet = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QFileDialog* OpenGlyphDialogBox = nullptr;

    std::uint8_t CurrentType = 0;
    Database* SiteDatabase = nullptr;
    std::vector<std::string> SiteTypeNames;
    std::vector<std::string> SiteTypeBitmapFiles;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loads the file of the file box; a good picture goes onto the sample
    // when asked. With report, a failure shows its problem box and puts the
    // focus into the file box.
    BitmapLoad CheckPicture(bool report, bool showOnSample);
    // The working copies of the shown type from the boxes.
    void KeepShownType();
    // The type's index into the tables, checked.
    std::size_t Shown() const;
};

} // namespace wavenest
