#pragma once

#include <array>
#include <streambuf>
#include <string>

namespace wavenest {

// Files opened for reading. The open never waits: a named pipe without a
// writer or a device would hold the program in open() until something
// happened at its other end, so anything that is not a regular file is
// refused before it is opened.

// An open file descriptor, closed with the object.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) { }
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A regular file opened for reading. A missing or unreadable file, a folder
// and any other file that is not a regular one (a device, a named pipe, a
// socket) raise InOutError; a symbolic link is followed.
FileDescriptor openForReading(const std::string& fileName);

// The bytes of a file opened by openForReading, read in blocks, for a
// std::istream. A read error makes the stream bad (std::istream turns the
// error into its bad state).
class InputFileBuffer : public std::streambuf {
public:
    explicit InputFileBuffer(const std::string& fileName);

protected:
    int_type underflow() override;

private:
    std::string fileName_;
    FileDescriptor fd_;
    std::array<char, 64 * 1024> buffer_{};
};

} // namespace wavenest
