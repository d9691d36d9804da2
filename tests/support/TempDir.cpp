/*
 * Gives a test its own current folder and reads or writes whole files as bytes. The constructor
 * remembers the old current folder before it moves into the new one, and the destructor goes back
 * before it deletes.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace wavenest::test {

TempCurrentDir::TempCurrentDir() : previous_(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "wavenest-test-XXXXXX").string();
    // mkdtemp makes the folder and writes its final name over the X's in pattern.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempCurrentDir::~TempCurrentDir()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // A test may have taken away rights on the folder, and without them its entries could not be
    // removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string readFileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace wavenest::test
