#pragma once

#include "settings/IniData.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTabWidget;

namespace wavenest {

class Database;

// "Configure Winsock Tools": the nine external tools (program file,
// description, whether the TCP/IP manager starts first) and the six tool
// and modem options. It works on working copies; OK hands every value to
// the settings object, writes the four tool groups and applies the modem
// options to the modem status window at once. The database and the
// settings object are lent, never freed.
class TConfigWinsockDialog : public QDialog {
    Q_OBJECT
public:
    explicit TConfigWinsockDialog(QWidget* owner = nullptr);

    // Called once after creation, before the dialog is shown: re-reads the
    // four tool groups of the settings file and shows the TCP/IP manager.
    void InitWinsockDialog(Database& siteDatabase, TIniData& settings);

    // Each time the dialog becomes active: the site-type tabs take the
    // database's current site-type names.
    void OnActiviate();
    // The tab set's change: keeps the shown tool and shows the new tab's.
    void WinsockTabSetChange(int newTab);
    // The file dialog; a confirmed file's path goes into the file-name box
    // (in quotes when it holds blanks).
    void BrowseButtonClick();
    // Hands everything over and writes the four groups; the dialog closes
    // with OK.
    void OKBtnClick();

    Database* SiteDatabase = nullptr;
    ToolIndex CurrentTool = ToolIndex::Manager;
    TIniData* Settings = nullptr;
    std::array<std::string, ToolTableSize> ToolExecutables;
    std::array<std::string, ToolTableSize> ToolDescriptions;
    std::array<bool, ToolTableSize> LaunchTcpip{};
    std::array<std::uint8_t, AllToolOptions.size()> ToolOptions{};

    QTabWidget* WinsockToolsTabbedNotebook = nullptr;
    QFrame* ConfigWinsockPanel = nullptr;
    QGroupBox* ConfigWinsockGroupBox = nullptr;
    QLabel* FileNameLabel = nullptr;
    QLineEdit* FileNameEditBox = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLabel* DescLabel = nullptr;
    QLineEdit* DescEditBox = nullptr;
    QLabel* TCPIPLabel = nullptr;
    QCheckBox* LaunchTCPIPCheckBox = nullptr;
    QTabBar* ConfigWinsockTabSet = nullptr;
    QFrame* WinsockOptionsPanel = nullptr;
    QCheckBox* MinWavenestCheckBox = nullptr;
    QCheckBox* MinTCPIPCheckBox = nullptr;
    QCheckBox* UnloadTCPIPCheckBox = nullptr;
    QFrame* ModemStatusPanel = nullptr;
    QCheckBox* ModemShowCheckBox = nullptr;
    QCheckBox* ModemOnTopCheckBox = nullptr;
    QGroupBox* ModemComPortRadioGroup = nullptr;
    QButtonGroup* ModemComPortButtons = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QFileDialog* FileBrowseDialog = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    // The tool's values into the page's controls, and back.
    void ShowTool(ToolIndex tool);
    void KeepShownTool();
    // The option check boxes of options 0..4, in order.
    std::array<QCheckBox*, 5> OptionCheckBoxes() const;
};

} // namespace wavenest
