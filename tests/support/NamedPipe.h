#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace wavenest::test {

// Makes a named pipe (FIFO) at the path.
void makeNamedPipe(const std::filesystem::path& path);

// Runs work on the calling thread, which reads the named pipe at the path
// that nothing writes to, and tells whether it came back within the time. A work still waiting in
// open() after that is let go by opening the pipe's other end, so a test of
// a reader that waits fails instead of hanging.
bool returnsWithoutAWriter(const std::filesystem::path& pipe, const std::function<void()>& work,
                           std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace wavenest::test
