#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavenest {

// Start failure codes, as the program's messages know them (below 32).
namespace StartError {
// The command line is refused before anything starts: too long, without a
// program word, or with an address that the program would read as an option.
inline constexpr int Refused = 1;
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int NotAProgram = 11;
} // namespace StartError

// The outcome of starting a program: its process id, or a failure code.
struct ProcessStart {
    std::int64_t processId = 0;
    int errorCode = 0;
    bool Started() const { return processId > 0; }
};

// The file a program word names: a path when it holds a "/", else the
// program of that name on PATH. Empty when it names no file that can be
// run; errorCode (when given) then tells why, as a start would.
std::string programFile(const std::string& program, int* errorCode = nullptr);

// Starts the program of the first word detached, the other words being its
// arguments exactly as they are, in the working folder (empty: the current
// one). No shell ever sees them.
ProcessStart startProgram(const std::vector<std::string>& words, const std::string& workingFolder = {});

// The same for a command line, cut into words by the quoting rule of
// splitCommandLine, with extra arguments after its own.
ProcessStart startProgram(const std::string& commandLine, const std::vector<std::string>& extraArguments = {},
                          const std::string& workingFolder = {});

// Whether the process still runs (a finished one that nobody reaped counts
// as ended).
bool isProcessRunning(std::int64_t processId);

// Whether the process is the given one or was started by it, directly or
// through others that still run.
bool isProcessOrDescendant(std::int64_t processId, std::int64_t ancestorId);

} // namespace wavenest
