#pragma once
// How much more memory the program may take: what the system reports as
// available (memory and swap), within the process's own limits.

#include <cstdint>
#include <optional>

namespace wavenest {

// The bytes the program may still take; nothing when the system does not
// say (then no limit is assumed).
std::optional<std::uint64_t> availableMemory();

// Caps what availableMemory reports (nothing: no cap), for a program or a
// test that keeps loads small.
void setMemoryCap(std::optional<std::uint64_t> bytes);

} // namespace wavenest
