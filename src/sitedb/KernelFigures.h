// The kernel's reports of figures by name (/proc/meminfo, /proc/self/status).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wavenest {

inline constexpr const char* KernelMemInfoFile = "/proc/meminfo";
inline constexpr const char* KernelProcessStatusFile = "/proc/self/status";

// The lines "Name:   value kB" of a kernel report. The one reading of these
// files: the about box's free-memory figures and the load's memory check
// both take their figures from here.
class KernelFigures {
public:
    // A value followed by "kB" is taken in bytes, one without a unit as it
    // stands. A line whose value is no whole number, or one too large to
    // hold in bytes, is left out; of a name given twice the last counts.
    static KernelFigures Parse(std::string_view text);
    // The file read afresh to its end (a file of /proc has no size); one
    // that cannot be read gives no figures.
    static KernelFigures Read(const std::string& fileName);

    // The figure of a name; nothing when the report has none.
    std::optional<std::uint64_t> Figure(std::string_view name) const;

private:
    std::map<std::string, std::uint64_t, std::less<>> figures_;
};

} // namespace wavenest
