#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/shootcalendar.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::orders;
using sd::data::wallClock;

namespace {

// 2026-03-11 is a Wednesday.
const QDate kWednesday(2026, 3, 11);

QDateTime at(QDate day, int hour, int minute = 0)
{
    return wallClock(day, QTime(hour, minute));
}

data::Record row(int dwid, const QDateTime &when, int cameraman)
{
    static const auto columns = std::make_shared<const data::Columns>(
        QStringList{QStringLiteral("dwid"), QStringLiteral("paishe_date"), QStringLiteral("cameraman_dwid"),
                    QStringLiteral("cameraman_name"), QStringLiteral("baby_name"), QStringLiteral("price"),
                    QStringLiteral("folder_dwid"), QStringLiteral("folder_name")});
    return data::Record(columns,
                        {dwid, when, cameraman, QStringLiteral("摄影%1").arg(cameraman),
                         QStringLiteral("宝宝%1").arg(dwid), QStringLiteral("A套餐"), 7, QStringLiteral("拍摄")});
}

QList<int> numbersOf(const QList<Shooting> &shootings)
{
    QList<int> out;
    for (const Shooting &s : shootings)
        out.append(s.dwid);
    return out;
}

} // namespace

TEST(ShootCalendar, ViewsShowADayOrItsWeekFromMonday)
{
    EXPECT_EQ(weekStart(kWednesday), QDate(2026, 3, 9));
    EXPECT_EQ(weekStart(QDate(2026, 3, 9)), QDate(2026, 3, 9));
    EXPECT_EQ(weekStart(QDate(2026, 3, 15)), QDate(2026, 3, 9)); // Sunday ends the week
    EXPECT_EQ(daysShown(kWednesday, CalendarView::Day), QList<QDate>{kWednesday});
    const QList<QDate> week = daysShown(QDate(2026, 4, 1), CalendarView::Week);
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.front(), QDate(2026, 3, 30)); // a week across two months
    EXPECT_EQ(week.back(), QDate(2026, 4, 5));
}

