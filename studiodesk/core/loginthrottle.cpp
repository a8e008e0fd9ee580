#include "studiodesk/core/loginthrottle.h"

#include <algorithm>
#include <limits>

namespace sd {

namespace {
constexpr int kFreeFailures = 3;
constexpr std::chrono::seconds kLongestWait{30};
} // namespace

LoginThrottle::Clock LoginThrottle::steadyClock()
{
    return [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    };
}

LoginThrottle::LoginThrottle(Clock clock) : m_clock(std::move(clock)) {}

std::chrono::seconds LoginThrottle::waitAfter(int failures)
{
    if (failures < kFreeFailures)
        return std::chrono::seconds{0};
    // Doubling reaches the longest wait after a few steps; stop there before it overflows.
    std::chrono::seconds wait{1};
    for (int i = kFreeFailures; i < failures && wait < kLongestWait; ++i)
        wait *= 2;
    return std::min(wait, kLongestWait);
}

void LoginThrottle::failed()
{
    if (m_failures < std::numeric_limits<int>::max())
        ++m_failures;
    m_nextAttempt = m_clock() + waitAfter(m_failures);
}

void LoginThrottle::succeeded()
{
    m_failures = 0;
    m_nextAttempt = std::chrono::milliseconds{0};
}

int LoginThrottle::secondsLeft() const
{
    const std::chrono::milliseconds left = m_nextAttempt - m_clock();
    if (left <= std::chrono::milliseconds{0})
        return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(left).count());
}

} // namespace sd
