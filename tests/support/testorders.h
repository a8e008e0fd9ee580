#pragma once

#include "data/database.h"
#include "data/editrow.h"
#include "data/schema.h"

#include <QDateTime>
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

inline QVariant money(const char *text)
{
    return QVariant::fromValue(*Money::parse(QString::fromLatin1(text)));
}

} // namespace sd::test
