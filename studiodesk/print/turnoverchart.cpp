#include "studiodesk/print/turnoverchart.h"

#include <algorithm>

namespace sd::print {

QDate monthOf(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}

MonthRange lastTwelveMonths(QDate today)
{
    const QDate last = monthOf(today);
    return {last.addMonths(-11), last};
}

int monthCount(const MonthRange &range)
{
    const int count = (range.last.year() - range.first.year()) * 12 + range.last.month() - range.first.month() + 1;
    return std::max(count, 0);
}

Period monthsPeriod(const MonthRange &range)
{
    const QDate lastDay = monthOf(range.last).addMonths(1).addDays(-1);
    return periodOf(DateRange{monthOf(range.first), lastDay});
}

QString monthLabel(QDate month)
{
    return QStringLiteral("%1/%2").arg(month.year()).arg(month.month());
}

QString rangeLabel(const MonthRange &range)
{
    if (monthOf(range.first) == monthOf(range.last))
        return monthLabel(range.first);
    return QStringLiteral("%1 到 %2").arg(monthLabel(range.first), monthLabel(range.last));
}

namespace {

// Thousands separators whatever the workstation's locale, so the window, the page and the
// files read alike everywhere.
QString grouped(std::int64_t whole)
{
    const bool negative = whole < 0;
    const QString digits = QString::number(negative ? -whole : whole);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return negative ? QLatin1Char('-') + out : out;
}

} // namespace

QString yuanText(Money amount)
{
    const std::int64_t fen = amount.fen();
    const std::int64_t magnitude = fen < 0 ? -fen : fen;
    const QString text = grouped(magnitude / 100) + QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return (fen < 0 ? QStringLiteral("-") : QString()) + text + QStringLiteral(" 元");
}

QString axisLabel(std::int64_t yuan)
{
    return grouped(yuan);
}

TurnoverSeries seriesOf(const MonthRange &range, const QList<data::MonthTurnover> &sums)
{
    TurnoverSeries series;
    series.range = {monthOf(range.first), monthOf(range.last)};
    const int count = monthCount(series.range);
    series.months.reserve(count);
    for (int i = 0; i < count; ++i)
        series.months.append({series.range.first.addMonths(i), Money(), Money()});
    for (const data::MonthTurnover &sum : sums) {
        const int index = (sum.year - series.range.first.year()) * 12 + sum.month - series.range.first.month();
        if (index < 0 || index >= count)
            continue;
        series.months[index].turnover += sum.turnover;
        series.months[index].received += sum.received;
        series.totalTurnover += sum.turnover;
        series.totalReceived += sum.received;
    }
    return series;
}

TurnoverSeries readTurnoverSeries(data::Database &db, const MonthRange &range)
{
    if (monthCount(range) == 0)
        return seriesOf(range, {});
    const Period period = monthsPeriod(range);
    return seriesOf(range, data::turnoverByMonth(db, period.from, period.to));
}

namespace {

// The whole yuan that cover `fen` away from 0: 0.01 元 needs an axis to 1 元.
std::int64_t coveringYuan(std::int64_t fen)
{
    return fen >= 0 ? (fen + 99) / 100 : -((-fen + 99) / 100);
}

std::int64_t stepsFor(std::int64_t yuan, std::int64_t step)
{
    return (yuan + step - 1) / step;
}

} // namespace

AxisScale axisScale(Money lowest, Money highest, int maxSteps)
{
    maxSteps = std::max(maxSteps, 2);
    const std::int64_t top = std::max<std::int64_t>(coveringYuan(highest.fen()), 0);
    const std::int64_t bottom = std::max<std::int64_t>(-coveringYuan(lowest.fen()), 0);
    if (top == 0 && bottom == 0)
        return {200, 0, 5};
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t factor : {1, 2, 5}) {
            const std::int64_t step = factor * power;
            std::int64_t above = stepsFor(top, step);
            std::int64_t below = stepsFor(bottom, step);
            if (above + below <= maxSteps)
                return {step, static_cast<int>(below), static_cast<int>(above)};
        }
    }
}

AxisScale axisScale(const TurnoverSeries &series, int maxSteps)
{
    Money lowest;
    Money highest;
    for (const ChartMonth &m : series.months) {
        lowest = std::min({lowest, m.turnover, m.received});
        highest = std::max({highest, m.turnover, m.received});
    }
    return axisScale(lowest, highest, maxSteps);
}

} // namespace sd::print
