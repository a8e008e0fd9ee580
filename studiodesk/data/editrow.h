#pragma once

#include "studiodesk/data/record.h"
#include "studiodesk/data/schema.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace sd::data {

// A row being changed or added. It remembers the values as they were read, so that
// posting writes only what changed and can tell when another workstation changed the
// same columns in between.
class EditRow final {
public:
    // Change a row that was read from `table`.
    static EditRow edit(const Table &table, const Record &original);
    // Add a new row to `table`; columns left unset take their database defaults.
    static EditRow append(const Table &table);

    const Table &table() const { return *m_table; }
    bool isNew() const { return m_original.isEmpty(); }
    const Record &original() const { return m_original; }

    // A null QVariant sets NULL. Setting a column back to the value it was read with
    // takes it out of the change. Unknown columns throw DatabaseError(Schema).
    void set(QStringView column, const QVariant &value);
    // The value to be posted: the change if there is one, else the value as read.
    QVariant value(QStringView column) const;
    bool isChanged(QStringView column) const;
    bool hasChanges() const { return !m_changes.isEmpty(); }

    struct Change {
        const Column *column;
        QVariant value;
    };
    const QList<Change> &changes() const { return m_changes; }

private:
    EditRow(const Table &table, Record original);
    const Column &columnOf(QStringView column) const;

    const Table *m_table;
    Record m_original;
    QList<Change> m_changes;
};

} // namespace sd::data
