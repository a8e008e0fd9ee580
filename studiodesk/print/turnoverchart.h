#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/turnover.h"
#include "studiodesk/print/periodrange.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>

// 营业统计: the turnover report's two sums per calendar month over a range of months, and
// the scale the chart draws them on.
namespace sd::print {

// The months shown, as the first day of the first and of the last; both are shown.
struct MonthRange {
    QDate first;
    QDate last;
    bool operator==(const MonthRange &) const = default;
};

// The month of `day` as its first day.
QDate monthOf(QDate day);
// Today's month and the eleven before it: what the chart opens on.
MonthRange lastTwelveMonths(QDate today);
// How many months the range shows; 0 when it ends before it begins.
int monthCount(const MonthRange &range);
// The turnover report's period for the same months: the first second of the first month's
// first day to the last second of the last month's last day. The report run on it shows
// the chart's totals.
Period monthsPeriod(const MonthRange &range);

// "2026/1", the chart's label of a month.
QString monthLabel(QDate month);
// "2025/2 到 2026/1" (as the turnover report writes its period), or one month's label
// when the range is one month.
QString rangeLabel(const MonthRange &range);
// An amount as the totals show it: "123,456.50 元".
QString yuanText(Money amount);

struct ChartMonth {
    QDate month; // its first day
    Money turnover;
    Money received;
    bool operator==(const ChartMonth &) const = default;
};

// What the chart shows: every month of the range in order, a month without orders at 0.
struct TurnoverSeries {
    MonthRange range;
    QList<ChartMonth> months;
    Money totalTurnover;
    Money totalReceived;
};

// The series of `range` from the sums the data layer gave (months outside the range are
// ignored).
TurnoverSeries seriesOf(const MonthRange &range, const QList<data::MonthTurnover> &sums);
// Reads the range's sums in one statement.
TurnoverSeries readTurnoverSeries(data::Database &db, const MonthRange &range);

// The amount axis: from -below * step to above * step 元, a line at every step. The step
// is 1, 2 or 5 times a power of ten, the smallest that covers the amounts in `maxSteps`
// steps or fewer, so the lines fall on round amounts.
struct AxisScale {
    std::int64_t stepYuan = 1;
    int below = 0;
    int above = 1;
    bool operator==(const AxisScale &) const = default;
};
// The scale for amounts from `lowest` to `highest` (0 always shown); without any amount
// (both 0) the axis runs to 1,000 元, so an empty range looks empty, not broken.
AxisScale axisScale(Money lowest, Money highest, int maxSteps = 5);
// The scale of the series' bars and line.
AxisScale axisScale(const TurnoverSeries &series, int maxSteps = 5);
// An axis label: the whole yuan with thousands separators, "12,000".
QString axisLabel(std::int64_t yuan);

} // namespace sd::print
