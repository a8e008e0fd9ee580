#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace sd::report {

// The rows a report runs over, pulled one at a time so that a long report never holds them
// all: the report reads each row once, while it lays the pages out.
class DataSource {
public:
    virtual ~DataSource() = default;
    // The column names, matched regardless of case by the templates' [Q."column"].
    virtual QStringList columns() const = 0;
    // The next row's values, in the order of columns(); false after the last row.
    virtual bool next(QVariantList &row) = 0;
    // How many rows there will be in all, when the source knows; -1 when it does not. Only
    // progress reports use it.
    virtual std::int64_t expectedRows() const { return -1; }
};

// Rows held in memory, for small reports and tests.
class ListSource final : public DataSource {
public:
    ListSource(QStringList columns, QList<QVariantList> rows) : m_columns(std::move(columns)), m_rows(std::move(rows))
    {
    }
    QStringList columns() const override { return m_columns; }
    std::int64_t expectedRows() const override { return m_rows.size(); }
    bool next(QVariantList &row) override
    {
        if (m_next >= m_rows.size())
            return false;
        row = m_rows.at(m_next++);
        return true;
    }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
    qsizetype m_next = 0;
};

} // namespace sd::report
