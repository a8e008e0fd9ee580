#pragma once

#include <chrono>
#include <functional>

namespace sd {

// How long the login makes the user wait after wrong passwords: nothing for the first
// three, then 1, 2, 4 … seconds, at most 30, before the next attempt. It counts for one
// login dialog, which a running program shows once; a good login starts the count again.
class LoginThrottle final {
public:
    // A monotonic time; tests pass one they move by hand.
    using Clock = std::function<std::chrono::milliseconds()>;
    static Clock steadyClock();

    explicit LoginThrottle(Clock clock = steadyClock());

    // The wait before the attempt after `failures` wrong passwords in a row.
    static std::chrono::seconds waitAfter(int failures);

    // A wrong password: the wait for the next attempt starts now.
    void failed();
    // A good login.
    void succeeded();

    int failures() const { return m_failures; }
    // Whole seconds until the next attempt may be made, rounded up; 0 when it may now.
    int secondsLeft() const;

private:
    Clock m_clock;
    int m_failures = 0;
    std::chrono::milliseconds m_nextAttempt{0};
};

} // namespace sd