TEST(ShootCalendar, StepsMoveADayOrAWeekAndTheLoadedWeeksCoverEveryView)
{
    const struct {
        CalendarView view;
        int steps;
        QDate to;
    } cases[] = {
        {CalendarView::Day, 1, QDate(2026, 3, 12)},
        {CalendarView::Day, -1, QDate(2026, 3, 10)},
        {CalendarView::Week, 1, QDate(2026, 3, 18)},
        {CalendarView::Week, -1, QDate(2026, 3, 4)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stepped(kWednesday, c.view, c.steps), c.to) << c.steps;

    const CalendarRange range = loadRange(kWednesday);
    EXPECT_EQ(range.first, QDate(2026, 2, 23));
    EXPECT_EQ(range.last, QDate(2026, 3, 29));
    for (const QDate day : daysShown(kWednesday, CalendarView::Week))
        EXPECT_TRUE(range.contains(day)) << day.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(range.contains(QDate(2026, 3, 30)));
    EXPECT_FALSE(range.contains(QDate(2026, 2, 22)));
}

TEST(ShootCalendar, AMonthShowsEveryWeekHoldingOneOfItsDaysAndStepsByMonths)
{
    const struct {
        const char *what;
        QDate anchor;
        QDate first, last;
    } cases[] = {
        {"starts on a Monday, ends on a Sunday: four weeks", QDate(2021, 2, 14), QDate(2021, 2, 1), QDate(2021, 2, 28)},
        {"starts on a Sunday: six weeks", QDate(2026, 3, 11), QDate(2026, 2, 23), QDate(2026, 4, 5)},
        {"the first and the last day lead to the same grid", QDate(2026, 3, 31), QDate(2026, 2, 23), QDate(2026, 4, 5)},
        {"ends on a Monday: the next month's Tuesday to Sunday", QDate(2026, 8, 1), QDate(2026, 7, 27),
         QDate(2026, 9, 6)},
        {"across a year", QDate(2026, 12, 25), QDate(2026, 11, 30), QDate(2027, 1, 3)},
    };
    for (const auto &c : cases) {
        const QList<QDate> days = daysShown(c.anchor, CalendarView::Month);
        ASSERT_FALSE(days.isEmpty()) << c.what;
        EXPECT_EQ(days.front(), c.first) << c.what;
        EXPECT_EQ(days.back(), c.last) << c.what;
        EXPECT_EQ(days.size() % 7, 0) << c.what;
        EXPECT_EQ(days.front().dayOfWeek(), Qt::Monday) << c.what;
        for (qsizetype i = 1; i < days.size(); ++i)
            EXPECT_EQ(days.at(i), days.at(i - 1).addDays(1)) << c.what;
    }

    EXPECT_EQ(stepped(kWednesday, CalendarView::Month, 1), QDate(2026, 4, 11));
    EXPECT_EQ(stepped(kWednesday, CalendarView::Month, -1), QDate(2026, 2, 11));
    EXPECT_EQ(stepped(QDate(2026, 1, 31), CalendarView::Month, 1), QDate(2026, 2, 28)); // the month's last day
    EXPECT_EQ(stepped(QDate(2026, 12, 15), CalendarView::Month, 1), QDate(2027, 1, 15));
}

TEST(ShootCalendar, ShootingsClashWithinOneSlotEitherWay)
{
    const QDateTime ten = at(kWednesday, 10);
    const struct {
        QDateTime other;
        int slotHours;
        bool clash;
    } cases[] = {
        {ten, 2, true},
        {at(kWednesday, 11, 59), 2, true},
        {at(kWednesday, 8, 1), 2, true},
        {at(kWednesday, 12), 2, false}, // exactly one slot apart
        {at(kWednesday, 8), 2, false},
        {at(kWednesday, 12, 30), 3, true},
        {at(kWednesday, 10, 59), 1, true},
        {at(kWednesday, 11, 30), 0, true}, // no usable setting: the default two hours
        {at(kWednesday.addDays(1), 10), 2, false},
        {QDateTime(), 2, false},
        {wallClock(kWednesday), 12, false}, // a day without a time beside a time
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shootingsClash(ten, c.other, c.slotHours), c.clash) << c.other.toString().toStdString();
        EXPECT_EQ(shootingsClash(c.other, ten, c.slotHours), c.clash) << c.other.toString().toStdString();
    }
}

TEST(ShootCalendar, AShootingWithoutATimeClashesOnlyWithAnotherWithoutOneThatDay)
{
    const QDateTime untimed = wallClock(kWednesday);
    const struct {
        const char *what;
        QDateTime other;
        bool clash;
    } cases[] = {
        {"another without a time that day", wallClock(kWednesday), true},
        {"another without a time the next day", wallClock(kWednesday.addDays(1)), false},
        {"a time just after midnight", at(kWednesday, 0, 30), false},
        {"a time just before midnight the day before", at(kWednesday.addDays(-1), 23, 30), false},
        {"a time in the day", at(kWednesday, 10), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shootingsClash(untimed, c.other, 2), c.clash) << c.what;
        EXPECT_EQ(shootingsClash(c.other, untimed, 2), c.clash) << c.what;
    }
    EXPECT_FALSE(hasShootingTime(untimed));
    EXPECT_TRUE(hasShootingTime(at(kWednesday, 0, 1)));
    EXPECT_EQ(shootingTimeText(untimed), QStringLiteral("--:--"));
    EXPECT_EQ(shootingTimeText(at(kWednesday, 9, 30)), QStringLiteral("09:30"));

    Shooting other;
    other.dwid = 12;
    other.at = untimed;
    EXPECT_TRUE(clashQuestion(other).contains(QStringLiteral("2026-03-11（未定时间）")))
        << clashQuestion(other).toStdString();
}

