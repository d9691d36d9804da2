#pragma once

#include "settings/IniData.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace wavenest {

class Database;

// Edits the eight header texts of site lists: the title (tab 0) and one per
// site type (tabs 1 to 7, named by the type names). The texts are the
// settings object's own lists; OK stores them in the settings file, Cancel
// writes nothing.
class TSiteHeadersDialog : public QDialog {
    Q_OBJECT
public:
    // The longest line a header text keeps: the settings file's value limit.
    static constexpr int LineLimit = static_cast<int>(ProfileValueLimit);

    explicit TSiteHeadersDialog(QWidget* parent = nullptr);

    // Lends the database (the type names) and the settings object, reloads
    // the stored texts and shows the title.
    void InitSiteHeadersDialog(Database& database, TIniData& settings);
    // Each activation names tabs 1 to 7 by the site type names.
    void OnActivate();
    // Keeps the memo's edits and shows the text of the tab.
    void SiteHeadersTabSetChange(int tab);
    // Stores every text in the settings file and closes with OK. A line of
    // only "--" reads back empty (it is the file's mark of an empty line):
    // the user is told and may go back. A settings file that refuses the
    // write is reported and the dialog stays open.
    void OKBtnClick();

    QLabel* SiteHeadersLabel = nullptr;
    QPlainTextEdit* SiteHeadersMemo = nullptr;
    QTabBar* SiteHeadersTabSet = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QFrame* SiteHeadersBevel = nullptr;

    Database* SiteDatabase = nullptr;
    HeaderIndex CurrentHeader = HeaderIndex::Title;
    TIniData* Settings = nullptr;
    // The settings object's lists, by HeaderIndex (borrowed).
    std::array<HeaderLineList*, AllHeaders.size()> HeaderTexts{};

    // The lines of a text as the memo holds them, and back.
    static HeaderLineList MemoLines(const QString& text);
    static QString MemoText(const HeaderLineList& lines);

protected:
    bool event(QEvent* event) override;

private:
    void StoreMemo();
    void ShowHeader();
    // A line longer than LineLimit is refused: the memo goes back to the
    // text before the edit.
    void RefuseLongLines();
    // A paste that would make such a line is refused with a problem box;
    // the memo keeps its text.
    void RefuseLongPaste();

    QString acceptedText_;
    int acceptedCursor_ = 0;
    bool restoring_ = false;
};

// The header of a tab: tab 0 is the title, tab k the site type k - 1.
constexpr HeaderIndex headerOfTab(int tab) { return tab == 0 ? HeaderIndex::Title : static_cast<HeaderIndex>(tab - 1); }
constexpr int tabOfHeader(HeaderIndex header) { return header == HeaderIndex::Title ? 0 : indexNumber(header) + 1; }
// The entry of HeaderTexts that holds a header text.
constexpr std::size_t entryOfHeader(HeaderIndex header) { return static_cast<std::size_t>(indexNumber(header)); }

} // namespace wavenest
