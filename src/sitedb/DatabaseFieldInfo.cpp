/*
 * Sets up the default layout of the site fields, guards access to it by index checks, and writes
 * and reads it as three sections of the database file. The file holds bare values without counts
 * or names, so each reader must take them in exactly the order its writer put them. The file's
 * version tells a reader how many fields or categories to expect; entries beyond that keep the
 * values they had.
 */
#include "sitedb/DatabaseFieldInfo.h"

#include "settings/Checked.h"
#include "settings/Utf8Text.h"
#include "sitedb/PasswordFile.h"

#include <algorithm>

namespace wavenest {

// Indexed by field number. The last entry, field 12, is the one that files with 12 stored fields
// lack.
const std::array<std::string_view, SiteFields::Count> DefaultFieldLabels = {
    "Site Name:",  "Host Name:", "IP Address:", "Description:", "Notes:", "Rating:",   "Port:",
    "Login Name:", "Password:",  "Alias:",      "User1:",       "User2:", "URL Type:",
};

namespace {

constexpr ColorValue DefaultFieldColor = 0x00C0C0C0; // silver
constexpr ColorValue DefaultListBoxColor = 0x00800080; // purple
constexpr ColorValue DefaultListBoxFontColor = 0x00FFFFFF;
constexpr int DefaultFontSize = 9;
constexpr std::string_view DefaultFontName = "Arial";

std::size_t typeIndex(SiteType siteType)
{
    return static_cast<std::size_t>(checkedRange<int>(siteType, 0, SiteTypes::TableSize - 1, "Site type"));
}

std::size_t fieldIndex(SiteField field)
{
    return static_cast<std::size_t>(checkedRange<int>(field, 0, SiteFields::Count - 1, "Field"));
}

// Writes name, height, size, colour and style, the order in which readFont takes them. Only the
// height is clamped, for instance -40000 to -32768, because the size replaces it on reading; the
// size itself is range-checked instead.
void writeFont(PasswordFile& file, const FontInfo& font)
{
    file.WriteTextLine(font.Name());
    // The reader applies the size after the height, so the size decides; a
    // height beyond 16 bits (a large size read from a file) is written at
    // the nearest 16-bit value rather than making the database unsaveable.
    file.WriteInt16Line(static_cast<std::int16_t>(std::clamp(font.Height(), -32768, 32767)));
    file.WriteInt16Line(checkedNarrow<std::int16_t>(font.Size(), "Font size"));
    file.WriteInt32Line(font.Color());
    file.WriteInt16Line(FontStyleCode(font.Style()));
}

void readFont(PasswordFile& file, FontInfo& font)
{
    // The first four values are read into locals before the font is touched, so a read error or a
    // bad colour among them leaves it unchanged. An empty name keeps the font's present one.
    const std::string name = file.ReadTextLine();
    const std::int16_t height = file.ReadInt16Line();
    const std::int16_t size = file.ReadInt16Line();
    const ColorValue color = checkedColor(file.ReadInt32Line());
    // The size comes last, so it decides the final height.
    if (!name.empty())
        font.SetName(name);
    font.SetHeight(height);
    font.SetSize(size);
    font.SetColor(color);
    font.SetStyle(fontStyleFromCode(file.ReadInt16Line()));
}

} // namespace

DatabaseFieldInfo::DatabaseFieldInfo()
{
    using namespace SiteTypes;
    using namespace SiteFields;
    // Only types 0 to 6 get defaults; rows 7 to 10 keep empty labels and hidden fields from the
    // member initialisers.
    for (int type = 0; type < Used; ++type) {
        for (int field = 0; field < Count; ++field) {
            FieldLabels[type][field] = DefaultFieldLabels[field];
            // FTP, Archie and Telnet keep the login fields. EMail loses Rating and Port as well,
            // so it shows 9 of the 13 fields.
            const bool noLogin = (type == WWW || type == EMail || type == FSP || type == Gopher) &&
                (field == LoginName || field == SiteFields::Password);
            const bool noRatingPort = type == EMail && (field == Rating || field == Port);
            FieldVisible[type][field] = !(noLogin || noRatingPort);
        }
    }
    // These replacements must follow the loop, which would overwrite them.
    FieldLabels[EMail][SiteName] = "Person's Name:";
    FieldLabels[EMail][HostName] = "EMail Address:";
    FieldLabels[EMail][IPAddress] = "Alias:";
    FieldLabels[EMail][Notes] = "Snail Mail:";
    FieldLabels[WWW][HostName] = "URL:";
    FieldLabels[WWW][Notes] = "Links:";
    FieldLabels[FTP][Notes] = "Directories:";
    FieldLabels[FSP][Notes] = "Directories:";
    FieldLabels[Gopher][Notes] = "Links:";

    CategoryNames.reserve(CategoryCount);
    // The names count from 1 but the index from 0: category 0 is "Group 1" and category 31 is
    // "Group 32".
    for (int i = 1; i <= CategoryCount; ++i)
        CategoryNames.push_back("Group " + std::to_string(i));

    const FontInfo fieldFont(DefaultFontName, DefaultFontSize, 0);
    FieldColors.fill(DefaultFieldColor);
    FieldFonts.fill(fieldFont);
    ListBoxFont = FontInfo(DefaultFontName, DefaultFontSize, DefaultListBoxFontColor);
    ListBoxColor = DefaultListBoxColor;
}

const std::string& DatabaseFieldInfo::GetFieldLabel(SiteType siteType, SiteField field) const
{
    return FieldLabels[typeIndex(siteType)][fieldIndex(field)];
}

void DatabaseFieldInfo::SetFieldLabel(SiteType siteType, SiteField field, std::string_view text)
{
    FieldLabels[typeIndex(siteType)][fieldIndex(field)] = utf8Left(text, TextLimit);
}

bool DatabaseFieldInfo::GetFieldVisible(SiteType siteType, SiteField field) const
{
    return FieldVisible[typeIndex(siteType)][fieldIndex(field)];
}

void DatabaseFieldInfo::SetFieldVisible(SiteType siteType, SiteField field, bool visible)
{
    FieldVisible[typeIndex(siteType)][fieldIndex(field)] = visible;
}

ColorValue DatabaseFieldInfo::GetFieldColor(SiteField field) const { return FieldColors[fieldIndex(field)]; }

void DatabaseFieldInfo::SetFieldColor(SiteField field, ColorValue color)
{
    const std::size_t at = fieldIndex(field);
    // Index and colour are both checked before the assignment, so a RangeError leaves the old
    // colour in place.
    FieldColors[at] = checkedColor(color);
}

FontInfo& DatabaseFieldInfo::GetFieldFont(SiteField field) { return FieldFonts[fieldIndex(field)]; }

const FontInfo& DatabaseFieldInfo::GetFieldFont(SiteField field) const { return FieldFonts[fieldIndex(field)]; }

void DatabaseFieldInfo::SetFieldFont(SiteField field, const FontInfo& font)
{
    FieldFonts[fieldIndex(field)].Assign(font);
}

void DatabaseFieldInfo::SetListBoxColor(ColorValue color) { ListBoxColor = checkedColor(color); }

const std::string& DatabaseFieldInfo::GetCategoryName(int category) const
{
    // A bad category raises ListError, unlike a bad type or field, which raises RangeError;
    // callers that catch one do not catch the other.
    return CategoryNames[checkedIndex(category, CategoryNames.size())];
}

void DatabaseFieldInfo::SetCategoryName(int category, std::string_view text)
{
    CategoryNames[checkedIndex(category, CategoryNames.size())] = utf8Left(text, TextLimit);
}

void DatabaseFieldInfo::WriteFieldLabels(PasswordFile& file, SiteType siteType) const
{
    const std::size_t type = typeIndex(siteType);
    for (int field = 0; field < SiteFields::Count; ++field) {
        // Two values per field, 26 for a type; all 13 fields are written, hidden ones too.
        file.WriteTextLine(FieldLabels[type][field]);
        file.WriteByteLine(FieldVisible[type][field] ? 1 : 0);
    }
}

void DatabaseFieldInfo::ReadFieldLabels(PasswordFile& file, SiteType siteType, const DatabaseFileVersion& version)
{
    const std::size_t type = typeIndex(siteType);
    // A file before 1.11 holds 12 fields, 24 values per type. Asking for a thirteenth would
    // swallow the start of whatever follows and shift every later value.
    for (int field = 0; field < version.FieldsStored(); ++field) {
        FieldLabels[type][field] = utf8Left(file.ReadTextLine(), TextLimit);
        FieldVisible[type][field] = file.ReadByteLine() != 0;
    }
}

void DatabaseFieldInfo::WriteFonts(PasswordFile& file) const
{
    file.WriteInt32Line(ListBoxColor);
    writeFont(file, ListBoxFont);
    for (int field = 0; field < SiteFields::Count; ++field) {
        file.WriteInt32Line(FieldColors[field]);
        writeFont(file, FieldFonts[field]);
    }
}

// Reads straight into the members, so an error halfway leaves the earlier values replaced; the
// caller needs an object it can discard. Six values belong to the list box and six to each field:
// 84 with 13 fields, 78 with 12.
void DatabaseFieldInfo::ReadFonts(PasswordFile& file, const DatabaseFileVersion& version)
{
    ListBoxColor = checkedColor(file.ReadInt32Line());
    readFont(file, ListBoxFont);
    for (int field = 0; field < version.FieldsStored(); ++field) {
        FieldColors[field] = checkedColor(file.ReadInt32Line());
        readFont(file, FieldFonts[field]);
    }
}

void DatabaseFieldInfo::WriteCategoryNames(PasswordFile& file) const
{
    // No count is written, so the vector must hold exactly the 32 names that a reader expects of
    // the current version.
    for (const std::string& name : CategoryNames)
        file.WriteTextLine(name);
}

void DatabaseFieldInfo::ReadCategoryNames(PasswordFile& file, const DatabaseFileVersion& version)
{
    // Version 1.05 gives 8 names, 1.10 gives 16 and 1.20 gives 32. The index is not checked here:
    // it relies on CategoryNames having all its entries from the constructor, and after 8 names a
    // fresh object still has "Group 9" onwards.
    for (int i = 0; i < version.CategoryNamesStored(); ++i)
        CategoryNames[static_cast<std::size_t>(i)] = file.ReadTextLine();
}

} // namespace wavenest
