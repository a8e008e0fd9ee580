#include "studiodesk/data/turnover.h"
#include "studiodesk/data/wallclock.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::data;
using sd::test::amount;
using sd::test::money;
using sd::test::newOrder;

namespace {

class TurnoverTest : public sd::test::EngineTest {
protected:
    static QDateTime at(int year, int month, int day, QTime time = QTime(10, 0))
    {
        return wallClock(QDate(year, month, day), time);
    }
    // An order shot at `when`, at `status`, with its three amounts (nullptr for NULL).
    int shot(const QDateTime &when, int status, const char *jiage, const char *houqi, const char *income)
    {
        QVariantMap values{{QStringLiteral("paishe_date"), when}, {QStringLiteral("status"), status}};
        const auto put = [&](const char *column, const char *value) {
            // A NULL is written as one: the columns default to 0 otherwise.
            values.insert(QString::fromLatin1(column), value ? money(value) : QVariant());
        };
        put("jiage", jiage);
        put("houqi", houqi);
        put("income_jiage", income);
        return newOrder(db(), values);
    }
    static QTime lastSecond() { return QTime(23, 59, 59); }
};

TEST_P(TurnoverTest, MonthsSumTheReportsOrdersByTheCalendarMonthOfTheShooting)
{
    // December's last second and May's first lie outside; March has no order at all.
    shot(at(2025, 12, 31, lastSecond()), 60, "1", "0", "1");
    shot(at(2026, 1, 1, QTime(0, 0)), 30, "100", "20.50", "50");
    shot(at(2026, 1, 31, lastSecond()), 60, "200", "0", "200");
    shot(at(2026, 2, 1, QTime(0, 0)), 40, "300.25", "0", nullptr);
    // The report's sum skips an order whose jiage + houqi is NULL, but counts its income.
    shot(at(2026, 2, 14), 50, "1000", nullptr, "10");
    shot(at(2026, 2, 15), 20, "999", "0", "999"); // booked only: not yet turnover
    shot(at(2026, 2, 16), 21, "0.01", "0.02", "0.03");
    shot(at(2026, 4, 30, lastSecond()), 30, "0.10", "0.20", "0.30");
    shot(at(2026, 5, 1, QTime(0, 0)), 30, "5", "0", "5");
    newOrder(db(), {{QStringLiteral("status"), 30}, {QStringLiteral("jiage"), money("7")}}); // never shot

    const QList<MonthTurnover> months =
        turnoverByMonth(db(), at(2026, 1, 1, QTime(0, 0)), at(2026, 4, 30, lastSecond()));
    EXPECT_EQ(months, (QList<MonthTurnover>{{2026, 1, amount("320.50"), amount("250")},
                                            {2026, 2, amount("300.28"), amount("10.03")},
                                            {2026, 4, amount("0.30"), amount("0.30")}}));
}

TEST_P(TurnoverTest, BothBoundsCountToTheSecondAndAYearTurnsOver)
{
    shot(at(2025, 12, 31, lastSecond()), 30, "10", "1", "5");
    shot(at(2026, 1, 1, QTime(0, 0)), 30, "20", "2", "6");
    shot(at(2026, 1, 1, QTime(0, 0, 1)), 30, "40", "4", "7");

    struct Case {
        const char *what;
        QDateTime from;
        QDateTime to;
        QList<MonthTurnover> months;
    };
    const QList<Case> cases{
        {"both seconds of the turn",
         at(2025, 12, 31, lastSecond()),
         at(2026, 1, 1, QTime(0, 0)),
         {{2025, 12, amount("11"), amount("5")}, {2026, 1, amount("22"), amount("6")}}},
        {"from the year's first second",
         at(2026, 1, 1, QTime(0, 0)),
         at(2026, 1, 31, lastSecond()),
         {{2026, 1, amount("66"), amount("13")}}},
        {"up to the old year's last second",
         at(2025, 12, 1, QTime(0, 0)),
         at(2025, 12, 31, lastSecond()),
         {{2025, 12, amount("11"), amount("5")}}},
        {"a second past the turn",
         at(2026, 1, 1, QTime(0, 0, 1)),
         at(2026, 1, 1, QTime(0, 0, 1)),
         {{2026, 1, amount("44"), amount("7")}}},
        {"a range without orders", at(2026, 2, 1, QTime(0, 0)), at(2026, 12, 31, lastSecond()), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(turnoverByMonth(db(), c.from, c.to), c.months) << c.what;
}

TEST_P(TurnoverTest, LargeSumsStayExactToTheFen)
{
    // Amounts a double cannot hold exactly, added up beyond what a float keeps.
    for (int i = 0; i < 30; ++i)
        shot(at(2026, 3, 1 + i % 28), 60, "9999999.99", "0.01", "0.10");
    const QList<MonthTurnover> months =
        turnoverByMonth(db(), at(2026, 3, 1, QTime(0, 0)), at(2026, 3, 31, lastSecond()));
    ASSERT_EQ(months.size(), 1);
    EXPECT_EQ(months.front().turnover, Money::fromYuan(300'000'000));
    EXPECT_EQ(months.front().received, Money::fromYuan(3));
}

SD_INSTANTIATE_ENGINES(TurnoverTest);

} // namespace
