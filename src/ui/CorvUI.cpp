#include "ui/CorvUI.h"

#include "platform/FileDialogs.h"
#include "platform/ProgressGaugeQt.h"
#include "platform/WindowPlacementQt.h"
#include "settings/IniData.h"
#include "settings/Placemnt.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "ui/Tablist.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace wavenest {

namespace {

// Design sizes of the window's client area and its fixed parts, in pixels.
constexpr int DesignWidth = 633;
constexpr int DesignHeight = 431;
constexpr int ToolbarHeight = 25;
constexpr int SpeedButtonSize = 25;
constexpr int ToolButtonSize = 41;
constexpr int ToolButtonLeft = 3;
constexpr int StatusBarHeight = 19;
constexpr int ColumnLeft = 48;
constexpr int EntryGroupWidth = 288;
constexpr int EntryGroupTop = 29;
constexpr int HeaderHeight = 20;
constexpr int TabSetHeight = 23;
constexpr int SiteTypeButtonWidth = 66;
constexpr int SiteTypeButtonHeight = 28;
constexpr int PanelGap = 7;

QMenu* submenu(QWidget* parent, QMenu* menu, const char* name, const QString& caption, const QString& hint)
{
    QMenu* result = menu ? menu->addMenu(caption) : new QMenu(caption, parent);
    result->setObjectName(name);
    result->menuAction()->setStatusTip(hint);
    result->menuAction()->setObjectName(name);
    return result;
}

// A menu item; until its command is bound it stays disabled.
QAction* item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {},
              const QString& hint = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setStatusTip(hint);
    action->setEnabled(false);
    return action;
}

QLabel* statusPanel(QWidget* parent, const char* name, const QString& hint)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(3);
    TCorvaneMainWindow::SetHint(panel, hint);
    return panel;
}

// Pictures drawn for the speed buttons whose theme icon may be missing.
enum class Drawn { None, Cut, Copy, Paste, Fields, Headers };

void drawSheet(QPainter& painter, const QRect& sheet)
{
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QColor(0, 0, 160));
    for (int y = sheet.top() + 3; y < sheet.bottom() - 1; y += 2)
        painter.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
}

QIcon drawnGlyph(Drawn picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, picture == Drawn::Cut);
    switch (picture) {
    case Drawn::Cut:
        painter.setPen(QPen(QColor(64, 64, 64), 1.4));
        painter.drawLine(QPointF(5, 1), QPointF(10.5, 10));
        painter.drawLine(QPointF(11, 1), QPointF(5.5, 10));
        painter.setPen(QPen(QColor(0, 0, 160), 1.6));
        painter.drawEllipse(QRectF(2, 10, 4.5, 4.5));
        painter.drawEllipse(QRectF(9.5, 10, 4.5, 4.5));
        break;
    case Drawn::Copy:
        drawSheet(painter, QRect(1, 1, 9, 10));
        drawSheet(painter, QRect(6, 5, 9, 10));
        break;
    case Drawn::Paste:
        painter.setPen(QColor(64, 32, 0));
        painter.setBrush(QColor(176, 128, 64));
        painter.drawRect(1, 2, 10, 13);
        painter.setBrush(QColor(160, 160, 160));
        painter.drawRect(4, 1, 4, 3);
        drawSheet(painter, QRect(6, 6, 9, 9));
        break;
    case Drawn::Fields:
        for (int row = 0; row < 3; ++row) {
            painter.setPen(QColor(0, 0, 160));
            painter.drawLine(1, 3 + row * 5, 4, 3 + row * 5);
            painter.setPen(QColor(64, 64, 64));
            painter.setBrush(Qt::white);
            painter.drawRect(6, 1 + row * 5, 9, 4);
        }
        break;
    case Drawn::Headers: {
        drawSheet(painter, QRect(2, 1, 12, 14));
        painter.fillRect(QRect(4, 3, 8, 3), QColor(128, 0, 0));
        break;
    }
    case Drawn::None:
        break;
    }
    return QIcon(pixmap);
}

// A speed button's glyph: the theme's icon of that name, else the style's
// standard one, else the drawn picture.
QIcon glyph(const QString& themeName, QStyle::StandardPixmap fallback, Drawn picture = Drawn::None)
{
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    if (picture != Drawn::None)
        return drawnGlyph(picture);
    return QApplication::style()->standardIcon(fallback);
}

} // namespace

TCorvaneMainWindow* CorvaneMainWindow = nullptr;

void TCorvaneMainWindow::SetHint(QWidget* widget, const QString& hint)
{
    const qsizetype bar = hint.indexOf('|');
    QString tip = bar < 0 ? hint : hint.left(bar);
    widget->setToolTip(tip.replace('\r', '\n'));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    widget->setProperty("hint", hint);
}

