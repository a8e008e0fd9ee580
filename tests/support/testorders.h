#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/schema.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace sd::test {

// Inserts an order with the given columns and returns it as stored.
inline data::Record insertOrder(data::Database &db, const QVariantMap &values)
{
    data::EditRow row = data::EditRow::append(data::ordersTable());
    for (auto it = values.begin(); it != values.end(); ++it)
        row.set(it.key(), it.value());
    return db.post(row);
}

// Inserts an order into the folder new orders go to, unless `values` names another, and
// returns its number.
inline int newOrder(data::Database &db, QVariantMap values)
{
    if (!values.contains(QStringLiteral("folder_dwid")))
        values.insert(QStringLiteral("folder_dwid"), data::kNewOrderFolder);
    return insertOrder(db, values).integer(u"dwid");
}

// The columns of an order at `status` whose stage began at `since`: the status, and the
// date its stage's days are counted from (design, album and courier, finished).
inline QVariantMap stagedOrder(int status, const QDateTime &since)
{
    QVariantMap v{{QStringLiteral("status"), status}};
    if (status >= 30 && status < 40)
        v.insert(QStringLiteral("zhizuo_date2"), since);
    if (status >= 40 && status < 60)
        v.insert(QStringLiteral("xiangce_date2"), since);
    if (status >= 60)
        v.insert(QStringLiteral("finish_date"), since);
    return v;
}

// The order numbers of `rows`, in their order.
inline QList<int> dwids(const data::RecordList &rows)
{
    QList<int> out;
    for (const data::Record &r : rows)
        out.append(r.integer(u"dwid"));
    return out;
}

// The statement that sets every column of `table` but its key to NULL, in every row.
inline QString everyColumnNull(const data::Table &table)
{
    QStringList sets;
    for (const data::Column &c : table.columns) {
        if (c.type != data::ColumnType::Identity && c.type != data::ColumnType::Key)
            sets.append(c.name + QStringLiteral(" = NULL"));
    }
    return QStringLiteral("UPDATE %1 SET %2").arg(table.name, sets.join(QStringLiteral(", ")));
}

// Makes every column of order `dwid` NULL, its number aside: a row written by some other
// program than the client.
inline void nullEveryColumn(data::Database &db, int dwid)
{
    db.execute(everyColumnNull(data::ordersTable()) + QStringLiteral(" WHERE dwid = ?"), {dwid});
}

inline Money amount(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

inline QVariant money(const char *text)
{
    return QVariant::fromValue(amount(text));
}

} // namespace sd::test
