#include "studiodesk/data/shootings.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/data/wallclock.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <algorithm>

using namespace sd;
using namespace sd::data;
using sd::test::dwids;
using sd::test::newOrder;

namespace {

class ShootingsTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"), {501, QStringLiteral("林摄影")});
        db().execute(QStringLiteral("INSERT INTO t_staff (dwid, name) VALUES (?, ?)"), {502, QStringLiteral("周摄影")});
    }

    static QDateTime at(int day, int hour, int minute = 0)
    {
        return wallClock(QDate(2026, 3, day), QTime(hour, minute));
    }

    int shooting(const QDateTime &when, int cameraman, const QString &child = QStringLiteral("宝宝"))
    {
        return newOrder(db(), {{QStringLiteral("paishe_date"), when},
                               {QStringLiteral("cameraman_dwid"), cameraman},
                               {QStringLiteral("baby_name"), child},
                               {QStringLiteral("price"), QStringLiteral("A套餐")}});
    }
};

} // namespace

TEST_P(ShootingsTest, ARangeGivesItsShootingsByTimeWithTheirNames)
{
    const int before = shooting(at(9, 23, 59), 501);
    const int late = shooting(at(10, 16), 501, QStringLiteral("王小明"));
    const int early = shooting(at(10, 9), 502);
    const int sameTimeHigherNumber = shooting(at(10, 9), 501);
    const int lastDay = shooting(at(16, 23, 59), 502);
    const int after = shooting(at(17, 0), 502);
    const int nobody = shooting(at(12, 10), 777);
    newOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("未预约")}});

    const RecordList rows = shootingsBetween(db(), at(10, 0), at(17, 0), 100);
    // From the first instant on, up to but not including the end.
    EXPECT_EQ(dwids(rows), (QList<int>{early, sameTimeHigherNumber, late, nobody, lastDay}));
    Q_UNUSED(before)
    Q_UNUSED(after)

    const Record &row = rows.at(2);
    EXPECT_EQ(row.date(u"paishe_date"), at(10, 16));
    EXPECT_EQ(row.integer(u"cameraman_dwid"), 501);
    EXPECT_EQ(row.text(u"cameraman_name"), QStringLiteral("林摄影"));
    EXPECT_EQ(row.text(u"baby_name"), QStringLiteral("王小明"));
    EXPECT_EQ(row.text(u"price"), QStringLiteral("A套餐"));
    EXPECT_EQ(row.integer(u"folder_dwid"), kNewOrderFolder);
    EXPECT_EQ(row.text(u"folder_name"), folderById(db(), kNewOrderFolder)->text(u"folder_name"));
    // A staff number nobody has keeps its number and an empty name.
    EXPECT_EQ(rows.at(3).integer(u"cameraman_dwid"), 777);
    EXPECT_EQ(rows.at(3).text(u"cameraman_name"), QString());

    // The limit keeps the earliest; the count and the photographers see every shooting,
    // the photographers only staff who exist.
    EXPECT_EQ(dwids(shootingsBetween(db(), at(10, 0), at(17, 0), 2)), (QList<int>{early, sameTimeHigherNumber}));
    EXPECT_EQ(shootingCountBetween(db(), at(10, 0), at(17, 0)), 5);
    EXPECT_EQ(shootingCountBetween(db(), at(10, 10), at(10, 16)), 0);
    EXPECT_EQ(photographersBetween(db(), at(10, 0), at(17, 0)), (QList<int>{501, 502}));
    EXPECT_EQ(photographersBetween(db(), at(10, 10), at(12, 11)), (QList<int>{501}));
    EXPECT_TRUE(photographersBetween(db(), at(20, 0), at(21, 0)).isEmpty());
}

