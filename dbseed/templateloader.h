#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace sd::dbseed {

// The template database: the rows every new database starts with, per table. Stored
// as JSON (pebbledb.bak); values are checked against the columns' types and widths
// when it is read, so a damaged template is refused before anything is written.
//
// A backup is a file of the same format that also carries "identities": per table with an
// identity, the highest number it has ever given. The template has none.
struct TemplateData {
    QList<QPair<QString, QList<QVariantMap>>> tables; // in name order
    QHash<QString, int> identities;                   // by table name
};

// The template is small; a backup holds a studio's whole history.
inline constexpr qint64 kMaxTemplateBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxBackupBytes = qint64(1) << 30;

// Reads and checks the template; on failure `error` says what is wrong and where.
bool readTemplate(const QString &path, TemplateData &out, QString &error, qint64 maxBytes = kMaxTemplateBytes);

// The tag and version a file of this format starts with.
QString templateFormat();
inline constexpr int kTemplateVersion = 1;

// Inserts the rows. Throws DatabaseError like every write.
void insertRows(data::Database &db, const data::Table &table, const QList<QVariantMap> &rows);

} // namespace sd::dbseed
