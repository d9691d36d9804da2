#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavenest {

// Start failure codes, as the program's messages know them (below 32).
namespace StartError {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int NotAProgram = 11;
} // namespace StartError

// The outcome of starting a program: its process id, or a failure code.
struct ProcessStart {
    std::int64_t processId = 0;
    int errorCode = 0;
    bool started() const { return processId > 0; }
};

// Cuts a command line into the program and its arguments at blanks; double
// quotes group, and three double quotes stand for one literal quote. No
// shell ever sees it.
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// Starts the program of the command line detached, with the given arguments
// after those of the command line, in the working folder (empty: the
// current one). The program is taken as a path when it holds a "/", else it
// is looked up on PATH.
ProcessStart startProgram(const std::string& commandLine, const std::vector<std::string>& extraArguments = {},
                          const std::string& workingFolder = {});

// Whether the process still runs (a finished one that nobody reaped counts
// as ended).
bool isProcessRunning(std::int64_t processId);

} // namespace wavenest
