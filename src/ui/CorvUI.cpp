/*
 * Builds the main window: its controls are placed at fixed design pixels, then the menus and
 * dialogs are made and the handlers connected. Toolbar, tool column, site-type panel and menus
 * each walk the Commands() table, take the rows of their own place and store the new control in
 * the window field that the row's member pointer names. The lookups at the end read the same table
 * backwards, from a tag to its control. The constructor fixes the order: later steps use controls
 * and positions left by earlier ones, and buttons and menu items stay disabled until BindCommands.
 * An exception on the way takes the unfinished window down again.
 */
#include "ui/CorvUI.h"

#include "platform/FileDialogs.h"
#include "platform/Forms.h"
#include "platform/QtPlacementWindow.h"
#include "settings/IniData.h"
#include "settings/Placemnt.h"
#include "sitedb/Database.h"
#include "sitedb/SiteList.h"
#include "ui/CorvUICommands.h"
#include "ui/CorvUIGaps.h"
#include "ui/QtProgressGauge.h"
#include "ui/Tablist.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFrame>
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
// Height of the client area alone; the constructor adds the menu bar's height when it sizes the
// window.
constexpr int DesignHeight = 431;
constexpr int ToolbarHeight = 25;
constexpr int SpeedButtonSize = 25;
constexpr int ToolButtonSize = 41;
constexpr int ToolButtonLeft = 3;
constexpr int ToolButtonTop = 32;
// One pixel less than ToolButtonSize, so neighbouring buttons overlap by their border: tops run
// 32, 72, 112 while each button is 41 high.
constexpr int ToolButtonPitch = 40;
constexpr int ToolbarLeft = 2;
constexpr int ButtonGroupGap = 8; // before a group of speed or tool buttons
constexpr int StatusBarHeight = 19;
// The tool buttons end at 3 + 41 = 44, which leaves four pixels before the list column.
constexpr int ColumnLeft = 48;
constexpr int EntryGroupWidth = 288;
constexpr int EntryGroupTop = 29;
constexpr int HeaderHeight = 20;
constexpr int TabSetHeight = 23;
constexpr int SiteTypeButtonWidth = 73;
constexpr int ArchieButtonWidth = 65;
constexpr int SiteTypeButtonHeight = 25;

// The label belongs to parent and has no geometry yet; the caller places it.
QLabel* statusPanel(QWidget* parent, const char* name, const QString& hint)
{
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    setSunkenPanel(panel);
    panel->setIndent(3);
    TCorvaneMainWindow::SetHint(panel, hint);
    return panel;
}

// Draws a white page with lines of text. QRect::bottom() is top + height - 1, so for QRect(1, 1,
// 9, 10) the lines fall on y = 4, 6 and 8, from x = 3 to 7. The painter comes back with the blue
// pen and white brush still set, so a caller that draws on must choose its own.
void drawSheet(QPainter& painter, const QRect& sheet)
{
    painter.setPen(QColor(64, 64, 64));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QColor(0, 0, 160));
    for (int y = sheet.top() + 3; y < sheet.bottom() - 1; y += 2)
        painter.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
}

