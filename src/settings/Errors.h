#pragma once

#include <stdexcept>
#include <string>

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
