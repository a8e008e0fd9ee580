#pragma once

#include <exception>
#include <functional>

namespace sd {

// What happens to an error that no handler caught: a lost database connection offers to
// reconnect (No ends the program), anything else shows its text and the program goes on.
class ErrorHandler final {
public:
    using Reconnect = std::function<void()>;

    explicit ErrorHandler(Reconnect reconnect) : m_reconnect(std::move(reconnect)) {}

    void handleException(const std::exception &error);

private:
    Reconnect m_reconnect;
};

// Installs the program's one handler; a command's error goes there (see command.h).
void setErrorHandler(ErrorHandler handler);
// Hands `error` to the installed handler. Until one is installed, errors are only shown.
void handleError(const std::exception &error);

} // namespace sd
