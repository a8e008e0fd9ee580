#include "studiodesk/data/dialect.h"

#include "studiodesk/data/money.h"
#include "studiodesk/data/unreadable.h"
#include "studiodesk/data/wallclock.h"

#include <QDateTime>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace sd::data {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QVariant unreadable(const QVariant &raw)
{
    return QVariant::fromValue(Unreadable{raw.toString()});
}

// A whole number that fits `T` exactly, from what the driver gave: an integer, a double
// without fraction, or a text of digits. Nothing for anything else; the caller then keeps
// the value as unreadable rather than wrap or round it.
template<typename T> std::optional<T> exactWhole(const QVariant &raw)
{
    constexpr auto lowest = std::numeric_limits<T>::min();
    constexpr auto highest = std::numeric_limits<T>::max();
    switch (raw.metaType().id()) {
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UInt: {
        const qulonglong v = raw.toULongLong();
        if (v > static_cast<qulonglong>(highest))
            return std::nullopt;
        return static_cast<T>(v);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = raw.toDouble();
        // The lowest value and its opposite are exact doubles; the highest is not for 64
        // bits, hence the exclusive bound.
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(lowest) ||
            d >= -static_cast<double>(lowest))
            return std::nullopt;
        return static_cast<T>(d);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const qlonglong v = raw.toString().trimmed().toLongLong(&ok);
        if (!ok || v < lowest || v > highest)
            return std::nullopt;
        return static_cast<T>(v);
    }
    default: {
        const qlonglong v = raw.toLongLong();
        if (v < lowest || v > highest)
            return std::nullopt;
        return static_cast<T>(v);
    }
    }
}

} // namespace

QString formatSqlDate(const QDateTime &value)
{
    return value.toString(kDateFormat);
}

namespace {

// Reads `count` digits at `at`; -1 when any is not a digit. Dates come by the hundred
// thousand when a list fills, so this avoids the general date parser.
int digits(QStringView t, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = t.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDateTime parseSqlDate(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.size() < 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return {};
    const QDate d(digits(t, 0, 4), digits(t, 5, 2), digits(t, 8, 2));
    if (!d.isValid())
        return {};
    QTime tm(0, 0);
    if (t.size() >= 19 && (t.at(10) == u' ' || t.at(10) == u'T') && t.at(13) == u':' && t.at(16) == u':') {
        const QTime read(digits(t, 11, 2), digits(t, 14, 2), digits(t, 17, 2));
        if (read.isValid())
            tm = read;
    }
    return wallClock(d, tm);
}

QString Dialect::now() const
{
    return m_engine == Engine::PostgreSql ? QStringLiteral("localtimestamp(0)")
                                          : QStringLiteral("datetime('now','localtime')");
}

QString Dialect::nowMinusDays(int days) const
{
    if (m_engine == Engine::PostgreSql)
        return QStringLiteral("(localtimestamp(0) - interval '%1 days')").arg(days);
    return QStringLiteral("datetime('now','localtime','-%1 days')").arg(days);
}

QString Dialect::nullSafeEquals(const QString &column) const
{
    return m_engine == Engine::PostgreSql ? column + QStringLiteral(" IS NOT DISTINCT FROM ?")
                                          : column + QStringLiteral(" IS ?");
}

QString Dialect::likeIgnoringCase() const
{
    return m_engine == Engine::PostgreSql ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
}

QString Dialect::secondsBetween(const QString &later, const QString &earlier) const
{
    if (m_engine == Engine::PostgreSql)
        return QStringLiteral("extract(epoch from (%1 - %2))").arg(later, earlier);
    // strftime('%s') reads the stored text as it stands, without any time zone.
    return QStringLiteral("(CAST(strftime('%s', %1) AS INTEGER) - CAST(strftime('%s', %2) AS INTEGER))")
        .arg(later, earlier);
}

QString Dialect::yearMonth(const QString &date) const
{
    if (m_engine == Engine::PostgreSql)
        return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1) AS integer)").arg(date);
    // The stored text begins "yyyy-MM-dd"; strftime reads it without any time zone.
    return QStringLiteral("CAST(strftime('%Y%m', %1) AS INTEGER)").arg(date);
}

