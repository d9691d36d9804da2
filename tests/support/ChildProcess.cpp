/*
 * Runs work in a forked copy of the test program and keeps how it ended. The constructor forks;
 * wait() and waitFor() reap the child, store its result in ended_ and set pid_ to -1, so later
 * calls answer from the stored value and the destructor has nothing left to kill. runProgram()
 * serves as the work of such a child and replaces it with another program. A Signal passes single
 * bytes through a pipe, so it must exist before the fork for both processes to share it.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace wavenest::test {

ChildProcess::ChildProcess(const std::function<void()>& work)
{
    // The fork copies unwritten stdio buffers too; emptying them first keeps the same text from
    // being written twice.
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
    if (pid_ <= 0)
        return ended_.value_or(-1);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0)
        ;
    pid_ = -1;
    // A child killed by SIGKILL (9) gives 137; one that exits with 3 gives 3.
    ended_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return *ended_;
}

std::optional<int> ChildProcess::waitFor(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid_ > 0) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            ended_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
            break;
        }
        if (done < 0 && errno != EINTR) {
            pid_ = -1;
            ended_ = -1;
            break;
        }
        // Checked after the poll, so a timeout of 0 still asks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return ended_;
}

void runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                const std::filesystem::path& output,
                const std::vector<std::pair<std::string, std::string>>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string outputName = output.empty() ? std::string("/dev/null") : output.string();
    if (argv.size() < 2 || (!folder.empty() && ::chdir(folder.c_str()) != 0))
        ::_exit(127);
    // Opened after the chdir, so a relative output name lies inside the folder.
    const int out = ::open(outputName.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || in < 0)
        ::_exit(127);
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
    for (const auto& [name, value] : environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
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
