#pragma once

#include <cstdint>
#include <string>

namespace wavenest {

// A window's placement: show state, minimised and maximised positions and
// the normal (restored) rectangle, in the fields of the platform record.
struct WindowPlacement {
    std::uint16_t length = 22;
    std::uint16_t flags = 0;
    std::uint16_t showCmd = 0;
    std::int16_t minX = 0;
    std::int16_t minY = 0;
    std::int16_t maxX = 0;
    std::int16_t maxY = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    bool operator==(const WindowPlacement&) const = default;
};

// Values of WindowPlacement::showCmd and ::flags.
namespace ShowCommand {
inline constexpr std::uint16_t Hide = 0;
inline constexpr std::uint16_t ShowNormal = 1;
inline constexpr std::uint16_t ShowMinimized = 2;
inline constexpr std::uint16_t ShowMaximized = 3;
} // namespace ShowCommand
namespace PlacementFlags {
inline constexpr std::uint16_t SetMinPosition = 1;
inline constexpr std::uint16_t RestoreToMaximized = 2;
} // namespace PlacementFlags

// The window a TPlacement places: the window system's side (a Qt window in
// the program, a fake in tests).
class PlacementWindow {
public:
    virtual ~PlacementWindow() = default;
    // Fills the record; false when the placement cannot be had.
    virtual bool GetWindowPlacement(WindowPlacement& placement) = 0;
    virtual void SetWindowPlacement(const WindowPlacement& placement) = 0;
    // The owner form's name, the default section.
    virtual std::string OwnerName() const = 0;
};

// Remembers where its window was: writes the window's placement into a
// section of a profile file and puts it back later. The owner decides when.
// Keys, in order: PlaceFlags, PlaceShowCmd, PlaceMinPosX, PlaceMinPosY,
// PlaceMaxPosX, PlaceMaxPosY, PlaceNormPosL, PlaceNormPosT, PlaceNormPosR,
// PlaceNormPosB.
class TPlacement {
public:
    // Section := the owner's name.
    explicit TPlacement(PlacementWindow& owner);
    // A stored file name and section, as a form sets them after creation;
    // an empty section keeps the owner's name.
    TPlacement(PlacementWindow& owner, std::string iniFileName, std::string section);
    virtual ~TPlacement();

    TPlacement(const TPlacement&) = delete;
    TPlacement& operator=(const TPlacement&) = delete;

    // Empty = the component does nothing. Cut to 255 characters.
    const std::string& IniFileName() const { return iniFileName_; }
    void SetIniFileName(std::string fileName);
    const std::string& Section() const { return section_; }
    void SetSection(std::string section);

    // Takes the owner's placement and writes all ten keys. A failed
    // GetWindowPlacement raises SilentAbort "Unable to retrieve window
    // placement" and writes nothing; a refused write raises the settings
    // file's InOutError, the keys before it staying written.
    virtual void SavePlacement();
    // Reads the ten keys (absent or unreadable ones take their defaults) and
    // applies them when left < right; otherwise the window keeps its place.
    // A value outside its range raises RangeError and applies nothing.
    virtual void RestorePlacement();

private:
    PlacementWindow& owner_;
    std::string iniFileName_;
    std::string section_;
};

} // namespace wavenest
