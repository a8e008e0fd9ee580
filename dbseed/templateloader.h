#pragma once

#include "data/database.h"
#include "data/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace sd::dbseed {

// The template database: the rows every new database starts with, per table. Stored
// as JSON (pebbledb.bak); values are checked against the columns' types and widths
// when it is read, so a damaged template is refused before anything is written.
struct TemplateData {
    QList<QPair<QString, QList<QVariantMap>>> tables; // in name order
};

// Reads and checks the template; on failure `error` says what is wrong and where.
bool readTemplate(const QString &path, TemplateData &out, QString &error);

// Inserts the rows. Throws DatabaseError like every write.
void insertRows(data::Database &db, const data::Table &table, const QList<QVariantMap> &rows);

} // namespace sd::dbseed
