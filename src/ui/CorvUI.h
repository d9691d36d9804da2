#pragma once

#include "sitedb/SiteTypes.h"
#include "ui/DatabaseChange.h"
#include "ui/SiteEntryPanel.h"
#include "ui/Tablist.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QButtonGroup;
class QColorDialog;
class QFileDialog;
class QFontDialog;
class QFrame;
class QIcon;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QTabBar;
class QToolButton;
class QWidget;

namespace wavenest {

class BaseInternetInfo;
class Database;
class FontInfo;
struct Command;
struct ProcessStart;
struct StartedProgram;
class TIniData;
enum class ToolIndex : int; // settings/IniData.h
class TPlacement;
class TSiteList;
class TSiteSummaryDialogBox;
class TCatSummDialogBox;
class QtPlacementWindow;
class QtProgressGauge;

// The program's main window: site entry on the right (the entry panel,
// whose controls the window names as the panel does), the site list of one
// site type and category in the centre, the tool buttons on the left, the
// tool bar with the hint panel on top and the status bar below. Its
// implementation is split by concern into CorvUI*.cpp.
class TCorvaneMainWindow : public QMainWindow, public SiteEntryControls {
    Q_OBJECT

public:
    // Builds the controls and menus, then runs InitCorvaneMainWindow.
    // commandLineFile is the first command-line argument (empty for none).
    explicit TCorvaneMainWindow(const QString& commandLineFile = QString(), QWidget* parent = nullptr);
    ~TCorvaneMainWindow() override;

    // --- the program state ---
    std::unique_ptr<Database> SiteDatabase;
    std::unique_ptr<TIniData> Settings;
    // Set while the creation handler runs: its load of the command line's
    // file leaves the look, the fields, the list and the first site to the
    // start, which sets them up once for the saved site type and category.
    bool Initialising = false;
    // The tab set reports the program's own moves of its tab as clicks.
    bool IgnoreTabClick = false;
    SiteType CurrentSiteType = SiteTypes::WWW;
    std::uint8_t CurrentCategory = 0;
    std::string DatabaseFileName;
    bool DatabaseModified = false;
    // The address of the site being dragged or launched; "--" when none.
    std::string DragAddress;
    std::unique_ptr<TSiteList> SiteClipboard;
    // Process id of the TCP/IP manager this program started; 0 when none.
    std::int64_t TcpipInstance = 0;
    // The top-level windows of the display just before that start: none of
    // them is the manager's, whatever its title.
    std::vector<std::uint32_t> TcpipWindowsBefore;
    bool UnloadTcpipOnExit = false;

    // --- tool bar ---
    QFrame* ToolbarPanel = nullptr;
    QToolButton* NewDatabaseSpeedButton = nullptr;
    QToolButton* OpenDatabaseSpeedButton = nullptr;
    QToolButton* SaveDatabaseSpeedButton = nullptr;
    QToolButton* CutSpeedButton = nullptr;
    QToolButton* CopySpeedButton = nullptr;
    QToolButton* PasteSpeedButton = nullptr;
    QToolButton* FindSpeedButton = nullptr;
    QToolButton* SiteSummSpeedButton = nullptr;
    QToolButton* GenSiteListSpeedButton = nullptr;
    QToolButton* CfgWinsockSpeedButton = nullptr;
    QToolButton* FieldDispSpeedButton = nullptr;
    QToolButton* SiteHeadersSpeedButton = nullptr;
    QLabel* HintPanel = nullptr;

    // --- tool buttons (tag = ToolIndex, in the property "tag") ---
    QToolButton* TCPIPManButton = nullptr;
    QToolButton* WWWWinsockButton = nullptr;
    QToolButton* EMailWinsockButton = nullptr;
    QToolButton* FTPWinsockButton = nullptr;
    QToolButton* FSPWinsockButton = nullptr;
    QToolButton* GopherWinsockButton = nullptr;
    QToolButton* ArchieWinsockButton = nullptr;
    QToolButton* TelnetWinsockButton = nullptr;
    QToolButton* User1WinsockButton = nullptr;

    // --- site list and categories ---
    QLabel* SitesBoxHeader = nullptr;
    TTabListBox* SitesListBox = nullptr;
    QTabBar* CategoryTabSet = nullptr;

    // --- site entry group: the panel, made from its table of fields ---
    SiteEntryPanel* SiteEntryGroupBox = nullptr;

