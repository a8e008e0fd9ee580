#pragma once

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

// What the files of the demo generator share, for them alone: the one random source, the
// order's stages, the texts an order is written with (demodata_text.cpp) and its dates
// (demodata_timeline.cpp). demodata.cpp puts the orders together from them.
namespace sd::dbseed::detail {

// QRandomGenerator with a seed is a plain Mersenne twister and its bounded() is
// Qt's own arithmetic, so a seed gives the same demo on every platform; the
// distributions of <random> would not.
class Random final {
public:
    explicit Random(quint32 seed) : m_generator(seed) {}

    // Inclusive at both ends.
    int between(int low, int high)
    {
        const auto span = static_cast<quint32>(high - low) + 1U;
        return low + static_cast<int>(m_generator.bounded(span));
    }
    bool chance(int percent) { return between(0, 99) < percent; }
    qsizetype index(qsizetype size) { return between(0, static_cast<int>(size) - 1); }

    template<typename T, std::size_t N> const T &pick(const std::array<T, N> &items)
    {
        return items[static_cast<std::size_t>(index(static_cast<qsizetype>(N)))];
    }
    template<typename T> const T &pick(const QList<T> &items) { return items.at(index(items.size())); }

private:
    QRandomGenerator m_generator;
};

enum class Stage { New, Shooting, Design, Album, Courier, Finished };

inline Stage stageOf(int status)
{
    if (status < 20)
        return Stage::New;
    if (status < 30)
        return Stage::Shooting;
    if (status < 40)
        return Stage::Design;
    if (status < 50)
        return Stage::Album;
    if (status < 60)
        return Stage::Courier;
    return Stage::Finished;
}

struct Surname {
    QStringView han;
    QLatin1String pinyin;
};

// ---- the texts (demodata_text.cpp) ----------------------------------------------------

QString digits(Random &random, int length);
QString mobileNumber(Random &random);
QString telephone(Random &random);
QString homeAddress(Random &random);
QString officeAddress(Random &random);
QString mailHandle(Random &random, const Surname &surname);
QString photoSelection(Random &random, int wanted);
QString changeRequests(Random &random);
QString designContent(Random &random, int pages, int photos);

// ---- the dates (demodata_timeline.cpp) ------------------------------------------------

// How late an order in design, album or courier is, as a studio's working weeks look:
// most move on before the first warning threshold (warning_date1, 5 days by default),
// some sit in the warning band, a few are late.
enum class Lateness { OnTime, Warned, Late };

// Dealt from a shuffled deck of twelve, 9 on time, 2 warned and 1 late, one deck for the
// design stage and one for album and courier: so even a small demo shows each colour in
// each of the two overdue lists, and a large one keeps the mix exactly.
class LatenessDeck final {
public:
    Lateness deal(Random &random);

private:
    std::vector<Lateness> m_cards;
};

struct LatenessDecks {
    LatenessDeck design;
    LatenessDeck albumAndCourier;
};

// Stage dates as days before `now` (negative: a booked day ahead). Each is no earlier a
// day than the one before it; the times of day are laid on afterwards.
struct Timeline {
    int submit = 0;
    std::optional<int> paishe, zhizuo, zhizuo2, xiangce, xiangce2, kuaidi, finish;
};

Timeline makeTimeline(Random &random, LatenessDecks &decks, int status, bool delivered);

QTime officeTime(Random &random);
QTime shootingTime(Random &random);

// Turns day offsets into timestamps that never run backwards and, but for a booked
// shoot, never pass `now`.
class Stamper final {
public:
    Stamper(Random &random, const QDateTime &now) : m_random(random), m_now(now) {}

    QDateTime at(int daysAgo, QTime time, bool mayBeFuture = false);

private:
    Random &m_random;
    QDateTime m_now;
    QDateTime m_previous;
};

} // namespace sd::dbseed::detail