// Paints one of the built-in pictures on a transparent 16 by 16 pixmap. Coordinates are pixels of
// that square; an outline drawn with drawRect reaches one pixel beyond the width and height given,
// so a rectangle at 6 may be at most 9 wide.
QIcon drawnGlyph(DrawnGlyph picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Only the scissors have slanted and round strokes; the other pictures are upright one-pixel
    // lines, which smoothing would blur.
    painter.setRenderHint(QPainter::Antialiasing, picture == DrawnGlyph::Cut);
    switch (picture) {
    case DrawnGlyph::Cut:
        painter.setPen(QPen(QColor(64, 64, 64), 1.4));
        painter.drawLine(QPointF(5, 1), QPointF(10.5, 10));
        painter.drawLine(QPointF(11, 1), QPointF(5.5, 10));
        painter.setPen(QPen(QColor(0, 0, 160), 1.6));
        // No brush has been set in this case, so the handles stay open rings.
        painter.drawEllipse(QRectF(2, 10, 4.5, 4.5));
        painter.drawEllipse(QRectF(9.5, 10, 4.5, 4.5));
        break;
    case DrawnGlyph::Copy:
        drawSheet(painter, QRect(1, 1, 9, 10));
        // Drawn second, so that its white fill covers the corner of the sheet behind it.
        drawSheet(painter, QRect(6, 5, 9, 10));
        break;
    case DrawnGlyph::Paste:
        painter.setPen(QColor(64, 32, 0));
        painter.setBrush(QColor(176, 128, 64));
        painter.drawRect(1, 2, 10, 13);
        painter.setBrush(QColor(160, 160, 160));
        painter.drawRect(4, 1, 4, 3);
        drawSheet(painter, QRect(6, 6, 9, 9));
        break;
    case DrawnGlyph::Fields:
        // Three rows, five pixels apart: dashes at y = 3, 8 and 13, boxes from y = 1, 6 and 11.
        // The last box's outline ends at 15, the bottom row of the pixmap, so a fourth row would
        // not fit.
        for (int row = 0; row < 3; ++row) {
            painter.setPen(QColor(0, 0, 160));
            painter.drawLine(1, 3 + row * 5, 4, 3 + row * 5);
            painter.setPen(QColor(64, 64, 64));
            painter.setBrush(Qt::white);
            painter.drawRect(6, 1 + row * 5, 9, 4);
        }
        break;
    case DrawnGlyph::Headers: {
        drawSheet(painter, QRect(2, 1, 12, 14));
        // Covers x 4 to 11 and y 3 to 5, which is just where the sheet's first text line (y = 4)
        // runs; the bar therefore has to be painted after the sheet.
        painter.fillRect(QRect(4, 3, 8, 3), QColor(128, 0, 0));
        break;
    }
    case DrawnGlyph::None:
        break;
    }
    return QIcon(pixmap);
}

// Chooses the icon in three steps: the desktop theme's, then the drawn picture, then the style's
// standard icon. The standard icon counts only for rows whose drawn picture is None.
QIcon glyph(const CommandGlyph& picture)
{
    if (QIcon::hasThemeIcon(picture.theme))
        return QIcon::fromTheme(picture.theme);
    if (picture.drawn != DrawnGlyph::None)
        return drawnGlyph(picture.drawn);
    return QApplication::style()->standardIcon(picture.standard);
}

// The button of a command row, kept in the row's member; it stays disabled
// until its command is bound.
QToolButton* commandButton(TCorvaneMainWindow& window, const Command& command, QWidget* parent)
{
    // The parent owns the button. std::get throws std::bad_variant_access when the row's member is
    // not a button field, so a row placed on the toolbar, the tool column or the site-type panel
    // must name a QToolButton member.
    auto* button = new QToolButton(parent);
    button->setObjectName(command.name);
    button->setText(command.caption);
    button->setEnabled(false);
    window.*std::get<Command::ButtonMember>(command.member) = button;
    return button;
}

} // namespace

// Set at the start of the constructor and put back to null when the constructor fails.
TCorvaneMainWindow* CorvaneMainWindow = nullptr;

// Splits at the first bar, so later bars stay in the long part. "Progress Bar|Shows progress"
// gives the tooltip "Progress Bar" and the status tip "Shows progress". The unsplit text is kept
// in the "hint" property, because Hint() could not rebuild it from the two parts once "\r" has
// been replaced.
void TCorvaneMainWindow::SetHint(QWidget* widget, const QString& hint)
{
    const qsizetype bar = hint.indexOf('|');
    QString tip = bar < 0 ? hint : hint.left(bar);
    widget->setToolTip(tip.replace('\r', '\n'));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
    widget->setProperty("hint", hint);
}

// Empty for a widget that never went through SetHint, even if it has a status tip of its own, as
// HintPanel does.
QString TCorvaneMainWindow::Hint(const QWidget* widget) { return widget->property("hint").toString(); }

