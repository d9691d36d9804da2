#pragma once

#include "settings/ProfileFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wavenest {

// The path of the settings file, relative to the current directory, in its
// Windows form. InitSettingsFileName (run by the program start before any
// window exists) sets it to ".\WAVENEST.INI"; nothing changes it afterwards.
extern std::string SettingsFileName;
void InitSettingsFileName();

// Header texts of generated site lists: one per site type, then the title.
namespace HeaderIndex {
inline constexpr int WWW = 0;
inline constexpr int EMail = 1;
inline constexpr int FTP = 2;
inline constexpr int FSP = 3;
inline constexpr int Gopher = 4;
inline constexpr int Archie = 5;
inline constexpr int Telnet = 6;
inline constexpr int Title = 7;
inline constexpr int Count = 8;
} // namespace HeaderIndex

// External tools: the client programs of the site types, the TCP/IP
// manager and one user program.
namespace ToolIndex {
inline constexpr int WWW = 0;
inline constexpr int EMail = 1;
inline constexpr int FTP = 2;
inline constexpr int FSP = 3;
inline constexpr int Gopher = 4;
inline constexpr int Archie = 5;
inline constexpr int Telnet = 6;
inline constexpr int Manager = 7;
inline constexpr int User1 = 8;
inline constexpr int Count = 9;
} // namespace ToolIndex

// Tool and modem options; 0..4 are flags (non-zero = on), COMPort 0..3 is
// COM1..COM4.
namespace ToolOptionIndex {
inline constexpr int MinimizeWavenest = 0;
inline constexpr int MinimizeTCPIP = 1;
inline constexpr int UnloadTCPIP = 2;
inline constexpr int ShowModemStatus = 3;
inline constexpr int ModemStatusOnTop = 4;
inline constexpr int COMPort = 5;
inline constexpr int Count = 6;
} // namespace ToolOptionIndex

// Desktop state saved when the main window closes (1 = yes for the flags).
namespace DesktopStateIndex {
inline constexpr int CurrentSiteType = 0;
inline constexpr int CurrentCategory = 1;
inline constexpr int SiteSummaryOpen = 2;
inline constexpr int SiteSummarySorted = 3;
inline constexpr int SiteSummaryOnTop = 4;
inline constexpr int CatSummaryOpen = 5;
inline constexpr int CatSummaryOnTop = 6;
inline constexpr int Count = 7;
} // namespace DesktopStateIndex

// Default fields of a new FTP site.
namespace DefaultFieldIndex {
inline constexpr int FTPLogin = 0;
inline constexpr int FTPPassword = 1;
inline constexpr int Count = 2;
} // namespace DefaultFieldIndex

inline constexpr int RecentFileCount = 3;
// The tool tables and header lists have room for 11 entries; the indexes
// above use the first ones.
inline constexpr int ToolTableSize = 11;

// One header text, a UTF-8 line per entry.
using HeaderLineList = std::vector<std::string>;

// The settings object over the settings file. It reads every group when it
// is created, from one read of the file, and then serves them from memory;
// a group reader called later reads the file afresh, once. Each group
// reaches the file only through its own writer, and each key written reads
// the file afresh (ProfileFile). Indexes outside an array's bounds raise
// RangeError; texts are cut to 255 characters. A refused write raises
// InOutError "Unable to write to <SettingsFileName>"; the keys written
// before it stay written.
class TIniData {
public:
    // On SettingsFileName. Reads the groups in the order: header lines, tool
    // executables, tool descriptions, launch flags, tool options, recent
    // files, default fields, desktop state. A stored option or desktop value
    // outside -32768..32767, and a launch flag beyond 64 bits, read as the
    // group's default, as a value that is no number does: no stored value
    // raises.
    TIniData();
    // The same on another file (tests, tools).
    explicit TIniData(std::string fileName);
    // Writes nothing.
    virtual ~TIniData();

    TIniData(const TIniData&) = delete;
    TIniData& operator=(const TIniData&) = delete;

    // Index 0..10. The object's own list; callers may change it in place.
    HeaderLineList& GetHeaderLines(int index);
    const HeaderLineList& GetHeaderLines(int index) const;
    void SetHeaderLines(int index, HeaderLineList lines);

    // Index 0..10.
    const std::string& GetToolExecutable(int index) const;
    void SetToolExecutable(int index, const std::string& commandLine);
    const std::string& GetToolDescription(int index) const;
    void SetToolDescription(int index, const std::string& description);
    bool GetLaunchTcpip(int index) const;
    void SetLaunchTcpip(int index, bool launch);

    // Index 0..5; the setter keeps the low 8 bits.
    std::uint8_t GetToolOption(int index) const;
    void SetToolOption(int index, std::int16_t value);

    // Index 0..6; the setter changes memory only.
    std::int16_t GetDesktopState(int index) const;
    void SetDesktopState(int index, std::int16_t value);

    // Index 0..2, newest first; empty = no entry.
    const std::string& GetRecentFile(int index) const;
    void SetRecentFile(int index, const std::string& fileName);

    // Index 0..1; only ReadDefaultFields fills them from the file.
    const std::string& GetDefaultField(int index) const;
    void SetDefaultField(int index, const std::string& value);

    // Reload all eight header texts from the file / write all eight. A
    // stored "--" is an empty line; the first missing "LineN" ends a text.
    void ReadHeaderLines();
    void WriteHeaderLines();

    void ReadToolExecutables();
    void WriteToolExecutables();
    void ReadToolDescriptions();
    void WriteToolDescriptions();
    void ReadLaunchTcpip();
    void WriteLaunchTcpip();
    void ReadToolOptions();
    void WriteToolOptions();
    void ReadDesktopState();
    void WriteDesktopState();
    void ReadRecentFiles();
    void WriteRecentFiles();
    void ReadDefaultFields();

private:
    // Every group from one read of the file.
    void ReadAll();
    // The group readers over a file read once.
    void ReadHeaderLines(const ProfileSnapshot& file);
    void ReadToolExecutables(const ProfileSnapshot& file);
    void ReadToolDescriptions(const ProfileSnapshot& file);
    void ReadLaunchTcpip(const ProfileSnapshot& file);
    void ReadToolOptions(const ProfileSnapshot& file);
    void ReadDesktopState(const ProfileSnapshot& file);
    void ReadRecentFiles(const ProfileSnapshot& file);
    void ReadDefaultFields(const ProfileSnapshot& file);

    ProfileFile IniFile_;
    std::array<HeaderLineList, ToolTableSize> HeaderLines;
    std::array<std::string, ToolTableSize> ToolExecutables;
    std::array<std::string, ToolTableSize> ToolDescriptions;
    std::array<bool, ToolTableSize> LaunchTcpip{};
    std::array<std::uint8_t, ToolOptionIndex::Count> ToolOptions{};
    std::array<std::int16_t, DesktopStateIndex::Count> DesktopState{};
    std::array<std::string, RecentFileCount> RecentFiles;
    std::array<std::string, DefaultFieldIndex::Count> DefaultFields;
};

} // namespace wavenest
