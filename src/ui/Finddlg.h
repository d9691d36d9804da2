#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wavenest {

class Database;

// The last confirmed search text; the next opening of the find dialog shows
// it. resetFindText (run by the program start) empties it.
extern std::string FindText;
void resetFindText();

// The find dialog: the text to find, the site types to search and the fields
// to search, and whether to start a new search (Find) or continue the last
// one (Find Next). It searches nothing itself: its caller reads the fields
// below after an OK.
class TFindSiteDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindSiteDialog(QWidget* parent = nullptr);
    ~TFindSiteDialog() override;

    // Before every opening: the remembered text, "All" site types and the
    // name-and-address fields.
    void InitFindDialog(Database& database);

    // Both buttons: takes the choices into the fields below and closes with OK.
    void FindBtnClick(QPushButton* pressed);
    // Each time the dialog becomes active: the type choices take the names of
    // the database's site types.
    void OnActivate();

    // Lent by the caller at each opening; used for the site type names.
    Database* SiteDatabase = nullptr;
    std::string SearchText;
    // A site type 0..6, or 7 for all types.
    std::uint8_t SearchSiteType = 7;
    bool NameAndAddressOnly = true;
    bool FindNext = false;

    QLabel* FindEditBoxLabel = nullptr;
    QLineEdit* FindEditBox = nullptr;
    QPushButton* FindBtn = nullptr;
    QPushButton* FindNextBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QFrame* FindPanel = nullptr;
    QGroupBox* SiteTypeGroupBox = nullptr;
    QButtonGroup* SiteTypeChoices = nullptr;
    QGroupBox* SearchFieldGroupBox = nullptr;
    QButtonGroup* SearchFieldChoices = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The one find dialog of the run: the program start makes it right after the
// main window and sets this; null before and after (the dialog clears it when
// it goes).
extern TFindSiteDialog* FindSiteDialog;

} // namespace wavenest
