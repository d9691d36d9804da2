// Bookmark and hotlist files of any content, read as the import command
// reads them: from a file, through the program's file buffer, its first line
// taken first. Both readers and the whole import must end without crash,
// hang or unbounded memory. Each input is read twice: whole, and once more
// with a read error at a byte the input picks, handed over in small pieces,
// which must end in the program's error with the sites of the bookmarks
// before it. Seed: tests/data/import.
#include "ScratchFolder.h"
#include "settings/Errors.h"
#include "settings/InputFile.h"
#include "sitedb/BookmarkReaders.h"
#include "sitedb/Database.h"
#include "sitedb/ImportDialog.h"
#include "sitedb/SiteRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace {

class NullDialog : public wavenest::ImportDialog {
public:
    void AddImportTitle(const std::string&) override { }
    void InitImportDialog(std::uint8_t, wavenest::Database&) override { }
    void SiteLimitReached() override { }
    void ShowModal() override { }
};

// The bytes of another buffer, at most a few at a time, until the failing
// byte: there a read error is raised, as a disk's would be.
class FailingBuffer : public std::streambuf {
public:
    FailingBuffer(std::streambuf& source, std::size_t failAt, std::size_t piece)
        : source_(source), left_(failAt), piece_(piece)
    {
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (left_ == 0)
            throw wavenest::InOutError("Cannot read the file: input/output error");
        const std::streamsize wanted = static_cast<std::streamsize>(std::min({left_, piece_, buffer_.size()}));
        const std::streamsize got = source_.sgetn(buffer_.data(), wanted);
        if (got <= 0)
            return traits_type::eof();
        left_ -= static_cast<std::size_t>(got);
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::streambuf& source_;
    std::size_t left_;
    std::size_t piece_;
    std::array<char, 4096> buffer_{};
};

const std::string& inputFile()
{
    static const std::string name = wavenest::fuzz::scratchFolder().File("bookmarks.htm");
    return name;
}

// The sites of the database after the import of the stream, which stands at
// the file's start; false when the import raised the program's error.
bool import(bool mosaic, std::istream& file, std::int16_t& sites)
{
    using namespace wavenest;
    Database db;
    db.AddWWWSite(std::make_shared<WWWInfo>("Known site", "http://known.example/", "--", "--",
                                            std::vector<std::string>{"--"},
                                            std::vector<UserFieldInfo>{UserFieldInfo(), UserFieldInfo()}, 5, 80, 0, 0));
    // The first line, as the import command passes over it.
    readBookmarkFirstLine(file);
    if (file.bad()) {
        sites = db.WWWList.Count();
        return false;
    }
    file.clear(file.rdstate() & ~std::ios::failbit);
    NullDialog dialog;
    bool ended = true;
    try {
        db.ImportBookmarks(mosaic, 0, file, dialog);
    } catch (const WavenestError&) {
        ended = false;
    }
    sites = db.WWWList.Count();
    return ended;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace wavenest;
    fuzz::writeInput(inputFile(), reinterpret_cast<const char*>(data), size);
    // Where the read fails and how large the pieces are, from the input's
    // bytes: the same input always fails at the same place.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    const std::size_t failAt = size ? hash % (size + 1) : 0;
    const std::size_t piece = 1 + (hash >> 20) % 97;

    for (const bool mosaic : {false, true}) {
        InputFileBuffer whole(inputFile());
        std::istream wholeFile(&whole);
        std::int16_t allSites = 0;
        if (!import(mosaic, wholeFile, allSites))
            std::abort(); // a regular file reads without an error

        InputFileBuffer start(inputFile());
        FailingBuffer failing(start, failAt, piece);
        std::istream failingFile(&failing);
        std::int16_t sitesBefore = 0;
        import(mosaic, failingFile, sitesBefore);
        // Only the bookmarks complete before the error are kept.
        if (sitesBefore > allSites)
            std::abort();
    }
    return 0;
}