    // --- site types (one group, exactly one down) ---
    QFrame* SiteTypePanel = nullptr;
    QToolButton* WWWButton = nullptr;
    QToolButton* EMailButton = nullptr;
    QToolButton* FTPButton = nullptr;
    QToolButton* FSPButton = nullptr;
    QToolButton* GopherButton = nullptr;
    QToolButton* ArchieButton = nullptr;
    QToolButton* TelnetButton = nullptr;
    QButtonGroup* SiteTypeButtonGroup = nullptr;

    // --- status bar ---
    QFrame* StatusBarPanel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* ModifiedPanel = nullptr;
    QLabel* TotalSitesPanel = nullptr;
    QLabel* FileNamePanel = nullptr;

    // --- main menu ---
    QMenu* FileMenu = nullptr;
    QAction* FileNewDatabase = nullptr;
    QAction* FileOpenDatabase = nullptr;
    QAction* FileSaveDatabase = nullptr;
    QAction* FileSaveAsDatabase = nullptr;
    QMenu* FileImport = nullptr;
    QAction* FileImportNetscape = nullptr;
    QAction* FileImportMosaic = nullptr;
    QAction* FilePassword = nullptr;
    QAction* FilePrintDatabase = nullptr;
    QAction* FilePrintSetup = nullptr;
    QAction* FileExit = nullptr;
    QAction* FileRecent1 = nullptr;
    QAction* FileRecent2 = nullptr;
    QAction* FileRecent3 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* EditFindSite = nullptr;
    QMenu* SitesMenu = nullptr;
    QAction* SitesWWW = nullptr;
    QAction* SitesEMail = nullptr;
    QAction* SitesFTP = nullptr;
    QAction* SitesFSP = nullptr;
    QAction* SitesGopher = nullptr;
    QAction* SitesArchie = nullptr;
    QAction* SitesTelnet = nullptr;
    QAction* SitesSiteSummary = nullptr;
    QAction* SitesCategorySummary = nullptr;
    QActionGroup* SitesMenuGroup = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* ToolsLaunchWinsockTool = nullptr;
    QAction* LaunchTCPIPMenuItem = nullptr;
    QAction* LaunchWWWMenuItem = nullptr;
    QAction* LaunchEMailMenuItem = nullptr;
    QAction* LaunchFTPMenuItem = nullptr;
    QAction* LaunchFSPMenuItem = nullptr;
    QAction* LaunchGopherMenuItem = nullptr;
    QAction* LaunchArchieMenuItem = nullptr;
    QAction* LaunchTelnetMenuItem = nullptr;
    QAction* LaunchUser1MenuItem = nullptr;
    QAction* ToolsConfigSLIPTools = nullptr;
    QAction* ToolsGenSiteList = nullptr;
    QMenu* OptionsMenu = nullptr;
    QAction* ChangeSiteTypeNames1 = nullptr;
    QAction* OptionsFieldsDisplayed = nullptr;
    QAction* OptionsSiteHeaders = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* HelpContents = nullptr;
    QAction* HelpUsingHelp = nullptr;
    QAction* HelpAbout = nullptr;

    // --- pop-up menus ---
    // The site list's items act only while the list has the focus; their
    // actions are added to SitesListBox.
    QMenu* SitesListBoxMenu = nullptr;
    QAction* CategorySummaryPopupMenuItem = nullptr;
    QAction* ChangeCategoryName = nullptr;
    QAction* ListBoxDeleteSite = nullptr;
    QAction* ListBoxCutSite = nullptr;
    QAction* ListBoxPasteSite = nullptr;
    QAction* CopySiteAddress = nullptr;
    QAction* CopySiteAddressAsURL = nullptr;
    QAction* ListBoxColor = nullptr;
    QAction* ListBoxFont = nullptr;
    QMenu* LabelMenu = nullptr;
    QAction* ChangeLabel = nullptr;
    QAction* ChangeFont = nullptr;
    QAction* ChangeColor = nullptr;
    QAction* ChangeFontAll = nullptr;
    QAction* ChangeColorAll = nullptr;
    QAction* HideField = nullptr;
    QMenu* WinsockButtonsPopupMenu = nullptr;
    QAction* CfgWinsockToolsMenuItem = nullptr;
    QMenu* ChangeSiteTypeNamesPopupMenu = nullptr;
    QAction* ChangeSiteTypeNamesMenuItem = nullptr;