TEST(ShootCalendar, DaysHoldTheirShootingsAndADayBeyondThePhotographersIsOverbooked)
{
    const QDate thursday = kWednesday.addDays(1);
    const QDate friday = kWednesday.addDays(2);
    ShootingDays days(QList<int>{501, 502});
    days.addDay(kWednesday, 2, {row(2, at(kWednesday, 14), 502), row(1, at(kWednesday, 9), 501)});
    days.addDay(thursday, 4,
                {row(3, at(thursday, 9), 501), row(4, at(thursday, 11), 502), row(6, at(thursday, 10), 0),
                 row(7, at(friday, 9), 501)}); // another day's row is left out
    // More shootings than listed: the count stands; not counted, at least one more.
    days.addDay(friday, 250, {row(8, at(friday, 8), 501)});
    const QDate saturday = kWednesday.addDays(3);
    days.addDay(saturday, std::nullopt, {row(9, at(saturday, 8), 501), row(10, at(saturday, 9), 502)});

    EXPECT_EQ(days.photographers(), 2);
    EXPECT_EQ(numbersOf(days.on(kWednesday)), (QList<int>{1, 2})); // by time
    EXPECT_EQ(numbersOf(days.on(thursday)), (QList<int>{3, 6, 4}));
    EXPECT_EQ(numbersOf(days.on(friday)), QList<int>{8});
    EXPECT_EQ(days.count(friday), 250);
    EXPECT_TRUE(days.countedWhole(friday));
    EXPECT_EQ(days.count(saturday), 3);
    EXPECT_FALSE(days.countedWhole(saturday));
    EXPECT_TRUE(days.on(kWednesday.addDays(4)).isEmpty());
    EXPECT_EQ(days.count(kWednesday.addDays(4)), 0);
    EXPECT_FALSE(days.overbooked(kWednesday)); // as many as photographers
    EXPECT_TRUE(days.overbooked(thursday));
    EXPECT_TRUE(days.overbooked(friday));
    EXPECT_TRUE(days.overbooked(saturday));
    EXPECT_FALSE(days.overbooked(kWednesday.addDays(4)));

    const Shooting s = days.on(kWednesday).front();
    EXPECT_EQ(s.at, at(kWednesday, 9));
    EXPECT_EQ(s.cameramanName, QStringLiteral("摄影501"));
    EXPECT_EQ(s.child, QStringLiteral("宝宝1"));
    EXPECT_EQ(s.package, QStringLiteral("A套餐"));
    EXPECT_EQ(s.folderDwid, 7);
    EXPECT_EQ(s.folderName, QStringLiteral("拍摄"));
}

TEST(ShootCalendar, TheQuestionNamesTheOtherOrderItsChildAndItsTime)
{
    Shooting other;
    other.dwid = 4711;
    other.child = QStringLiteral("王小明");
    other.cameramanDwid = 501;
    other.cameramanName = QStringLiteral("林摄影");
    other.at = at(kWednesday, 9, 30);
    const QString question = clashQuestion(other);
    for (const QString &part : {QStringLiteral("4711"), QStringLiteral("王小明"), QStringLiteral("林摄影"),
                                QStringLiteral("2026-03-11 09:30")})
        EXPECT_TRUE(question.contains(part)) << question.toStdString();
}

namespace {

class ClashingShootingTest : public sd::test::EngineTest {
protected:
    int shooting(const QDateTime &when, int cameraman)
    {
        return sd::test::newOrder(
            db(), {{QStringLiteral("paishe_date"), when}, {QStringLiteral("cameraman_dwid"), cameraman}});
    }
};

} // namespace

