#include "settings/AtomicFile.h"

#include "settings/Errors.h"
#include "settings/InputFile.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavenest {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t FlushSize = 1 << 20;

// A temporary file of the target: its prefix "." + the target's name + ".",
// then the six letters or digits that mkstemp puts in place of "XXXXXX".
bool isTemporaryOf(std::string_view entry, std::string_view prefix)
{
    if (entry.size() != prefix.size() + 6 || !entry.starts_with(prefix))
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes the temporary files that writers of the target left when they
// ended before their commit (killed, power cut). Run under the target's
// lock, which every writer holds while its temporary file exists, so every
// such file found is one whose writer has ended. The folder is read with
// the system's calls, which take no memory of the program's heap (the
// library's directory iterator ends the program when it runs out).
void removeTemporariesIn(const fs::path& folder, const std::string& targetName)
{
    const std::string prefix = "." + targetName + ".";
    DIR* const dir = ::opendir(folder.c_str());
    if (!dir)
        return; // a folder that cannot be listed keeps what it holds
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, prefix))
            continue;
        struct stat info { };
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Makes the rename itself last through a power cut. A file system that
// cannot sync a folder still has the file renamed, so nothing is reported.
void syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    ::close(fd);
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

FileIdentity identityFromStat(const struct stat& info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace

// Writes one block at a time for its writer, so that the making of the next
// block and the copy of this one into the system's cache overlap. After a
// commit it closes the replaced file, whose last close frees its disk space,
// so that the save does not wait for that.
class AtomicFileWriter::BlockThread {
public:
    explicit BlockThread(AtomicFileWriter& writer) : writer_(writer), thread_([this] { Run(); }) { }
    ~BlockThread()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // The errno of the block in flight once it is written (0 when it is).
    int Wait()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        return std::exchange(error_, 0);
    }
    // Call only after Wait.
    void Start(std::string_view bytes) { HandOver(bytes, -1); }
    void Close(int fd) { HandOver({}, fd); }

private:
    void HandOver(std::string_view bytes, int fd)
    {
        {
            std::lock_guard lock(mutex_);
            bytes_ = bytes;
            closeFd_ = fd;
            busy_ = true;
        }
        changed_.notify_all();
    }

    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return busy_ || stop_; });
            if (!busy_)
                return;
            const std::string_view bytes = bytes_;
            const int fd = closeFd_;
            lock.unlock();
            const int error = fd >= 0 ? (::close(fd), 0) : writer_.TryWriteOut(bytes);
            lock.lock();
            error_ = error;
            busy_ = false;
            changed_.notify_all();
        }
    }

    AtomicFileWriter& writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string_view bytes_;
    int closeFd_ = -1;
    bool busy_ = false;
    bool stop_ = false;
    int error_ = 0;
    std::thread thread_; // last, so that it starts with the rest in place
};

std::optional<FileIdentity> identityOf(const std::string& fileName)
{
    struct stat info { };
    if (::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    return identityFromStat(info);
}

void removeLeftTemporaries(const std::string& fileName)
{
    const fs::path target(writeTarget(fileName));
    try {
        const FileLock lock(target.string());
        removeTemporariesIn(folderOf(target), target.filename().string());
    } catch (const InOutError&) {
        // A writer at work still holds the lock, or none can be made here.
    }
}

AtomicFileWriter::AtomicFileWriter() = default;
AtomicFileWriter::~AtomicFileWriter()
{
    Abandon();
    blocks_.reset();
}

std::string writeTarget(const std::string& fileName)
{
    fs::path target(fileName);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    return target.string();
}

void AtomicFileWriter::Open(const std::string& fileName) { OpenHolding(fileName, nullptr); }

void AtomicFileWriter::Open(const std::string& fileName, const FileLock& heldLock) { OpenHolding(fileName, &heldLock); }

void AtomicFileWriter::OpenHolding(const std::string& fileName, const FileLock* heldLock)
{
    Abandon();
    blocks_.reset(); // after the close that the last commit left to it
    if (fileName.empty())
        throw InOutError("No file name was given.");
    const fs::path target(writeTarget(fileName));
    struct stat info { };
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            throw InOutError("Cannot write the file \"" + fileName + "\": it is a folder.");
        if (!S_ISREG(info.st_mode))
            throw InOutError("Cannot write the file \"" + fileName + "\": it is not a regular file.");
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw InOutError("Cannot write the file \"" + fileName + "\": it is read-only.");
        if (::access(target.c_str(), W_OK) != 0)
            throwFileError("Cannot write the file", fileName, errno);
        mode_ = info.st_mode & 07777;
    } else if (errno == ENOENT) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode_ = 0666 & ~mask;
    } else {
        throwFileError("Cannot write the file", fileName, errno);
    }

    if (!heldLock)
        lock_.emplace(target.string());
    const fs::path folder = folderOf(target);
    removeTemporariesIn(folder, target.filename().string());
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        const int error = errno;
        lock_.reset();
        throwFileError("Cannot write the file", fileName, error);
    }
    fd_ = fd;
    tempName_ = pattern;
    target_ = target.string();
    buffer_.clear();
    flushed_ = 0;
    known_.reset();
}

