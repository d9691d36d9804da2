#pragma once

#include "settings/Errors.h"
#include "settings/FileLock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wavenest {

// One version of a file: a safe write makes a new file (another inode), an
// edit in place changes the size or the modification time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The version of the file that the name stands for (a symbolic link is
// followed); nothing when there is no such file or it cannot be looked at.
std::optional<FileIdentity> identityOf(const std::string& fileName);

// A write was to replace a known version of a file, and another program has
// changed the file since: the file stays as that program left it.
class FileChangedError : public InOutError {
public:
    using InOutError::InOutError;
};

// Writes a file safely: the bytes go to a temporary file in the target's
// folder, which replaces the target only on Commit. A write that fails or is
// abandoned leaves the target exactly as it was. Errors raise InOutError.
// From Open to Commit or Abandon the writer holds the target's FileLock, so
// writers of one file take turns; temporary files of the target that earlier
// writers left when they ended without a commit are removed at Open.
class AtomicFileWriter {
public:
    AtomicFileWriter();
    ~AtomicFileWriter(); // abandons an uncommitted file
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the temporary file. Refuses a folder or another target that is
    // not a regular file, a read-only target (one without any write
    // permission, also for a user whom the file system would let write) and
    // a folder without write permission. A symbolic link is followed, so the
    // file it points to is replaced.
    void Open(const std::string& fileName);
    // The same for a caller that already holds the target's lock (to read,
    // change and write the file as one step); the writer takes no lock.
    void Open(const std::string& fileName, const FileLock& heldLock);
    bool IsOpen() const { return fd_ >= 0; }

    // Makes the next Commit replace the target only while it is still that
    // version, checked under the lock just before the rename; a target that
    // is another version raises FileChangedError there (and is left alone),
    // a target that is gone is written. Call after Open.
    void ReplaceOnlyVersion(const FileIdentity& known) { known_ = known; }
    // After a Commit: the version of the file it made.
    const FileIdentity& CommittedIdentity() const { return committed_; }

    // Buffered: bytes are handed to the system in large blocks.
    void Write(std::string_view bytes);
    // For a caller with a buffer of its own: what is buffered, then the
    // bytes, are handed to the system without a copy, by a thread of the
    // writer's own while the caller goes on. The bytes must stay as they are
    // until the next WriteBlock, Commit or Abandon returns; an error of their
    // write is raised there.
    void WriteBlock(std::string_view bytes);

    // Writes what is buffered, syncs, renames the file over the target
    // (keeping the target's permissions) and syncs the folder, so that the
    // new name survives a power cut. After a WriteBlock, the replaced file's
    // disk space is freed by the writer's thread, which the next Open and
    // the writer's end wait for.
    void Commit();
    // Removes the temporary file; the target is untouched.
    void Abandon() noexcept;

private:
    class BlockThread;

    void OpenHolding(const std::string& fileName, const FileLock* heldLock);
    void Flush();
    int TryWriteOut(std::string_view bytes) noexcept; // 0 or the errno
    void FinishBlock(); // waits for the block in flight, raising its error

    std::unique_ptr<BlockThread> blocks_; // from the first WriteBlock to the next Open

    std::optional<FileLock> lock_;
    int fd_ = -1;
    long flushed_ = 0; // bytes handed to the system
    std::string target_;
    std::string tempName_;
    std::string buffer_;
    unsigned mode_ = 0;
    std::optional<FileIdentity> known_;
    FileIdentity committed_;
};

// Removes what AtomicFileWriter::Open removes: the temporary files of the
// file that writers left when they ended before their commit. Under the
// file's lock, so that the temporary file of a writer still at work stays;
// when the lock cannot be had (a writer keeps it, or no lock file can be
// made beside the file), nothing is removed.
void removeLeftTemporaries(const std::string& fileName);

// The file that a write of the name replaces: a symbolic link is followed.
std::string writeTarget(const std::string& fileName);

// True when AtomicFileWriter::Open would take the name: no such file yet, or
// a regular file that may be written.
bool isWritableTarget(const std::string& fileName);

// The bytes of a whole file, in memory of their own (outside the heap, so
// that reading large files leaves the heap as it was).
class FileBytes {
public:
    FileBytes() = default;
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view View() const { return {data_, size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The whole file in one read, opened by openForReading (never waiting
    // on a pipe or device). A missing or unreadable file, a folder or
    // another file that is not a regular one (a device, a pipe), and a file
    // larger than maxSize raise InOutError.
    static FileBytes Read(const std::string& fileName, std::size_t maxSize = std::size_t(1) << 30);

private:
    void Grow(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// The same as a string.
std::string readWholeFile(const std::string& fileName);

} // namespace wavenest
