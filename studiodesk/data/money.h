#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace sd {

// An amount of money as a whole number of fen. It never passes through a float.
class Money final {
public:
    constexpr Money() = default;
    static constexpr Money fromFen(std::int64_t fen) { return Money(fen); }
    static constexpr Money fromYuan(std::int64_t yuan) { return Money(yuan * 100); }
    // "123", "123.4", "123.45", "-0.50", with blanks around; more than two decimals, or
    // anything else, gives nullopt.
    static std::optional<Money> parse(const QString &text);

    constexpr std::int64_t fen() const { return m_fen; }
    // "%.2f": "1234.50", "-0.05".
    QString toString() const;

    constexpr Money operator+(Money o) const { return Money(m_fen + o.m_fen); }
    constexpr Money operator-(Money o) const { return Money(m_fen - o.m_fen); }
    constexpr Money &operator+=(Money o)
    {
        m_fen += o.m_fen;
        return *this;
    }
    // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads a defaulted <=>
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(std::int64_t fen) : m_fen(fen) {}
    std::int64_t m_fen = 0;
};

} // namespace sd

Q_DECLARE_METATYPE(sd::Money)
