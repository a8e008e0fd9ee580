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
    CallList out;
    const QList<data::DayRange> ranges = birthdaysWithMilestone(today, days, data::earliestBirthday(db));
    data::RecordList candidates = data::newestOrdersBornIn(db, ranges);
    std::vector<std::pair<Milestone, qsizetype>> listed;
    listed.reserve(static_cast<std::size_t>(candidates.size()));
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const QDate birthday = candidates.at(i).value(u"birthday").toDateTime().date();
        if (const std::optional<Milestone> m = nextMilestone(birthday, today, days))
            listed.emplace_back(*m, i);
    }
    // The candidates come in number order, which a stable sort keeps among equal days.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto &a, const auto &b) { return a.first.date < b.first.date; });
    out.orders.reserve(static_cast<qsizetype>(listed.size()));
    out.milestones.reserve(static_cast<qsizetype>(listed.size()));
    for (auto &[milestone, index] : listed) {
        out.orders.append(std::move(candidates[index]));
        out.milestones.append(milestone);
    }
    return out;
}

} // namespace sd::orders
