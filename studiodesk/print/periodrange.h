#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The period of a report, as the date-range chooser offers and checks it.
namespace sd::print {

// The items of the chooser's drop-down list, in their order.
enum class Preset { Today, ThisMonth, LastMonth, ThisYear, All };

struct DateRange {
    QDate start;
    QDate end;
    bool operator==(const DateRange &) const = default;
};

// What a preset sets both pickers to, for the workstation's `today`.
DateRange presetRange(Preset preset, QDate today);
// The chooser's opening values: the first of this month to today.
DateRange openingRange(QDate today);

// The message when the range cannot be taken (the start after the end); nullopt when it can.
std::optional<QString> rangeError(const DateRange &range);

// The two values a report's statement runs between: the first second of the start day and
// the last whole second of the end day, as stored readings (data/wallclock.h).
struct Period {
    QDateTime from;
    QDateTime to;
    QString fromText; // the start date in the short date format
    QString toText;   // the end date in the short date format, then " 23:59:59"
};
Period periodOf(const DateRange &range);

// "时间:%s到%s", the line under a report's title.
QString periodLine(const Period &period);

} // namespace sd::print
