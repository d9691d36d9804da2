// Feeds arbitrary bytes to Database::LoadFromFile: every input must end in
// a loaded database, a refused password or one of the program's errors.

#include "ScratchFolder.h"
#include "settings/Errors.h"
#include "sitedb/AtomicFile.h"
#include "sitedb/Database.h"
#include "sitedb/PasswordPrompt.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The seed corpus's protected files use this password.
class FuzzPrompt : public wavenest::PasswordPrompt {
public:
    std::optional<std::string> AskPassword() override { return std::string("fuzz"); }
};

const std::string& inputFile()
{
    static const std::string name = wavenest::fuzz::scratchFolder().File("input.sdb");
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wavenest::Database database;
    static FuzzPrompt prompt;
    database.DataFile.SetPasswordPrompt(&prompt);
    database.DataFile.SetPassword("");
    wavenest::fuzz::writeInput(inputFile(), reinterpret_cast<const char*>(data), size);
    try {
        if (database.LoadFromFile(inputFile(), nullptr) != 0)
            return 0;
    } catch (const wavenest::WavenestError&) {
        // a damaged file: reported, nothing changed
        return 0;
    }
    // What loads must save, and the saved file must read back to the same
    // file: a save, a load and a second save give identical bytes.
    const std::string first = inputFile() + ".1";
    const std::string second = inputFile() + ".2";
    database.SaveToFile(first, nullptr);
    wavenest::Database copy;
    copy.DataFile.SetPassword(database.DataFile.GetPassword());
    if (copy.LoadFromFile(first, nullptr) != 0)
        std::abort();
    copy.SaveToFile(second, nullptr);
    if (wavenest::readWholeFile(first) != wavenest::readWholeFile(second))
        std::abort();
    return 0;
}
