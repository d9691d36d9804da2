#include "support/ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace wavenest::test {

ChildProcess::ChildProcess(const std::function<void()>& work)
{
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("cannot start a child process");
    if (pid_ == 0) {
        int code = 0;
        try {
            work();
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        wait();
    }
}

int ChildProcess::wait()
{
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0)
        ;
    pid_ = -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

Signal::Signal()
{
    if (::pipe(fds_) != 0)
        throw std::runtime_error("cannot make a pipe");
}

Signal::~Signal()
{
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void Signal::give()
{
    const char go = 'g';
    (void)!::write(fds_[1], &go, 1);
}

void Signal::await()
{
    char go = 0;
    (void)!::read(fds_[0], &go, 1);
}

} // namespace wavenest::test
