#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// Stored dates and times are wall-clock readings without a zone: PostgreSQL's timestamp
// without time zone, SQLite's ISO text. In memory one is a QDateTime in Qt::UTC, used as a
// plain calendar date and clock time and never converted to or from local time. So no
// local gap (a spring-forward hour that never happens) can void a reading and no overlap
// can shift it, and the span between two readings is the difference of what they show,
// whatever the workstation's zone did meanwhile.
namespace sd::data {

// The reading `time` on `day`, to the second; invalid when either is.
QDateTime wallClock(QDate day, QTime time = QTime(0, 0));
// What `shown` reads (its own date and time, whatever its Qt::TimeSpec), to the second.
QDateTime wallClock(const QDateTime &shown);
// The workstation's clock as it reads now.
QDateTime wallClockNow();

// The milliseconds from one reading to another by the calendar and the clock: a day is
// always 24 hours. Any Qt::TimeSpec counts by what it reads.
qint64 wallMsecsBetween(const QDateTime &from, const QDateTime &to);
// The whole days in that span, truncated toward zero in either direction; 0 when either
// is invalid.
int wholeDaysBetween(const QDateTime &from, const QDateTime &to);

} // namespace sd::data
