#include "report/value.h"

#include "report/format.h"

#include <cmath>
#include <limits>

namespace sd::report {

Value Value::undefined()
{
    return Value(Data(UndefinedTag{}));
}

Value Value::decimal(const Decimal &d)
{
    return Value(Data(d));
}

Value Value::real(double d)
{
    return Value(Data(d));
}

Value Value::text(const QString &s)
{
    return Value(Data(s));
}

Value Value::date(const QDate &d)
{
    if (!d.isValid())
        return {};
    return Value(Data(d));
}

Value Value::dateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return {};
    return Value(Data(dt));
}

Value Value::fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return decimal(v.value<Decimal>());
    switch (v.typeId()) {
    case QMetaType::Bool:
        return integer(v.toBool() ? 1 : 0);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return integer(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
            return real(static_cast<double>(u));
        return integer(static_cast<std::int64_t>(u));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return real(v.toDouble());
    case QMetaType::QDate:
        return date(v.toDate());
    case QMetaType::QDateTime:
        return dateTime(v.toDateTime());
    case QMetaType::QByteArray:
        return text(QString::fromUtf8(v.toByteArray()));
    default:
        return text(v.toString());
    }
}

std::optional<Value> Value::toNumber() const
{
    if (isNumber())
        return *this;
    if (kind() != Kind::Text)
        return std::nullopt;
    if (const auto d = Decimal::parse(asText()))
        return decimal(*d);
    bool ok = false;
    const double r = asText().trimmed().toDouble(&ok);
    if (ok && std::isfinite(r))
        return real(r);
    return std::nullopt;
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Decimal:
        return asDecimal().toDouble();
    case Kind::Real:
        return asReal();
    default:
        return 0;
    }
}

bool Value::operator==(const Value &other) const
{
    return m_data == other.m_data;
}

namespace {

enum class Op { Add, Subtract, Multiply };

std::optional<Value> nullish(const Value &a, const Value &b)
{
    if (a.isUndefined() || b.isUndefined())
        return Value::undefined();
    if (a.isNull() || b.isNull())
        return Value();
    return std::nullopt;
}

Value arithmetic(Op op, const Value &a, const Value &b)
{
    if (const auto n = nullish(a, b))
        return *n;
    const auto x = a.toNumber();
    const auto y = b.toNumber();
    if (!x || !y) {
        if (op == Op::Add && (a.kind() == Value::Kind::Text || b.kind() == Value::Kind::Text))
            return Value::text(formatValue(a, DisplayFormat::Text) + formatValue(b, DisplayFormat::Text));
        return Value::undefined();
    }
    if (x->kind() == Value::Kind::Decimal && y->kind() == Value::Kind::Decimal) {
        const Decimal &p = x->asDecimal();
        const Decimal &q = y->asDecimal();
        const auto exact = op == Op::Add ? p.plus(q) : op == Op::Subtract ? p.minus(q) : p.times(q);
        if (exact)
            return Value::decimal(*exact);
    }
    const double p = x->toDouble();
    const double q = y->toDouble();
    return Value::real(op == Op::Add ? p + q : op == Op::Subtract ? p - q : p * q);
}

} // namespace

Value add(const Value &a, const Value &b)
{
    return arithmetic(Op::Add, a, b);
}

Value subtract(const Value &a, const Value &b)
{
    return arithmetic(Op::Subtract, a, b);
}

Value multiply(const Value &a, const Value &b)
{
    return arithmetic(Op::Multiply, a, b);
}

Value divide(const Value &a, const Value &b)
{
    if (const auto n = nullish(a, b))
        return *n;
    const auto x = a.toNumber();
    const auto y = b.toNumber();
    if (!x || !y)
        return Value::undefined();
    const double q = y->toDouble();
    if (q == 0.0)
        return Value::undefined();
    return Value::real(x->toDouble() / q);
}

Value negate(const Value &a)
{
    if (a.isNull() || a.isUndefined())
        return a;
    const auto x = a.toNumber();
    if (!x)
        return Value::undefined();
    if (x->kind() == Value::Kind::Decimal) {
        if (const auto n = x->asDecimal().negated())
            return Value::decimal(*n);
    }
    return Value::real(-x->toDouble());
}

} // namespace sd::report
