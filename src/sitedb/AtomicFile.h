#pragma once

#include <string>
#include <string_view>

namespace wavenest {

// Writes a file safely: the bytes go to a temporary file in the target's
// folder, which replaces the target only on Commit. A write that fails or is
// abandoned leaves the target exactly as it was. Errors raise InOutError.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter(); // abandons an uncommitted file
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file. Refuses a folder, a read-only target and a
    // folder without write permission. A symbolic link is followed, so the
    // file it points to is replaced.
    void Open(const std::string& fileName);
    bool IsOpen() const { return fd_ >= 0; }

    // Buffered: bytes are handed to the system in large blocks.
    void Write(std::string_view bytes);
    std::string& Buffer() { return buffer_; } // append, then call FlushIfFull
    void FlushIfFull();

    // Writes what is buffered, syncs, and renames the file over the target
    // (keeping the target's permissions).
    void Commit();
    // Removes the temporary file; the target is untouched.
    void Abandon() noexcept;

private:
    void flush();

    int fd_ = -1;
    std::string target_;
    std::string tempName_;
    std::string buffer_;
    unsigned mode_ = 0;
};

// The whole file in one read. A missing or unreadable file, or a folder,
// raises InOutError.
std::string ReadWholeFile(const std::string& fileName);

} // namespace wavenest
