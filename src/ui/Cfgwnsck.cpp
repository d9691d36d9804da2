/*
 * Lets the user edit the external tools and the tool and modem options in working copies, which
 * reach the settings object only with OK. One set of controls serves all the tools: CurrentTool
 * names the tool whose values they show, and each tab change stores the controls into the arrays
 * before loading the next tool. InitWinsockDialog must run between construction and OK, because it
 * supplies the settings object and fills the arrays. Site-type names are fetched again whenever
 * the window is shown or activated.
 */
#include "ui/Cfgwnsck.h"

#include "modem/ModemSpy.h"
#include "platform/Forms.h"
#include "platform/HelpContext.h"
#include "platform/HelpWindow.h"
#include "platform/ProgramFileDialog.h"
#include "platform/WavenestApplication.h"
#include "settings/Checked.h"
#include "settings/CommandLine.h"
#include "settings/Errors.h"
#include "settings/Utf8Text.h"
#include "sitedb/Database.h"
#include "sitedb/SiteTypeIndexes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace wavenest {

namespace {

// Positions in ConfigWinsockTabSet. The constructor adds one tab per site type between these two,
// so UserTab has to equal SiteTypes::Used + 1; a change to the number of site types must change it
// too.
constexpr int TcpipTab = 0;
constexpr int UserTab = 8;
// Applied when the boxes are copied back in KeepShownTool; the edit boxes themselves are given no
// maximum length.
constexpr std::size_t TextLimit = FieldLengthLimits::TextLine;
// The same colour as #800000 in the tab set's style sheet; change both together.
const QColor Maroon(128, 0, 0);

// Turns a tool into its place in the three parallel tool arrays. The number goes through the range
// check first because those arrays are then indexed with [], which checks nothing.
std::size_t toolAt(ToolIndex tool)
{
    return static_cast<std::size_t>(checkedRange(indexNumber(tool), 0, ToolTableSize - 1, "Tool"));
}
// No range check here: the loops over AllToolOptions index with at(), which throws for a place
// outside the array.
std::size_t optionAt(ToolOptionIndex option) { return static_cast<std::size_t>(indexNumber(option)); }

// A page's panel in the button-face colour, filling the page.
QFrame* pagePanel(QTabWidget* notebook, const char* name, const QString& caption)
{
    // Created without a parent because addTab hands the page to the notebook, which then owns it
    // together with the panel inside.
    auto* page = new QWidget;
    auto* panel = new QFrame(page);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFormColour(panel, panel->palette().color(QPalette::Button));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    notebook->addTab(page, caption);
    return panel;
}

} // namespace

