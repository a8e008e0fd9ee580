#include "studiodesk/data/wallclock.h"

#include <algorithm>
#include <limits>

namespace sd::data {

namespace {

constexpr qint64 kMsecsPerDay = qint64{24} * 60 * 60 * 1000;

} // namespace

QDateTime wallClock(QDate day, QTime time)
{
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

QDateTime wallClock(const QDateTime &shown)
{
    return shown.isValid() ? wallClock(shown.date(), shown.time()) : QDateTime();
}

QDateTime wallClockNow()
{
    // The current instant always has a local reading, gap or not.
    return wallClock(QDateTime::currentDateTime());
}

qint64 wallMsecsBetween(const QDateTime &from, const QDateTime &to)
{
    return from.date().daysTo(to.date()) * kMsecsPerDay + from.time().msecsTo(to.time());
}

int wholeDaysBetween(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Integer division truncates toward zero, which is the rounding wanted for spans in
    // either direction.
    const qint64 days = wallMsecsBetween(from, to) / kMsecsPerDay;
    return static_cast<int>(std::clamp<qint64>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace sd::data
