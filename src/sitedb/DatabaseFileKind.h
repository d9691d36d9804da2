#pragma once

#include <string>

namespace wavenest {

// Whether an existing file is one the program takes for a site database, so
// that nothing else (a site list) is ever written over it: a file whose name
// ends in ".sdb" in any letter case, or whose first lines are those of a
// database file (an empty header line and the version numbers of an
// unprotected file, or the header of a protected one in the line-safe form).
// A missing or unreadable file, and one that is not a regular file, is not
// one. Reads at most the first few hundred bytes and never blocks.
bool IsSiteDatabaseFile(const std::string& fileName);

} // namespace wavenest
