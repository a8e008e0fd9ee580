#include "studiodesk/data/editrow.h"

#include "studiodesk/data/databaseerror.h"

#include <QDateTime>

namespace sd::data {

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    // Dates are the readings they are stored as, whatever Qt::TimeSpec a caller gave them.
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x.date() == y.date() && x.time() == y.time();
    }
    return a == b;
}

} // namespace

EditRow::EditRow(const Table &table, Record original) : m_table(&table), m_original(std::move(original)) {}

EditRow EditRow::edit(const Table &table, const Record &original)
{
    if (original.isEmpty()) {
        throw DatabaseError(DatabaseError::Kind::Schema, QStringLiteral("没有可修改的记录 (%1)").arg(table.name));
    }
    return EditRow(table, original);
}

EditRow EditRow::append(const Table &table)
{
    return EditRow(table, Record());
}

const Column &EditRow::columnOf(QStringView column) const
{
    const Column *c = m_table->column(column);
    if (!c) {
        throw DatabaseError(DatabaseError::Kind::Schema,
                            QStringLiteral("表 %1 中没有字段 %2").arg(m_table->name, column));
    }
    return *c;
}

void EditRow::set(QStringView column, const QVariant &value)
{
    const Column &c = columnOf(column);
    for (qsizetype i = 0; i < m_changes.size(); ++i) {
        if (m_changes.at(i).column == &c) {
            m_changes.removeAt(i);
            break;
        }
    }
    const bool unchanged = !isNew() && m_original.has(c.name) && sameValue(m_original.value(c.name), value);
    if (!unchanged)
        m_changes.append({&c, value});
}

QVariant EditRow::value(QStringView column) const
{
    const Column &c = columnOf(column);
    for (const Change &ch : m_changes) {
        if (ch.column == &c)
            return ch.value;
    }
    if (!isNew() && m_original.has(c.name))
        return m_original.value(c.name);
    return {};
}

bool EditRow::isChanged(QStringView column) const
{
    const Column &c = columnOf(column);
    for (const Change &ch : m_changes) {
        if (ch.column == &c)
            return true;
    }
    return false;
}

} // namespace sd::data
