#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The shoot calendar without its window: which days a view shows, where ‹ and › lead,
// the shootings of each day and which days are booked beyond the photographers, and the
// rule that warns when a photographer would be booked twice within one slot.
namespace sd::orders {

// The slot length a missing or unusable setting gives, in hours.
inline constexpr int kDefaultShootSlotHours = 2;

enum class CalendarView { Day, Week, Month };

// The Monday of the week `day` lies in.
QDate weekStart(QDate day);
// The days a view around `anchor` shows: `anchor` alone, its week from Monday, or every
// week from Monday that holds a day of its month (four to six, the neighbouring months'
// days included).
QList<QDate> daysShown(QDate anchor, CalendarView view);
// Where ‹ (steps -1) and › (steps +1) lead from `anchor`: a day, a week or a month on (the
// month's last day where the day is beyond it).
QDate stepped(QDate anchor, CalendarView view, int steps);
// The weeks whose photographers a view around `anchor` counts: from the Monday two weeks
// before its week to the Sunday two weeks after, the same for both views of a week, so
// that the count does not jump between a day and its week.
struct CalendarRange {
    QDate first;
    QDate last; // inclusive
    bool contains(QDate day) const { return day >= first && day <= last; }
};
CalendarRange loadRange(QDate anchor);

// One booked shooting as the calendar lists it.
struct Shooting {
    int dwid = 0;
    QDateTime at;
    int cameramanDwid = 0;
    QString cameramanName;
    QString child;
    QString package;
    int folderDwid = 0;
    QString folderName;
};
Shooting shootingOf(const data::Record &row);

// The most shootings a day lists; the rest are counted. A studio chain books more in a day
// than anyone reads in a list, and the window must come up at once all the same.
inline constexpr int kShootingsListedPerDay = 200;
// The shootings a day of the month view lists: what its cell has room for.
inline constexpr int kShootingsListedPerMonthDay = 3;

// Whether a shooting was booked with a time of day: one booked by its day alone is stored
// as that day at 00:00, so midnight is no time.
bool hasShootingTime(const QDateTime &at);
// The time the calendar shows: "HH:mm", or "--:--" for a shooting without a time.
QString shootingTimeText(const QDateTime &at);

// The shootings of the shown days, and the photographers of the weeks around them.
class ShootingDays final {
public:
    ShootingDays() = default;
    // The staff who shoot in the weeks around the shown days: the studio's photographers
    // now. Everyone who ever shot an order would count staff long gone and hide a day
    // booked beyond the team.
    explicit ShootingDays(QList<int> photographers) : m_photographers(std::move(photographers)) {}

    // `listed`, the first shootings of `day` by time (rows as data::shootingsBetween gives
    // them; rows of other days are left out), and how many the day holds in all; nullopt
    // when it holds more than listed and was not counted.
    void addDay(QDate day, std::optional<int> count, const data::RecordList &listed);
    // The same for a day of `count` shootings (at least that many when not `whole`), judged
    // against `photographers`, the staff of the weeks around that day's own week.
    void addDay(QDate day, int count, bool whole, const data::RecordList &listed, int photographers);

    // The listed shootings of `day`, by time; empty for a day not added.
    QList<Shooting> on(QDate day) const;
    // The shootings of `day`, listed or not; at least this many when not countedWhole().
    int count(QDate day) const;
    bool countedWhole(QDate day) const;
    int photographers() const { return static_cast<int>(m_photographers.size()); }
    // A day with more shootings than photographers (of the weeks around its own week):
    // someone shoots twice that day or a shooting has nobody.
    bool overbooked(QDate day) const;

private:
    struct Day {
        QDate day;
        int count = 0;
        bool whole = true;
        int photographers = -1; // -1: photographers()
        QList<Shooting> listed;
    };
    void add(Day d, const data::RecordList &listed);
    const Day *find(QDate day) const;

    QList<int> m_photographers;
    QList<Day> m_days;
};

// Reads the shootings of `days` (at most kShootingsListedPerDay listed each) and the
// photographers of loadRange(`anchor`). A day with more than it lists is counted only when
// the count decides whether it is overbooked: a count reads every shooting of the day,
// which on a busy day costs more than the rest of the window together.
ShootingDays readShootingDays(data::Database &db, const QList<QDate> &days, QDate anchor);

// The month view around `anchor`: the days of daysShown(anchor, Month), each with its first
// kShootingsListedPerMonthDay shootings, its count and the photographers of loadRange() of
// its own week, so that a day is overbooked here exactly when it is in its week's view;
// photographers() are those of the anchor's week. Three statements for the whole month,
// each bounded: a day lists at most kShootingsListedPerMonthDay, and its count stops one
// past what decides (more than kShootingsListedPerDay and than every shown week's
// photographers is "more", as a day view says, and overbooked).
ShootingDays readShootingMonth(data::Database &db, QDate anchor);

// A photographer booked twice: shootings of the same photographer less than the slot
// length apart, either way. Equal times clash; exactly one slot apart do not. A shooting
// without a time (hasShootingTime) clashes only with another without a time on the same
// day: nobody knows when in the day it falls, and taken as 00:00 it would clash with the
// bookings just after midnight and with none of the day's own.
bool shootingsClash(const QDateTime &a, const QDateTime &b, int slotHours);

// The other shooting that a shooting of order `dwid` by `cameramanDwid` at `at` would
// clash with (shootingsClash), the earliest if several; nullopt when there is none, when
// no photographer is named (0) or `at` is invalid. A slot length below one hour counts as
// the default.
std::optional<Shooting> clashingShooting(data::Database &db, int dwid, int cameramanDwid, const QDateTime &at,
                                         int slotHours);

// The question that names the other shooting; Yes keeps the time, No goes back to it.
QString clashQuestion(const Shooting &other);
QString clashCaption();

} // namespace sd::orders