QString Dialect::columnDefinition(const Column &column) const
{
    const bool pg = m_engine == Engine::PostgreSql;
    QString type;
    switch (column.type) {
    case ColumnType::Identity:
        // Identities never reuse a number, also after the newest row is deleted.
        return pg ? column.name + QStringLiteral(" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                  : column.name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case ColumnType::Key:
        return column.name + QStringLiteral(" integer NOT NULL PRIMARY KEY");
    case ColumnType::Integer:
        type = QStringLiteral("integer");
        break;
    case ColumnType::Text:
        // The engines count characters, not GBK bytes; the byte width is checked by
        // the data layer before every write.
        type = pg ? QStringLiteral("varchar(%1)").arg(column.width) : QStringLiteral("text");
        break;
    case ColumnType::Money:
        type = pg ? QStringLiteral("numeric(18,2)") : QStringLiteral("integer");
        break;
    case ColumnType::Date:
        type = pg ? QStringLiteral("timestamp(0) without time zone") : QStringLiteral("text");
        break;
    }
    QString def;
    switch (column.defaultValue) {
    case ColumnDefault::None:
        break;
    case ColumnDefault::Zero:
        def = QStringLiteral(" DEFAULT 0");
        break;
    case ColumnDefault::Now:
        def = QStringLiteral(" DEFAULT (") + now() + QLatin1Char(')');
        break;
    case ColumnDefault::NewOrderStatus:
        def = QStringLiteral(" DEFAULT %1").arg(kNewOrderStatus);
        break;
    }
    return column.name + QLatin1Char(' ') + type + def;
}

QVariant Dialect::toSql(ColumnType type, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType::fromType<QString>()); // a typed NULL binds on both drivers
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::Key:
    case ColumnType::Integer:
        return value.toInt();
    case ColumnType::Text:
        return value.toString();
    case ColumnType::Money: {
        const Money m = value.value<Money>();
        if (m_engine == Engine::PostgreSql)
            return m.toString();
        return QVariant::fromValue<qlonglong>(m.fen());
    }
    case ColumnType::Date: {
        // A day alone is its midnight, and a text is read as the stored form: QVariant would
        // make either a local time, the start of a day 01:00 where midnight falls into a gap.
        const int id = value.metaType().id();
        const QDateTime dt = id == QMetaType::QDate     ? wallClock(value.toDate())
                             : id == QMetaType::QString ? parseSqlDate(value.toString())
                                                        : value.toDateTime();
        // A date that reads as nothing is no date, not an empty text.
        if (!dt.isValid())
            return QVariant(QMetaType::fromType<QString>());
        return formatSqlDate(dt);
    }
    }
    return value;
}

QVariant Dialect::fromSql(ColumnType type, const QVariant &raw) const
{
    if (!raw.isValid() || raw.isNull())
        return {};
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::Key:
    case ColumnType::Integer: {
        if (raw.metaType().id() == QMetaType::Bool)
            return raw.toInt();
        const std::optional<int> v = exactWhole<int>(raw);
        return v ? QVariant(*v) : unreadable(raw);
    }
    case ColumnType::Text:
        return raw.toString();
    case ColumnType::Money: {
        // SQLite keeps fen as an integer; PostgreSQL, and a text in SQLite, yuan.
        if (m_engine == Engine::Sqlite && raw.metaType().id() != QMetaType::QString) {
            const std::optional<std::int64_t> fen = exactWhole<std::int64_t>(raw);
            return fen ? QVariant::fromValue(Money::fromFen(*fen)) : unreadable(raw);
        }
        const auto m = Money::parse(raw.toString());
        return m ? QVariant::fromValue(*m) : unreadable(raw);
    }
    case ColumnType::Date: {
        if (raw.metaType().id() == QMetaType::QDateTime) {
            const QDateTime dt = wallClock(raw.toDateTime());
            return dt.isValid() ? QVariant(dt) : QVariant();
        }
        const QDateTime dt = parseSqlDate(raw.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    return raw;
}

} // namespace sd::data