    // --- components without a window ---
    QFileDialog* FileOpenDialog = nullptr;
    QFileDialog* FileSaveDialog = nullptr;
    QColorDialog* CorvaneColorDialog = nullptr;
    QFontDialog* CorvaneFontDialog = nullptr;
    std::unique_ptr<QtPlacementWindow> PlacementWindow;
    std::unique_ptr<TPlacement> CorvanePlacement;
    // The status-bar gauge as the database sees it.
    std::unique_ptr<QtProgressGauge> ProgressGaugeAdapter;

    // --- the views after a change of the database (CorvUIRefresh.cpp) ---
    // A command that changed the database tells here what it changed, once;
    // this brings the site list, the total, the site summary, the category
    // window, Paste, Prev and Next, the "Modified" mark and whatever else
    // shows that part of the database in line, in the order the command's
    // own steps would.
    void DatabaseChanged(const DatabaseChange& change);
    // "Total Addresses: " + the number of sites.
    void ShowTotalSites();
    // DatabaseModified and the "Modified" mark together.
    void SetModified(bool modified);

    // --- commands ---
    // Every menu, menu item, speed button, tool button and site-type button,
    // in the order their controls are made (CorvUICommands.cpp).
    static const std::vector<Command>& Commands();
    // The control made for a row; null before it is made.
    QObject* CommandControl(const Command& command) const;

    // --- lifecycle ---
    void FileExitClick();
    void DisplayHint(const QString& hint);
    void MainWindowResize();
    void HelpContentsClick();
    void HelpUsingHelpClick();

    // A hint "short|long": the short part is the tooltip ("\r" a line break
    // inside it), the long part goes to the hint panel; without a bar both
    // are the whole text. Hint() gives back the whole text.
    static void SetHint(QWidget* widget, const QString& hint);
    static QString Hint(const QWidget* widget);

    // The tool button and launch menu item of a ToolIndex.
    QToolButton* ToolButton(ToolIndex tool) const;
    QAction* LaunchMenuItem(ToolIndex tool) const;
    // The speed button and Sites menu item of a site type 0..6.
    QToolButton* SiteTypeButton(SiteType type) const;
    QAction* SiteTypeMenuItem(SiteType type) const;

    // --- site entry, site list and file commands ---
    // Makes the entry panel at its place and binds its controls to the
    // handlers below.
    void BuildSiteEntryGroup(const QRect& geometry);
    // Binds the site list and the tab set to the commands below.
    void ConnectSiteList();

    // Site entry.
    void InsertButtonClick();
    void UpdateButtonClick();
    void DeleteSiteClick();
    void ClearButtonClick();
    void SiteHostIPEditBoxChange();
    void OtherOnChange();
    void URLTypeOnClick(int item);
    void EditCutClick();
    void EditCopyClick();
    void EditPasteClick();
    void ClearEntry();
    void ShowFieldsForType();
    // The labels and shown fields of the current site type; the entry's
    // texts stay.
    void ShowFieldLayout();
    void ShowSite(const class BaseInternetInfo* site);
    // Asks before unsaved entry edits go. True when the user keeps them: the
    // request must not happen. Otherwise the entry is cleared.
    bool KeepsUnsavedEntryEdits();
    void ResetEntryModified();
    bool HasUnsavedEntryEdits() const;

    // Site list and site-type switching.
    void FillSiteList();
    void ListBoxClick();
    void UpdatePrevNext(int shown);
    // Prev and Next for the first selected line after lines came or went;
    // with no line selected they lead nowhere and are disabled.
    void UpdatePrevNextForSelection();
    void PrevSiteButtonClick();
    void NextSiteButtonClick();
    void SelectFirstSite();
    void SitesWWWClick(QObject* sender);
    void SitesEMailClick(QObject* sender);
    void SitesFTPClick(QObject* sender);
    void SitesFSPClick(QObject* sender);
    void SitesGopherClick(QObject* sender);
    void SitesArchieClick(QObject* sender);
    void SitesTelnetClick(QObject* sender);
    bool CheckSitesToolbarState(QObject* sender);
    void CheckSiteTypeMenu();
    void PressSiteTypeButton();
    void ChangeCategory(QObject* sender);

