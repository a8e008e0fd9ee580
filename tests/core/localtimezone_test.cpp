#include "studiodesk/core/localtimezone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class LocalTimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz)
            m_savedTz = tz;
    }
    void TearDown() override
    {
        if (m_hadTz)
            ::setenv("TZ", m_savedTz.c_str(), 1);
        else
            ::unsetenv("TZ");
    }

private:
    bool m_hadTz = false;
    std::string m_savedTz;
};

TEST_F(LocalTimeZoneTest, UnsetZoneNamesTheMachineFile)
{
    ::unsetenv("TZ");
    const bool machineHasZone = ::access("/etc/localtime", R_OK) == 0;
    EXPECT_EQ(sd::settleLocalTimeZone(), machineHasZone);
    if (machineHasZone) {
        EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    }
}

TEST_F(LocalTimeZoneTest, ChosenZoneIsKept)
{
    ::setenv("TZ", "Asia/Shanghai", 1);
    EXPECT_FALSE(sd::settleLocalTimeZone());
    EXPECT_STREQ(std::getenv("TZ"), "Asia/Shanghai");
}

} // namespace