bool isWritableTarget(const std::string& fileName)
{
    struct stat info { };
    if (::stat(fileName.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
        ::access(fileName.c_str(), W_OK) == 0;
}

void AtomicFileWriter::Write(std::string_view bytes)
{
    if (buffer_.capacity() < FlushSize)
        buffer_.reserve(FlushSize + 4096);
    buffer_.append(bytes);
    if (buffer_.size() >= FlushSize)
        Flush();
}

void AtomicFileWriter::WriteBlock(std::string_view bytes)
{
    FinishBlock();
    Flush();
    if (bytes.empty())
        return;
    if (!blocks_)
        blocks_ = std::make_unique<BlockThread>(*this);
    blocks_->Start(bytes);
}

void AtomicFileWriter::FinishBlock()
{
    if (!blocks_)
        return;
    if (const int error = blocks_->Wait())
        throwFileError("Cannot write the file", target_, error);
}

void AtomicFileWriter::Flush()
{
    if (const int error = TryWriteOut(buffer_))
        throwFileError("Cannot write the file", target_, error);
    buffer_.clear();
}

int AtomicFileWriter::TryWriteOut(std::string_view bytes) noexcept
{
    if (bytes.empty())
        return 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    // The block goes to the disk now, while the next one is made, so that the
    // sync of Commit finds little left to wait for (a hint: errors show there).
    ::sync_file_range(fd_, flushed_, static_cast<off_t>(done), SYNC_FILE_RANGE_WRITE);
    flushed_ += static_cast<off_t>(done);
    return 0;
}

void AtomicFileWriter::Commit()
{
    if (fd_ < 0)
        throw InOutError("No file is open for writing.");
    int replaced = -1; // the file being replaced, held open by a writer of blocks
    try {
        FinishBlock();
        Flush();
        struct stat written { };
        if (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd_) != 0 || ::fstat(fd_, &written) != 0)
            throwFileError("Cannot write the file", target_, errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            throwFileError("Cannot write the file", target_, errno);
        // Another program that writes the file holds no lock of ours: what it
        // wrote since the known version stays.
        if (known_) {
            const std::optional<FileIdentity> now = identityOf(target_);
            if (now && *now != *known_)
                throw FileChangedError("The file \"" + target_ + "\" has been changed by another program.");
        }
        if (blocks_)
            replaced = ::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (::rename(tempName_.c_str(), target_.c_str()) != 0)
            throwFileError("Cannot replace the file", target_, errno);
        tempName_.clear();
        committed_ = identityFromStat(written); // a rename keeps what it tells
        known_.reset();
        syncFolder(folderOf(target_));
        lock_.reset();
    } catch (...) {
        if (replaced >= 0)
            ::close(replaced);
        Abandon();
        throw;
    }
    if (replaced >= 0)
        blocks_->Close(replaced);
}

void AtomicFileWriter::Abandon() noexcept
{
    if (fd_ >= 0 || !tempName_.empty())
        blocks_.reset(); // after the block in flight, whose error no longer matters
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.empty()) {
        ::unlink(tempName_.c_str());
        tempName_.clear();
    }
    buffer_.clear();
    known_.reset();
    lock_.reset();
}

FileBytes::~FileBytes()
{
    if (data_)
        ::munmap(data_, capacity_);
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        FileBytes old(std::move(*this));
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void FileBytes::Grow(std::size_t capacity)
{
    void* memory = data_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                         : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw InOutError(std::string("Not enough memory to read the file: ") + std::strerror(errno) + ".");
    data_ = static_cast<char*>(memory);
    capacity_ = capacity;
}

FileBytes FileBytes::Read(const std::string& fileName, std::size_t maxSize)
{
    const FileDescriptor fd = openForReading(fileName);
    struct stat info { };
    if (::fstat(fd.Get(), &info) != 0)
        throwFileError("Cannot read the file", fileName, errno);
    if (static_cast<std::uintmax_t>(info.st_size) > maxSize)
        throw InOutError("Cannot read the file \"" + fileName + "\": it is too large (" + std::to_string(info.st_size) +
                         " bytes).");
    FileBytes bytes;
    const std::size_t page = 4096;
    bytes.Grow(((info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0) / page + 1) * page);
    for (;;) {
        if (bytes.size_ == bytes.capacity_) {
            if (bytes.size_ >= maxSize) // grew while being read
                throw InOutError("Cannot read the file \"" + fileName + "\": it is too large.");
            bytes.Grow(bytes.capacity_ * 2);
        }
        const ssize_t n = ::read(fd.Get(), bytes.data_ + bytes.size_, bytes.capacity_ - bytes.size_);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError("Cannot read the file", fileName, errno);
        }
        if (n == 0)
            break;
        bytes.size_ += static_cast<std::size_t>(n);
    }
    return bytes;
}

std::string readWholeFile(const std::string& fileName) { return std::string(FileBytes::Read(fileName).View()); }

} // namespace wavenest
