#pragma once

#include "report/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <variant>

namespace sd::report {

// A value met while a report text is evaluated. Besides the values a row delivers there is
// Undefined: the result of a division by zero (or an average over no rows), which prints as
// the report's "undefined text" (empty unless the caller sets one). Null and Undefined both
// carry through arithmetic; the aggregates skip them.
class Value final {
public:
    enum class Kind { Null, Undefined, Decimal, Real, Text, Date, DateTime };

    Value() = default;
    static Value undefined();
    static Value decimal(const Decimal &d);
    static Value integer(std::int64_t n) { return decimal(Decimal::fromInteger(n)); }
    static Value real(double d);
    static Value text(const QString &s);
    static Value date(const QDate &d);
    static Value dateTime(const QDateTime &dt);
    // null or invalid -> Null; bool and integers -> Decimal; double, float -> Real;
    // QString -> Text; QDate, QDateTime; an sd::report::Decimal; anything else by its text.
    static Value fromVariant(const QVariant &v);

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isUndefined() const { return kind() == Kind::Undefined; }
    // Decimal or Real.
    bool isNumber() const { return kind() == Kind::Decimal || kind() == Kind::Real; }

    const Decimal &asDecimal() const { return std::get<Decimal>(m_data); }
    double asReal() const { return std::get<double>(m_data); }
    const QString &asText() const { return std::get<QString>(m_data); }
    const QDate &asDate() const { return std::get<QDate>(m_data); }
    const QDateTime &asDateTime() const { return std::get<QDateTime>(m_data); }

    // The number this value stands for: itself when a number; a text that reads as a
    // decimal ("1000.50") or floating-point number; otherwise nullopt.
    std::optional<Value> toNumber() const;
    // A number as double (0 for anything else).
    double toDouble() const;

    bool operator==(const Value &other) const;

private:
    struct UndefinedTag {
        bool operator==(const UndefinedTag &) const = default;
    };
    using Data = std::variant<std::monostate, UndefinedTag, Decimal, double, QString, QDate, QDateTime>;
    explicit Value(Data d) : m_data(std::move(d)) {}
    Data m_data;
};

// The arithmetic of report expressions. Decimals stay exact through + - * (falling back to
// Real only beyond 64 bits); division gives Real. A Null operand gives Null, an Undefined one
// Undefined; dividing by zero gives Undefined. `+` of a text that is no number joins the texts;
// any other operation on such a text gives Undefined.
Value add(const Value &a, const Value &b);
Value subtract(const Value &a, const Value &b);
Value multiply(const Value &a, const Value &b);
Value divide(const Value &a, const Value &b);
Value negate(const Value &a);

} // namespace sd::report
