/*
 * Turns a Windows-form name into a path on a file system that may tell upper from lower case.
 * resolvePath first swaps the separators, then walks the parts from the left, each looked up in
 * the folder resolved so far.
 */
#include "settings/PathHelper.h"

#include "settings/Utf8Text.h"

#include <algorithm>
#include <system_error>

namespace wavenest {

namespace fs = std::filesystem;

std::string toPlatformPath(std::string_view windowsName)
{
    std::string path(windowsName);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

namespace {

bool entryExists(const fs::path& path)
{
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symbolic link counts as existing.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of the folder whose name equals part without regard to case;
// empty when there is none.
std::string findIgnoringCase(const fs::path& folder, const std::string& part)
{
    const std::string wanted = asciiLower(part);
    std::string best;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Directory order is unspecified; taking the smallest name makes the choice repeatable.
        if (asciiLower(name) == wanted && (best.empty() || name < best))
            best = name;
    }
    return best;
}

} // namespace

// With a folder "data" holding "WAVENEST.INI", ".\Data\wavenest.ini" gives "./data/WAVENEST.INI";
// without that folder both parts keep their spelling.
fs::path resolvePath(std::string_view windowsName)
{
    const fs::path given(toPlatformPath(windowsName));
    fs::path result;
    bool lookUp = true; // false once a part is missing: nothing below it exists
    for (const fs::path& part : given) {
        const std::string text = part.string();
        // Root and dot parts have no spelling to look up and are taken as they are.
        if (!lookUp || text.empty() || text == "." || text == ".." || part == given.root_path() ||
            part == given.root_directory()) {
            result /= part;
            continue;
        }
        if (entryExists(result / part)) {
            result /= part;
            continue;
        }
        const std::string found = findIgnoringCase(result, text);
        if (found.empty()) {
            lookUp = false;
            result /= part;
        } else {
            result /= found;
        }
    }
    return result;
}

} // namespace wavenest