TEST_P(ShootingsTest, ACameramansShootingIsFoundStrictlyInsideTheBoundsAndNeverTheOrderItself)
{
    const int own = shooting(at(10, 10), 501);
    const int atStart = shooting(at(10, 8), 501);
    const int inside = shooting(at(10, 11, 30), 501);
    const int otherCameraman = shooting(at(10, 10, 30), 502);
    const int atEnd = shooting(at(10, 12), 501);
    Q_UNUSED(atStart)
    Q_UNUSED(otherCameraman)
    Q_UNUSED(atEnd)

    const struct {
        const char *what;
        int cameraman;
        QDateTime from, to;
        int except;
        int found; // 0: none
    } cases[] = {
        {"the earliest inside, the order itself left out", 501, at(10, 8), at(10, 12), own, inside},
        {"the order itself when another asks", 501, at(10, 8), at(10, 12), 0, own},
        {"only the photographer asked for", 502, at(10, 8), at(10, 12), 0, otherCameraman},
        {"neither bound counts", 501, at(10, 8), at(10, 10), 0, 0},
        {"another day", 501, at(11, 8), at(11, 12), 0, 0},
    };
    for (const auto &c : cases) {
        const std::optional<Record> row = shootingOfCameramanBetween(db(), c.cameraman, c.from, c.to, c.except);
        EXPECT_EQ(row ? row->integer(u"dwid") : 0, c.found) << c.what;
    }
    EXPECT_EQ(shootingOfCameramanBetween(db(), 501, at(10, 11), at(10, 12), 0)->text(u"cameraman_name"),
              QStringLiteral("林摄影"));
}

SD_INSTANTIATE_ENGINES(ShootingsTest);

TEST_P(ShootingsTest, RangesAreReadTogetherEachBoundedOnItsOwn)
{
    // Days 10, 11 and 12; the 11th holds nothing, the 12th more than the bounds.
    const int tenth = shooting(at(10, 9), 501);
    QList<int> twelfth;
    for (int minute = 5; minute >= 0; --minute)
        twelfth.prepend(shooting(at(12, 8, minute), minute % 2 == 0 ? 501 : 502));
    shooting(at(13, 0), 502); // the day after the last range
    const QList<QDateTime> bounds{at(10, 0), at(11, 0), at(12, 0), at(13, 0)};

    const RecordList rows = firstShootingsOfRanges(db(), bounds, 2);
    QList<int> numbers = dwids(rows);
    std::sort(numbers.begin(), numbers.end());
    // The earliest two of the 12th, by time: the numbers of 08:00 and 08:01.
    QList<int> expected{tenth, twelfth.at(0), twelfth.at(1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(numbers, expected);
    for (const Record &row : rows) {
        if (row.integer(u"dwid") == tenth) {
            EXPECT_EQ(row.text(u"cameraman_name"), QStringLiteral("林摄影"));
        }
    }

    EXPECT_EQ(shootingCountsOfRanges(db(), bounds, 100), (QList<int>{1, 0, 6}));
    EXPECT_EQ(shootingCountsOfRanges(db(), bounds, 4), (QList<int>{1, 0, 4})); // stops at the cap
    EXPECT_TRUE(firstShootingsOfRanges(db(), {at(10, 0)}, 2).isEmpty());
    EXPECT_TRUE(shootingCountsOfRanges(db(), {}, 2).isEmpty());

    const QList<QList<int>> staff =
        photographersOfRanges(db(), {at(10, 0), at(11, 0), at(12, 0)}, {at(11, 0), at(12, 0), at(14, 0)});
    EXPECT_EQ(staff, (QList<QList<int>>{{501}, {}, {501, 502}}));
}

TEST_P(ShootingsTest, ACameramansShootingAtAReadingLeftOutIsPassedOver)
{
    const int midnight = shooting(at(10, 0), 501);
    const int early = shooting(at(10, 1), 501);
    const QDateTime from = at(9, 23);
    const QDateTime to = at(10, 3);
    EXPECT_EQ(shootingOfCameramanBetween(db(), 501, from, to, 0)->integer(u"dwid"), midnight);
    EXPECT_EQ(shootingOfCameramanBetween(db(), 501, from, to, 0, {at(10, 0)})->integer(u"dwid"), early);
    EXPECT_FALSE(shootingOfCameramanBetween(db(), 501, from, to, 0, {at(10, 0), at(10, 1)}).has_value());
}
