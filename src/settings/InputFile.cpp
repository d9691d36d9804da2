/*
 * Opens files for reading after checking twice that they are regular, and hands their bytes to a
 * stream block by block. openForReading returns a FileDescriptor, whose single owner closes it, so
 * every throw after the open also closes the file. InputFileBuffer keeps that descriptor for its
 * lifetime and refills its one buffer from it whenever the stream runs out of bytes.
 */
#include "settings/InputFile.h"

#include "settings/Errors.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wavenest {

namespace {

void refuseUnlessRegular(const struct stat& info, const std::string& fileName)
{
    if (S_ISDIR(info.st_mode))
        throw InOutError("Cannot read the file \"" + fileName + "\": it is a folder.");
    if (!S_ISREG(info.st_mode))
        throw InOutError("Cannot read the file \"" + fileName + "\": it is not a regular file.");
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) { }

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        // The old descriptor moves into a local that closes it at the end of this block. Without
        // the test above, a self-move would close the file and leave -1.
        FileDescriptor old(std::move(*this));
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileDescriptor openForReading(const std::string& fileName)
{
    if (fileName.empty())
        throw InOutError("No file name was given.");
    // Looked at before the open, so that no device is ever opened; looked at
    // again after it, in case the name was given to another file between.
    struct stat info { };
    if (::stat(fileName.c_str(), &info) != 0)
        throwFileError("Cannot open the file", fileName, errno);
    refuseUnlessRegular(info, fileName);
    // O_NONBLOCK keeps this call from waiting if the name has become a pipe since the first check;
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.IsOpen())
        throwFileError("Cannot open the file", fileName, errno);
    if (::fstat(fd.Get(), &info) != 0)
        throwFileError("Cannot read the file", fileName, errno);
    refuseUnlessRegular(info, fileName);
    // Only the open needed O_NONBLOCK; it is taken off so that reads behave normally, with the
    // other flags kept.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throwFileError("Cannot read the file", fileName, errno);
    return fd;
}

InputFileBuffer::InputFileBuffer(const std::string& fileName) : fileName_(fileName), fd_(openForReading(fileName)) { }

InputFileBuffer::int_type InputFileBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    for (;;) {
        const ssize_t n = ::read(fd_.Get(), buffer_.data(), buffer_.size());
        // A signal interrupted the read before any byte arrived, so it is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throwFileError("Cannot read the file", fileName_, errno);
        if (n == 0)
            return traits_type::eof();
        // Here n is at least 1, so gptr() points at a real byte. A short read is fine: egptr()
        // marks where the block ends, and the next call reads on from there.
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }
}

} // namespace wavenest
