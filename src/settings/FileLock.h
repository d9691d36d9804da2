#pragma once

#include <string>

namespace wavenest {

// Serialises the writers of one file across processes, as the read, change
// and write of a file by two programs at once would otherwise lose one
// program's change. The lock is held on a lock file beside the file, "." +
// its name in lower case + ".lock", which is removed again when the lock is
// let go and no other writer waits for it; a lock file left by a program
// that ended while holding it is simply taken over. The file itself is not
// locked, since a safe write replaces it by another file.
//
// Writers take turns: a writer that waits gets the lock when the writer
// holding it lets it go, before that writer can take it again, so a program
// that writes without a pause keeps nobody waiting longer than its write.
class FileLock {
public:
    // Waits for the lock, at most ten seconds; a lock that stays taken, or
    // a lock file that cannot be made, raises InOutError.
    explicit FileLock(const std::string& fileName);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The file the lock is for.
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    std::string lockName_;
    int fd_ = -1;
};

// The name of the lock file of a file.
std::string lockFileName(const std::string& fileName);

} // namespace wavenest
