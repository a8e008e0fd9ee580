#pragma once

#include "dbseed/templateloader.h"
#include "studiodesk/data/database.h"

#include <QString>

#include <functional>

// A studio's own copy of its data: every row of every table in the template's format,
// which also lets a studio move from one engine to the other.
namespace sd::dbseed {

using ProgressReport = std::function<void(const QString &)>;

// For a backup that runs beside other work (the client's automatic backup): how far it is
// and whether to stop. Both are called after each slice of rows, in the writer's thread.
struct BackupWatch {
    std::function<void(qint64 rowsWritten, qint64 rowsInAll)> rows;
    // True stops the backup: writeBackup returns false, the unfinished file is removed
    // and an existing one stays as it was.
    std::function<bool()> stop;
};

// Writes every row of every table of `db`, with the identities' counters, to `path`. All
// rows come from one consistent view of the database, so other workstations may go on
// working meanwhile. The file holds the staff's password hashes, so only its owner may
// read it. An existing file is replaced only once the new one is complete. False, with
// `error`, when the file cannot be written or `watch` stopped it; reads throw DatabaseError.
bool writeBackup(data::Database &db, const QString &path, const ProgressReport &report, QString &error,
                 const BackupWatch &watch = {});

// Whether `db` holds no table at all: the only kind of database a backup is restored into.
bool isEmptyDatabase(data::Database &db);

// Creates the tables in the empty `db` and loads `backup` into them, identities included,
// all in one transaction. Throws DatabaseError; then nothing is left behind in `db`.
void restoreBackup(data::Database &db, const TemplateData &backup, const ProgressReport &report);

} // namespace sd::dbseed
