#include "studiodesk/orders/shootcalendar.h"

#include "studiodesk/data/shootings.h"
#include "studiodesk/data/wallclock.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace sd::orders {

namespace {

constexpr int kDaysOfWeek = 7;
constexpr int kWeeksAround = 2;
constexpr qint64 kSecondsPerHour = 3600;

int slotOrDefault(int slotHours)
{
    return slotHours >= 1 ? slotHours : kDefaultShootSlotHours;
}

} // namespace

QDate weekStart(QDate day)
{
    return day.addDays(1 - day.dayOfWeek());
}

QList<QDate> daysShown(QDate anchor, CalendarView view)
{
    if (view == CalendarView::Day)
        return {anchor};
    QDate first = weekStart(anchor);
    QDate last = first.addDays(kDaysOfWeek - 1);
    if (view == CalendarView::Month) {
        const QDate firstOfMonth(anchor.year(), anchor.month(), 1);
        first = weekStart(firstOfMonth);
        last = weekStart(firstOfMonth.addDays(firstOfMonth.daysInMonth() - 1)).addDays(kDaysOfWeek - 1);
    }
    QList<QDate> days;
    for (QDate d = first; d <= last; d = d.addDays(1))
        days.append(d);
    return days;
}

QDate stepped(QDate anchor, CalendarView view, int steps)
{
    if (view == CalendarView::Month)
        return anchor.addMonths(steps);
    return anchor.addDays(qint64(steps) * (view == CalendarView::Day ? 1 : kDaysOfWeek));
}

CalendarRange loadRange(QDate anchor)
{
    const QDate monday = weekStart(anchor);
    return {monday.addDays(-kWeeksAround * kDaysOfWeek), monday.addDays((kWeeksAround + 1) * kDaysOfWeek - 1)};
}

bool hasShootingTime(const QDateTime &at)
{
    return at.isValid() && at.time() != QTime(0, 0);
}

QString shootingTimeText(const QDateTime &at)
{
    return hasShootingTime(at) ? at.toString(QStringLiteral("HH:mm")) : QStringLiteral("--:--");
}

Shooting shootingOf(const data::Record &row)
{
    Shooting s;
    s.dwid = row.integer(u"dwid");
    s.at = row.date(u"paishe_date").value_or(QDateTime());
    s.cameramanDwid = row.integer(u"cameraman_dwid");
    s.cameramanName = row.text(u"cameraman_name");
    s.child = row.text(u"baby_name");
    s.package = row.text(u"price");
    s.folderDwid = row.integer(u"folder_dwid");
    s.folderName = row.text(u"folder_name");
    return s;
}

void ShootingDays::addDay(QDate day, std::optional<int> count, const data::RecordList &listed)
{
    // Not counted: at least one more than listed, which add() makes of 0.
    add(Day{day, count.value_or(0), count.has_value(), -1, {}}, listed);
}

void ShootingDays::addDay(QDate day, int count, bool whole, const data::RecordList &listed, int photographers)
{
    add(Day{day, count, whole, photographers, {}}, listed);
}

void ShootingDays::add(Day d, const data::RecordList &listed)
{
    d.listed.reserve(listed.size());
    for (const data::Record &row : listed) {
        Shooting s = shootingOf(row);
        if (s.at.isValid() && s.at.date() == d.day)
            d.listed.append(std::move(s));
    }
    // By time, and at one time by number, as the statements read them: a month's rows come
    // from several branches in no order.
    std::sort(d.listed.begin(), d.listed.end(),
              [](const Shooting &a, const Shooting &b) { return a.at != b.at ? a.at < b.at : a.dwid < b.dwid; });
    const int listedCount = static_cast<int>(d.listed.size());
    d.count = d.whole ? std::max(d.count, listedCount) : std::max(d.count, listedCount + 1);
    m_days.append(std::move(d));
}

bool ShootingDays::overbooked(QDate day) const
{
    const Day *d = find(day);
    if (!d)
        return false;
    return d->count > (d->photographers >= 0 ? d->photographers : photographers());
}

const ShootingDays::Day *ShootingDays::find(QDate day) const
{
    for (const Day &d : m_days) {
        if (d.day == day)
            return &d;
    }
    return nullptr;
}

QList<Shooting> ShootingDays::on(QDate day) const
{
    const Day *d = find(day);
    return d ? d->listed : QList<Shooting>();
}

int ShootingDays::count(QDate day) const
{
    const Day *d = find(day);
    return d ? d->count : 0;
}

bool ShootingDays::countedWhole(QDate day) const
{
    const Day *d = find(day);
    return !d || d->whole;
}