TCorvaneMainWindow::TCorvaneMainWindow(const QString& commandLineFile, QWidget* parent) : QMainWindow(parent)
{
    setObjectName("CorvaneMainWindow");
    setWindowTitle("Wavenest");
    // The global is visible from here on, while the control fields are still null; code reached
    // during the build must not take them for granted.
    CorvaneMainWindow = this;
    try {
        auto* client = new QWidget(this);
        client->setObjectName("ClientArea");
        setCentralWidget(client);
        // Adding a child sends the client area an event at once, so eventFilter already runs
        // during the Build steps below and meets fields that are still null.
        client->installEventFilter(this);

        // The order matters: BuildMenus hangs the list's actions on SitesListBox, and the entry
        // group further down reads the position of SiteTypePanel.
        BuildToolbar();
        BuildToolButtons();
        BuildSiteListColumn();
        BuildSiteTypePanel();
        BuildStatusBar();
        BuildMenus();
        BuildDialogs();

        // The group sits at the right edge and reaches from EntryGroupTop down to one PanelGap
        // above the site-type panel, so that panel must already have its geometry.
        BuildSiteEntryGroup(QRect(DesignWidth - EntryGroupWidth - PanelGap, EntryGroupTop, EntryGroupWidth,
                                  SiteTypePanel->y() - PanelGap - EntryGroupTop));
        // Comes after both the buttons and the menus, since it needs the controls of the table's
        // rows to exist.
        BindCommands();
        ConnectSiteList();
        ConnectSiteClipboard();
        InstallCategoryTabDrag();
        InstallSiteDrag();
        ConnectAppearanceCommands();
        // Both loops reach just the boxes that exist now; an edit box added to the group later
        // needs its own installEventFilter call.
        for (QWidget* box : SiteEntryGroupBox->findChildren<QLineEdit*>())
            box->installEventFilter(this);
        for (QWidget* box : SiteEntryGroupBox->findChildren<QPlainTextEdit*>())
            box->installEventFilter(this);

        // The menu bar's height depends on its font and style, so it is asked for once the menus
        // are in it.
        resize(DesignWidth, DesignHeight + menuBar()->sizeHint().height());
        InitCorvaneMainWindow(commandLineFile);
        SiteNameEditBox->setFocus();
    } catch (...) {
        // The half-built window goes; nothing it signals on the way may reach
        // the handlers of a window that never was.
        CorvaneMainWindow = nullptr;
        // A constructor that throws gets no call of its own destructor. The window's members are
        // destroyed first and the child controls only afterwards, in the base class, so a handler
        // run by a child's signal would work on members already gone.
        destroying_ = true;
        for (QObject* component : findChildren<QObject*>())
            component->blockSignals(true);
        throw;
    }
}

// The order of the table's rows is the order on screen, from left to right.
void TCorvaneMainWindow::BuildToolbar()
{
    ToolbarPanel = new QFrame(centralWidget());
    ToolbarPanel->setObjectName("ToolbarPanel");
    ToolbarPanel->setGeometry(0, 0, DesignWidth, ToolbarHeight);
    ToolbarPanel->setAutoFillBackground(true);
    QPalette palette = ToolbarPanel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button).darker(115));
    ToolbarPanel->setPalette(palette);

    int x = ToolbarLeft;
    for (const Command& command : Commands()) {
        if (command.place != CommandPlace::Toolbar)
            continue;
        // The first button gets no gap even if its row starts a group. With buttons at 2 and 27, a
        // third that starts a group stands at 52 + 8 = 60.
        if (command.startsGroup && x > ToolbarLeft)
            x += ButtonGroupGap;
        QToolButton* button = commandButton(*this, command, ToolbarPanel);
        button->setGeometry(x, 0, SpeedButtonSize, SpeedButtonSize);
        button->setAutoRaise(true);
        button->setIcon(glyph(command.glyph));
        button->setIconSize(QSize(16, 16));
        // Speed buttons are clicked, never tabbed to: Tab runs through the
        // entry, the list and the tabs.
        button->setFocusPolicy(Qt::NoFocus);
        SetHint(button, command.hint);
        x += SpeedButtonSize;
    }

    HintPanel = new QLabel(ToolbarPanel);
    HintPanel->setObjectName("HintPanel");
    setSunkenPanel(HintPanel);
    HintPanel->setAutoFillBackground(true);
    HintPanel->setIndent(4);
    QPalette hintPalette = HintPanel->palette();
    hintPalette.setColor(QPalette::Window, QColor(128, 128, 128));
    hintPalette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    HintPanel->setPalette(hintPalette);
    QFont hintFont("Arial");
    hintFont.setPixelSize(13);
    HintPanel->setFont(hintFont);
    // Set directly and not through SetHint, so the panel has no tooltip.
    HintPanel->setStatusTip("Your hints are shown here!!!!");
    // The hint panel takes what is left of the toolbar after this button. SiteHeadersSpeedButton
    // must therefore have a toolbar row, or the pointer is null here, and that row must be the
    // last one, or the panel covers the buttons after it.
    const int hintLeft = SiteHeadersSpeedButton->x() + SiteHeadersSpeedButton->width() + HintPanelGap;
    HintPanel->setGeometry(hintLeft, 1, DesignWidth - hintLeft, ToolbarHeight - 2);
}

