// When things happen to a demo order: how long it has been in its stage, the days of all
// its stages, and the stamps to the second that those days become.
#include "dbseed/demodata_common.h"

#include "studiodesk/data/wallclock.h"

#include <algorithm>

namespace sd::dbseed::detail {

Lateness LatenessDeck::deal(Random &random)
{
    if (m_cards.empty()) {
        m_cards.assign(9, Lateness::OnTime);
        m_cards.insert(m_cards.end(), 2, Lateness::Warned);
        m_cards.push_back(Lateness::Late);
        for (std::size_t i = m_cards.size() - 1; i > 0; --i)
            std::swap(m_cards[i], m_cards[static_cast<std::size_t>(random.index(qsizetype(i) + 1))]);
    }
    const Lateness card = m_cards.back();
    m_cards.pop_back();
    return card;
}

namespace {

// The days in the stage for a lateness. The client counts elapsed whole days, which for a
// stamp later in the day than the clock is one less than the calendar days; days 5 and 10
// are skipped so that either count puts the order in the same band.
int daysInStage(Random &random, Lateness lateness)
{
    switch (lateness) {
    case Lateness::OnTime:
        return random.between(0, 4);
    case Lateness::Warned:
        return random.between(6, 9);
    case Lateness::Late:
        return random.between(11, 21);
    }
    return 0;
}

// When a finished order was finished: a good part in the last month, most within the last
// half year, the rest up to a year and a half back, for the reports' periods to show.
int daysSinceFinished(Random &random)
{
    const int roll = random.between(0, 99);
    if (roll < 35)
        return random.between(0, 29);
    if (roll < 80)
        return random.between(30, 180);
    return random.between(181, 540);
}

// Bookings are taken at least a day ahead, so a shoot at midnight never precedes its entry.
int submitBefore(Random &random, int paishe)
{
    return std::max(paishe + 1, 0) + random.between(0, 30);
}

// Fills design and earlier stages backwards from zhizuo_date2.
void designBackwards(Random &random, Timeline &t, int zhizuo2, bool secondRound)
{
    t.zhizuo2 = zhizuo2;
    t.zhizuo = zhizuo2 + (secondRound ? random.between(1, 6) : (random.chance(50) ? 0 : random.between(1, 4)));
    t.paishe = *t.zhizuo + random.between(1, 10);
    t.submit = submitBefore(random, *t.paishe);
}

void albumBackwards(Random &random, Timeline &t, int xiangce2)
{
    t.xiangce2 = xiangce2;
    t.xiangce = xiangce2 + (random.chance(50) ? 0 : random.between(1, 5));
    designBackwards(random, t, *t.xiangce + random.between(0, 3), false);
}

} // namespace

Timeline makeTimeline(Random &random, LatenessDecks &decks, int status, bool delivered)
{
    Timeline t;
    switch (stageOf(status)) {
    case Stage::New:
        if (random.chance(40)) {
            t.paishe = -random.between(1, 30);
            t.submit = random.between(0, 10);
        } else {
            t.submit = random.between(0, 10);
        }
        break;
    case Stage::Shooting:
        // Mostly booked for the coming weeks; a few shot in the last days and not yet
        // handed to the designers.
        t.paishe = random.chance(75) ? -random.between(1, 21) : random.between(0, 3);
        t.submit = submitBefore(random, *t.paishe);
        break;
    case Stage::Design:
        designBackwards(random, t, daysInStage(random, decks.design.deal(random)), status == 33);
        break;
    case Stage::Album:
        albumBackwards(random, t, daysInStage(random, decks.albumAndCourier.deal(random)));
        break;
    case Stage::Courier: {
        const int inStage = daysInStage(random, decks.albumAndCourier.deal(random));
        t.kuaidi = random.between(0, inStage);
        albumBackwards(random, t, inStage);
        break;
    }
    case Stage::Finished: {
        t.finish = daysSinceFinished(random);
        int handedOver = *t.finish;
        if (delivered) {
            t.kuaidi = *t.finish + random.between(0, 3);
            handedOver = *t.kuaidi;
        }
        albumBackwards(random, t, handedOver + random.between(1, 7));
        break;
    }
    }
    return t;
}

QTime officeTime(Random &random)
{
    return QTime(random.between(9, 20), random.between(0, 59), random.between(0, 59));
}

// Some studios book a day, others a slot.
QTime shootingTime(Random &random)
{
    if (random.chance(40))
        return QTime(0, 0);
    return QTime(random.between(9, 17), random.chance(50) ? 0 : 30);
}

QDateTime Stamper::at(int daysAgo, QTime time, bool mayBeFuture)
{
    const QDate day = m_now.date().addDays(-daysAgo);
    QDateTime stamp = sd::data::wallClock(day, time);
    if (m_previous.isValid() && stamp < m_previous) {
        // Only on the previous event's day: keep the day, move behind it.
        const QDateTime lastSecond = sd::data::wallClock(day, QTime(23, 59, 59));
        stamp = std::max(m_previous, std::min(m_previous.addSecs(m_random.between(60, 3600)), lastSecond));
    }
    if (!mayBeFuture && stamp > m_now) {
        // Later today than the clock: a little while ago instead, but still today.
        QDateTime earliest = sd::data::wallClock(m_now.date());
        if (m_previous.isValid())
            earliest = std::max(earliest, m_previous);
        stamp = std::max(earliest, m_now.addSecs(-m_random.between(0, 3600)));
    }
    m_previous = stamp;
    return stamp;
}

} // namespace sd::dbseed::detail
