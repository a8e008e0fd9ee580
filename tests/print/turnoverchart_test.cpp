#include "studiodesk/data/wallclock.h"
#include "studiodesk/print/reportqueries.h"
#include "studiodesk/print/turnoverchart.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::print;
using sd::test::amount;
using sd::test::money;
using sd::test::newOrder;

namespace {

TEST(TurnoverChartMonths, TheChartOpensOnTodaysMonthAndTheElevenBefore)
{
    EXPECT_EQ(lastTwelveMonths(QDate(2026, 1, 31)), (MonthRange{QDate(2025, 2, 1), QDate(2026, 1, 1)}));
    EXPECT_EQ(lastTwelveMonths(QDate(2024, 12, 1)), (MonthRange{QDate(2024, 1, 1), QDate(2024, 12, 1)}));
    EXPECT_EQ(monthCount(lastTwelveMonths(QDate(2026, 7, 4))), 12);
    EXPECT_EQ(monthCount({QDate(2026, 3, 1), QDate(2026, 3, 1)}), 1);
    EXPECT_EQ(monthCount({QDate(2026, 3, 1), QDate(2026, 2, 1)}), 0);
}

TEST(TurnoverChartMonths, ThePeriodRunsFromTheFirstSecondToTheLastSecondOfTheLastMonth)
{
    struct Case {
        MonthRange range;
        QDateTime from;
        QDateTime to;
    };
    const QList<Case> cases{
        {{QDate(2025, 2, 1), QDate(2026, 1, 1)},
         data::wallClock(QDate(2025, 2, 1)),
         data::wallClock(QDate(2026, 1, 31), QTime(23, 59, 59))},
        // A leap February, and a range given by other days of its months.
        {{QDate(2024, 2, 17), QDate(2024, 2, 3)},
         data::wallClock(QDate(2024, 2, 1)),
         data::wallClock(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {{QDate(2023, 11, 30), QDate(2023, 12, 31)},
         data::wallClock(QDate(2023, 11, 1)),
         data::wallClock(QDate(2023, 12, 31), QTime(23, 59, 59))},
    };
    for (const Case &c : cases) {
        const Period p = monthsPeriod(c.range);
        EXPECT_EQ(p.from, c.from) << monthLabel(c.range.first).toStdString();
        EXPECT_EQ(p.to, c.to) << monthLabel(c.range.first).toStdString();
    }
}

TEST(TurnoverChartMonths, LabelsAndAmountsReadAsTheStudioWritesThem)
{
    EXPECT_EQ(monthLabel(QDate(2026, 1, 1)), QStringLiteral("2026/1"));
    EXPECT_EQ(monthLabel(QDate(2025, 12, 9)), QStringLiteral("2025/12"));
    EXPECT_EQ(rangeLabel({QDate(2025, 2, 1), QDate(2026, 1, 1)}), QStringLiteral("2025/2 到 2026/1"));
    EXPECT_EQ(rangeLabel({QDate(2026, 3, 1), QDate(2026, 3, 1)}), QStringLiteral("2026/3"));
    EXPECT_EQ(yuanText(amount("1234567.5")), QStringLiteral("1,234,567.50 元"));
    EXPECT_EQ(yuanText(Money()), QStringLiteral("0.00 元"));
    EXPECT_EQ(yuanText(amount("-0.05")), QStringLiteral("-0.05 元"));
    EXPECT_EQ(yuanText(amount("-1000")), QStringLiteral("-1,000.00 元"));
    EXPECT_EQ(axisLabel(12000), QStringLiteral("12,000"));
    EXPECT_EQ(axisLabel(-500), QStringLiteral("-500"));
}

TEST(TurnoverChartMonths, EveryMonthOfTheRangeStandsAndOnlyThose)
{
    const MonthRange range{QDate(2025, 11, 1), QDate(2026, 2, 1)};
    const TurnoverSeries s = seriesOf(range, {{2025, 10, amount("999"), amount("999")},
                                              {2025, 12, amount("100.10"), amount("50")},
                                              {2026, 2, amount("0.01"), amount("0")},
                                              {2026, 3, amount("999"), amount("999")}});
    EXPECT_EQ(s.months, (QList<ChartMonth>{{QDate(2025, 11, 1), Money(), Money()},
                                           {QDate(2025, 12, 1), amount("100.10"), amount("50")},
                                           {QDate(2026, 1, 1), Money(), Money()},
                                           {QDate(2026, 2, 1), amount("0.01"), Money()}}));
    EXPECT_EQ(s.totalTurnover, amount("100.11"));
    EXPECT_EQ(s.totalReceived, amount("50"));
    EXPECT_EQ(s.range, range);
}

TEST(TurnoverChartMonths, TheAxisStepsOnRoundAmountsThatCoverEveryBar)
{
    struct Case {
        const char *lowest;
        const char *highest;
        AxisScale scale;
    };
    const QList<Case> cases{
        {"0", "0", {200, 0, 5}},            // nothing: an axis to 1,000 元
        {"0", "0.01", {1, 0, 1}},           // a fen needs a yuan
        {"0", "12345", {5000, 0, 3}},       // 10,000 in 2,000s would take 7 steps
        {"0", "10000", {2000, 0, 5}},       // exactly at the top line
        {"0", "10000.01", {5000, 0, 3}},    // a fen beyond it takes a coarser step
        {"-1500", "9000", {5000, 1, 2}},    // a refund below 0 keeps 0 on a line
        {"0", "999999.99", {200000, 0, 5}}, // a million
    };
    for (const Case &c : cases)
        EXPECT_EQ(axisScale(amount(c.lowest), amount(c.highest)), c.scale) << c.lowest << " " << c.highest;
    const AxisScale scale = axisScale(amount("0"), amount("73210"));
    EXPECT_GE(scale.above * scale.stepYuan, 73210);
    EXPECT_LE(scale.above + scale.below, 5);
}

class TurnoverChartTest : public sd::test::EngineTest {
protected:
    int shot(const QDateTime &when, int status, const QVariant &jiage, const QVariant &houqi, const QVariant &income)
    {
        return newOrder(db(), {{QStringLiteral("paishe_date"), when},
                               {QStringLiteral("status"), status},
                               {QStringLiteral("jiage"), jiage},
                               {QStringLiteral("houqi"), houqi},
                               {QStringLiteral("income_jiage"), income}});
    }
};

TEST_P(TurnoverChartTest, TheTotalsAreTheTurnoverReportsTotalsForTheSamePeriod)
{
    const auto at = [](int year, int month, int day, QTime time = QTime(12, 0)) {
        return data::wallClock(QDate(year, month, day), time);
    };
    shot(at(2025, 1, 31, QTime(23, 59, 59)), 30, money("5"), money("0"), money("5")); // before
    shot(at(2025, 2, 1, QTime(0, 0)), 30, money("1200"), money("300.50"), money("800"));
    shot(at(2025, 2, 28, QTime(23, 59, 59)), 60, money("99.99"), money("0"), money("99.99"));
    shot(at(2025, 6, 15), 40, money("2000"), QVariant(), money("500"));
    shot(at(2025, 6, 16), 20, money("888"), money("0"), money("888")); // booked only
    shot(at(2025, 9, 1), 50, money("0.10"), money("0.20"), QVariant());
    shot(at(2026, 1, 31, QTime(23, 59, 59)), 30, money("3000"), money("120"), money("3120"));
    shot(at(2026, 2, 1, QTime(0, 0)), 30, money("7"), money("0"), money("7")); // after

    const MonthRange range{QDate(2025, 2, 1), QDate(2026, 1, 1)};
    const TurnoverSeries chart = readTurnoverSeries(db(), range);
    // The report's own rows, summed as its total line sums them.
    Money reportTurnover;
    Money reportReceived;
    for (const data::Record &row : selectReport(db(), Report::Income, monthsPeriod(range))) {
        if (!row.isNull(u"jiage") && !row.isNull(u"houqi"))
            reportTurnover += row.money(u"jiage") + row.money(u"houqi");
        reportReceived += row.money(u"income_jiage");
    }
    EXPECT_EQ(chart.totalTurnover, reportTurnover);
    EXPECT_EQ(chart.totalReceived, reportReceived);
    EXPECT_EQ(chart.totalTurnover, amount("4720.79"));
    EXPECT_EQ(chart.totalReceived, amount("4519.99"));

    ASSERT_EQ(chart.months.size(), 12);
    EXPECT_EQ(chart.months.at(0), (ChartMonth{QDate(2025, 2, 1), amount("1600.49"), amount("899.99")}));
    EXPECT_EQ(chart.months.at(4), (ChartMonth{QDate(2025, 6, 1), Money(), amount("500")}));
    EXPECT_EQ(chart.months.at(7), (ChartMonth{QDate(2025, 9, 1), amount("0.30"), Money()}));
    EXPECT_EQ(chart.months.at(11), (ChartMonth{QDate(2026, 1, 1), amount("3120"), amount("3120")}));
    for (const int empty : {1, 2, 3, 5, 6, 8, 9, 10})
        EXPECT_EQ(chart.months.at(empty), (ChartMonth{QDate(2025, 2, 1).addMonths(empty), Money(), Money()})) << empty;
}

SD_INSTANTIATE_ENGINES(TurnoverChartTest);

} // namespace
