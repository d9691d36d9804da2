/*
 * Saves a window's placement as ten integer keys in one section of a profile file and restores it
 * from them. The Keys table drives both directions: fieldsOf supplies the values to write, and
 * readChecked fetches and range-checks each one on the way back. The window is reached only
 * through PlacementWindow, held by reference, so it must outlive the TPlacement. Without a file
 * name both operations return at once.
 */
#include "settings/Placemnt.h"

#include "settings/Checked.h"
#include "settings/Errors.h"
#include "settings/ProfileFile.h"
#include "settings/Utf8Text.h"

#include <array>
#include <cstdint>
#include <limits>

namespace wavenest {

namespace {

constexpr std::size_t TextLimit = 255;

// The ten keys in the order they are read and written, with the field each
// one holds, its default and whether it is unsigned.
struct PlacementKey {
    const char* name;
    bool isUnsigned;
    std::int64_t defaultValue;
};

// The position in this table ties a key to its field: fieldsOf and the v[0] to v[9] assignments in
// RestorePlacement use the same order, so a change here must be made in all three.
constexpr std::array<PlacementKey, 10> Keys = {{
    {"PlaceFlags", true, 0},
    {"PlaceShowCmd", true, 1},
    {"PlaceMinPosX", false, 0},
    {"PlaceMinPosY", false, 0},
    {"PlaceMaxPosX", false, 0},
    {"PlaceMaxPosY", false, 0},
    {"PlaceNormPosL", false, 0},
    {"PlaceNormPosT", false, 0},
    {"PlaceNormPosR", false, 0},
    {"PlaceNormPosB", false, 0},
}};

std::array<std::int64_t, 10> fieldsOf(const WindowPlacement& p)
{
    return {p.flags, p.showCmd, p.minX, p.minY, p.maxX, p.maxY, p.left, p.top, p.right, p.bottom};
}

// Narrows by the key's signedness: -1 is accepted for PlaceMinPosX but raises RangeError for
// PlaceFlags. Text that is no integer has already become the default, while a number beyond 64
// bits raises inside ReadInteger.
std::int64_t readChecked(const ProfileSnapshot& file, const std::string& section, const PlacementKey& key)
{
    const std::int64_t value = file.ReadInteger(section, key.name, key.defaultValue);
    if (key.isUnsigned)
        return checkedNarrow<std::uint16_t>(value, key.name);
    return checkedNarrow<std::int16_t>(value, key.name);
}

} // namespace

TPlacement::TPlacement(PlacementWindow& owner) : owner_(owner) { SetSection(owner_.OwnerName()); }

TPlacement::TPlacement(PlacementWindow& owner, std::string iniFileName, std::string section) : TPlacement(owner)
{
    SetIniFileName(std::move(iniFileName));
    if (!section.empty())
        SetSection(std::move(section));
}

TPlacement::~TPlacement() = default;

void TPlacement::SetIniFileName(std::string fileName) { iniFileName_ = utf8Left(fileName, TextLimit); }

void TPlacement::SetSection(std::string section) { section_ = utf8Left(section, TextLimit); }

void TPlacement::SavePlacement()
{
    if (iniFileName_.empty())
        return;
    WindowPlacement placement;
    placement.length = 22;
    if (!owner_.GetWindowPlacement(placement))
        throw SilentAbort("Unable to retrieve window placement");
    // Each WriteInteger below locks, rereads and, if its line changes, replaces the file on its
    // own. A key line that already reads the same causes no rewrite.
    ProfileFile file(iniFileName_);
    const auto values = fieldsOf(placement);
    for (std::size_t i = 0; i < Keys.size(); ++i)
        file.WriteInteger(section_, Keys[i].name, values[i]);
}

void TPlacement::RestorePlacement()
{
    if (iniFileName_.empty())
        return;
    // One snapshot serves all ten reads, so the values come from the same state of the file even
    // if another program writes meanwhile.
    const ProfileSnapshot file = ProfileFile(iniFileName_).Snapshot();
    std::array<std::int64_t, 10> v{};
    for (std::size_t i = 0; i < Keys.size(); ++i)
        v[i] = readChecked(file, section_, Keys[i]);
    WindowPlacement placement;
    placement.length = 22;
    // The casts lose nothing, because readChecked has already held every value to its 16-bit
    // range.
    placement.flags = static_cast<std::uint16_t>(v[0]);
    placement.showCmd = static_cast<std::uint16_t>(v[1]);
    placement.minX = static_cast<std::int16_t>(v[2]);
    placement.minY = static_cast<std::int16_t>(v[3]);
    placement.maxX = static_cast<std::int16_t>(v[4]);
    placement.maxY = static_cast<std::int16_t>(v[5]);
    placement.left = static_cast<std::int16_t>(v[6]);
    placement.top = static_cast<std::int16_t>(v[7]);
    placement.right = static_cast<std::int16_t>(v[8]);
    placement.bottom = static_cast<std::int16_t>(v[9]);
    // With no stored keys both edges default to 0, and 0 < 0 fails, so a first run leaves the
    // window alone; 100 and 740 would be applied.
    if (placement.left < placement.right)
        owner_.SetWindowPlacement(placement);
}

} // namespace wavenest
