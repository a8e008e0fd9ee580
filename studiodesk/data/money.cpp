#include "studiodesk/data/money.h"

#include <limits>

namespace sd {

namespace {

constexpr bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Grammar after trimming: an optional '-', one or more digits, and optionally a point
// followed by one or two digits. Both sides of the point need a digit: ".5" and "5." are
// refused, as are "+5", thousands separators, blanks inside, and digits other than ASCII.
// "-0.00" is plain zero.
std::optional<Money> Money::parse(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    const bool negative = i < s.size() && s.at(i) == QLatin1Char('-');
    if (negative) {
        ++i;
    }

    // The magnitude is built in fen as one digit stream ("12.3" -> 1, 2, 3, 0), in an
    // unsigned type so that the most negative amount still fits before it is negated.
    constexpr auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::uint64_t limit = negative ? maxPositive + 1 : maxPositive;
    std::uint64_t magnitude = 0;
    const auto push = [&](unsigned digit) {
        if (magnitude > (limit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
        return true;
    };
    const auto digitAt = [&](qsizetype at) { return static_cast<unsigned>(s.at(at).unicode() - u'0'); };

    const qsizetype integerStart = i;
    while (i < s.size() && isAsciiDigit(s.at(i))) {
        if (!push(digitAt(i))) {
            return std::nullopt;
        }
        ++i;
    }
    if (i == integerStart) {
        return std::nullopt;
    }

    int decimals = 0;
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && isAsciiDigit(s.at(i))) {
            if (decimals == 2 || !push(digitAt(i))) {
                return std::nullopt;
            }
            ++decimals;
            ++i;
        }
        if (decimals == 0) {
            return std::nullopt;
        }
    }
    if (i != s.size()) {
        return std::nullopt;
    }
    for (; decimals < 2; ++decimals) {
        if (!push(0)) {
            return std::nullopt;
        }
    }

    if (!negative) {
        return Money(static_cast<std::int64_t>(magnitude));
    }
    // 0 - magnitude wraps in unsigned arithmetic; the cast back is exact for every value
    // up to and including 2^63.
    return Money(static_cast<std::int64_t>(std::uint64_t{0} - magnitude));
}

QString Money::toString() const
{
    const bool negative = m_fen < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(m_fen) : static_cast<std::uint64_t>(m_fen);
    const auto yuan = static_cast<qulonglong>(magnitude / 100);
    const auto fen = static_cast<qulonglong>(magnitude % 100);
    QString result;
    if (negative) {
        result += QLatin1Char('-');
    }
    result += QString::number(yuan);
    result += QLatin1Char('.');
    result += QStringLiteral("%1").arg(fen, 2, 10, QLatin1Char('0'));
    return result;
}

} // namespace sd
