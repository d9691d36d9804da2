#include "settings/FileLock.h"

#include "settings/Errors.h"
#include "settings/Utf8Text.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavenest {

namespace {

constexpr auto kLongestWait = std::chrono::seconds(10);

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

std::string LockFileName(const std::string& fileName)
{
    const std::filesystem::path path(fileName);
    // In lower case, so that the spellings of a name that the settings layer
    // finds without regard to case share one lock.
    return (path.parent_path() / ("." + asciiLower(path.filename().string()) + ".lock")).string();
}

FileLock::FileLock(const std::string& fileName) : fileName_(fileName), lockName_(LockFileName(fileName))
{
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        const int fd = ::open(lockName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd < 0)
            ThrowFileError("Cannot write the file", fileName_, errno);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the lock file after this
            // open: a lock on a removed file locks out nobody.
            struct stat held { };
            struct stat named { };
            if (::fstat(fd, &held) == 0 && ::stat(lockName_.c_str(), &named) == 0 && sameFile(held, named)) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            ThrowFileError("Cannot write the file", fileName_, error);
        if (std::chrono::steady_clock::now() >= deadline)
            throw InOutError("Cannot write the file \"" + fileName_ + "\": another program keeps writing it.");
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
}

FileLock::~FileLock()
{
    // Removed while still held, so that the next writer cannot lock a file
    // that is about to go.
    ::unlink(lockName_.c_str());
    ::close(fd_);
}

} // namespace wavenest
