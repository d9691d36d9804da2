/*
 * Checks that header lines pass through the settings file without losing or changing a character.
 * The parameterized test stores a sample between two plain lines, looks at the raw bytes, then
 * reads the file with a second TIniData. InitSettingsFileName runs before a TIniData is made,
 * since construction already reads the file.
 */
#include "settings/IniData.h"

#include "support/CaseName.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace wavenest;
using wavenest::test::CaseName;
using wavenest::test::readFileBytes;
using wavenest::test::TempCurrentDir;
using wavenest::test::writeFileBytes;

namespace {

struct LineCase {
    const char* name;
    const char* line;
};

class HeaderLineVerbatim : public ::testing::TestWithParam<LineCase> {
protected:
    // The member dir_ is built before this body runs, so the temporary folder is already current.
    HeaderLineVerbatim() { InitSettingsFileName(); }
    TempCurrentDir dir_;
};

// Every character of a header line is the user's: nothing is trimmed,
// unquoted or taken for a comment, in the file or on reading it back.
TEST_P(HeaderLineVerbatim, IsWrittenAndReadBackExactly)
{
    const std::string line = GetParam().line;
    {
        TIniData ini;
        ini.GetHeaderLines(HeaderIndex::Title) = {"Before", line, "After"};
        ini.WriteHeaderLines();
    }
    // The line ends on both sides are part of the search, so added quotes or lost blanks at either
    // edge would make it fail.
    EXPECT_NE(readFileBytes(dir_.file("WAVENEST.INI")).find("\r\nLine2=" + line + "\r\n"), std::string::npos)
        << readFileBytes(dir_.file("WAVENEST.INI"));
    TIniData again;
    EXPECT_EQ(again.GetHeaderLines(HeaderIndex::Title), (HeaderLineList{"Before", line, "After"}));
}

const LineCase Lines[] = {
    {"leading_blanks", "    Indented by four"}, {"trailing_blanks", "Ends in blanks   "},
    {"a_tab_in_front", "\tTabbed column"},      {"in_double_quotes", "\"Quoted title\""},
    {"a_comment_mark", "; not a comment here"}, {"a_section_heading", "[Not a section]"},
    {"an_equals_sign", "Key=Value inside"},     {"only_blanks", "   "},
};

INSTANTIATE_TEST_SUITE_P(Lines, HeaderLineVerbatim, ::testing::ValuesIn(Lines), CaseName());

TEST(HeaderLinesByHand, AHandWrittenLineIsTakenAsItStands)
{
    TempCurrentDir dir;
    InitSettingsFileName();
    writeFileBytes(dir.file("WAVENEST.INI"),
                   "[WWW Header]\nLine1=  Spaced  \nLine2=\"In quotes\"\nLine3=--\n"
                   "[Winsock Tools Executables]\nWWW=  browser  \n");
    const TIniData ini;
    // The stored "--" stands for an empty line, which is why the third entry is "".
    EXPECT_EQ(ini.GetHeaderLines(HeaderIndex::WWW), (HeaderLineList{"  Spaced  ", "\"In quotes\"", ""}));
    // Other groups keep the trimmed form of the file.
    EXPECT_EQ(ini.GetToolExecutable(ToolIndex::WWW), "browser");
}

} // namespace
