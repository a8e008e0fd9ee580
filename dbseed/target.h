#pragma once

#include "studiodesk/data/connectionsettings.h"
#include "studiodesk/data/database.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The database a run of dbseed works on: found, or made when it does not exist yet.
namespace sd::dbseed {

struct OpenedTarget {
    std::unique_ptr<data::Database> db;
    bool created = false; // made by this run, so a failure removes it again
};

// Opens the target database. A PostgreSQL database is reached directly first, so that a
// server whose pg_hba.conf admits the role to its own database only serves; the server's
// maintenance database `postgres` is opened only to create a database that does not exist.
// With `mayCreate` false a missing database is an error. False, with `error`, on failure.
bool openTarget(const data::ConnectionSettings &target, bool mayCreate,
                const std::function<void(const QString &)> &report, OpenedTarget &opened, QString &error);

// Removes a database this run created (after a failure); errors are not reported.
void discardTarget(const data::ConnectionSettings &target);

// The number of orders of a studiodesk database; nullopt when `db` has tables but not
// the client's (another program's database, which dbseed never changes).
std::optional<qint64> orderCount(data::Database &db);

// A backup's name that is not taken yet: the SQLite file's base name beside it, a
// PostgreSQL database's name in `folder`, with the date and time.
QString safetyBackupPath(const data::ConnectionSettings &target, const QString &folder);

// Why dbseed will not write the file `path` (`what` names it in the message): it is a
// link — even one that leads nowhere, which another user may have planted to have this
// program write where they cannot — or something other than a regular file. Empty when
// the path is free or a regular file.
QString refusalToWrite(const QString &path, const QString &what);

// The name a person types to confirm a step on a database: a SQLite file's own name
// (pebbledb.db), a PostgreSQL database's name.
QString typedName(const data::ConnectionSettings &target);

// How messages name a target database.
QString targetName(const data::ConnectionSettings &target);

// Database names on PostgreSQL are identifiers; only plain ones are accepted.
bool isPlainDatabaseName(const QString &name);

} // namespace sd::dbseed
