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
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shootingsClash(ten, c.other, c.slotHours), c.clash) << c.other.toString().toStdString();
        EXPECT_EQ(shootingsClash(c.other, ten, c.slotHours), c.clash) << c.other.toString().toStdString();
    }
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
