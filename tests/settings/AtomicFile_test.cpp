#include "settings/AtomicFile.h"
#include "settings/Errors.h"
#include "settings/InputFile.h"

#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <istream>
#include <vector>

using namespace wavenest;
using namespace wavenest::test;

namespace fs = std::filesystem;

namespace {

struct AtomicFileTest : ::testing::Test {
    TempCurrentDir dir;

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

void save(const std::string& fileName, const std::string& bytes)
{
    AtomicFileWriter file;
    file.Open(fileName);
    file.Write(bytes);
    file.Commit();
}

} // namespace

TEST_F(AtomicFileTest, PipesAndDevicesAreRefusedWithoutBeingWaitedOn)
{
    makeNamedPipe("pipe");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> read;
    };
    const Case readers[] = {
        {"whole file", [](const std::string& name) { (void)FileBytes::Read(name); }},
        {"stream",
         [](const std::string& name) {
             InputFileBuffer buffer(name);
             std::istream in(&buffer);
             (void)in.get();
         }},
    };
    for (const Case& reader : readers) {
        for (const std::string name : {"pipe", "/dev/null"}) {
            std::string message = "no error";
            const bool inTime = returnsWithoutAWriter("pipe", [&] {
                try {
                    reader.read(name);
                } catch (const InOutError& error) {
                    message = error.what();
                }
            });
            EXPECT_TRUE(inTime) << reader.name << ", " << name << ": waited for a writer";
            EXPECT_EQ(message, "Cannot read the file \"" + name + "\": it is not a regular file.")
                << reader.name << ", " << name;
        }
    }
    EXPECT_THROW(save("pipe", "x"), InOutError);
    EXPECT_EQ(fs::status("pipe").type(), fs::file_type::fifo);
}

TEST_F(AtomicFileTest, StreamReadsTheWholeFileInBlocks)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 200000; ++i)
        bytes += std::to_string(i) + '\n';
    writeFileBytes("big.txt", bytes);
    InputFileBuffer buffer("big.txt");
    std::istream in(&buffer);
    const std::string back{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(back == bytes);
    EXPECT_THROW(InputFileBuffer("missing.txt"), InOutError);
}
