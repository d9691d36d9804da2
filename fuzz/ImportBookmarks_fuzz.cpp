// Bookmark and hotlist files of any content: both readers and the whole
// import must end without crash, hang or unbounded memory.
#include "sitedb/BookmarkReaders.h"
#include "sitedb/Database.h"
#include "sitedb/ImportDialog.h"
#include "sitedb/SiteRecords.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Answers the import's dialog calls by doing nothing, so an input runs through without waiting for
// a user.
class NullDialog : public wavenest::ImportDialog {
public:
    void AddImportTitle(const std::string&) override { }
    void InitImportDialog(std::uint8_t, wavenest::Database&) override { }
    void SiteLimitReached() override { }
    void showModal() override { }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace wavenest;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Each input goes through both readers, with a new database each time so that sites from the
    // first pass cannot affect the second.
    for (const bool mosaic : {false, true}) {
        Database db;
        // One site is there beforehand, so the import does not run against an empty database.
        db.AddWWWSite(
            std::make_shared<WWWInfo>("Known site", "http://known.example/", "--", "--", std::vector<std::string>{"--"},
                                      std::vector<UserFieldInfo>{UserFieldInfo(), UserFieldInfo()}, 5, 80, 0, 0));
        std::istringstream in(bytes);
        std::string firstLine;
        // The first line is taken off the stream, so the import starts reading at the second.
        std::getline(in, firstLine);
        NullDialog dialog;
        db.ImportBookmarks(mosaic, 0, in, dialog);
    }
    return 0;
}
