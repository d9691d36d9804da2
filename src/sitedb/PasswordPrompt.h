#pragma once

#include <optional>
#include <string>

namespace wavenest {

// Asks the user for the password of a protected database file: the typed
// password, or nothing when the user cancelled.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    virtual std::optional<std::string> AskPassword() = 0;
};

} // namespace wavenest
