/*
 * Checks which program words toolProgramIcon turns into an icon. One test fills a scratch folder
 * with two runnable scripts, a text file and a folder, then runs a table of words against it and
 * compares whether the icon that comes back is null.
 */
#include "platform/ToolIcon.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wavenest::test {
namespace {

namespace fs = std::filesystem;

// A tool has an icon exactly when its program word names a program that
// can be run.
TEST(ToolIcon, OnlyARunnableProgramHasAnIcon)
{
    TempCurrentDir folder;
    writeFileBytes(folder.file("script.sh"), "#!/bin/sh\n");
    // The owner's execute permission is what sets this file apart from notes.txt, which is left
    // without it and is expected to have no icon.
    fs::permissions(folder.file("script.sh"), fs::perms::owner_all);
    writeFileBytes(folder.file("notes.txt"), "text");
    fs::create_directory(folder.file("dir"));
    // The blank in this folder name shows that the program word is taken whole, not split at
    // blanks like a command line.
    fs::create_directory(folder.file("my tools"));
    writeFileBytes(folder.file("my tools/run"), "#!/bin/sh\n");
    fs::permissions(folder.file("my tools/run"), fs::perms::owner_all);

    const struct {
        const char* name;
        std::string program;
        bool hasIcon;
    } cases[] = {
        {"on PATH", "sh", true},
        {"by path", folder.file("script.sh").string(), true},
        {"a path with blanks", folder.file("my tools/run").string(), true},
        {"not on PATH", "no-such-program-wavenest", false},
        {"missing file", folder.file("missing").string(), false},
        {"not a program", folder.file("notes.txt").string(), false},
        {"a folder", folder.file("dir").string(), false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!toolProgramIcon(c.program).isNull(), c.hasIcon) << c.name;
}

} // namespace
} // namespace wavenest::test