// The same walk as the toolbar's, from top to bottom, with the buttons placed directly on the
// client area.
void TCorvaneMainWindow::BuildToolButtons()
{
    QFont captionFont("Arial");
    captionFont.setPixelSize(10);
    captionFont.setBold(true);
    int top = ToolButtonTop;
    for (const Command& command : Commands()) {
        if (command.place != CommandPlace::ToolColumn)
            continue;
        if (command.startsGroup && top > ToolButtonTop)
            top += ButtonGroupGap;
        QToolButton* button = commandButton(*this, command, centralWidget());
        // Carries the row's tag on the button itself, so that a handler given just the sender can
        // tell which tool it is.
        button->setProperty("tag", command.tag);
        button->setGeometry(ToolButtonLeft, top, ToolButtonSize, ToolButtonSize);
        button->setFont(captionFont);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        SetHint(button, command.hint);
        // The menu field is read when the click comes, not now; BuildMenus fills it later. The
        // point is in the button's coordinates and has to be mapped to the screen for popup().
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button](const QPoint& at) { WinsockButtonsPopupMenu->popup(button->mapToGlobal(at)); });
        top += ToolButtonPitch;
    }
}

// Header, list and category tabs share one left edge and one width: what the entry group leaves
// free, less a PanelGap on each side of that group.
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
    // Lets the view measure one line and use its size for the others, which is right only while
    // lines share one height.
    SitesListBox->setUniformItemSizes(true);
    SitesListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette listPalette = SitesListBox->palette();
    listPalette.setColor(QPalette::Base, QColor(128, 0, 128));
    listPalette.setColor(QPalette::Text, Qt::white);
    SitesListBox->setPalette(listPalette);
    QFont listFont("Arial");
    listFont.setPixelSize(12);
    SitesListBox->setFont(listFont);
    // A scroll area reports this point in its viewport's coordinates; mapping it from the list
    // itself would shift the menu by the frame.
    connect(SitesListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { SitesListBoxMenu->popup(SitesListBox->viewport()->mapToGlobal(at)); });

    CategoryTabSet = bottomTabSet(client, "CategoryTabSet");
    CategoryTabSet->setAutoFillBackground(true);
    QPalette tabPalette = CategoryTabSet->palette();
    tabPalette.setColor(QPalette::Window, QColor(192, 192, 192));
    CategoryTabSet->setPalette(tabPalette);
    // The tab index is the category number, counted from 0, while the caption counts from 1:
    // category 0 reads "Group 1".
    for (int category = 0; category < CategoryCount; ++category)
        CategoryTabSet->addTab(QString("Group %1").arg(category + 1));
    // The empty part before the bar means no tooltip; the text goes to the hint panel alone.
    SetHint(CategoryTabSet, "|Change site category");
    // A click on a tab takes the focus from the list, whose keys (Del among
    // them) must not reach the category then shown.
    CategoryTabSet->setFocusPolicy(Qt::StrongFocus);
    // The tab set's scroll arrows are part of it, not stops of their own.
    for (QToolButton* arrow : CategoryTabSet->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    // Placed by MainWindowResize from the site-type panel; the design place
    // comes first so that the list's growth is measured from it.
    const int tabTop = DesignHeight - StatusBarHeight - PanelGap - (SiteTypeButtonHeight + 6) - PanelGap - TabSetHeight;
    CategoryTabSet->setGeometry(ColumnLeft, tabTop, width, TabSetHeight);
    const int listTop = SitesBoxHeader->y() + HeaderHeight;
    // The list starts at 29 + 4 + 20 = 53 and ends exactly where the tabs begin, so the two look
    // joined.
    SitesListBox->setGeometry(ColumnLeft, listTop, width, tabTop - listTop);
}

