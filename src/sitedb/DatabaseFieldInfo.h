#pragma once

#include "sitedb/FontInfo.h"
#include "sitedb/ProgramVersion.h"
#include "sitedb/SiteTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wavenest {

class PasswordFile;

// The version of a database file being read (major, minor, reserved).
struct DatabaseFileVersion {
    std::int16_t major = ProgramVersionMajor;
    std::int16_t minor = ProgramVersionMinor;
    std::int16_t reserved = 0;

    bool HasSiteTypes() const { return major > 1 || minor >= 20; }
    // 8, 16 or 32 category names.
    int CategoryNamesStored() const { return (major > 1 || minor >= 20) ? 32 : (minor >= 10 ? 16 : 8); }
    // Fields 0..11 or 0..12 in the font and label sections.
    int FieldsStored() const { return (major > 1 || minor >= 11) ? 13 : 12; }
};
// The version a saved file carries: the program's.
inline constexpr DatabaseFileVersion CurrentFileVersion{ProgramVersionMajor, ProgramVersionMinor, 0};

// How the fields of the sites are presented, and the category names: a label
// and a visibility flag per (site type 0..10, field 0..12), a label colour
// and a font per field for all types, the site list's colour and font.
// A site type outside 0..10, a field outside 0..12 or a colour outside the
// colour range raises RangeError; a category outside 0..31 raises ListError;
// nothing is stored then.
class DatabaseFieldInfo {
public:
    static constexpr int TextLimit = FieldLengthLimits::TextLine; // labels and category names, characters

    DatabaseFieldInfo(); // the defaults
    virtual ~DatabaseFieldInfo() = default;
    DatabaseFieldInfo(const DatabaseFieldInfo&) = default;
    DatabaseFieldInfo& operator=(const DatabaseFieldInfo&) = default;

    const std::string& GetFieldLabel(SiteType siteType, SiteField field) const;
    void SetFieldLabel(SiteType siteType, SiteField field, std::string_view text);
    bool GetFieldVisible(SiteType siteType, SiteField field) const;
    void SetFieldVisible(SiteType siteType, SiteField field, bool visible);

    ColorValue GetFieldColor(SiteField field) const;
    void SetFieldColor(SiteField field, ColorValue color);
    // The field's own font: changing it changes the layout.
    FontInfo& GetFieldFont(SiteField field);
    const FontInfo& GetFieldFont(SiteField field) const;
    void SetFieldFont(SiteField field, const FontInfo& font); // copies

    ColorValue GetListBoxColor() const { return ListBoxColor; }
    void SetListBoxColor(ColorValue color);
    FontInfo& GetListBoxFont() { return ListBoxFont; }
    const FontInfo& GetListBoxFont() const { return ListBoxFont; }
    void SetListBoxFont(const FontInfo& font) { ListBoxFont.Assign(font); }

    const std::string& GetCategoryName(int category) const;
    void SetCategoryName(int category, std::string_view text);

    // Sections of the database file.
    void WriteFieldLabels(PasswordFile& file, SiteType siteType) const;
    void ReadFieldLabels(PasswordFile& file, SiteType siteType, const DatabaseFileVersion& version);
    void WriteFonts(PasswordFile& file) const;
    void ReadFonts(PasswordFile& file, const DatabaseFileVersion& version);
    void WriteCategoryNames(PasswordFile& file) const;
    void ReadCategoryNames(PasswordFile& file, const DatabaseFileVersion& version);

    bool operator==(const DatabaseFieldInfo&) const = default;

protected:
    using LabelRow = std::array<std::string, SiteFields::Count>;
    using VisibleRow = std::array<bool, SiteFields::Count>;

    std::array<LabelRow, SiteTypes::TableSize> FieldLabels{};
    std::array<VisibleRow, SiteTypes::TableSize> FieldVisible{};
    std::array<ColorValue, SiteFields::Count> FieldColors{};
    std::array<FontInfo, SiteFields::Count> FieldFonts{};
    ColorValue ListBoxColor = 0;
    FontInfo ListBoxFont;
    std::vector<std::string> CategoryNames; // always CategoryCount entries
};

// The default labels by field, before the per-type labels replace some.
extern const std::array<std::string_view, SiteFields::Count> DefaultFieldLabels;

} // namespace wavenest
