#pragma once

#include "settings/IndexRange.h"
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

// The indexes of the groups are enumerations, so that a tool's number is
// never taken for a header text's or a site type's: the conversions live
// where both sides are known (sitedb/SiteTypeIndexes.h). Their numbers are
// the order of the keys in the settings file.

// Header texts of generated site lists: one per site type, in the site-type
// order, then the title.
enum class HeaderIndex : int { WWW = 0, EMail = 1, FTP = 2, FSP = 3, Gopher = 4, Archie = 5, Telnet = 6, Title = 7 };
inline constexpr IndexRange<HeaderIndex::Title> AllHeaders{};

// External tools: the client programs of the site types, in the site-type
// order, the TCP/IP manager and one user program.
enum class ToolIndex : int {
    WWW = 0,
    EMail = 1,
    FTP = 2,
    FSP = 3,
    Gopher = 4,
    Archie = 5,
    Telnet = 6,
    Manager = 7,
    User1 = 8
};
inline constexpr IndexRange<ToolIndex::User1> AllTools{};

// Tool and modem options; 0..4 are flags (non-zero = on), COMPort 0..3 is
// COM1..COM4.
enum class ToolOptionIndex : int {
    MinimizeWavenest = 0,
    MinimizeTCPIP = 1,
    UnloadTCPIP = 2,
    ShowModemStatus = 3,
    ModemStatusOnTop = 4,
    COMPort = 5
};
inline constexpr IndexRange<ToolOptionIndex::COMPort> AllToolOptions{};

// Desktop state saved when the main window closes (1 = yes for the flags).
enum class DesktopStateIndex : int {
    CurrentSiteType = 0,
    CurrentCategory = 1,
    SiteSummaryOpen = 2,
    SiteSummarySorted = 3,
    SiteSummaryOnTop = 4,
    CatSummaryOpen = 5,
    CatSummaryOnTop = 6
};
inline constexpr IndexRange<DesktopStateIndex::CatSummaryOnTop> AllDesktopStates{};

// Default fields of a new FTP site.
enum class DefaultFieldIndex : int { FTPLogin = 0, FTPPassword = 1 };
inline constexpr IndexRange<DefaultFieldIndex::FTPPassword> AllDefaultFields{};

inline constexpr int RecentFileCount = 3;
// The tool tables and header lists have room for 11 entries; the indexes
// above use the first ones, the accessors take numbers up to 10.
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
    HeaderLineList& GetHeaderLines(HeaderIndex index);
    const HeaderLineList& GetHeaderLines(HeaderIndex index) const;
    void SetHeaderLines(HeaderIndex index, HeaderLineList lines);

    // Index 0..10.
    const std::string& GetToolExecutable(ToolIndex index) const;
    void SetToolExecutable(ToolIndex index, const std::string& commandLine);
    const std::string& GetToolDescription(ToolIndex index) const;
    void SetToolDescription(ToolIndex index, const std::string& description);
    bool GetLaunchTcpip(ToolIndex index) const;
    void SetLaunchTcpip(ToolIndex index, bool launch);

    // Index 0..5; the setter keeps the low 8 bits.
    std::uint8_t GetToolOption(ToolOptionIndex index) const;
    void SetToolOption(ToolOptionIndex index, std::int16_t value);

    // Index 0..6; the setter changes memory only.
    std::int16_t GetDesktopState(DesktopStateIndex index) const;
    void SetDesktopState(DesktopStateIndex index, std::int16_t value);

    // Index 0..2, newest first; empty = no entry.
    const std::string& GetRecentFile(int index) const;
    void SetRecentFile(int index, const std::string& fileName);

    // Index 0..1; only ReadDefaultFields fills them from the file.
    const std::string& GetDefaultField(DefaultFieldIndex index) const;
    void SetDefaultField(DefaultFieldIndex index, const std::string& value);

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

    ProfileFile iniFile_;
    std::array<HeaderLineList, ToolTableSize> HeaderLines;
    std::array<std::string, ToolTableSize> ToolExecutables;
    std::array<std::string, ToolTableSize> ToolDescriptions;
    std::array<bool, ToolTableSize> LaunchTcpip{};
    std::array<std::uint8_t, AllToolOptions.size()> ToolOptions{};
    std::array<std::int16_t, AllDesktopStates.size()> DesktopState{};
    std::array<std::string, RecentFileCount> RecentFiles;
    std::array<std::string, AllDefaultFields.size()> DefaultFields;
};

} // namespace wavenest
