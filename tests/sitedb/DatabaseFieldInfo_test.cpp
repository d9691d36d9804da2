/*
 * Checks the default labels, visibility, colours and fonts of a field layout, the errors for
 * arguments out of range, and the arithmetic that ties a font's size in points to its height in
 * pixels. Each layout test builds its own DatabaseFieldInfo, so no change carries over to the
 * next. The pixels per inch of FontInfo are shared by all fonts, so the test that changes them has
 * to put them back.
 */
#include "settings/Errors.h"
#include "sitedb/DatabaseFieldInfo.h"
#include "sitedb/FontInfo.h"

#include <gtest/gtest.h>

using namespace wavenest;
namespace F = wavenest::SiteFields;
namespace T = wavenest::SiteTypes;

TEST(FieldLayout, DefaultLabels)
{
    const DatabaseFieldInfo layout;
    EXPECT_EQ(layout.GetFieldLabel(T::WWW, F::HostName), "URL:");
    EXPECT_EQ(layout.GetFieldLabel(T::WWW, F::Notes), "Links:");
    EXPECT_EQ(layout.GetFieldLabel(T::EMail, F::SiteName), "Person's Name:");
    EXPECT_EQ(layout.GetFieldLabel(T::EMail, F::IPAddress), "Alias:");
    EXPECT_EQ(layout.GetFieldLabel(T::EMail, F::Notes), "Snail Mail:");
    EXPECT_EQ(layout.GetFieldLabel(T::FTP, F::Notes), "Directories:");
    EXPECT_EQ(layout.GetFieldLabel(T::FSP, F::Notes), "Directories:");
    EXPECT_EQ(layout.GetFieldLabel(T::Gopher, F::Notes), "Links:");
    EXPECT_EQ(layout.GetFieldLabel(T::Telnet, F::Notes), "Notes:");
    EXPECT_EQ(layout.GetFieldLabel(T::Archie, F::URLType), "URL Type:");
    // Type numbers past the seven in use are still accepted: 7 has an empty label and 10 a hidden
    // field, while 11 is refused in ArgumentsAreChecked.
    EXPECT_EQ(layout.GetFieldLabel(7, F::SiteName), "");
    EXPECT_FALSE(layout.GetFieldVisible(10, F::SiteName));
    EXPECT_EQ(layout.GetCategoryName(0), "Group 1");
    EXPECT_EQ(layout.GetCategoryName(31), "Group 32");
}

TEST(FieldLayout, DefaultVisibility)
{
    const DatabaseFieldInfo layout;
    for (int t = 0; t < T::Used; ++t) {
        for (int f = 0; f < F::Count; ++f) {
            const bool login = f == F::LoginName || f == F::Password;
            // Four of the types hide login name and password, and e-mail hides rating and port as
            // well. Every other pair starts visible, so FTP shows a login name and WWW does not.
            const bool hidden = (login && (t == T::WWW || t == T::EMail || t == T::FSP || t == T::Gopher)) ||
                (t == T::EMail && (f == F::Rating || f == F::Port));
            EXPECT_EQ(layout.GetFieldVisible(static_cast<SiteType>(t), f), !hidden) << t << "/" << f;
        }
    }
}

TEST(FieldLayout, ColoursAndFonts)
{
    DatabaseFieldInfo layout;
    EXPECT_EQ(layout.GetFieldColor(F::SiteName), 0x00C0C0C0);
    EXPECT_EQ(layout.GetListBoxColor(), 0x00800080);
    EXPECT_EQ(layout.GetListBoxFont().Color(), 0x00FFFFFF);
    EXPECT_EQ(layout.GetFieldFont(F::Port).Name(), "Arial");
    EXPECT_EQ(layout.GetFieldFont(F::Port).Size(), 9);

    layout.SetFieldColor(F::SiteName, 0x00112233);
    EXPECT_EQ(layout.GetFieldColor(F::SiteName), 0x00112233);
    // A refused colour must leave the stored one alone, which the check after these two shows for
    // the field.
    EXPECT_THROW(layout.SetFieldColor(F::SiteName, 0x03000000), RangeError);
    EXPECT_THROW(layout.SetListBoxColor(-22), RangeError);
    EXPECT_EQ(layout.GetFieldColor(F::SiteName), 0x00112233);

    // The returned font is the stored one; a font handed in is copied.
    layout.GetFieldFont(F::Notes).SetSize(14);
    EXPECT_EQ(layout.GetFieldFont(F::Notes).Size(), 14);
    FontInfo font("Times New Roman", 12, 0);
    layout.SetFieldFont(F::Notes, font);
    font.SetName("Changed");
    EXPECT_EQ(layout.GetFieldFont(F::Notes).Name(), "Times New Roman");
}

TEST(FieldLayout, ArgumentsAreChecked)
{
    DatabaseFieldInfo layout;
    EXPECT_THROW(layout.GetFieldLabel(11, F::SiteName), RangeError);
    EXPECT_THROW(layout.GetFieldLabel(-1, F::SiteName), RangeError);
    EXPECT_THROW(layout.SetFieldVisible(T::WWW, 13, true), RangeError);
    EXPECT_THROW(layout.GetFieldFont(-1), RangeError);
    // A category number out of range raises ListError, unlike the field and type numbers above,
    // which raise RangeError.
    EXPECT_THROW(layout.GetCategoryName(32), ListError);
    EXPECT_THROW(layout.SetCategoryName(-1, "x"), ListError);
    layout.SetCategoryName(5, "Work");
    EXPECT_EQ(layout.GetCategoryName(5), "Work");
}

TEST(FontInfo, SizeAndHeightFollowEachOther)
{
    FontInfo font("Arial", 9, 0);
    // The height is minus the size times the pixels per inch over 72: 9 * 96 / 72 = 12. Setting a
    // height works the other way and rounds: 16 * 72 / 96 = 12.
    EXPECT_EQ(font.Height(), -12);
    font.SetHeight(-16);
    EXPECT_EQ(font.Size(), 12);
    font.SetHeight(-13); // 9.75 points
    EXPECT_EQ(font.Size(), 10);

    FontInfo::SetPixelsPerInch(120);
    font.SetSize(10);
    EXPECT_EQ(font.Height(), -17); // 16.67 rounded
    // Left at 120, a 9 point font made by a later test in this process would be 15 pixels high
    // instead of 12.
    FontInfo::SetPixelsPerInch(96);

    FontInfo named;
    named.SetName(std::string(40, 'x'));
    EXPECT_EQ(named.Name(), std::string(31, 'x'));
}

TEST(FontInfo, StyleCodes)
{
    struct Case {
        int code;
        FontStyle style;
    };
    // The decimal digits, from the ones up, are the four flags in their order, and a digit sets
    // its flag only when it is 1. So 1011 sets the first, second and fourth, and 12 sets the
    // second alone, because its ones digit is 2.
    const Case cases[] = {
        {0, {}},
        {1011, {true, true, false, true}},
        {12, {false, true, false, false}},
        {1111, {true, true, true, true}},
        {-1, {}},
        {21111, {true, true, true, true}}, // digits above the thousands count for nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontStyleFromCode(static_cast<std::int16_t>(c.code)), c.style) << c.code;
    EXPECT_EQ(FontStyleCode({true, false, true, true}), 1101);
}