ShootingDays readShootingDays(data::Database &db, const QList<QDate> &days, QDate anchor)
{
    const CalendarRange range = loadRange(anchor);
    ShootingDays out(
        data::photographersBetween(db, data::wallClock(range.first), data::wallClock(range.last.addDays(1))));
    for (const QDate day : days) {
        const QDateTime from = data::wallClock(day);
        const QDateTime to = data::wallClock(day.addDays(1));
        const data::RecordList listed = data::shootingsBetween(db, from, to, kShootingsListedPerDay);
        std::optional<int> count;
        if (listed.size() < kShootingsListedPerDay)
            count = static_cast<int>(listed.size()); // listed whole
        else if (out.photographers() >= kShootingsListedPerDay)
            count = data::shootingCountBetween(db, from, to);
        // Otherwise more than listed is more than the photographers: overbooked either way.
        out.addDay(day, count, listed);
    }
    return out;
}

ShootingDays readShootingMonth(data::Database &db, QDate anchor)
{
    const QList<QDate> days = daysShown(anchor, CalendarView::Month);
    QList<QDateTime> bounds;
    bounds.reserve(days.size() + 1);
    for (const QDate day : days)
        bounds.append(data::wallClock(day));
    bounds.append(data::wallClock(days.back().addDays(1)));

    // The photographers of each shown week as its own view counts them.
    QList<QDateTime> starts;
    QList<QDateTime> ends;
    for (qsizetype w = 0; w < days.size(); w += kDaysOfWeek) {
        const CalendarRange range = loadRange(days.at(w));
        starts.append(data::wallClock(range.first));
        ends.append(data::wallClock(range.last.addDays(1)));
    }
    const QList<QList<int>> photographers = data::photographersOfRanges(db, starts, ends);
    const qsizetype anchorWeek = days.indexOf(weekStart(anchor)) / kDaysOfWeek;
    ShootingDays out(photographers.value(anchorWeek));

    // Counted one past what decides: beyond the day view's list and beyond every week's
    // photographers a day is "more" and overbooked whatever its true count.
    qsizetype most = 0;
    for (const QList<int> &week : photographers)
        most = std::max(most, week.size());
    const int cap = std::max(kShootingsListedPerDay, static_cast<int>(most)) + 1;
    const QList<int> counts = data::shootingCountsOfRanges(db, bounds, cap);
    // Each day takes its own rows: handing every day the whole month's would read each
    // row once per day.
    QHash<QDate, data::RecordList> listed;
    for (const data::Record &row : data::firstShootingsOfRanges(db, bounds, kShootingsListedPerMonthDay)) {
        if (const std::optional<QDateTime> at = row.date(u"paishe_date"))
            listed[at->date()].append(row);
    }
    for (qsizetype i = 0; i < days.size(); ++i) {
        const int count = counts.value(i);
        const int staff = static_cast<int>(photographers.value(i / kDaysOfWeek).size());
        out.addDay(days.at(i), count, count < cap, listed.value(days.at(i)), staff);
    }
    return out;
}

bool shootingsClash(const QDateTime &a, const QDateTime &b, int slotHours)
{
    if (!a.isValid() || !b.isValid())
        return false;
    if (!hasShootingTime(a) || !hasShootingTime(b))
        return !hasShootingTime(a) && !hasShootingTime(b) && a.date() == b.date();
    const qint64 apart = std::abs(data::wallMsecsBetween(a, b));
    return apart < qint64(slotOrDefault(slotHours)) * kSecondsPerHour * 1000;
}

std::optional<Shooting> clashingShooting(data::Database &db, int dwid, int cameramanDwid, const QDateTime &at,
                                         int slotHours)
{
    if (cameramanDwid == 0 || !at.isValid())
        return std::nullopt;
    const QDateTime shown = data::wallClock(at);
    std::optional<data::Record> row;
    if (!hasShootingTime(shown)) {
        // Only another booking of that day without a time: that day at 00:00 exactly.
        row = data::shootingOfCameramanBetween(db, cameramanDwid, shown.addSecs(-1), shown.addSecs(1), dwid);
    } else {
        // A booking at a midnight within the slot has no time to clash with.
        const qint64 slot = qint64(slotOrDefault(slotHours)) * kSecondsPerHour;
        const QDateTime from = shown.addSecs(-slot);
        const QDateTime to = shown.addSecs(slot);
        QList<QDateTime> midnights;
        for (QDate d = from.date().addDays(1); d <= to.date(); d = d.addDays(1))
            midnights.append(data::wallClock(d));
        row = data::shootingOfCameramanBetween(db, cameramanDwid, from, to, dwid, midnights);
    }
    if (!row)
        return std::nullopt;
    return shootingOf(*row);
}

QString clashQuestion(const Shooting &other)
{
    const QString child = other.child.isEmpty() ? QStringLiteral("(无姓名)") : other.child;
    const QString who = other.cameramanName.isEmpty() ? QString::number(other.cameramanDwid) : other.cameramanName;
    const QString when = hasShootingTime(other.at)
                             ? other.at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                             : other.at.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("（未定时间）");
    return QStringLiteral("摄影师%1在%2已有拍摄：订单%3（%4）。\n仍要预约这个时间吗？")
        .arg(who, when, QString::number(other.dwid), child);
}

QString clashCaption()
{
    return QStringLiteral("拍摄时间冲突");
}

} // namespace sd::orders
