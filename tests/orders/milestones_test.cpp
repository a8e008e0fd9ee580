#include "studiodesk/orders/milestones.h"

#include <gtest/gtest.h>

using namespace sd::orders;
using Kind = Milestone::Kind;

namespace {

QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

TEST(Milestones, DatesFollowTheCalendar)
{
    const struct {
        const char *birthday;
        Kind kind;
        int years;
        const char *expected;
    } cases[] = {
        // 百天: the birthday is the first day, so the hundredth is 99 days on.
        {"2026-01-01", Kind::HundredDays, 0, "2026-04-10"},
        {"2024-01-01", Kind::HundredDays, 0, "2024-04-09"}, // through a 29 February
        {"2025-11-20", Kind::HundredDays, 0, "2026-02-27"}, // into the next year
        // 半岁: six months on, the month's last day where it is shorter.
        {"2025-08-31", Kind::HalfYear, 0, "2026-02-28"},
        {"2023-08-31", Kind::HalfYear, 0, "2024-02-29"},
        {"2025-12-31", Kind::HalfYear, 0, "2026-06-30"},
        {"2025-05-15", Kind::HalfYear, 0, "2025-11-15"},
        {"2024-02-29", Kind::HalfYear, 0, "2024-08-29"},
        // 周岁 and later: 29 February falls on 28 February in other years.
        {"2024-02-29", Kind::Birthday, 1, "2025-02-28"},
        {"2024-02-29", Kind::Birthday, 4, "2028-02-29"},
        {"2024-02-28", Kind::Birthday, 1, "2025-02-28"},
        {"2020-03-01", Kind::Birthday, 6, "2026-03-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.birthday);
        EXPECT_EQ(milestoneDate(day(c.birthday), c.kind, c.years), day(c.expected));
    }
}

TEST(Milestones, CaptionsAndRanksComeInTheOrderAChildReachesThem)
{
    const Milestone ms[] = {{Kind::HundredDays, 0, {}},
                            {Kind::HalfYear, 0, {}},
                            {Kind::Birthday, 1, {}},
                            {Kind::Birthday, 2, {}},
                            {Kind::Birthday, 12, {}}};
    const QStringList captions = {QStringLiteral("百天"), QStringLiteral("半岁"), QStringLiteral("周岁"),
                                  QStringLiteral("2周岁"), QStringLiteral("12周岁")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ms[i].caption(), captions.at(i));
        if (i > 0) {
            EXPECT_LT(ms[i - 1].rank(), ms[i].rank()) << i;
        }
    }
}

TEST(Milestones, TheFirstMilestoneFromTodayWithinTheDays)
{
    const struct {
        const char *birthday;
        const char *today;
        int days;
        std::optional<Milestone> expected;
    } cases[] = {
        // Today counts, and so does the last day; the day after does not.
        {"2026-01-01", "2026-04-10", 14, Milestone{Kind::HundredDays, 0, day("2026-04-10")}},
        {"2026-01-01", "2026-03-27", 14, Milestone{Kind::HundredDays, 0, day("2026-04-10")}},
        {"2026-01-01", "2026-03-26", 14, std::nullopt},
        {"2026-01-01", "2026-04-11", 14, std::nullopt}, // 百天 was yesterday, 半岁 far ahead
        {"2026-01-01", "2026-04-10", 0, Milestone{Kind::HundredDays, 0, day("2026-04-10")}},
        {"2026-01-01", "2026-04-09", 0, std::nullopt},
        // 半岁 with its month end, seen from the days before.
        {"2025-08-31", "2026-02-20", 14, Milestone{Kind::HalfYear, 0, day("2026-02-28")}},
        {"2025-08-31", "2026-03-01", 14, std::nullopt},
        // 周岁, then a birthday years later; one that passed this year waits for the next.
        {"2025-12-30", "2026-12-25", 14, Milestone{Kind::Birthday, 1, day("2026-12-30")}},
        {"2019-01-05", "2026-12-25", 14, Milestone{Kind::Birthday, 8, day("2027-01-05")}},
        {"2019-12-20", "2026-12-25", 14, std::nullopt},
        {"2019-12-25", "2026-12-25", 14, Milestone{Kind::Birthday, 7, day("2026-12-25")}},
        // 29 February in a year without one.
        {"2024-02-29", "2027-02-20", 14, Milestone{Kind::Birthday, 3, day("2027-02-28")}},
        {"2024-02-29", "2027-02-28", 0, Milestone{Kind::Birthday, 3, day("2027-02-28")}},
        {"2024-02-29", "2028-02-29", 0, Milestone{Kind::Birthday, 4, day("2028-02-29")}},
        // With many days ahead the soonest of several wins.
        {"2026-01-01", "2026-01-01", 366, Milestone{Kind::HundredDays, 0, day("2026-04-10")}},
        // Born today: nothing yet within two weeks; born after today or never: nothing.
        {"2026-12-25", "2026-12-25", 14, std::nullopt},
        {"2026-12-26", "2026-12-25", 366, std::nullopt},
        {"", "2026-12-25", 366, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.birthday) + " " + c.today + " +" + std::to_string(c.days));
        EXPECT_EQ(nextMilestone(day(c.birthday), day(c.today), c.days), c.expected);
    }
}

// The ranges the statement asks for hold exactly the birthdays with a milestone in the
// window, for windows at month ends, leap days and year ends and lengths up to a year.
TEST(Milestones, TheBirthdayRangesHoldExactlyTheChildrenWithAMilestone)
{
    const QDate earliest = day("2015-01-01");
    for (const char *today : {"2026-12-25", "2027-02-27", "2028-02-29", "2026-08-31", "2026-03-01", "2026-01-01"}) {
        for (const int days : {0, 1, 14, 30, 200, 366}) {
            SCOPED_TRACE(std::string(today) + " +" + std::to_string(days));
            const QDate t = day(today);
            const QList<sd::data::DayRange> ranges = birthdaysWithMilestone(t, days, earliest);
            for (int i = 1; i < ranges.size(); ++i) {
                ASSERT_GT(ranges.at(i).first, ranges.at(i - 1).last.addDays(1)) << "ranges overlap or touch";
            }
            const auto covered = [&](QDate b) {
                for (const sd::data::DayRange &r : ranges) {
                    if (b >= r.first && b <= r.last)
                        return true;
                }
                return false;
            };
            for (QDate b = earliest; b <= t; b = b.addDays(1)) {
                ASSERT_EQ(covered(b), nextMilestone(b, t, days).has_value()) << b.toString(Qt::ISODate).toStdString();
            }
        }
    }
}

TEST(Milestones, WithoutAnyBirthdayOnlyTheFirstHalfYearIsAskedFor)
{
    const QList<sd::data::DayRange> ranges = birthdaysWithMilestone(day("2026-12-25"), 14, QDate());
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges.at(0), (sd::data::DayRange{day("2026-06-25"), day("2026-07-08")}));
    EXPECT_EQ(ranges.at(1), (sd::data::DayRange{day("2026-09-17"), day("2026-10-01")}));
}
