#pragma once

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace wavenest {

// The program's error kinds. Each carries a message a user can read; the
// application's default error box shows it and the program goes on.
class WavenestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value outside its range (a checked narrowing, a bad index into a table).
class RangeError : public WavenestError {
public:
    using WavenestError::WavenestError;
};

// An index outside a list ("List index out of bounds").
class ListError : public WavenestError {
public:
    using WavenestError::WavenestError;
};

// Reading or writing a file failed, or a file's content cannot be read.
class InOutError : public WavenestError {
public:
    using WavenestError::WavenestError;
};

// A call on a file that the system refused, with the system's reason for
// the errno: 'Cannot read the file "name": No such file or directory.'
[[noreturn]] inline void throwFileError(std::string_view what, const std::string& fileName, int error)
{
    throw InOutError(std::string(what) + " \"" + fileName + "\": " + std::strerror(error) + ".");
}

// A text that should hold a number does not.
class ConvertError : public WavenestError {
public:
    using WavenestError::WavenestError;
};

// An abort that ends the running handler without any message.
class SilentAbort : public WavenestError {
public:
    using WavenestError::WavenestError;
};

} // namespace wavenest
