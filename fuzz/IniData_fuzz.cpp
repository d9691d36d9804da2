// Settings files of any content: reading gives values or the range error of
// a stored option or desktop value, never a crash; every group written back
// reads back as it was written. Seed: fuzz/corpus/IniData.
#include "settings/Errors.h"
#include "settings/IniData.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string settingsFile()
{
    static const std::string name = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "wavenest-ini-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern + "/WAVENEST.INI";
    }();
    return name;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A stray CR inside a line of the file is a blank once the value is written.
std::string written(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

bool sameTexts(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    if (before.size() != after.size())
        return false;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (written(before[i]) != after[i])
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace wavenest;
    {
        std::ofstream out(settingsFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        TIniData settings(settingsFile());
        settings.WriteHeaderLines();
        settings.WriteToolExecutables();
        settings.WriteToolDescriptions();
        settings.WriteLaunchTcpip();
        settings.WriteToolOptions();
        settings.WriteDesktopState();
        settings.WriteRecentFiles();
        TIniData again(settingsFile());
        for (int h = 0; h < HeaderIndex::Count; ++h)
            check(sameTexts(settings.GetHeaderLines(h), again.GetHeaderLines(h)));
        for (int t = 0; t < ToolIndex::Count; ++t) {
            check(written(settings.GetToolExecutable(t)) == again.GetToolExecutable(t));
            check(written(settings.GetToolDescription(t)) == again.GetToolDescription(t));
            check(settings.GetLaunchTcpip(t) == again.GetLaunchTcpip(t));
        }
        for (int o = 0; o < ToolOptionIndex::Count; ++o)
            check(settings.GetToolOption(o) == again.GetToolOption(o));
        for (int d = 0; d < DesktopStateIndex::Count; ++d)
            check(settings.GetDesktopState(d) == again.GetDesktopState(d));
        for (int r = 0; r < RecentFileCount; ++r)
            check(written(settings.GetRecentFile(r)) == again.GetRecentFile(r));
    } catch (const RangeError&) {
        // a stored option or desktop value outside 16 bits
    }
    return 0;
}
