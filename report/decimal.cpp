#include "report/decimal.h"

#include <algorithm>
#include <limits>

namespace sd::report {

namespace {

constexpr std::int64_t kPowers[] = {1LL,
                                    10LL,
                                    100LL,
                                    1000LL,
                                    10000LL,
                                    100000LL,
                                    1000000LL,
                                    10000000LL,
                                    100000000LL,
                                    1000000000LL,
                                    10000000000LL,
                                    100000000000LL,
                                    1000000000000LL,
                                    10000000000000LL,
                                    100000000000000LL,
                                    1000000000000000LL,
                                    10000000000000000LL,
                                    100000000000000000LL,
                                    1000000000000000000LL};

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// units / 10^drop, rounded half away from zero.
std::int64_t divideRounded(std::int64_t units, int drop)
{
    if (drop <= 0)
        return units;
    if (drop > Decimal::kMaxScale)
        return 0;
    const std::int64_t p = kPowers[drop];
    const std::int64_t q = units / p;
    const std::int64_t r = units % p;
    // |r| >= p/2 without overflowing: compare against p - |r|.
    const std::int64_t absR = r < 0 ? -r : r;
    if (absR >= p - absR)
        return units < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

std::optional<Decimal> Decimal::fromUnits(std::int64_t units, int scale)
{
    if (scale < 0 || scale > kMaxScale)
        return std::nullopt;
    return Decimal(units, scale);
}

std::optional<Decimal> Decimal::parse(QStringView raw)
{
    const QStringView text = raw.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t units = 0;
    int digits = 0;   // significant digits taken into `units`
    int decimals = 0; // of those, how many after the point
    bool anyDigit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (!isAsciiDigit(c))
            break;
        anyDigit = true;
        const int d = c.unicode() - '0';
        if (units == 0 && d == 0) {
            if (point)
                ++decimals;
            continue;
        }
        if (digits == 18)
            return std::nullopt;
        units = units * 10 + d;
        ++digits;
        if (point)
            ++decimals;
    }
    if (!anyDigit)
        return std::nullopt;
    long exponent = 0;
    if (i < text.size()) {
        if (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E'))
            return std::nullopt;
        bool ok = false;
        exponent = text.mid(i + 1).toLong(&ok);
        if (!ok || exponent > 400 || exponent < -400)
            return std::nullopt;
    }
    if (negative)
        units = -units;
    long scale = decimals - exponent;
    if (units == 0)
        return Decimal(0, 0);
    while (scale < 0) {
        if (__builtin_mul_overflow(units, std::int64_t{10}, &units))
            return std::nullopt;
        ++scale;
    }
    if (scale > kMaxScale) {
        units = divideRounded(units, static_cast<int>(scale - kMaxScale));
        scale = kMaxScale;
    }
    return Decimal(units, static_cast<int>(scale));
}

double Decimal::toDouble() const
{
    // Through the text, so that 0.1 gives the double nearest to 0.1, not 1 / 10.0 rounded twice.
    return toString().toDouble();
}

int Decimal::significantDigits() const
{
    std::int64_t u = m_units;
    int s = m_scale;
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    int n = 0;
    while (u != 0) {
        u /= 10;
        ++n;
    }
    return n;
}

QString Decimal::toString() const
{
    std::int64_t u = m_units;
    int s = m_scale;
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    const bool negative = u < 0;
    // The magnitude as unsigned, so that the smallest int64 has one too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(u) : static_cast<std::uint64_t>(u);
    QString digits = QString::number(magnitude);
    if (s > 0) {
        if (digits.size() <= s)
            digits.prepend(QString(s - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - s, QLatin1Char('.'));
    }
    if (negative)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

Decimal Decimal::rounded(int digits) const
{
    if (digits < 0)
        digits = 0;
    if (digits >= m_scale)
        return *this;
    return Decimal(divideRounded(m_units, m_scale - digits), digits);
}

std::optional<Decimal> Decimal::rescaled(int scale) const
{
    if (scale < m_scale || scale > kMaxScale)
        return std::nullopt;
    std::int64_t u = 0;
    if (__builtin_mul_overflow(m_units, kPowers[scale - m_scale], &u))
        return std::nullopt;
    return Decimal(u, scale);
}

std::optional<Decimal> Decimal::plus(const Decimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const auto a = rescaled(scale);
    const auto b = other.rescaled(scale);
    std::int64_t sum = 0;
    if (!a || !b || __builtin_add_overflow(a->m_units, b->m_units, &sum))
        return std::nullopt;
    return Decimal(sum, scale);
}

std::optional<Decimal> Decimal::minus(const Decimal &other) const
{
    const auto n = other.negated();
    if (!n)
        return std::nullopt;
    return plus(*n);
}

std::optional<Decimal> Decimal::times(const Decimal &other) const
{
    std::int64_t product = 0;
    if (__builtin_mul_overflow(m_units, other.m_units, &product))
        return std::nullopt;
    int scale = m_scale + other.m_scale;
    // 100.0 * 0.50 carries scale 3; drop zeros it does not need before giving up on the scale.
    while (scale > kMaxScale && product % 10 == 0) {
        product /= 10;
        --scale;
    }
    if (scale > kMaxScale)
        return Decimal(divideRounded(product, scale - kMaxScale), kMaxScale);
    return Decimal(product, scale);
}

std::optional<Decimal> Decimal::negated() const
{
    if (m_units == std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Decimal(-m_units, m_scale);
}

bool Decimal::operator==(const Decimal &other) const
{
    const int scale = std::max(m_scale, other.m_scale);
    const auto a = rescaled(scale);
    const auto b = other.rescaled(scale);
    if (a && b)
        return a->m_units == b->m_units;
    // One side cannot widen: they differ unless both reduce to the same shortest form.
    return toString() == other.toString();
}

} // namespace sd::report