// Builds the controls with no tool values in them; InitWinsockDialog fills them in. Child widgets
// belong to the dialog through their Qt parents, so no destructor has to free them.
TConfigWinsockDialog::TConfigWinsockDialog(QWidget* owner) : QDialog(owner, DialogFormFlags)
{
    setUpDialogForm(this, QStringLiteral("ConfigWinsockDialog"), tr("Configure Winsock Tools"), 491, 277);
    setFormColour(this, Maroon);

    // Two levels of tabs: this notebook switches between the three pages, while
    // ConfigWinsockTabSet on the first page switches the tool that page shows.
    WinsockToolsTabbedNotebook = new QTabWidget(this);
    WinsockToolsTabbedNotebook->setObjectName("WinsockToolsTabbedNotebook");
    WinsockToolsTabbedNotebook->setGeometry(6, 6, 392, 265);

    // ---- "Winsock Tools": the tool shown by the tab set below.
    ConfigWinsockPanel = pagePanel(WinsockToolsTabbedNotebook, "ConfigWinsockPanel", tr("Winsock Tools"));
    ConfigWinsockGroupBox =
        groupBox(ConfigWinsockPanel, "ConfigWinsockGroupBox", tr("TCP/IP Manager"), QRect(6, 4, 374, 180));
    FileNameLabel = new QLabel(tr("Filename:"), ConfigWinsockGroupBox);
    FileNameLabel->setObjectName("FileNameLabel");
    FileNameLabel->move(10, 20);
    FileNameEditBox = new QLineEdit(ConfigWinsockGroupBox);
    FileNameEditBox->setObjectName("FileNameEditBox");
    FileNameEditBox->setGeometry(10, 36, 272, 22);
    FileNameLabel->setBuddy(FileNameEditBox);
    BrowseButton = dialogButton(ConfigWinsockGroupBox, "BrowseButton", tr("Browse . . ."), QRect(288, 35, 78, 24));
    BrowseButton->setToolTip(tr("Select a filename via a dialog box"));
    DescLabel = new QLabel(tr("Description:"), ConfigWinsockGroupBox);
    DescLabel->setObjectName("DescLabel");
    DescLabel->move(10, 64);
    DescEditBox = new QLineEdit(ConfigWinsockGroupBox);
    DescEditBox->setObjectName("DescEditBox");
    DescEditBox->setGeometry(10, 80, 272, 22);
    DescLabel->setBuddy(DescEditBox);
    TCPIPLabel = colouredLabel(ConfigWinsockGroupBox, "TCPIPLabel",
                               tr("The description MUST be the name of the TCP/IP Manager window"), Qt::red,
                               QRect(10, 106, 356, 34));
    TCPIPLabel->setWordWrap(true);
    LaunchTCPIPCheckBox = checkBox(ConfigWinsockGroupBox, "LaunchTCPIPCheckBox",
                                   tr("Launch TCP/IP Manager prior to program load"), QRect(10, 148, 356, 22));

    // Maroon, white captions, the chosen tab red and the others in the
    // button-shadow colour.
    ConfigWinsockTabSet = bottomTabSet(
        ConfigWinsockPanel, "ConfigWinsockTabSet",
        QStringLiteral("QTabBar { background: #800000; }"
                       "QTabBar::tab { background: #808080; color: white; padding: 2px 5px; margin-right: 1px; }"
                       "QTabBar::tab:selected { background: red; }"));
    ConfigWinsockTabSet->setGeometry(6, 190, 374, 26);
    ConfigWinsockTabSet->setElideMode(Qt::ElideNone);
    ConfigWinsockTabSet->addTab(tr("TCP/IP"));
    // Captions stay empty until OnActiviate takes them from the database. The tab of a site type
    // is its number plus one, as tab 0 is the TCP/IP manager.
    for (int type = 0; type < SiteTypes::Used; ++type)
        ConfigWinsockTabSet->addTab(QString());
    ConfigWinsockTabSet->addTab(tr("User"));

    // ---- "Preferences"
    WinsockOptionsPanel = pagePanel(WinsockToolsTabbedNotebook, "WinsockOptionsPanel", tr("Preferences"));
    MinWavenestCheckBox = checkBox(WinsockOptionsPanel, "MinWavenestCheckBox",
                                   tr("Minimize Wavenest when Winsock tool loaded"), QRect(16, 20, 356, 22));
    MinTCPIPCheckBox = checkBox(WinsockOptionsPanel, "MinTCPIPCheckBox", tr("Minimize TCP/IP Manager when loaded"),
                                QRect(16, 50, 356, 22));
    UnloadTCPIPCheckBox = checkBox(WinsockOptionsPanel, "UnloadTCPIPCheckBox",
                                   tr("Unload TCP/IP Manager on Wavenest exit"), QRect(16, 80, 356, 22));

    // ---- "Modem"
    ModemStatusPanel = pagePanel(WinsockToolsTabbedNotebook, "ModemStatusPanel", tr("Modem"));
    ModemShowCheckBox =
        checkBox(ModemStatusPanel, "ModemShowCheckBox", tr("Show modem status window"), QRect(16, 20, 356, 22));
    ModemOnTopCheckBox = checkBox(ModemStatusPanel, "ModemOnTopCheckBox", tr("Modem status window always on top"),
                                  QRect(16, 50, 356, 22));
    ModemComPortRadioGroup =
        groupBox(ModemStatusPanel, "ModemComPortRadioGroup", tr("COM Port:"), QRect(16, 84, 240, 78));
    ModemComPortButtons = new QButtonGroup(ModemComPortRadioGroup);
    auto* ports = new QGridLayout(ModemComPortRadioGroup);
    // Two columns, filled top to bottom.
    for (int port = 0; port < 4; ++port) {
        auto* item = new QRadioButton(tr("COM %1").arg(port + 1), ModemComPortRadioGroup);
        // The button's id is the value stored in the COMPort option, one less than the number
        // shown: COM 3 has id 2.
        ModemComPortButtons->addButton(item, port);
        // Port 2 (COM 3) goes to row 0, column 1, and port 3 (COM 4) to row 1, column 1.
        ports->addWidget(item, port % 2, port / 2);
    }

    OKBtn = dialogButton(this, "OKBtn", tr("OK"), QRect(404, 14, 80, 27));
    OKBtn->setDefault(true);
    CancelBtn = dialogButton(this, "CancelBtn", tr("Cancel"), QRect(404, 48, 80, 27));
    HelpBtn = dialogButton(this, "HelpBtn", tr("&Help"), QRect(404, 82, 80, 27));
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn})
        setTextColour(b, Qt::black);

    FileBrowseDialog = new QFileDialog(this, tr("Open"));
    FileBrowseDialog->setObjectName("FileBrowseDialog");
    FileBrowseDialog->setAcceptMode(QFileDialog::AcceptOpen);
    FileBrowseDialog->setFileMode(QFileDialog::ExistingFile);
    offerOnlyPrograms(FileBrowseDialog, tr("Executable Files"));

    setHelpContext(HelpBtn, HelpTopic::WinsockTools);
    setHelpContext(static_cast<QWidget*>(this), HelpTopic::WinsockTools);
    // Connected only after the tabs exist: QTabBar makes the first added tab current and emits
    // currentChanged, which would otherwise run the handler during construction.
    connect(ConfigWinsockTabSet, &QTabBar::currentChanged, this, &TConfigWinsockDialog::WinsockTabSetChange);
    connect(BrowseButton, &QPushButton::clicked, this, &TConfigWinsockDialog::BrowseButtonClick);
    connect(OKBtn, &QPushButton::clicked, this, &TConfigWinsockDialog::OKBtnClick);
    // Cancel has nothing to undo, since edits stay in this dialog's own arrays until OK.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { showHelpTopic(HelpTopic::WinsockTools); });
    WinsockToolsTabbedNotebook->setCurrentIndex(0);
    OKBtn->setFocus();
    centreOnScreen(this);
}

