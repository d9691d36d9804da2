#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace wavenest::test {

// Work run in a child process of the test program (fork), for what another
// program does at the same time. The child ends with 0 when the work
// returns and 1 when it throws, without the test program's own ending.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void()>& work);
    ~ChildProcess(); // kills and reaps a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the end: the exit code, or 128 + the signal that ended it.
    int wait();
    // The same, or nothing when the child still runs after the time; asked
    // again, the same answer.
    std::optional<int> waitFor(int timeoutMs);

private:
    pid_t pid_ = -1;
    std::optional<int> ended_;
};

// The work of a child that becomes another program: arguments[0] (found on
// PATH) in the folder (the current one when empty), its output and errors
// appended to the file (dropped when empty), with the variables set.
[[noreturn]] void runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {},
                             const std::filesystem::path& output = {},
                             const std::vector<std::pair<std::string, std::string>>& environment = {});

// A one-way signal between processes: one side waits until the other says go.
class Signal {
public:
    Signal();
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void give();
    void await();

private:
    int fds_[2] = {-1, -1};
};

} // namespace wavenest::test
