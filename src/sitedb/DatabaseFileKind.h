#pragma once

#include "settings/Errors.h"

#include <string>

namespace wavenest {

// A file that can be read but is no site database.
class NotSiteDatabaseError : public InOutError {
public:
    using InOutError::InOutError;
};

// A site database begins with a header line, then the three version numbers
// (a major version of 1 or more), each line ended by LF or CR LF. An empty
// header is an unprotected file's; any other header is a protected file's,
// and the password that it stores (in the line-safe or the plain scheme)
// must restore the version lines. Only the first few kilobytes are read, and
// nothing is ever waited on.

// For opening, before any password is asked: a missing or unreadable file, a
// folder, a pipe or a device raises openForReading's InOutError; a file that
// can be read but does not begin as a site database raises
// NotSiteDatabaseError.
void requireSiteDatabase(const std::string& fileName);

// For the targets of other files (a site list): true for a file that is a
// site database by its content, and for any existing regular file named
// "*.sdb" in any letter case, whatever it holds, so that nothing is ever
// written over a file the user keeps as a database. A missing or unreadable
// file, and one that is not a regular file, is not one.
bool mayBeSiteDatabase(const std::string& fileName);

} // namespace wavenest