// The order is a contract: a box's place here is its place in ToolOptions, both when loading and
// on OK. The COM port is missing because radio buttons show it.
std::array<QCheckBox*, 5> TConfigWinsockDialog::OptionCheckBoxes() const
{
    return {MinWavenestCheckBox, MinTCPIPCheckBox, UnloadTCPIPCheckBox, ModemShowCheckBox, ModemOnTopCheckBox};
}

void TConfigWinsockDialog::InitWinsockDialog(Database& siteDatabase, TIniData& settings)
{
    SiteDatabase = &siteDatabase;
    Settings = &settings;
    // The tab set is not moved here, so this relies on its first tab still being current, as it is
    // after construction.
    CurrentTool = ToolIndex::Manager;
    TCPIPLabel->setVisible(true);

    // Values changed in the file by hand since the start count.
    Settings->ReadToolExecutables();
    Settings->ReadToolDescriptions();
    Settings->ReadLaunchTcpip();
    Settings->ReadToolOptions();
    for (const ToolIndex tool : AllTools) {
        ToolExecutables[toolAt(tool)] = Settings->GetToolExecutable(tool);
        ToolDescriptions[toolAt(tool)] = Settings->GetToolDescription(tool);
        LaunchTcpip[toolAt(tool)] = Settings->GetLaunchTcpip(tool);
    }
    for (const ToolOptionIndex option : AllToolOptions)
        ToolOptions.at(optionAt(option)) = Settings->GetToolOption(option);
    // Has to follow the copy loop, because ShowTool reads the working arrays and not the settings
    // object.
    ShowTool(CurrentTool);

    const auto boxes = OptionCheckBoxes();
    for (std::size_t option = 0; option < boxes.size(); ++option)
        boxes[option]->setChecked(ToolOptions[option] != 0);
    // The group has four items: a larger port shows the last.
    const int port = std::min<int>(ToolOptions[optionAt(ToolOptionIndex::COMPort)], 3);
    // button() returns null for an id the group lacks, hence the limit above. A stored 6 becomes 3
    // and marks COM 4; OK then saves 3.
    ModemComPortButtons->button(port)->setChecked(true);
}

// Overwrites the controls without keeping what they held, so a caller switching tools must call
// KeepShownTool first.
void TConfigWinsockDialog::ShowTool(ToolIndex tool)
{
    const std::size_t at = toolAt(tool);
    FileNameEditBox->setText(QString::fromStdString(ToolExecutables[at]));
    DescEditBox->setText(QString::fromStdString(ToolDescriptions[at]));
    const bool manager = tool == ToolIndex::Manager;
    // The manager cannot be launched ahead of itself: its box is disabled and cleared.
    // KeepShownTool reads that cleared box, so the manager's flag is stored as false whatever the
    // settings held.
    LaunchTCPIPCheckBox->setEnabled(!manager);
    LaunchTCPIPCheckBox->setChecked(!manager && LaunchTcpip[at]);
}

// Writes to the slot of CurrentTool, so it must run before CurrentTool changes; otherwise the text
// would land in the next tool's slot.
void TConfigWinsockDialog::KeepShownTool()
{
    const std::size_t at = toolAt(CurrentTool);
    ToolExecutables[at] = utf8Left(FileNameEditBox->text().toStdString(), TextLimit);
    ToolDescriptions[at] = utf8Left(DescEditBox->text().toStdString(), TextLimit);
    LaunchTcpip[at] = LaunchTCPIPCheckBox->isChecked();
}