QString TCorvaneMainWindow::Hint(const QWidget* widget) { return widget->property("hint").toString(); }

TCorvaneMainWindow::TCorvaneMainWindow(const QString& commandLineFile, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("CorvaneMainWindow");
    setWindowTitle("Wavenest");
    CorvaneMainWindow = this;
    try {
        auto* client = new QWidget(this);
        client->setObjectName("ClientArea");
        setCentralWidget(client);
        client->installEventFilter(this);

        BuildToolbar();
        BuildToolButtons();
        BuildSiteListColumn();
        BuildSiteTypePanel();
        BuildStatusBar();
        BuildMainMenu();
        BuildPopupMenus();
        BuildDialogs();

        SiteEntryGroupBox = new QGroupBox("Site Entry", client);
        SiteEntryGroupBox->setObjectName("SiteEntryGroupBox");
        SiteEntryGroupBox->setGeometry(DesignWidth - EntryGroupWidth - PanelGap, EntryGroupTop, EntryGroupWidth,
                                       SiteTypePanel->y() - PanelGap - EntryGroupTop);
        BuildSiteEntryGroup();
        ConnectSiteCommands();
        for (QWidget* box : SiteEntryGroupBox->findChildren<QLineEdit*>())
            box->installEventFilter(this);
        for (QWidget* box : SiteEntryGroupBox->findChildren<QPlainTextEdit*>())
            box->installEventFilter(this);

        resize(DesignWidth, DesignHeight + menuBar()->sizeHint().height());
        InitCorvaneMainWindow(commandLineFile);
        if (SiteNameEditBox)
            SiteNameEditBox->setFocus();
    } catch (...) {
        // The half-built window goes; nothing it signals on the way may reach
        // the handlers of a window that never was.
        CorvaneMainWindow = nullptr;
        Destroying = true;
        for (QObject* component : findChildren<QObject*>())
            component->blockSignals(true);
        throw;
    }
}

void TCorvaneMainWindow::BuildToolbar()
{
    ToolbarPanel = new QFrame(centralWidget());
    ToolbarPanel->setObjectName("ToolbarPanel");
    ToolbarPanel->setGeometry(0, 0, DesignWidth, ToolbarHeight);
    ToolbarPanel->setAutoFillBackground(true);
    QPalette palette = ToolbarPanel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button).darker(115));
    ToolbarPanel->setPalette(palette);

    struct Speed {
        QToolButton** button;
        const char* name;
        const char* hint;
        QIcon icon;
        int gapBefore;
    };
    const Speed speeds[] = {
        {&NewDatabaseSpeedButton, "NewDatabaseSpeedButton", "New site database|Create a new site database",
         glyph("document-new", QStyle::SP_FileIcon), 2},
        {&OpenDatabaseSpeedButton, "OpenDatabaseSpeedButton", "Open a site\rdatabase|Open a site database file",
         glyph("document-open", QStyle::SP_DialogOpenButton), 0},
        {&SaveDatabaseSpeedButton, "SaveDatabaseSpeedButton",
         "Save current site\rdatabase|Save the current site database",
         glyph("document-save", QStyle::SP_DialogSaveButton), 0},
        {&CutSpeedButton, "CutSpeedButton", "Cut selected text\rto clipboard|Cut selected text to clipboard",
         glyph("edit-cut", QStyle::SP_CustomBase, Drawn::Cut), 8},
        {&CopySpeedButton, "CopySpeedButton", "Copy selected text\rto clipboard|Copy selected text to clipboard",
         glyph("edit-copy", QStyle::SP_CustomBase, Drawn::Copy), 0},
        {&PasteSpeedButton, "PasteSpeedButton",
         "Paste selected text\rfrom clipboard|Paste selected text from clipboard",
         glyph("edit-paste", QStyle::SP_CustomBase, Drawn::Paste), 0},
        {&FindSpeedButton, "FindSpeedButton", "Find a text string|Find a text string",
         glyph("edit-find", QStyle::SP_FileDialogContentsView), 8},
        {&SiteSummSpeedButton, "SiteSummSpeedButton", "View site summary\rdialog box|View the site summary dialog box",
         glyph("view-list-details", QStyle::SP_FileDialogDetailedView), 0},
        {&GenSiteListSpeedButton, "GenSiteListSpeedButton",
         "Generate a site\rlist file|Generate a file containing a full list of sites",
         glyph("document-export", QStyle::SP_FileDialogListView), 0},
        {&CfgWinsockSpeedButton, "CfgWinsockSpeedButton",
         "Configure external\rwinsock tools|Configure the external tools used by the program",
         glyph("preferences-system", QStyle::SP_ComputerIcon), 8},
        {&FieldDispSpeedButton, "FieldDispSpeedButton",
         "Choose site fields\rto display in site\rentry box|Choose site fields to display in site entry box",
         glyph("view-form", QStyle::SP_CustomBase, Drawn::Fields), 0},
        {&SiteHeadersSpeedButton, "SiteHeadersSpeedButton",
         "Edit site headers\rused for generation|Enter site headers used for generation",
         glyph("format-text-bold", QStyle::SP_CustomBase, Drawn::Headers), 0},
    };
    int x = 0;
    for (const Speed& speed : speeds) {
        x += speed.gapBefore;
        auto* button = new QToolButton(ToolbarPanel);
        button->setObjectName(speed.name);
        button->setGeometry(x, 0, SpeedButtonSize, SpeedButtonSize);
        button->setAutoRaise(true);
        button->setIcon(speed.icon);
        button->setIconSize(QSize(16, 16));
        // Speed buttons are clicked, never tabbed to: Tab runs through the
        // entry, the list and the tabs.
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(false);
        SetHint(button, speed.hint);
        *speed.button = button;
        x += SpeedButtonSize;
    }

    HintPanel = new QLabel(ToolbarPanel);
    HintPanel->setObjectName("HintPanel");
    HintPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    HintPanel->setAutoFillBackground(true);
    HintPanel->setIndent(4);
    QPalette hintPalette = HintPanel->palette();
    hintPalette.setColor(QPalette::Window, QColor(128, 128, 128));
    hintPalette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    HintPanel->setPalette(hintPalette);
    QFont hintFont("Arial");
    hintFont.setPixelSize(13);
    HintPanel->setFont(hintFont);
    HintPanel->setStatusTip("Your hints are shown here!!!!");
    const int hintLeft = SiteHeadersSpeedButton->x() + SiteHeadersSpeedButton->width() + 14;
    HintPanel->setGeometry(hintLeft, 1, DesignWidth - hintLeft, ToolbarHeight - 2);
}

