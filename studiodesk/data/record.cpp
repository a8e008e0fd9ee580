#include "studiodesk/data/record.h"

#include "studiodesk/data/databaseerror.h"

namespace sd::data {

Columns::Columns(QStringList names, const Table *table) : m_names(std::move(names)), m_table(table)
{
    m_folded.reserve(m_names.size());
    for (const QString &n : m_names)
        m_folded.append(n.toLower());
}

int Columns::indexOf(QStringView name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (name.compare(m_folded.at(i), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Record::Record(std::shared_ptr<const Columns> columns, QList<QVariant> values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
}

bool Record::has(QStringView column) const
{
    return m_columns && m_columns->indexOf(column) >= 0;
}

int Record::require(QStringView column) const
{
    const int i = m_columns ? m_columns->indexOf(column) : -1;
    if (i < 0) {
        throw DatabaseError(DatabaseError::Kind::Schema, QStringLiteral("查询结果中没有字段 %1").arg(column));
    }
    return i;
}

QVariant Record::value(QStringView column) const
{
    return m_values.at(require(column));
}

bool Record::isNull(QStringView column) const
{
    const QVariant &v = m_values.at(require(column));
    return !v.isValid() || v.isNull();
}

QString Record::text(QStringView column) const
{
    const QVariant &v = m_values.at(require(column));
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toString();
    return v.toString();
}

int Record::integer(QStringView column) const
{
    const QVariant &v = m_values.at(require(column));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

Money Record::money(QStringView column) const
{
    const QVariant &v = m_values.at(require(column));
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    return Money::parse(v.toString()).value_or(Money());
}

std::optional<QDateTime> Record::date(QStringView column) const
{
    const QVariant &v = m_values.at(require(column));
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QDateTime dt = v.toDateTime();
    if (!dt.isValid())
        return std::nullopt;
    return dt;
}

void Record::setValue(QStringView column, const QVariant &value)
{
    m_values[require(column)] = value;
}

} // namespace sd::data
