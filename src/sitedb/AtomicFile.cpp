/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target, so the
 * old content stays in place until the new one is complete. The calls go Open, Write as often as
 * needed, then Commit; bytes gather in a buffer that is flushed when large and once more at the
 * commit. Abandon closes and removes unfinished work, and also runs from the destructor, at a new
 * Open and after a failed Commit. ReadWholeFile stands apart and loads a file into a string.
 */
#include "sitedb/AtomicFile.h"

#include "settings/Errors.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavenest {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFlushSize = 1 << 20;

[[noreturn]] void fail(const std::string& what, const std::string& fileName, int error)
{
    throw InOutError(what + " \"" + fileName + "\": " + std::strerror(error) + ".");
}

// Closes the descriptor on every way out of ReadWholeFile, throws included; a copy would close the
// same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
private:
    int fd_;
};

} // namespace

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

void AtomicFileWriter::Open(const std::string& fileName)
{
    Abandon();
    if (fileName.empty())
        throw InOutError("No file name was given.");
    fs::path target(fileName);
    std::error_code ec;
    // A rename over a symbolic link would replace the link itself, so the file it leads to becomes
    // the target.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            throw InOutError("Cannot write the file \"" + fileName + "\": it is a folder.");
        // The rename asks for rights on the folder, not on the file, so without this test a
        // read-only file would be replaced.
        if (::access(target.c_str(), W_OK) != 0)
            fail("Cannot write the file", fileName, errno);
        mode_ = info.st_mode & 07777;
    } else if (errno == ENOENT) {
        // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    } else {
        fail("Cannot write the file", fileName, errno);
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The same folder keeps both names on one file system, which rename requires; mkstemp writes
    // the real name over the X's.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail("Cannot write the file", fileName, errno);
    fd_ = fd;
    tempName_ = pattern;
    target_ = target.string();
    buffer_.clear();
    buffer_.reserve(kFlushSize + 4096);
}

void AtomicFileWriter::Write(std::string_view bytes)
{
    buffer_.append(bytes);
    FlushIfFull();
}

void AtomicFileWriter::FlushIfFull()
{
    if (buffer_.size() >= kFlushSize)
        flush();
}

void AtomicFileWriter::flush()
{
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write the file", target_, errno);
        }
        // A write may take fewer bytes than asked, so the loop goes on from there.
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        throw InOutError("No file is open for writing.");
    try {
        flush();
        // mkstemp gives access to the owner only, hence the mode; the data is forced to disk
        // before the rename makes it visible.
        if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd_) != 0)
            fail("Cannot write the file", target_, errno);
        const int fd = fd_;
        // Cleared before the close, so that Abandon does not close the number again if it fails.
        fd_ = -1;
        if (::close(fd) != 0)
            fail("Cannot write the file", target_, errno);
        if (::rename(tempName_.c_str(), target_.c_str()) != 0)
            fail("Cannot replace the file", target_, errno);
        tempName_.clear();
    } catch (...) {
        Abandon();
        throw;
    }
}

void AtomicFileWriter::Abandon() noexcept
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty()) {
        ::unlink(tempName_.c_str());
        tempName_.clear();
    }
    buffer_.clear();
}

std::string ReadWholeFile(const std::string& fileName)
{
    if (fileName.empty())
        throw InOutError("No file name was given.");
    const FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        fail("Cannot open the file", fileName, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail("Cannot read the file", fileName, errno);
    if (S_ISDIR(info.st_mode))
        throw InOutError("Cannot read the file \"" + fileName + "\": it is a folder.");
    std::string bytes;
    std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    // The extra byte lets a file of the reported size meet its end without growing the buffer; a
    // reported size of 0 starts with one byte and doubles.
    bytes.resize(size + 1);
    std::size_t done = 0;
    for (;;) {
        // A read with no room left would return 0 and pass for the end of the file.
        if (done == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot read the file", fileName, errno);
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace wavenest