void TCorvaneMainWindow::BuildToolButtons()
{
    struct Tool {
        QToolButton** button;
        const char* name;
        int tool;
        const char* caption;
        const char* hint;
        int top;
    };
    const Tool tools[] = {
        {&TCPIPManButton, "TCPIPManButton", 7, "TCP/IP", "Launch TCP/IP Manager", 32},
        {&WWWWinsockButton, "WWWWinsockButton", 0, "WWW", "Launch WWW Browser", 80},
        {&EMailWinsockButton, "EMailWinsockButton", 1, "E-Mail", "Launch E-Mail Client", 120},
        {&FTPWinsockButton, "FTPWinsockButton", 2, "FTP", "Launch FTP Client", 160},
        {&FSPWinsockButton, "FSPWinsockButton", 3, "FSP", "Launch FSP Client", 200},
        {&GopherWinsockButton, "GopherWinsockButton", 4, "Gopher", "Launch Gopher Client", 240},
        {&ArchieWinsockButton, "ArchieWinsockButton", 5, "Archie", "Launch Archie Client", 280},
        {&TelnetWinsockButton, "TelnetWinsockButton", 6, "Telnet", "Launch Telnet Client", 320},
        {&User1WinsockButton, "User1WinsockButton", 8, "User", "Launch user program", 368},
    };
    QFont captionFont("Arial");
    captionFont.setPixelSize(10);
    captionFont.setBold(true);
    for (const Tool& tool : tools) {
        auto* button = new QToolButton(centralWidget());
        button->setObjectName(tool.name);
        button->setProperty("tag", tool.tool);
        button->setGeometry(ToolButtonLeft, tool.top, ToolButtonSize, ToolButtonSize);
        button->setText(tool.caption);
        button->setFont(captionFont);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        button->setEnabled(false);
        SetHint(button, tool.hint);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button](const QPoint& at) { WinsockButtonsPopupMenu->popup(button->mapToGlobal(at)); });
        *tool.button = button;
    }
}

