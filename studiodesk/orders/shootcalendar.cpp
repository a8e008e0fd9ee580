#include "studiodesk/orders/shootcalendar.h"

#include "studiodesk/data/shootings.h"
#include "studiodesk/data/wallclock.h"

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
    QList<QDate> days;
    const QDate monday = weekStart(anchor);
    for (int i = 0; i < kDaysOfWeek; ++i)
        days.append(monday.addDays(i));
    return days;
}

QDate stepped(QDate anchor, CalendarView view, int steps)
{
    return anchor.addDays(qint64(steps) * (view == CalendarView::Day ? 1 : kDaysOfWeek));
}

CalendarRange loadRange(QDate anchor)
{
    const QDate monday = weekStart(anchor);
    return {monday.addDays(-kWeeksAround * kDaysOfWeek), monday.addDays((kWeeksAround + 1) * kDaysOfWeek - 1)};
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
    Day d{day, 0, count.has_value(), {}};
    d.listed.reserve(listed.size());
    for (const data::Record &row : listed) {
        Shooting s = shootingOf(row);
        if (s.at.isValid() && s.at.date() == day)
            d.listed.append(std::move(s));
    }
    std::stable_sort(d.listed.begin(), d.listed.end(),
                     [](const Shooting &a, const Shooting &b) { return a.at < b.at; });
    const int listedCount = static_cast<int>(d.listed.size());
    d.count = count ? std::max(*count, listedCount) : listedCount + 1;
    m_days.append(std::move(d));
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

bool shootingsClash(const QDateTime &a, const QDateTime &b, int slotHours)
{
    if (!a.isValid() || !b.isValid())
        return false;
    const qint64 apart = std::abs(data::wallMsecsBetween(a, b));
    return apart < qint64(slotOrDefault(slotHours)) * kSecondsPerHour * 1000;
}

std::optional<Shooting> clashingShooting(data::Database &db, int dwid, int cameramanDwid, const QDateTime &at,
                                         int slotHours)
{
    if (cameramanDwid == 0 || !at.isValid())
        return std::nullopt;
    const QDateTime shown = data::wallClock(at);
    const qint64 slot = qint64(slotOrDefault(slotHours)) * kSecondsPerHour;
    const std::optional<data::Record> row =
        data::shootingOfCameramanBetween(db, cameramanDwid, shown.addSecs(-slot), shown.addSecs(slot), dwid);
    if (!row)
        return std::nullopt;
    return shootingOf(*row);
}

QString clashQuestion(const Shooting &other)
{
    const QString child = other.child.isEmpty() ? QStringLiteral("(无姓名)") : other.child;
    const QString who = other.cameramanName.isEmpty() ? QString::number(other.cameramanDwid) : other.cameramanName;
    return QStringLiteral("摄影师%1在%2已有拍摄：订单%3（%4）。\n仍要预约这个时间吗？")
        .arg(who, other.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::number(other.dwid), child);
}

QString clashCaption()
{
    return QStringLiteral("拍摄时间冲突");
}

} // namespace sd::orders