// Lays the buttons side by side first and sizes the panel from where the last one ends.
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

    const QFont captionFont = namedFont("Times New Roman", 10, true);
    int left = 3;
    for (const Command& command : Commands()) {
        if (command.place != CommandPlace::SiteTypePanel)
            continue;
        // The row's tag is the site type. It is also the button's id in SiteTypeButtonGroup, so an
        // id taken from the group can be used as a SiteType.
        const int type = command.tag;
        QToolButton* button = commandButton(*this, command, SiteTypePanel);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFont(captionFont);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
        button->setPalette(palette);
        const int buttonWidth = type == SiteTypes::Archie ? ArchieButtonWidth : SiteTypeButtonWidth;
        button->setGeometry(left, 3, buttonWidth, SiteTypeButtonHeight);
        left += buttonWidth;
        SiteTypeButtonGroup->addButton(button, type);
    }
    // An exclusive group starts with nothing checked. WWW is also the initial CurrentSiteType, so
    // button and state agree from the start.
    WWWButton->setChecked(true);
    // Three pixels of margin on each side: six buttons of 73 and Archie's 65 would give 3 + 503 +
    // 3 = 509.
    const int width = left + 3;
    const int height = SiteTypeButtonHeight + 6;
    // Centred in the design width, then moved by SiteTypePanelShift. The halves are whole numbers:
    // a width of 509 gives 316 - 254 = 62 before the shift.
    SiteTypePanel->setGeometry(DesignWidth / 2 - width / 2 + SiteTypePanelShift,
                               DesignHeight - StatusBarHeight - height - PanelGap, width, height);
}

// The parts stand two pixels apart: the gauge ends at 147, ModifiedPanel runs from 149 to 208,
// TotalSitesPanel from 210 to 356, and FileNamePanel takes the remaining 275.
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

    // Needs the progress bar made above, as it is built on a reference to it.
    ProgressGaugeAdapter = std::make_unique<QtProgressGauge>(*ProgressBar);
}

void TCorvaneMainWindow::ShowMenuHints(QMenu* menu)
{
    // Pop-up menus are windows of their own: their highlighted item's hint
    // reaches the hint panel through the menu's hover signal.
    connect(menu, &QMenu::hovered, this, [this](QAction* action) { DisplayHint(action->statusTip()); });
    // Nothing is highlighted once the menu closes, so an empty hint is sent in place of the last
    // item's.
    connect(menu, &QMenu::aboutToHide, this, [this] { DisplayHint(QString()); });
}

// Makes menus and items in one pass over the table. MenuBar and PopupMenu rows stand alone; InMenu
// rows, submenus included, go into the menu their row names.
void TCorvaneMainWindow::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("CorvMainMenu");
    for (const Command& command : Commands()) {
        const bool inMenu = command.place == CommandPlace::InMenu;
        if (!inMenu && command.place != CommandPlace::MenuBar && command.place != CommandPlace::PopupMenu)
            continue;
        // The holder's field is filled when its own row is handled, so a menu's row must come
        // before the rows of its items; before that the field is null.
        QMenu* holder = inMenu ? this->*command.menu : nullptr;
        if (holder && command.startsGroup)
            holder->addSeparator();
        // A row that holds a menu field becomes a menu; every other row reaching this loop must
        // hold an action field, or the std::get below throws.
        if (const auto* member = std::get_if<Command::MenuMember>(&command.member)) {
            // A submenu belongs to its holder, a menu without one to the window. Pop-up menus are
            // made here but not put on the bar.
            QMenu* menu = holder ? holder->addMenu(command.caption) : new QMenu(command.caption, this);
            menu->setObjectName(command.name);
            menu->menuAction()->setObjectName(command.name);
            menu->menuAction()->setStatusTip(command.hint);
            if (command.place == CommandPlace::MenuBar)
                bar->addMenu(menu);
            ShowMenuHints(menu);
            this->*(*member) = menu;
            continue;
        }
        // An item stays disabled until its command is bound.
        QAction* action = holder->addAction(command.caption);
        action->setObjectName(command.name);
        // Portable text reads the table's key names the same way in every language and on every
        // platform.
        action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
        action->setStatusTip(command.hint);
        action->setEnabled(false);
        // A negative tag means none, and the data then stays invalid. An invalid value reads as 0
        // through toInt(), so a handler that must tell tag 0 from no tag has to check isValid().
        if (command.tag >= 0)
            action->setData(command.tag);
        this->*std::get<Command::ActionMember>(command.member) = action;
    }

    // The site-type items: one checked, the type shown.
    SitesMenuGroup = new QActionGroup(this);
    SitesMenuGroup->setExclusive(true);
    // The lookup goes through the fields the loop above has filled, so this must follow it. Each
    // type below SiteTypes::Used needs a tagged row in SitesMenu, or the item is null here.
    for (SiteType type = 0; type < SiteTypes::Used; ++type) {
        QAction* item = SiteTypeMenuItem(type);
        item->setCheckable(true);
        SitesMenuGroup->addAction(item);
    }
    // Matches WWWButton, which BuildSiteTypePanel has checked, and the initial CurrentSiteType.
    SitesWWW->setChecked(true);

    // The list's keys act only while the list has the focus (a window-wide
    // Del would delete sites while the user types).
    for (QAction* action : SitesListBoxMenu->actions()) {
        // This context looks for the focus in the widgets the action was added to, so it takes
        // effect only together with addAction on the list. The menu still owns the action.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        SitesListBox->addAction(action);
    }
    SitesListBox->installEventFilter(this);
}