void TCorvaneMainWindow::BuildSiteListColumn()
{
    QWidget* client = centralWidget();
    const int width = DesignWidth - EntryGroupWidth - PanelGap - ColumnLeft - PanelGap;

    SitesBoxHeader = new QLabel("SiteName / Address", client);
    SitesBoxHeader->setObjectName("SitesBoxHeader");
    SitesBoxHeader->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SitesBoxHeader->setAlignment(Qt::AlignCenter);
    QFont headerFont("Arial");
    headerFont.setPixelSize(13);
    headerFont.setBold(true);
    SitesBoxHeader->setFont(headerFont);
    QPalette headerPalette = SitesBoxHeader->palette();
    headerPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    SitesBoxHeader->setPalette(headerPalette);
    SitesBoxHeader->setGeometry(ColumnLeft, EntryGroupTop + 4, width, HeaderHeight);

    SitesListBox = new TTabListBox(client);
    SitesListBox->setObjectName("SitesListBox");
    SitesListBox->SetTabPercentages("50, 100");
    SitesListBox->SetItemHeight(16);
    SitesListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SitesListBox->SetSorted(true);
    SitesListBox->setUniformItemSizes(true);
    SitesListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette listPalette = SitesListBox->palette();
    listPalette.setColor(QPalette::Base, QColor(128, 0, 128));
    listPalette.setColor(QPalette::Text, Qt::white);
    SitesListBox->setPalette(listPalette);
    QFont listFont("Arial");
    listFont.setPixelSize(12);
    SitesListBox->setFont(listFont);
    connect(SitesListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { SitesListBoxMenu->popup(SitesListBox->viewport()->mapToGlobal(at)); });

    CategoryTabSet = new QTabBar(client);
    CategoryTabSet->setObjectName("CategoryTabSet");
    CategoryTabSet->setShape(QTabBar::RoundedSouth);
    CategoryTabSet->setExpanding(false);
    CategoryTabSet->setUsesScrollButtons(true);
    CategoryTabSet->setDrawBase(false);
    CategoryTabSet->setAutoFillBackground(true);
    QPalette tabPalette = CategoryTabSet->palette();
    tabPalette.setColor(QPalette::Window, QColor(192, 192, 192));
    CategoryTabSet->setPalette(tabPalette);
    for (int category = 0; category < CategoryCount; ++category)
        CategoryTabSet->addTab(QString("Group %1").arg(category + 1));
    SetHint(CategoryTabSet, "|Change site category");
    // The tab set's scroll arrows are part of it, not stops of their own.
    for (QToolButton* arrow : CategoryTabSet->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    // Placed by MainWindowResize from the site-type panel; the design place
    // comes first so that the list's growth is measured from it.
    const int tabTop = DesignHeight - StatusBarHeight - PanelGap - (SiteTypeButtonHeight + 6) - PanelGap - TabSetHeight;
    CategoryTabSet->setGeometry(ColumnLeft, tabTop, width, TabSetHeight);
    const int listTop = SitesBoxHeader->y() + HeaderHeight;
    SitesListBox->setGeometry(ColumnLeft, listTop, width, tabTop - listTop);
}

void TCorvaneMainWindow::BuildSiteTypePanel()
{
    SiteTypePanel = new QFrame(centralWidget());
    SiteTypePanel->setObjectName("SiteTypePanel");
    SiteTypePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SiteTypePanel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SiteTypePanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ChangeSiteTypeNamesPopupMenu->popup(SiteTypePanel->mapToGlobal(at)); });
    SiteTypeButtonGroup = new QButtonGroup(this);
    SiteTypeButtonGroup->setExclusive(true);

    QToolButton** buttons[] = {&WWWButton,    &EMailButton,  &FTPButton,   &FSPButton,
                               &GopherButton, &ArchieButton, &TelnetButton};
    const char* names[] = {"WWWButton",    "EMailButton",  "FTPButton",   "FSPButton",
                           "GopherButton", "ArchieButton", "TelnetButton"};
    const char* captions[] = {"WWW", "E-Mail", "FTP", "FSP", "Gopher", "Archie", "Telnet"};
    for (int type = 0; type < SiteTypes::Used; ++type) {
        auto* button = new QToolButton(SiteTypePanel);
        button->setObjectName(names[type]);
        button->setText(captions[type]);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setGeometry(3 + type * SiteTypeButtonWidth, 3, SiteTypeButtonWidth, SiteTypeButtonHeight);
        SiteTypeButtonGroup->addButton(button, type);
        *buttons[type] = button;
    }
    WWWButton->setChecked(true);
    const int width = SiteTypeButtonWidth * SiteTypes::Used + 6;
    const int height = SiteTypeButtonHeight + 6;
    SiteTypePanel->setGeometry(DesignWidth / 2 - width / 2 + 14, DesignHeight - StatusBarHeight - height - PanelGap,
                               width, height);
}

