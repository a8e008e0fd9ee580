#include "studiodesk/orders/milestones.h"

#include <algorithm>
#include <vector>

namespace sd::orders {

namespace {

constexpr int kOldestYears = 150;

// The first birthday whose milestone `dateOf` falls on `day` or later, found from `guess`
// (the day shifted back plainly), which a month end puts at most a few days off.
template<typename DateOf> QDate firstReaching(const DateOf &dateOf, QDate day, QDate guess)
{
    QDate b = guess;
    while (dateOf(b) < day)
        b = b.addDays(1);
    while (dateOf(b.addDays(-1)) >= day)
        b = b.addDays(-1);
    return b;
}

} // namespace

QString Milestone::caption() const
{
    switch (kind) {
    case Kind::HundredDays:
        return QStringLiteral("百天");
    case Kind::HalfYear:
        return QStringLiteral("半岁");
    case Kind::Birthday:
        return years == 1 ? QStringLiteral("周岁") : QStringLiteral("%1周岁").arg(years);
    }
    return {};
}

int Milestone::rank() const
{
    switch (kind) {
    case Kind::HundredDays:
        return 0;
    case Kind::HalfYear:
        return 1;
    case Kind::Birthday:
        return years + 1;
    }
    return 0;
}

QDate milestoneDate(QDate birthday, Milestone::Kind kind, int years)
{
    switch (kind) {
    case Milestone::Kind::HundredDays:
        return birthday.addDays(kHundredDaysAfterBirth);
    case Milestone::Kind::HalfYear:
        return birthday.addMonths(6);
    case Milestone::Kind::Birthday:
        return birthday.addYears(years);
    }
    return {};
}

std::optional<Milestone> nextMilestone(QDate birthday, QDate today, int days)
{
    if (!birthday.isValid() || !today.isValid() || birthday > today || days < 0)
        return std::nullopt;
    const QDate last = today.addDays(days);
    const auto within = [&](const Milestone &m) { return m.date >= today && m.date <= last; };
    // The milestones come in this order, each after the one before.
    for (const Milestone::Kind kind : {Milestone::Kind::HundredDays, Milestone::Kind::HalfYear}) {
        const Milestone m{kind, 0, milestoneDate(birthday, kind)};
        if (m.date >= today)
            return within(m) ? std::optional(m) : std::nullopt;
    }
    // The birthday of this year is the first that can still be ahead.
    for (int years = std::max(1, today.year() - birthday.year());; ++years) {
        const Milestone m{Milestone::Kind::Birthday, years, milestoneDate(birthday, Milestone::Kind::Birthday, years)};
        if (m.date >= today)
            return within(m) ? std::optional(m) : std::nullopt;
    }
}

QList<data::DayRange> birthdaysWithMilestone(QDate today, int days, QDate earliest)
{
    QList<data::DayRange> ranges;
    if (!today.isValid() || days < 0)
        return ranges;
    const QDate last = today.addDays(days);
    // Exactly the birthdays whose milestone falls from today to the last day: the milestone
    // grows with the birthday, so they form one range per milestone.
    const auto add = [&](Milestone::Kind kind, int years, QDate firstGuess, QDate endGuess) {
        const auto dateOf = [&](QDate b) { return milestoneDate(b, kind, years); };
        const QDate first = firstReaching(dateOf, today, firstGuess);
        const QDate end = std::min(firstReaching(dateOf, last.addDays(1), endGuess).addDays(-1), today);
        if (first <= end)
            ranges.append({first, end});
    };
    add(Milestone::Kind::HundredDays, 0, today.addDays(-kHundredDaysAfterBirth),
        last.addDays(1 - kHundredDaysAfterBirth));
    add(Milestone::Kind::HalfYear, 0, today.addMonths(-6), last.addDays(1).addMonths(-6));
    if (earliest.isValid()) {
        const QDate oldest = std::max(earliest, today.addYears(-kOldestYears));
        for (int years = 1; last.addYears(-years) >= oldest; ++years)
            add(Milestone::Kind::Birthday, years, today.addYears(-years), last.addDays(1).addYears(-years));
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const data::DayRange &a, const data::DayRange &b) { return a.first < b.first; });
    QList<data::DayRange> merged;
    for (const data::DayRange &r : ranges) {
        if (!merged.isEmpty() && r.first <= merged.back().last.addDays(1))
            merged.back().last = std::max(merged.back().last, r.last);
        else
            merged.append(r);
    }
    return merged;
}

CallList selectCallList(data::Database &db, QDate today, int days)
{
    CallListReader reader(db, today, days);
    CallList out;
    while (!reader.atEnd()) {
        CallList piece = reader.nextDays(days + 1);
        out.orders += std::move(piece.orders);
        out.milestones += std::move(piece.milestones);
    }
    return out;
}

CallListReader::CallListReader(data::Database &db, QDate today, int days)
    : m_db(db), m_today(today), m_days(today.isValid() ? std::max(days, -1) : -1),
      m_earliest(data::earliestBirthday(db))
{
}

CallList CallListReader::next(int limit)
{
    CallList out;
    if (limit <= 0)
        return out;
    while (!atEnd() && out.orders.size() < limit)
        read(m_day, limit - static_cast<int>(out.orders.size()), out);
    return out;
}

CallList CallListReader::nextDays(int days)
{
    CallList out;
    if (atEnd())
        return out;
    // A day begun by next() is finished on its own: its rows continue in number order.
    if (m_after > 0) {
        read(m_day, 0, out);
        --days;
    }
    if (!atEnd() && days > 0)
        read(std::min(m_day + days - 1, m_days), 0, out);
    return out;
}

void CallListReader::read(int lastDay, int limit, CallList &out)
{
    const QDate first = m_today.addDays(m_day);
    const QDate last = m_today.addDays(lastDay);
    const QList<data::DayRange> ranges = birthdaysWithMilestone(first, lastDay - m_day, m_earliest);
    data::RecordList candidates = data::newestOrdersBornIn(m_db, ranges, m_after, limit);
    // A piece cut short by its limit stops inside its one day, after its last candidate.
    const bool cut = limit > 0 && candidates.size() == limit;
    const int lastCandidate = cut ? candidates.back().value(u"dwid").toInt() : 0;
    std::vector<std::pair<Milestone, qsizetype>> listed;
    listed.reserve(static_cast<std::size_t>(candidates.size()));
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QDate birthday = candidates.at(i).value(u"birthday").toDateTime().date();
        // A child with two milestones in the list's days is listed by the sooner, which an
        // earlier piece had already read when it falls before `first`.
        const std::optional<Milestone> m = nextMilestone(birthday, m_today, m_days);
        if (m && m->date >= first && m->date <= last)
            listed.emplace_back(*m, i);
    }
    // The candidates come in number order, which a stable sort keeps among equal days.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto &a, const auto &b) { return a.first.date < b.first.date; });
    out.orders.reserve(out.orders.size() + static_cast<qsizetype>(listed.size()));
    out.milestones.reserve(out.milestones.size() + static_cast<qsizetype>(listed.size()));
    for (auto &[milestone, index] : listed) {
        out.orders.append(std::move(candidates[index]));
        out.milestones.append(milestone);
    }
    if (cut) {
        m_after = lastCandidate;
        return;
    }
    m_day = lastDay + 1;
    m_after = 0;
}

} // namespace sd::orders
