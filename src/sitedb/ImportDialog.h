#pragma once

#include <cstdint>
#include <string>

namespace wavenest {

class Database;

// The dialog in which the user keeps imported sites in chosen categories;
// the sites still listed when it is closed with "Done" are removed.
class ImportDialog {
public:
    virtual ~ImportDialog() = default;
    virtual void AddImportTitle(const std::string& title) = 0;
    virtual void InitImportDialog(std::uint8_t category, Database& database) = 0;
    // The import stopped at a bookmark that the database had no room for
    // (MaxSites); called after InitImportDialog, before ShowModal.
    virtual void SiteLimitReached() = 0;
    virtual void ShowModal() = 0;
    // The file holds no bookmark at all (not even a known one): called in
    // place of InitImportDialog and ShowModal, so that the user is told
    // rather than shown an empty dialog.
    virtual void NoBookmarksFound() { }
};

} // namespace wavenest
