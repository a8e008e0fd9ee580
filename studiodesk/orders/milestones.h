#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/statements.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The days a studio calls its families about: a child's 百天, 半岁, 周岁 and every later
// birthday, and which birthdays can have one of them in the days ahead.
namespace sd::orders {

struct Milestone {
    enum class Kind { HundredDays, HalfYear, Birthday };
    Kind kind = Kind::HundredDays;
    int years = 0; // for Birthday: 1 is 周岁, 2 is 2周岁, ...
    QDate date;

    // "百天", "半岁", "周岁", "2周岁", ...
    QString caption() const;
    // Milestones in the order a child reaches them: 百天 0, 半岁 1, n周岁 n + 1.
    int rank() const;

    friend bool operator==(const Milestone &, const Milestone &) = default;
};

// 百天 is the hundredth day of life counting the birthday as the first, as families count
// it: the birthday and 99 days.
inline constexpr int kHundredDaysAfterBirth = 99;

// The day a child born on `birthday` reaches a milestone. 半岁 is six months on and 周岁
// the next year's birthday, each falling on the month's last day where the month is
// shorter (31 August: 28 or 29 February; 29 February: 28 February in other years).
QDate milestoneDate(QDate birthday, Milestone::Kind kind, int years = 0);

// The first milestone from `today` to `days` days after it, both included; nullopt when
// there is none, the birthday is not a valid date or lies after today.
std::optional<Milestone> nextMilestone(QDate birthday, QDate today, int days);

// The birthdays that have a milestone from `today` to `days` days after it (those for
// which nextMilestone gives one), as ranges in order and without overlaps. `earliest` is
// the earliest birthday stored (none: only 百天 and 半岁 are looked for); birthdays more
// than 150 years back are not looked for.
QList<data::DayRange> birthdaysWithMilestone(QDate today, int days, QDate earliest);

// The call list: the newest order of each child that reaches a milestone from `today`
// to `days` days after it, soonest first (then by order number), each with its milestone.
struct CallList {
    data::RecordList orders;
    QList<Milestone> milestones; // one per order, in the same order
};
CallList selectCallList(data::Database &db, QDate today, int days);

// The call list read a piece at a time, in the order it is listed: the orders of the
// first milestone day in number order, then those of the next day, and so on. The first
// screen of a long list thus comes from a statement over one day's birthdays, and the
// rest follows in pieces of whole days.
class CallListReader final {
public:
    // Reads the earliest birthday stored.
    CallListReader(data::Database &db, QDate today, int days);

    // At most `limit` more orders (at least one unless the list is complete), from the
    // day it had reached.
    CallList next(int limit);
    // The orders of the next `days` milestone days, those the last piece left of its day
    // first; at least one day.
    CallList nextDays(int days);
    bool atEnd() const { return m_day > m_days; }

private:
    // The orders of milestone days m_day to `lastDay` numbered above m_after, as far as
    // `limit` goes (0: no limit), appended to `out`; moves on to where the piece stopped.
    void read(int lastDay, int limit, CallList &out);

    data::Database &m_db;
    QDate m_today;
    int m_days;
    QDate m_earliest;
    // The milestone day reached (0 is today) and the last order read of it.
    int m_day = 0;
    int m_after = 0;
};

} // namespace sd::orders