TEST_P(ClashingShootingTest, TheOtherShootingOfThePhotographerWithinTheSlotIsFound)
{
    const int own = shooting(at(kWednesday, 10), 501);
    const int near = shooting(at(kWednesday, 11, 30), 501);
    shooting(at(kWednesday, 10, 30), 502);
    shooting(at(kWednesday, 13, 30), 501);

    const struct {
        const char *what;
        int dwid;
        int cameraman;
        QDateTime when;
        int slotHours;
        int found;
    } cases[] = {
        {"the other order within two hours", own, 501, at(kWednesday, 10), 2, near},
        {"a new order at the same time", 0, 501, at(kWednesday, 10), 2, own},
        {"a shorter slot lets it pass", own, 501, at(kWednesday, 10), 1, 0},
        {"exactly one slot after the last", 0, 501, at(kWednesday, 15, 30), 2, 0},
        {"another photographer is free", 0, 503, at(kWednesday, 10), 2, 0},
        {"no photographer named", 0, 0, at(kWednesday, 10), 2, 0},
        {"no time", 0, 501, QDateTime(), 2, 0},
    };
    for (const auto &c : cases) {
        const std::optional<Shooting> other = clashingShooting(db(), c.dwid, c.cameraman, c.when, c.slotHours);
        EXPECT_EQ(other ? other->dwid : 0, c.found) << c.what;
    }
}

TEST_P(ClashingShootingTest, ABookingWithoutATimeMeetsOnlyAnotherWithoutOneThatDay)
{
    const QDate thursday = kWednesday.addDays(1);
    const int untimed = shooting(wallClock(kWednesday), 501);
    const int early = shooting(at(kWednesday, 0, 30), 501);
    const int lateBefore = shooting(at(kWednesday.addDays(-1), 23, 30), 502);
    const int untimedThursday = shooting(wallClock(thursday), 502);

    const struct {
        const char *what;
        int cameraman;
        QDateTime when;
        int found;
    } cases[] = {
        {"no time beside no time", 501, wallClock(kWednesday), untimed},
        {"no time the next day", 501, wallClock(thursday), 0},
        {"a time near the midnight of a booking without one", 501, at(kWednesday, 1), early},
        {"a time passes over the midnight without one", 501, at(kWednesday.addDays(-1), 22, 30), 0},
        {"no time beside times just around midnight", 502, wallClock(kWednesday), 0},
        {"late in the day before the next midnight", 502, at(kWednesday, 23, 30), 0},
        {"a late time clashes across midnight", 502, at(kWednesday, 0, 15), lateBefore},
    };
    for (const auto &c : cases) {
        const std::optional<Shooting> other = clashingShooting(db(), 0, c.cameraman, c.when, 2);
        EXPECT_EQ(other ? other->dwid : 0, c.found) << c.what;
    }
    Q_UNUSED(untimedThursday)
}

