#include "report/decimal.h"

#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>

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
    // The significant digits, from the first non-zero one; the value is digits × 10^-scale.
    QVarLengthArray<char, 48> digits;
    long scale = 0;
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
        if (point)
            ++scale;
        if (digits.isEmpty() && c == QLatin1Char('0'))
            continue;
        digits.append(static_cast<char>(c.unicode()));
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < text.size()) {
        if (text[i] != QLatin1Char('e') && text[i] != QLatin1Char('E'))
            return std::nullopt;
        bool ok = false;
        const long exponent = text.mid(i + 1).toLong(&ok);
        if (!ok || exponent > 400 || exponent < -400)
            return std::nullopt;
        scale -= exponent;
    }
    // Zeros at the end of the fraction say nothing about the value.
    while (!digits.isEmpty() && digits.back() == '0' && scale > 0) {
        digits.removeLast();
        --scale;
    }
    if (digits.isEmpty())
        return Decimal(0, 0);
    for (; scale < 0; ++scale) {
        if (digits.size() > 19)
            return std::nullopt;
        digits.append('0');
    }
    // Decimals beyond what 18 places (or 64 bits) hold are rounded off, half away from zero.
    const auto dropRounded = [&digits, &scale](qsizetype n) {
        // Dropping more digits than there are leaves nothing to round up.
        const bool up = n <= digits.size() && digits[digits.size() - n] >= '5';
        digits.resize(std::max<qsizetype>(digits.size() - n, 0));
        scale -= static_cast<long>(n);
        qsizetype k = digits.size();
        while (up && k > 0 && digits[k - 1] == '9')
            digits[--k] = '0';
        if (up && k > 0)
            ++digits[k - 1];
        else if (up)
            digits.insert(digits.begin(), '1');
    };
    if (scale > kMaxScale)
        dropRounded(scale - kMaxScale);
    const auto fits = [&digits, negative] {
        static constexpr char kMax[] = "9223372036854775807";
        static constexpr char kMin[] = "9223372036854775808";
        if (digits.size() != 19)
            return digits.size() < 19;
        return std::string_view(digits.data(), 19) <= std::string_view(negative ? kMin : kMax, 19);
    };
    while (!fits() && scale > 0)
        dropRounded(1);
    if (!fits())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char d : digits)
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(d - '0');
    const std::int64_t units =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (units == 0)
        return Decimal(0, 0);
    return Decimal(units, static_cast<int>(scale));
}

double Decimal::toDouble() const
{
    // Units of up to 2^53 and a power of ten up to 10^18 are both doubles exactly, and one
    // division rounds once: the double nearest to the decimal, as reading its text gives.
    constexpr std::int64_t kExact = std::int64_t(1) << 53;
    if (m_units >= -kExact && m_units <= kExact) {
        double power = 1;
        for (int i = 0; i < m_scale; ++i)
            power *= 10;
        return static_cast<double>(m_units) / power;
    }
    // Through the text, so that the result is the double nearest to the decimal, not its
    // units rounded and then divided.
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
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(u) : static_cast<std::uint64_t>(u);
    // Written from the last digit backwards into one buffer: 20 digits, a point, a leading
    // zero and a sign at the most.
    char16_t buffer[48];
    char16_t *at = std::end(buffer);
    int written = 0;
    while (magnitude != 0 || written <= s) {
        if (written == s && s > 0)
            *--at = u'.';
        *--at = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
        ++written;
    }
    if (negative)
        *--at = u'-';
    return QString(reinterpret_cast<const QChar *>(at), std::end(buffer) - at);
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