void TCorvaneMainWindow::BuildStatusBar()
{
    StatusBarPanel = new QFrame(centralWidget());
    StatusBarPanel->setObjectName("StatusBarPanel");
    StatusBarPanel->setGeometry(0, DesignHeight - StatusBarHeight, DesignWidth, StatusBarHeight);

    ProgressBar = new QProgressBar(StatusBarPanel);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    QPalette barPalette = ProgressBar->palette();
    barPalette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    ProgressBar->setPalette(barPalette);
    SetHint(ProgressBar, "Progress Bar|Shows progress of file loads, saves and searches");
    ProgressBar->setGeometry(1, 1, 146, StatusBarHeight - 2);

    ModifiedPanel =
        statusPanel(StatusBarPanel, "ModifiedPanel", "Modified|Indicates if the current database has been changed");
    ModifiedPanel->setGeometry(149, 0, 59, StatusBarHeight);
    TotalSitesPanel =
        statusPanel(StatusBarPanel, "TotalSitesPanel", "Total sites|Indicates total number of sites in database");
    TotalSitesPanel->setGeometry(210, 0, 146, StatusBarHeight);
    FileNamePanel =
        statusPanel(StatusBarPanel, "FileNamePanel", "Editted File|Indicates name of database currently being editted");
    FileNamePanel->setGeometry(358, 0, DesignWidth - 358, StatusBarHeight);

    ProgressGaugeAdapter = std::make_unique<QtProgressGauge>(*ProgressBar);
}

void TCorvaneMainWindow::ShowMenuHints(QMenu* menu)
{
    // Pop-up menus are windows of their own: their highlighted item's hint
    // reaches the hint panel through the menu's hover signal.
    connect(menu, &QMenu::hovered, this, [this](QAction* action) { DisplayHint(action->statusTip()); });
    connect(menu, &QMenu::aboutToHide, this, [this] { DisplayHint(QString()); });
}