// Each dialog is made once, stays hidden and belongs to the window; commands share these objects,
// so settings made on one last until they are changed.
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
    matchFiltersAsTheirPlatformDid(FileOpenDialog);
    FileSaveDialog = new QFileDialog(this, "Save As");
    FileSaveDialog->setObjectName("FileSaveDialog");
    FileSaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    FileSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    // Accepts a name that does not exist yet, unlike the ExistingFile mode of the open dialog.
    FileSaveDialog->setFileMode(QFileDialog::AnyFile);
    FileSaveDialog->setNameFilter("Site Database (*.sdb)");
    CorvaneColorDialog = new QColorDialog(this);
    CorvaneColorDialog->setObjectName("CorvaneColorDialog");
    CorvaneFontDialog = new QFontDialog(this);
    CorvaneFontDialog->setObjectName("CorvaneFontDialog");
}

namespace {

// The control of the row of `place` (and `menu`) tagged `tag`; null when none.
template <typename Control>
Control* taggedControl(const TCorvaneMainWindow& window, CommandPlace place, Command::MenuMember menu, int tag)
{
    // Rows without a tag carry a negative one, so looking for -1 would otherwise find the first
    // untagged row of the place.
    if (tag < 0)
        return nullptr;
    // The first matching row wins, so a tag must be unique within its place and menu. The result
    // is also null when the control is not made yet or is not of type Control.
    for (const Command& command : TCorvaneMainWindow::Commands())
        if (command.place == place && command.menu == menu && command.tag == tag)
            return qobject_cast<Control*>(window.CommandControl(command));
    return nullptr;
}

} // namespace

// Rows of the tool column lie in no menu, hence the null menu in the match.
QToolButton* TCorvaneMainWindow::ToolButton(ToolIndex tool) const
{
    return taggedControl<QToolButton>(*this, CommandPlace::ToolColumn, nullptr, indexNumber(tool));
}

// The menu has to be part of the match: items of SitesMenu are InMenu rows too, and their
// site-type tags overlap the tool numbers.
QAction* TCorvaneMainWindow::LaunchMenuItem(ToolIndex tool) const
{
    return taggedControl<QAction>(*this, CommandPlace::InMenu, &TCorvaneMainWindow::ToolsLaunchWinsockTool,
                                  indexNumber(tool));
}

// Null for a type without a button, such as -1, so callers with an unchecked type must test the
// result.
QToolButton* TCorvaneMainWindow::SiteTypeButton(SiteType type) const
{
    return taggedControl<QToolButton>(*this, CommandPlace::SiteTypePanel, nullptr, type);
}

// Finds items through the tags of SitesMenu; items there without a tag, having no site type, are
// never returned.
QAction* TCorvaneMainWindow::SiteTypeMenuItem(SiteType type) const
{
    return taggedControl<QAction>(*this, CommandPlace::InMenu, &TCorvaneMainWindow::SitesMenu, type);
}

} // namespace wavenest
