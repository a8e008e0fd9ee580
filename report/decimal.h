#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace sd::report {

// An exact decimal number: a 64-bit count of units of 10^-scale. Money reaches the engine in
// this form (or as text such as "1000.50") so that a sum over any number of rows stays exact
// to the cent. An operation whose result leaves 64 bits gives nullopt; the caller then falls
// back to floating point.
class Decimal final {
public:
    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;
    static constexpr Decimal fromInteger(std::int64_t value) { return Decimal(value, 0); }
    // `units` of 10^-scale: fromUnits(100050, 2) is 1000.50. nullopt for a scale outside 0..18.
    static std::optional<Decimal> fromUnits(std::int64_t units, int scale);
    // "123", "-0.50", "+1.5", "2.5e3", blanks around; nullopt for anything else. Zeros at the
    // end of a fraction count for nothing; decimals beyond 18 places, or beyond what 64 bits
    // hold beside the whole part, are rounded off; a whole part beyond 64 bits is nullopt.
    static std::optional<Decimal> parse(QStringView text);

    constexpr std::int64_t units() const { return m_units; }
    constexpr int scale() const { return m_scale; }
    constexpr bool isZero() const { return m_units == 0; }
    double toDouble() const;
    int significantDigits() const;

    // Shortest form: no trailing zeros, "." as decimal sign, no exponent ("1000.5", "-3", "0").
    QString toString() const;
    // Rounded half away from zero to at most `digits` decimals.
    Decimal rounded(int digits) const;

    std::optional<Decimal> plus(const Decimal &other) const;
    std::optional<Decimal> minus(const Decimal &other) const;
    std::optional<Decimal> times(const Decimal &other) const;
    std::optional<Decimal> negated() const;

    // Equal in value, whatever the scales (1.50 == 1.5).
    bool operator==(const Decimal &other) const;

private:
    constexpr Decimal(std::int64_t units, int scale) : m_units(units), m_scale(scale) {}
    // The same value at a larger scale; nullopt when it leaves 64 bits.
    std::optional<Decimal> rescaled(int scale) const;

    std::int64_t m_units = 0;
    int m_scale = 0;
};

} // namespace sd::report

Q_DECLARE_METATYPE(sd::report::Decimal)
