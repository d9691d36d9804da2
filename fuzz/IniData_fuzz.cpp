// Settings files of any content: reading gives values, never an error or a
// crash (a stored value that does not fit reads as its default); a group
// written back reads back as it was written, and every other group as it was
// read.
// Seed: fuzz/corpus/IniData.
#include "ScratchFolder.h"
#include "settings/IniData.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string& settingsFile()
{
    static const std::string name = wavenest::fuzz::scratchFolder().File("WAVENEST.INI");
    return name;
}

// Each write of a value rewrites the whole file safely (a temporary file,
// its sync and a rename), some fifty of them for all groups: each input
// writes one group, picked by its bytes, so that the fuzzer runs hundreds of
// inputs a second and every group is written often.
int groupToWrite(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return static_cast<int>(hash % 7);
}

void writeGroup(wavenest::TIniData& settings, int group)
{
    switch (group) {
    case 0: settings.WriteHeaderLines(); break;
    case 1: settings.WriteToolExecutables(); break;
    case 2: settings.WriteToolDescriptions(); break;
    case 3: settings.WriteLaunchTcpip(); break;
    case 4: settings.WriteToolOptions(); break;
    case 5: settings.WriteDesktopState(); break;
    default: settings.WriteRecentFiles(); break;
    }
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A value as it reads back: once written, a stray CR or LF inside it is a
// blank; a value of a group not written reads back exactly.
std::string readBack(std::string text, bool rewritten)
{
    if (rewritten)
        for (char& c : text)
            if (c == '\r' || c == '\n')
                c = ' ';
    return text;
}

bool sameTexts(const std::vector<std::string>& before, const std::vector<std::string>& after, bool rewritten)
{
    if (before.size() != after.size())
        return false;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (readBack(before[i], rewritten) != after[i])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace wavenest;
    fuzz::writeInput(settingsFile(), reinterpret_cast<const char*>(data), size);
    {
        TIniData settings(settingsFile());
        const int group = groupToWrite(data, size);
        writeGroup(settings, group);
        TIniData again(settingsFile());
        for (const HeaderIndex h : AllHeaders)
            check(sameTexts(settings.GetHeaderLines(h), again.GetHeaderLines(h), group == 0));
        for (const ToolIndex t : AllTools) {
            check(readBack(settings.GetToolExecutable(t), group == 1) == again.GetToolExecutable(t));
            check(readBack(settings.GetToolDescription(t), group == 2) == again.GetToolDescription(t));
            check(settings.GetLaunchTcpip(t) == again.GetLaunchTcpip(t));
        }
        for (const ToolOptionIndex o : AllToolOptions)
            check(settings.GetToolOption(o) == again.GetToolOption(o));
        for (const DesktopStateIndex d : AllDesktopStates)
            check(settings.GetDesktopState(d) == again.GetDesktopState(d));
        for (int r = 0; r < RecentFileCount; ++r)
            check(readBack(settings.GetRecentFile(r), group == 6) == again.GetRecentFile(r));
    }
    return 0;
}