    // Database file commands. The save commands answer true when the file
    // was written.
    void FileNewDatabaseClick();
    void FileOpenDatabaseClick(QObject* sender);
    void LoadRecentFile(QObject* sender);
    bool FileSaveDatabaseClick();
    bool FileSaveAsDatabaseClick();
    void FilePasswordClick();
    void FilePrintDatabaseClick();
    void FilePrintSetupClick();
    // Loads a file and refreshes the window; false when nothing was loaded.
    bool OpenDatabaseFile(const std::string& fileName);
    void UpdateRecentFiles(const std::string& fileName);

private:
    void SwitchSiteType(SiteType type, QObject* sender);
    void ApplyPasteRule(SiteType type);
    bool CheckEntryNameAndAddress();
    bool InsertEntry();
    bool KeyTakenByOtherSite(const std::string& key, class BaseInternetInfo* except);
    void RemoveListLine(const QString& line);
    // Selection changes made by the program are not the user's clicks.
    void SelectListLine(int row, bool alone);
    void MoveSelection(int step);
    void ListSelectionChanged();
    void SetCategoryCaption();
    // The tab captions := the category names.
    void ShowCategoryNames();
    // The save question of a modified database (Yes, No, Cancel; help
    // context 23); Yes runs the save. False when the command must stop: on
    // Cancel, and after a Yes whose save did not happen, so that no unsaved
    // site is thrown away. Nothing is asked of an unmodified database.
    bool AskSaveFirst(const QString& question, bool (TCorvaneMainWindow::*save)());
    // The save question of New and Open; false when the command must stop.
    bool AskSaveBeforeReplacing();
    bool WriteDatabase(const std::string& fileName);
    void ShowDatabaseFileName();
    // Calls into the site summary (CorvUIDialogs.cpp) and the category
    // window.
    void RenumberSummaryIndexes(); // summary order into the records
    void InitSiteSummary(); // refill from the database, with the settings
    void InitCategorySummary(); // refill from the database
    void SelectCategory(int category); // mark the category shown
    // The site list's lines that came or went with a change.
    void AddListLines(const QStringList& lines);
    void RemoveListRows(const std::vector<int>& rows); // rows from the bottom up
    void RemoveSitesFromSummary(const std::vector<std::shared_ptr<BaseInternetInfo>>& sites, SiteType type);
    // The site type shown, as its command shows it, without the question
    // about unsaved entry edits.
    void ShowSiteTypeUnasked(SiteType type);

    // The list reports every change of its selection; while this is above
    // 0 the program makes them, and they are no clicks of the user's.
    int programSelecting_ = 0;
    // A click waits for its input event to end; the changes of selection
    // that the same event makes are one click.
    bool listClickPending_ = false;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildToolbar();
    void BuildToolButtons();
    void BuildSiteListColumn();
    void BuildSiteTypePanel();
    void BuildStatusBar();
    void BuildMenus();
    // Connects each command's control to its handler and enables it.
    void BindCommands();
    void BuildDialogs();
    void ShowMenuHints(QMenu* menu);

    void InitCorvaneMainWindow(const QString& commandLineFile);
    // Returns false when the window must stay open.
    bool CloseCorvaneMainWindow();
    void AssignHelpContexts();
    void CloseTcpipManager();
    // Set while the destructor takes the window apart.
    bool destroying_ = false;

    // The fonts and colours the database keeps, on the entry's rows and the
    // site list (CorvUIAppearance.cpp).
    void ApplyFieldAppearance();

public:
    // --- find, site summary and site-type buttons (CorvUIDialogs.cpp) ---
    // The site summary window, made by the window's start and freed by its
    // destructor.
    TSiteSummaryDialogBox* SiteSummaryDialogBox = nullptr;
    void EditFindSiteClick();
    void SitesSiteSummaryClick();
    // Captions and pictures of the seven site-type buttons.
    void SetupSiteTypeButtons();
    // Shows a site that a find or the summary chose, with its type: type,
    // category, entry and the site's line. False, with nothing changed, when
    // the user keeps unsaved entry edits or the site's category is none.
    bool ShowFoundSite(const std::shared_ptr<BaseInternetInfo>& site, SiteType type);

private:
    void CreateSiteSummary();

    // --- site clipboard and address copying (CorvUIClipboard.cpp), category
    // moves and the category window (CorvUICategories.cpp), field appearance
    // (CorvUIAppearance.cpp) ---
public:
    // A window of its own that the main window owns and destroys.
    TCatSummDialogBox* CatSummDialogBox = nullptr;

