#pragma once
// The fuzz targets' folder of their own for the files they write: on a RAM
// file system where there is one (/dev/shm), so that the writes of every
// input cost no disk, else in the system's temporary folder. It goes with
// its contents when the fuzzer ends through exit(), as libFuzzer does after
// -max_total_time or -runs; its name holds the process id, so that a script
// can remove the folder of a fuzzer that crashed.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace wavenest::fuzz {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::error_code error;
        const std::filesystem::path ram("/dev/shm");
        const std::filesystem::path base = std::filesystem::is_directory(ram, error) && ::access(ram.c_str(), W_OK) == 0
            ? ram
            : std::filesystem::temp_directory_path();
        std::string pattern = (base / ("wavenest-fuzz-" + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The one folder of the fuzzer, made at its first use.
inline const ScratchFolder& scratchFolder()
{
    static const ScratchFolder folder;
    return folder;
}

// Puts the bytes into the file, replacing what it held.
inline void writeInput(const std::string& fileName, const char* data, std::size_t size)
{
    std::FILE* out = std::fopen(fileName.c_str(), "wb");
    if (!out || (size && std::fwrite(data, 1, size, out) != size) || std::fclose(out) != 0)
        std::abort();
}

} // namespace wavenest::fuzz
