#pragma once

#include "studiodesk/data/connectionsettings.h"
#include "studiodesk/data/schema.h"

#include <QString>
#include <QVariant>

namespace sd::data {

// What differs between the two engines: a few SQL fragments and how values of each
// column type travel. Everything else is one SQL text that both engines answer alike.
class Dialect final {
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }

    // The server's local clock, to the second.
    QString now() const;
    // The server's clock `days` days ago.
    QString nowMinusDays(int days) const;
    // "column equals the bound value, and NULL equals NULL".
    QString nullSafeEquals(const QString &column) const;
    // A LIKE that ignores the case of ASCII letters on both engines.
    QString likeIgnoringCase() const;
    // The whole seconds from `earlier` to `later`, two date columns or expressions, with
    // the time of day counted; NULL when either is NULL. Ages in days compare against
    // multiples of 86400, so a boundary never depends on rounding a fraction of a day.
    QString secondsBetween(const QString &later, const QString &earlier) const;
    // The calendar month of a date column or expression as the whole number year * 100 +
    // month (202601 for January 2026), as it reads; NULL when it is NULL.
    QString yearMonth(const QString &date) const;

    // DDL of one column, with its type, key and default.
    QString columnDefinition(const Column &column) const;

    // In memory a value is int, QString, sd::Money or QDateTime (a wall-clock reading to
    // the second, see wallclock.h); a null QVariant is NULL. These convert to and from what
    // the driver speaks.
    QVariant toSql(ColumnType type, const QVariant &value) const;
    QVariant fromSql(ColumnType type, const QVariant &raw) const;

private:
    Engine m_engine;
};

// The text form both engines read and write dates in: "yyyy-MM-dd HH:mm:ss", the reading
// as it shows. Parsing gives a wall-clock reading (wallclock.h), invalid for no date.
QString formatSqlDate(const QDateTime &value);
QDateTime parseSqlDate(const QString &text);

} // namespace sd::data