    // The site list's pop-up: enabling of its items, cut, paste, copy.
    void SiteListBoxOnPopup();
    void ListBoxCutCopySiteClick();
    void ListBoxPasteSiteClick();
    // Sender's data 1 copies the address, any other the address as a URL.
    void CopySiteAddressClick(QObject* sender);

    // A tab dragged onto another tab moves its category there. The index is
    // that of the tab under the point (in the tab set's coordinates).
    bool CategoryTabSetOnDragOver(const QPoint& at) const;
    void CategoryTabSetOnDragDrop(const QPoint& at);

    // Made and filled at the window's start.
    void CreateCategoryWindow();
    void CategorySummaryClick();
    // The category window's choice of a category.
    void CatSummCategoryClick(int category);

    // The label pop-up acts on the control it was opened on (a label or the
    // URL-type group); the site list's pop-up on the list and the category.
    void ChangeLabelClick();
    void ChangeFontClick();
    void ChangeColorClick();
    void ChangeFontAllClick();
    void ChangeColorAllClick();
    void HideFieldClick();
    void ListBoxColorClick();
    void ListBoxFontClick();
    void ChangeCategoryNameClick();

    // Opens the label pop-up on a label or the URL-type group.
    void OpenLabelMenu(QWidget* control, const QPoint& globalAt);

private:
    void ConnectSiteClipboard();
    void InstallCategoryTabDrag();
    void ConnectAppearanceCommands();
    void SetListFont(const FontInfo& font);
    // The control whose label pop-up is open; null once it has closed.
    QWidget* labelMenuControl_ = nullptr;
    int labelMenuOpenings_ = 0;

public:
    // --- site lists, their headers and bookmark import (CorvUIGenerate.cpp, CorvUIImport.cpp) ---
    void ToolsGenSiteListClick();
    void OptionsSiteHeadersClick();
    // File > Import > Netscape Bookmarks (sender FileImportNetscape) and
    // Mosaic Hotlist (sender FileImportMosaic).
    void Import(QObject* sender);
    // Where the import reads the chosen file from: when unset, the file
    // itself; a test puts in a stream that fails part way, as a disk does.
    std::function<std::unique_ptr<std::streambuf>(const std::string& fileName)> BookmarkFileOpener;

    // --- displayed fields, site types and about (CorvUIOptions.cpp) ---
public:
    void FieldsDisplayed();
    void ChangeSiteTypeNamesMenuItemClick();
    void HelpAboutClick();

    // --- external tools and launching, the Winsock tools command and the
    // modem status window (CorvUITools.cpp) ---
public:
    // Hint, caption, icon and enabled state of the nine tool buttons and
    // launch menu items: a tool whose program word names a program that can
    // be run gets its icon and is enabled.
    void SetupToolButtons();
    void DrawIconGlyph(const QIcon& icon, QToolButton* button);
    // Starts the command (with the site's address when given, see
    // addAddressToCommand) in its program's folder; the two problem boxes
    // on failure. A command line or address beyond the 254 characters of
    // DragAddress, an address that would name the program, and an address
    // of its own that begins with "-" (the program would read it as an
    // option) are refused with the start's box.
    ProcessStart RunProgram(const std::string& commandLine, const std::string* address = nullptr);
    // Starts the configured TCP/IP manager (none when its command is empty)
    // and shows its window minimised or normal once it appears.
    void StartTcpipManager();
    // Whether the TCP/IP manager this program started still runs.
    bool TcpipManagerRunning() const;
    // The started manager, by which its window is told from others of its
    // title.
    StartedProgram StartedTcpipManager() const;
    void WinsockButtonClick(QObject* sender);
    // The one selected line's site address, also into DragAddress; "--"
    // for no line or several, empty for a line that matches no site.
    std::string SelectedSiteAddress();
    // A press on the site list, after the list's own handling (which a
    // Ctrl press leaves alone). True when a drag of the site begins once the
    // mouse moves.
    bool ListBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at);
    // Only a site dragged from the site list onto its own type's button.
    bool WinsockButtonOnDragOver(QObject* sender, QObject* source) const;
    void WinsockButtonOnDragDrop(QObject* sender);
    void ListBoxDblClick();
    void ConfigureWinsockToolsClick();

private:
    void InstallSiteDrag();
    void CreateModemStatusWindow();
    void DestroyModemStatusWindow();
};

// The one main window of the run; null before and after it exists.
extern TCorvaneMainWindow* CorvaneMainWindow;

} // namespace wavenest
