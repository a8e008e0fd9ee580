#include "studiodesk/print/periodrange.h"

#include "studiodesk/data/wallclock.h"

#include <QLocale>

namespace sd::print {

DateRange presetRange(Preset preset, QDate today)
{
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (preset) {
    case Preset::Today:
        return {today, today};
    case Preset::ThisMonth:
        return {firstOfMonth, today};
    case Preset::LastMonth: {
        const QDate lastOfPrevious = firstOfMonth.addDays(-1);
        return {QDate(lastOfPrevious.year(), lastOfPrevious.month(), 1), lastOfPrevious};
    }
    case Preset::ThisYear:
        return {QDate(today.year(), 1, 1), today};
    case Preset::All:
        return {QDate(2002, 10, 1), today};
    }
    return {today, today};
}

DateRange openingRange(QDate today)
{
    return presetRange(Preset::ThisMonth, today);
}

std::optional<QString> rangeError(const DateRange &range)
{
    if (range.start > range.end)
        return QStringLiteral("结束日期不能小于开始日期");
    return std::nullopt;
}

Period periodOf(const DateRange &range)
{
    const QLocale locale;
    Period p;
    // Readings of the stored clock: the local zone may skip the first hour of a day.
    p.from = data::wallClock(range.start, QTime(0, 0, 0));
    p.to = data::wallClock(range.end, QTime(23, 59, 59));
    p.fromText = locale.toString(range.start, QLocale::ShortFormat);
    p.toText = locale.toString(range.end, QLocale::ShortFormat) + QStringLiteral(" 23:59:59");
    return p;
}

QString periodLine(const Period &period)
{
    return QStringLiteral("时间:%1到%2").arg(period.fromText, period.toText);
}

} // namespace sd::print