void TCorvaneMainWindow::BuildMainMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("CorvMainMenu");

    FileMenu = submenu(this, nullptr, "FileMenu", "&File", "Commands associated with files");
    bar->addMenu(FileMenu);
    FileNewDatabase = item(FileMenu, "FileNewDatabase", "&New", Qt::Key_F5, "Start a new sites database");
    FileOpenDatabase = item(FileMenu, "FileOpenDatabase", "&Open . . .", Qt::Key_F6, "Load a sites database");
    FileSaveDatabase = item(FileMenu, "FileSaveDatabase", "&Save", Qt::Key_F7, "Save the current sites database");
    FileSaveAsDatabase =
        item(FileMenu, "FileSaveAsDatabase", "Save &As . . .", {}, "Save the current database with a new name");
    FileMenu->addSeparator();
    FileImport = submenu(this, FileMenu, "FileImport", "&Import", "Import a browser bookmark/hotlist file");
    FileImportNetscape =
        item(FileImport, "FileImportNetscape", "&Netscape Bookmarks . . .", {}, "Import a Netscape Bookmark file");
    FileImportMosaic =
        item(FileImport, "FileImportMosaic", "&Mosaic Hotlist . . .", {}, "Import a Mosaic Hotlist file");
    FileMenu->addSeparator();
    FilePassword = item(FileMenu, "FilePassword", "Pass&word . . .", {}, "Change the password to encrypt the database");
    FileMenu->addSeparator();
    FilePrintDatabase = item(FileMenu, "FilePrintDatabase", "&Print . . .", {}, "Print the current database");
    FilePrintSetup = item(FileMenu, "FilePrintSetup", "P&rint Setup . . .", {}, "Configure the installed printers");
    FileMenu->addSeparator();
    FileExit = item(FileMenu, "FileExit", "E&xit", {}, "Exit the program");
    FileExit->setEnabled(true);
    connect(FileExit, &QAction::triggered, this, &TCorvaneMainWindow::FileExitClick);
    FileMenu->addSeparator();
    FileRecent1 = item(FileMenu, "FileRecent1", "&1");
    FileRecent2 = item(FileMenu, "FileRecent2", "&2");
    FileRecent3 = item(FileMenu, "FileRecent3", "&3");
    FileRecent1->setData(0);
    FileRecent2->setData(1);
    FileRecent3->setData(2);

    Edit1 = submenu(this, nullptr, "Edit1", "&Edit", "Commands associated with Editting");
    bar->addMenu(Edit1);
    EditCut = item(Edit1, "EditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), "Cut text to clipboard");
    EditCopy = item(Edit1, "EditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "Copy text to clipboard");
    EditPaste = item(Edit1, "EditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "Paste text from clipboard");
    Edit1->addSeparator();
    EditFindSite =
        item(Edit1, "EditFindSite", "&Find Site . . .", Qt::Key_F2, "Find a site with containing given string");

    SitesMenu = submenu(this, nullptr, "SitesMenu", "&Sites", "Commands associated with site manipulation");
    bar->addMenu(SitesMenu);
    SitesWWW =
        item(SitesMenu, "SitesWWW", "&World Wide Web", QKeySequence(Qt::CTRL | Qt::Key_W), "View World Wide Web Sites");
    SitesEMail = item(SitesMenu, "SitesEMail", "&E-Mail", QKeySequence(Qt::CTRL | Qt::Key_E), "View E-Mail addresses");
    SitesFTP = item(SitesMenu, "SitesFTP", "&FTP", QKeySequence(Qt::CTRL | Qt::Key_F), "View FTP Sites");
    SitesFSP = item(SitesMenu, "SitesFSP", "FS&P", QKeySequence(Qt::CTRL | Qt::Key_P), "View FSP Sites");
    SitesGopher = item(SitesMenu, "SitesGopher", "&Gopher", QKeySequence(Qt::CTRL | Qt::Key_G), "View Gopher Sites");
    SitesArchie = item(SitesMenu, "SitesArchie", "&Archie", QKeySequence(Qt::CTRL | Qt::Key_A), "View Archie Sites");
    SitesTelnet = item(SitesMenu, "SitesTelnet", "&Telnet", QKeySequence(Qt::CTRL | Qt::Key_T), "View Telnet Sites");
    SitesMenuGroup = new QActionGroup(this);
    SitesMenuGroup->setExclusive(true);
    for (QAction* type : {SitesWWW, SitesEMail, SitesFTP, SitesFSP, SitesGopher, SitesArchie, SitesTelnet}) {
        type->setCheckable(true);
        SitesMenuGroup->addAction(type);
    }
    SitesWWW->setChecked(true);
    SitesMenu->addSeparator();
    SitesSiteSummary = item(SitesMenu, "SitesSiteSummary", "&Site Summary . . .", QKeySequence(Qt::CTRL | Qt::Key_S),
                            "View a summary of ALL sites");
    SitesCategorySummary =
        item(SitesMenu, "SitesCategorySummary", "&Category Summary . . .", QKeySequence(Qt::CTRL | Qt::Key_L));

    ToolsMenu = submenu(this, nullptr, "ToolsMenu", "&Tools", "Commands associated with misc. tools");
    bar->addMenu(ToolsMenu);
    ToolsLaunchWinsockTool =
        submenu(this, ToolsMenu, "ToolsLaunchWinsockTool", "&Launch Winsock Tool", "Launch a Winsock-related tool");
    LaunchTCPIPMenuItem = item(ToolsLaunchWinsockTool, "LaunchTCPIPMenuItem", "TCP/IP Manager");
    ToolsLaunchWinsockTool->addSeparator();
    LaunchWWWMenuItem = item(ToolsLaunchWinsockTool, "LaunchWWWMenuItem", "WWW Browser");
    LaunchEMailMenuItem = item(ToolsLaunchWinsockTool, "LaunchEMailMenuItem", "E-Mail Client");
    LaunchFTPMenuItem = item(ToolsLaunchWinsockTool, "LaunchFTPMenuItem", "FTP Client");
    LaunchFSPMenuItem = item(ToolsLaunchWinsockTool, "LaunchFSPMenuItem", "FSP Client");
    LaunchGopherMenuItem = item(ToolsLaunchWinsockTool, "LaunchGopherMenuItem", "Gopher Client");
    LaunchArchieMenuItem = item(ToolsLaunchWinsockTool, "LaunchArchieMenuItem", "Archie Client");
    LaunchTelnetMenuItem = item(ToolsLaunchWinsockTool, "LaunchTelnetMenuItem", "Telnet Client");
    ToolsLaunchWinsockTool->addSeparator();
    LaunchUser1MenuItem = item(ToolsLaunchWinsockTool, "LaunchUser1MenuItem", "User Program");
    for (int tool = 0; tool < ToolIndex::Count; ++tool)
        LaunchMenuItem(tool)->setData(tool);
    ToolsConfigSLIPTools =
        item(ToolsMenu, "ToolsConfigSLIPTools", "&Configure Winsock Tools . . .", {}, "Configure the external tools");
    ToolsMenu->addSeparator();
    ToolsGenSiteList =
        item(ToolsMenu, "ToolsGenSiteList", "&Generate Site List . . .", {}, "Write the site list to a file");

    OptionsMenu = submenu(this, nullptr, "OptionsMenu", "&Options", "Various program options");
    bar->addMenu(OptionsMenu);
    ChangeSiteTypeNames1 = item(OptionsMenu, "ChangeSiteTypeNames1", "&Change Site Type Names . . .", {},
                                "Change the names & graphics of the site types");
    OptionsMenu->addSeparator();
    OptionsFieldsDisplayed = item(OptionsMenu, "OptionsFieldsDisplayed", "Fields &Displayed . . .", {},
                                  "Indicate the fields to be displayed for each site");
    OptionsSiteHeaders =
        item(OptionsMenu, "OptionsSiteHeaders", "&Site Headers . . .", {}, "Enter site headers used for generation");

    HelpMenu = submenu(this, nullptr, "HelpMenu", "&Help", "Obtain help about the program");
    bar->addMenu(HelpMenu);
    HelpContents = item(HelpMenu, "HelpContents", "&Contents", QKeySequence(Qt::SHIFT | Qt::Key_F1),
                        "View the contents of the help file");
    HelpUsingHelp = item(HelpMenu, "HelpUsingHelp", "&Using Help", {}, "View a tutorial on using the help system");
    HelpMenu->addSeparator();
    HelpAbout = item(HelpMenu, "HelpAbout", "&About . . .", {}, "View information about the program");
    HelpContents->setEnabled(true);
    HelpUsingHelp->setEnabled(true);
    connect(HelpContents, &QAction::triggered, this, &TCorvaneMainWindow::HelpContentsClick);
    connect(HelpUsingHelp, &QAction::triggered, this, &TCorvaneMainWindow::HelpUsingHelpClick);

    for (QMenu* menu :
         {FileMenu, FileImport, Edit1, SitesMenu, ToolsMenu, ToolsLaunchWinsockTool, OptionsMenu, HelpMenu})
        ShowMenuHints(menu);
}

void TCorvaneMainWindow::BuildPopupMenus()
{
    SitesListBoxMenu = submenu(this, nullptr, "SitesListBoxMenu", QString(), QString());
    CategorySummaryPopupMenuItem = item(SitesListBoxMenu, "CategorySummaryPopupMenuItem", "Category Summary . . .",
                                        QKeySequence(Qt::CTRL | Qt::Key_L));
    ChangeCategoryName = item(SitesListBoxMenu, "ChangeCategoryName", "Change Category Name . . .",
                              QKeySequence(Qt::CTRL | Qt::Key_N), "Change the name of the currently selected category");
    SitesListBoxMenu->addSeparator();
    ListBoxDeleteSite = item(SitesListBoxMenu, "ListBoxDeleteSite", "&Delete Site Object", Qt::Key_Delete,
                             "Delete the selected site(s) from the list");
    ListBoxCutSite = item(SitesListBoxMenu, "ListBoxCutSite", "&Cut Site Object",
                          QKeySequence(Qt::SHIFT | Qt::Key_Delete), "Cut the selected site object(s)");
    ListBoxPasteSite = item(SitesListBoxMenu, "ListBoxPasteSite", "&Paste Site Object",
                            QKeySequence(Qt::SHIFT | Qt::Key_Insert), "Paste sites to the list");
    SitesListBoxMenu->addSeparator();
    CopySiteAddress = item(SitesListBoxMenu, "CopySiteAddress", "Copy Site &Address",
                           QKeySequence(Qt::CTRL | Qt::Key_A), "Copy address to the clipboard");
    CopySiteAddressAsURL = item(SitesListBoxMenu, "CopySiteAddressAsURL", "Copy Site Address As &URL",
                                QKeySequence(Qt::CTRL | Qt::Key_U), "Convert address to URL and copy to clipboard");
    SitesListBoxMenu->addSeparator();
    ListBoxColor = item(SitesListBoxMenu, "ListBoxColor", "ListBox Color . . .", {}, "Change the color of the listbox");
    ListBoxFont = item(SitesListBoxMenu, "ListBoxFont", "ListBox Font . . .", {}, "Change the listbox font");
    ListBoxCutSite->setData(0);
    ListBoxPasteSite->setData(2);
    CopySiteAddress->setData(1);
    CopySiteAddressAsURL->setData(2);
    // The list's keys act only while the list has the focus (a window-wide
    // Del would delete sites while the user types).
    for (QAction* action : SitesListBoxMenu->actions()) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        SitesListBox->addAction(action);
    }
    SitesListBox->installEventFilter(this);

    LabelMenu = submenu(this, nullptr, "LabelMenu", QString(), QString());
    ChangeLabel = item(LabelMenu, "ChangeLabel", "Change &Label . . .", {}, "Change the name of this field");
    LabelMenu->addSeparator();
    ChangeFont =
        item(LabelMenu, "ChangeFont", "Change &Font . . .", {}, "Change the font used by this label and edit box");
    ChangeColor = item(LabelMenu, "ChangeColor", "Change &Color . . .", {}, "Change the color of this label");
    LabelMenu->addSeparator();
    ChangeFontAll = item(LabelMenu, "ChangeFontAll", "Change F&ont (ALL) . . .", {},
                         "Change the font for ALL labels and edit boxes");
    ChangeColorAll =
        item(LabelMenu, "ChangeColorAll", "Change Color (&ALL) . . .", {}, "Change the color of ALL labels");
    LabelMenu->addSeparator();
    HideField = item(LabelMenu, "HideField", "&Hide Field", QKeySequence(Qt::CTRL | Qt::Key_H),
                     "Do not display this field in the site entry window");

    WinsockButtonsPopupMenu = submenu(this, nullptr, "WinsockButtonsPopupMenu", QString(), QString());
    CfgWinsockToolsMenuItem = item(WinsockButtonsPopupMenu, "CfgWinsockToolsMenuItem", "&Configure Winsock Tools . . .",
                                   {}, "Configure the external tools");

    ChangeSiteTypeNamesPopupMenu = submenu(this, nullptr, "ChangeSiteTypeNamesPopupMenu", QString(), QString());
    ChangeSiteTypeNamesMenuItem =
        item(ChangeSiteTypeNamesPopupMenu, "ChangeSiteTypeNamesMenuItem", "&Change Site Type Names . . .", {},
             "Change the names & graphics of the site types");

    for (QMenu* menu : {SitesListBoxMenu, LabelMenu, WinsockButtonsPopupMenu, ChangeSiteTypeNamesPopupMenu})
        ShowMenuHints(menu);
}

void TCorvaneMainWindow::BuildDialogs()
{
    // Qt's own dialogs, so that they look alike everywhere and tests can
    // drive them.
    FileOpenDialog = new QFileDialog(this, "Open");
    FileOpenDialog->setObjectName("FileOpenDialog");
    FileOpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    FileOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    FileOpenDialog->setFileMode(QFileDialog::ExistingFile);
    FileOpenDialog->setNameFilters(
        {"Site Database (*.sdb)", "Bookmarks (*.htm)", "Hotlists (*.hot)", "All Files (*.*)"});
    letStarDotStarMatchEveryFile(FileOpenDialog);
    FileSaveDialog = new QFileDialog(this, "Save As");
    FileSaveDialog->setObjectName("FileSaveDialog");
    FileSaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    FileSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    FileSaveDialog->setFileMode(QFileDialog::AnyFile);
    FileSaveDialog->setNameFilter("Site Database (*.sdb)");
    CorvaneColorDialog = new QColorDialog(this);
    CorvaneColorDialog->setObjectName("CorvaneColorDialog");
    CorvaneFontDialog = new QFontDialog(this);
    CorvaneFontDialog->setObjectName("CorvaneFontDialog");
}

QToolButton* TCorvaneMainWindow::ToolButton(int tool) const
{
    QToolButton* const buttons[] = {WWWWinsockButton,    EMailWinsockButton,  FTPWinsockButton,
                                    FSPWinsockButton,    GopherWinsockButton, ArchieWinsockButton,
                                    TelnetWinsockButton, TCPIPManButton,      User1WinsockButton};
    return tool >= 0 && tool < ToolIndex::Count ? buttons[tool] : nullptr;
}

QAction* TCorvaneMainWindow::LaunchMenuItem(int tool) const
{
    QAction* const items[] = {LaunchWWWMenuItem,    LaunchEMailMenuItem,  LaunchFTPMenuItem,
                              LaunchFSPMenuItem,    LaunchGopherMenuItem, LaunchArchieMenuItem,
                              LaunchTelnetMenuItem, LaunchTCPIPMenuItem,  LaunchUser1MenuItem};
    return tool >= 0 && tool < ToolIndex::Count ? items[tool] : nullptr;
}

QToolButton* TCorvaneMainWindow::SiteTypeButton(SiteType type) const
{
    QToolButton* const buttons[] = {WWWButton,    EMailButton,  FTPButton,   FSPButton,
                                    GopherButton, ArchieButton, TelnetButton};
    return type >= 0 && type < SiteTypes::Used ? buttons[type] : nullptr;
}

QAction* TCorvaneMainWindow::SiteTypeMenuItem(SiteType type) const
{
    QAction* const items[] = {SitesWWW, SitesEMail, SitesFTP, SitesFSP, SitesGopher, SitesArchie, SitesTelnet};
    return type >= 0 && type < SiteTypes::Used ? items[type] : nullptr;
}

} // namespace wavenest
