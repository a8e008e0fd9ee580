#pragma once

#include "studiodesk/data/money.h"
#include "studiodesk/data/schema.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace sd::data {

// The column names of a result, shared by all its rows; looked up without regard to case.
class Columns final {
public:
    explicit Columns(QStringList names, const Table *table = nullptr);

    const QStringList &names() const { return m_names; }
    int size() const { return int(m_names.size()); }
    int indexOf(QStringView name) const; // -1 when absent
    const Table *table() const { return m_table; }

private:
    QStringList m_names;
    QStringList m_folded;
    const Table *m_table;
};

// One row as read. Values are int, QString, Money or QDateTime (a wall-clock reading, see
// wallclock.h); NULL is a null QVariant.
// The typed readers give what the client shows for NULL: empty text, 0, no date.
class Record final {
public:
    Record() = default;
    Record(std::shared_ptr<const Columns> columns, QList<QVariant> values);

    bool isEmpty() const { return !m_columns; }
    const Columns &columns() const { return *m_columns; }
    std::shared_ptr<const Columns> sharedColumns() const { return m_columns; }
    const QList<QVariant> &values() const { return m_values; }

    bool has(QStringView column) const;
    QVariant value(QStringView column) const; // throws DatabaseError(Schema) when absent
    bool isNull(QStringView column) const;
    QString text(QStringView column) const;
    int integer(QStringView column) const;
    Money money(QStringView column) const;
    std::optional<QDateTime> date(QStringView column) const;

    void setValue(QStringView column, const QVariant &value);

private:
    int require(QStringView column) const;

    std::shared_ptr<const Columns> m_columns;
    QList<QVariant> m_values;
};

using RecordList = QList<Record>;

} // namespace sd::data