void TConfigWinsockDialog::OnActiviate()
{
    // The window may be shown before InitWinsockDialog has lent the database; the tabs then keep
    // their captions.
    if (!SiteDatabase)
        return;
    for (SiteType type = 0; type < SiteTypes::Used; ++type)
        ConfigWinsockTabSet->setTabText(type + 1, QString::fromStdString(SiteDatabase->GetSiteTypeName(type)));
}

bool TConfigWinsockDialog::event(QEvent* event)
{
    // Show is handled as well as activation, so the captions are set even if the window appears
    // without becoming active. The event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        OnActiviate();
    return QDialog::event(event);
}

void TConfigWinsockDialog::WinsockTabSetChange(int newTab)
{
    // CurrentTool still names the tool being left, whose edits are saved here before the branches
    // below replace it.
    KeepShownTool();
    if (newTab == TcpipTab) {
        CurrentTool = ToolIndex::Manager;
        TCPIPLabel->setVisible(true);
        ConfigWinsockGroupBox->setTitle(tr("TCP/IP Manager"));
    } else if (newTab == UserTab) {
        CurrentTool = ToolIndex::User1;
        ConfigWinsockGroupBox->setTitle(tr("User Program"));
        TCPIPLabel->setVisible(false);
    } else {
        // Tab 3 gives site type 2, for example. The check covers any position that is neither a
        // site-type tab nor one of the two handled above.
        const auto type = static_cast<SiteType>(checkedRange(newTab - 1, 0, SiteTypes::Used - 1, "Tab"));
        CurrentTool = toolFor(type);
        if (SiteDatabase)
            ConfigWinsockGroupBox->setTitle(QString::fromStdString(SiteDatabase->GetSiteTypeName(type)));
        TCPIPLabel->setVisible(false);
    }
    ShowTool(CurrentTool);
}

// Cancelling leaves the box untouched. A chosen path changes only the box; the working copy
// receives it at the next tab change or OK.
void TConfigWinsockDialog::BrowseButtonClick()
{
    if (FileBrowseDialog->exec() != QDialog::Accepted || FileBrowseDialog->selectedFiles().isEmpty())
        return;
    // A path with blanks is quoted, so that it stays the program word.
    const std::string path = FileBrowseDialog->selectedFiles().front().toStdString();
    FileNameEditBox->setText(QString::fromStdString(quoteCommandWord(path)));
}

// Collects the controls into the working copies first, since both the modem window and the
// settings object are fed from those arrays.
void TConfigWinsockDialog::OKBtnClick()
{
    KeepShownTool();
    const auto boxes = OptionCheckBoxes();
    for (std::size_t option = 0; option < boxes.size(); ++option)
        ToolOptions[option] = boxes[option]->isChecked() ? 1 : 0;
    // checkedId() is -1 when no button is marked; max turns that into 0, COM 1, where the cast
    // alone would give 255.
    ToolOptions[optionAt(ToolOptionIndex::COMPort)] =
        static_cast<std::uint8_t>(std::max(ModemComPortButtons->checkedId(), 0));

    // Without a modem status object the options are only stored.
    if (CorvaneModemSpy)
        CorvaneModemSpy->ApplyModemOptions(ToolOptions[optionAt(ToolOptionIndex::ShowModemStatus)] != 0,
                                           ToolOptions[optionAt(ToolOptionIndex::ModemStatusOnTop)] != 0,
                                           ToolOptions[optionAt(ToolOptionIndex::COMPort)]);
    // Every tool is handed over, changed or not. This must come before the writes below, which
    // take no values and so depend on what the settings object holds.
    for (const ToolIndex tool : AllTools) {
        Settings->SetToolExecutable(tool, ToolExecutables[toolAt(tool)]);
        Settings->SetToolDescription(tool, ToolDescriptions[toolAt(tool)]);
        Settings->SetLaunchTcpip(tool, LaunchTcpip[toolAt(tool)]);
    }
    for (const ToolOptionIndex option : AllToolOptions)
        Settings->SetToolOption(option, ToolOptions.at(optionAt(option)));

    // The values are handed over: the dialog closes with OK also when a
    // group cannot be written, which the error box then tells.
    accept();
    // The four writes share one try: the first that throws skips the rest and gives a single
    // message, while the settings object keeps all the new values.
    try {
        Settings->WriteToolExecutables();
        Settings->WriteToolDescriptions();
        Settings->WriteLaunchTcpip();
        Settings->WriteToolOptions();
    } catch (const WavenestError& error) {
        WavenestApplication::ShowError(QString::fromStdString(error.what()));
    }
}

} // namespace wavenest
