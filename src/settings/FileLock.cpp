#include "settings/FileLock.h"

#include "settings/Errors.h"
#include "settings/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavenest {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto LongestWait = std::chrono::seconds(10);

// The lock is two bytes of the lock file, locked by open file description
// (F_OFD_SETLK): such a lock belongs to one open of the file, is let go
// with its close, also when a program ends, and shuts out every other open,
// also one of the same process. The writer waiting next holds the turnstile
// while it waits for the lock, so the writer that lets the lock go cannot
// take it again before that waiter has it; a holder that finds the
// turnstile taken knows that a writer waits, and keeps the lock file for it.
constexpr off_t TurnstileByte = 0;
constexpr off_t LockByte = 1;

// A wait that nothing wakes (a lock let go on another machine of a network
// file system, a program that ended) still looks again this often.
constexpr std::chrono::milliseconds Recheck(100);
constexpr std::chrono::milliseconds RecheckUnwatched(5);

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the open file is the one the name gives now.
bool isNamedFile(int fd, const std::string& name)
{
    struct stat held { };
    struct stat named { };
    return ::fstat(fd, &held) == 0 && ::stat(name.c_str(), &named) == 0 && sameFile(held, named);
}

// 0, EAGAIN when another open holds the bytes, or the errno. A length of 0
// reaches to the end of any file.
int setLock(int fd, short type, off_t byte, off_t length = 1)
{
    struct flock lock { };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = length;
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EACCES || errno == EAGAIN)
            return EAGAIN;
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The inotify instance of a thread, kept for the thread's life: the close
// of an instance that has watched a file waits some milliseconds for the
// kernel. A child process makes its own, as the one it was given is its
// parent's too.
class Notifier {
public:
    Notifier() = default;
    ~Notifier()
    {
        if (fd_ >= 0 && owner_ == ::getpid())
            ::close(fd_);
    }
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // -1 when the system has no instance left.
    int Get()
    {
        if (fd_ < 0 || owner_ != ::getpid()) {
            fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            owner_ = ::getpid();
        }
        return fd_;
    }

private:
    int fd_ = -1;
    pid_t owner_ = 0;
};

thread_local Notifier threadNotifier;

// Waits for the bytes of one open lock file until a deadline. The wait is
// woken when another program opens, closes or removes the lock file (its
// holder lets the lock go by unlocking, then closing); without inotify the
// wait looks again at short intervals.
class LockWait {
public:
    LockWait(int fd, const std::string& lockName, Clock::time_point deadline, const std::string& fileName)
        : fd_(fd), lockName_(lockName), deadline_(deadline), fileName_(fileName)
    {
    }
    ~LockWait()
    {
        if (watch_ >= 0)
            ::inotify_rm_watch(notifier_, watch_);
        Drain();
    }
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // The byte locked; false when the deadline passed first.
    bool Lock(off_t byte)
    {
        for (;;) {
            Drain();
            const int error = setLock(fd_, F_WRLCK, byte);
            if (error == 0)
                return true;
            if (error != EAGAIN)
                throwFileError("Cannot write the file", fileName_, error);
            if (Clock::now() >= deadline_)
                return false;
            // Watched from the first wait on; the lock is looked at again
            // once watched, so that a release just before is not missed.
            if (!watched_) {
                Watch();
                continue;
            }
            Wait();
        }
    }

private:
    void Watch()
    {
        watched_ = true;
        notifier_ = threadNotifier.Get();
        if (notifier_ < 0)
            return;
        constexpr std::uint32_t Events =
            IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
        // The open file itself, also once its name is gone.
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        watch_ = ::inotify_add_watch(notifier_, self.c_str(), Events);
        if (watch_ < 0)
            watch_ = ::inotify_add_watch(notifier_, lockName_.c_str(), Events);
    }

    // Takes the changes seen so far, so that a wait after it waits only
    // for later ones.
    void Drain() const
    {
        std::array<char, 4096> events{};
        while (watch_ >= 0 && ::read(notifier_, events.data(), events.size()) > 0)
            ;
    }

    // Until the next change, the recheck interval or the deadline.
    void Wait() const
    {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
        const auto longest = std::clamp<std::chrono::milliseconds>(left, {}, watch_ >= 0 ? Recheck : RecheckUnwatched);
        if (watch_ < 0) {
            std::this_thread::sleep_for(longest);
            return;
        }
        pollfd changed{notifier_, POLLIN, 0};
        (void)::poll(&changed, 1, static_cast<int>(longest.count()));
    }

    const int fd_;
    const std::string& lockName_;
    const Clock::time_point deadline_;
    const std::string& fileName_;
    bool watched_ = false;
    int notifier_ = -1;
    int watch_ = -1;
};

} // namespace

std::string lockFileName(const std::string& fileName)
{
    const std::filesystem::path path(fileName);
    // In lower case, so that the spellings of a name that the settings layer
    // finds without regard to case share one lock.
    return (path.parent_path() / ("." + asciiLower(path.filename().string()) + ".lock")).string();
}

FileLock::FileLock(const std::string& fileName) : fileName_(fileName), lockName_(lockFileName(fileName))
{
    const auto deadline = Clock::now() + LongestWait;
    for (;;) {
        const int fd = ::open(lockName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd < 0)
            throwFileError("Cannot write the file", fileName_, errno);
        bool held = false;
        try {
            LockWait wait(fd, lockName_, deadline, fileName_);
            held = wait.Lock(TurnstileByte) && wait.Lock(LockByte);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (!held) {
            ::close(fd);
            throw InOutError("Cannot write the file \"" + fileName_ + "\": another program keeps writing it.");
        }
        (void)setLock(fd, F_UNLCK, TurnstileByte);
        // The holder before may have removed the lock file after this open:
        // a lock on a removed file locks out nobody.
        if (isNamedFile(fd, lockName_)) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

FileLock::~FileLock()
{
    // With no writer at the turnstile the lock file goes, while still held,
    // so that the next writer cannot lock a file that is about to go; a
    // waiting writer takes the lock on this same file.
    if (setLock(fd_, F_WRLCK, TurnstileByte) == 0 && isNamedFile(fd_, lockName_))
        ::unlink(lockName_.c_str());
    // Unlocked before the close, so that the waiter that the close wakes
    // finds the lock free.
    (void)setLock(fd_, F_UNLCK, 0, 0);
    ::close(fd_);
}

} // namespace wavenest