TEST_P(ClashingShootingTest, TheMonthReadsEachDayBoundedAndJudgesItAsItsWeekDoes)
{
    for (const int staff : {501, 502, 503})
        db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"),
                     {staff, QStringLiteral("摄影%1").arg(staff)});
    // March 2026 shows 23 February to 5 April.
    const QDate gridFirst(2026, 2, 23);
    const QDate gridLast(2026, 4, 5);
    const int first = shooting(at(gridFirst, 9), 501);
    const int last = shooting(wallClock(gridLast), 502);
    shooting(at(gridFirst.addDays(-1), 23, 59), 501); // before the grid
    shooting(wallClock(gridLast.addDays(1)), 501);    // after it
    // 31 March to 5 April: a week across two months. Two photographers shoot its weeks, so
    // three on the 31st are one too many, while the weeks of 3 March hold the busy day's
    // three photographers: one count for the whole grid would judge one of them wrongly.
    const QDate acrossMonths(2026, 3, 31);
    QList<int> across;
    for (const int hour : {16, 9, 11})
        across.append(shooting(at(acrossMonths, hour), hour == 11 ? 502 : 501));
    const QDate busy(2026, 3, 2);
    db().beginTransaction();
    for (int i = 0; i < kShootingsListedPerDay + 5; ++i)
        shooting(at(busy, 8).addSecs(qint64(i) * 60), 501 + i % 3);
    db().commit();
    const QDate quiet(2026, 3, 3);
    for (const int hour : {9, 10, 11})
        shooting(at(quiet, hour), 501 + hour % 3);

    const ShootingDays month = readShootingMonth(db(), kWednesday);
    const QList<QDate> grid = daysShown(kWednesday, CalendarView::Month);
    EXPECT_EQ(numbersOf(month.on(gridFirst)), QList<int>{first});
    EXPECT_EQ(numbersOf(month.on(gridLast)), QList<int>{last});
    EXPECT_EQ(month.on(gridLast).front().at, wallClock(gridLast));
    int shootings = 0;
    for (const QDate d : grid)
        shootings += month.count(d);
    EXPECT_EQ(shootings, 2 + 3 + (kShootingsListedPerDay + 1) + 3);

    // The first few of each day by time, the count beside them.
    EXPECT_EQ(numbersOf(month.on(acrossMonths)), (QList<int>{across.at(1), across.at(2), across.at(0)}));
    EXPECT_EQ(month.count(acrossMonths), 3);
    EXPECT_TRUE(month.countedWhole(acrossMonths));
    EXPECT_EQ(month.on(busy).size(), kShootingsListedPerMonthDay);
    EXPECT_EQ(month.on(busy).front().at, at(busy, 8));
    // Counted no further than decides: beyond the day view's list and every photographer.
    EXPECT_FALSE(month.countedWhole(busy));
    EXPECT_EQ(month.count(busy), kShootingsListedPerDay + 1);

    // Overbooked exactly where the week views say so.
    for (const QDate d : {acrossMonths, busy, quiet, gridFirst, gridLast}) {
        const ShootingDays week = readShootingDays(db(), daysShown(d, CalendarView::Week), d);
        EXPECT_EQ(month.overbooked(d), week.overbooked(d)) << d.toString(Qt::ISODate).toStdString();
    }
    EXPECT_TRUE(month.overbooked(acrossMonths));
    EXPECT_TRUE(month.overbooked(busy));
    EXPECT_FALSE(month.overbooked(quiet));
    // The count beside the window: the anchor's week, as in its week view.
    EXPECT_EQ(month.photographers(), readShootingDays(db(), {kWednesday}, kWednesday).photographers());
}

TEST_P(ClashingShootingTest, ADayIsListedUpToItsLimitWithThePhotographersOfItsWeeks)
{
    db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"), {501, QStringLiteral("林摄影")});
    db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"), {502, QStringLiteral("周摄影")});
    db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"), {503, QStringLiteral("吴摄影")});
    const QDate busy = kWednesday.addDays(1);
    db().beginTransaction();
    for (int i = 0; i < kShootingsListedPerDay + 3; ++i)
        shooting(at(busy, 8).addSecs(qint64(i) * 60), 501);
    db().commit();
    const int quiet = shooting(at(kWednesday, 10), 502);
    shooting(at(kWednesday.addDays(15), 10), 503); // within the counted weeks, not shown
    shooting(at(kWednesday.addDays(40), 10), 502);

    const ShootingDays days = readShootingDays(db(), daysShown(kWednesday, CalendarView::Week), kWednesday);
    // More than listed and more than the photographers: overbooked without counting.
    EXPECT_FALSE(days.countedWhole(busy));
    EXPECT_EQ(days.count(busy), kShootingsListedPerDay + 1);
    EXPECT_EQ(days.on(busy).size(), kShootingsListedPerDay);
    EXPECT_TRUE(days.countedWhole(kWednesday));
    EXPECT_EQ(days.on(busy).front().at, at(busy, 8));
    EXPECT_EQ(numbersOf(days.on(kWednesday)), QList<int>{quiet});
    EXPECT_EQ(days.count(kWednesday), 1);
    EXPECT_EQ(days.photographers(), 3);
    EXPECT_TRUE(days.overbooked(busy));
    EXPECT_FALSE(days.overbooked(kWednesday));
}

SD_INSTANTIATE_ENGINES(ClashingShootingTest);
