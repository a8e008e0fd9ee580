#include "studiodesk/core/loginthrottle.h"

#include <gtest/gtest.h>

#include <climits>

namespace sd {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(LoginThrottle, TheWaitDoublesAfterThreeFailuresUpToThirtySeconds)
{
    const std::pair<int, int> cases[] = {
        {0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 4}, {6, 8}, {7, 16}, {8, 30}, {9, 30}, {1000, 30}, {INT_MAX, 30},
    };
    for (const auto &[failures, wait] : cases) {
        SCOPED_TRACE(failures);
        EXPECT_EQ(LoginThrottle::waitAfter(failures), seconds{wait});
    }
}

class LoginThrottleClock : public ::testing::Test {
protected:
    milliseconds m_now{5'000'000};
    LoginThrottle m_throttle{[this] { return m_now; }};
};

TEST_F(LoginThrottleClock, TheWaitRunsFromTheFailureAndCountsWholeSecondsUp)
{
    for (int i = 0; i < 2; ++i) {
        m_throttle.failed();
        EXPECT_EQ(m_throttle.secondsLeft(), 0);
    }
    m_throttle.failed();
    EXPECT_EQ(m_throttle.secondsLeft(), 1);
    m_now += milliseconds{999};
    EXPECT_EQ(m_throttle.secondsLeft(), 1);
    m_now += milliseconds{1};
    EXPECT_EQ(m_throttle.secondsLeft(), 0);

    m_now += seconds{60}; // time passing does not forget the failures
    m_throttle.failed();
    EXPECT_EQ(m_throttle.secondsLeft(), 2);
    m_now += milliseconds{1001};
    EXPECT_EQ(m_throttle.secondsLeft(), 1);
    m_now += milliseconds{999};
    EXPECT_EQ(m_throttle.secondsLeft(), 0);
    m_throttle.failed();
    EXPECT_EQ(m_throttle.secondsLeft(), 4);
    EXPECT_EQ(m_throttle.failures(), 5);
}

TEST_F(LoginThrottleClock, AGoodLoginStartsTheCountAgain)
{
    for (int i = 0; i < 6; ++i)
        m_throttle.failed();
    EXPECT_EQ(m_throttle.secondsLeft(), 8);
    m_throttle.succeeded();
    EXPECT_EQ(m_throttle.failures(), 0);
    EXPECT_EQ(m_throttle.secondsLeft(), 0);
    m_throttle.failed();
    m_throttle.failed();
    EXPECT_EQ(m_throttle.secondsLeft(), 0);
    m_throttle.failed();
    EXPECT_EQ(m_throttle.secondsLeft(), 1);
}

} // namespace
} // namespace sd
