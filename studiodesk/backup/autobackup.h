#pragma once

#include "studiodesk/data/connectionsettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The backup the client writes at start-up when the newest one is older than a day: the
// same file as `dbseed --backup` writes, into a folder of its own, keeping the newest few.
namespace sd::backup {

// A file of the client's own naming: studiodesk-20261225-093000.bak, by the workstation's
// clock when it was begun, so that the names sort by time. Only such names are counted as
// backups and only such names are ever deleted; anything else in the folder stays.
QString backupFileName(const QDateTime &begun);
// The time in such a name; invalid for any other name (a copy, a file of dbseed, a
// half-written file).
QDateTime backupFileTime(const QString &fileName);

// The client's own backups in `folder`, oldest first. Empty when there are none or the
// folder does not exist.
QStringList ownBackups(const QString &folder);

// Whether a backup is due at `now`: no name of `backups` (the client's own) is from the
// day before it. A name later than `now` (the clock was once set ahead) does not count.
bool backupDue(const QStringList &backups, const QDateTime &now);

// Of the client's own `backups`, those beyond the newest `keep` (at least one stays),
// oldest first.
QStringList beyondKept(QStringList backups, int keep);

// The folder of the backups: `configured` when set (relative to `workingFolder`, where
// Config.ini lies), else a `backups` folder beside the SQLite database file or, for
// PostgreSQL, beside Config.ini. Absolute.
QString backupFolder(const QString &configured, const data::ConnectionSettings &connection,
                     const QString &workingFolder);

// A lock file in the folder while a backup is written, so that two workstations that share
// the folder and start together do not both write one.
inline constexpr char kLockFileName[] = "studiodesk-backup.lock";

struct AutomaticBackup {
    data::ConnectionSettings connection; // opened anew, as a connection of its own
    QString connectionName = QStringLiteral("studiodesk-backup");
    QString folder;
    int keep = 14;
};

enum class BackupOutcome {
    Written, // `file` is the new backup; `pruned` the old ones removed
    NotDue,  // a backup of the last day is there
    Busy,    // another workstation is writing one into the folder
    Stopped, // asked to stop; nothing is left of the new file
    // The connection's role may not read every column (a workstation's role on the shared
    // server never reads the staff's password hashes): backups are the server owner's.
    ServerOnly,
    Failed, // `error` says why; an existing backup stays
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    QString file;
    QStringList pruned;
    QString error;
};

struct BackupHooks {
    std::function<void(int percent)> progress; // when the percentage changes
    std::function<bool()> stop;                // asked after each slice of rows
};

// Makes the folder if need be, takes its lock, checks again that a backup is due at `now`
// (another workstation may have written one meanwhile), writes it on a connection of its
// own and then removes the backups beyond `keep`. Runs in the caller's thread: the client
// calls it in a thread of its own (BackgroundBackup). Never throws.
BackupResult runAutomaticBackup(const AutomaticBackup &backup, const QDateTime &now, const BackupHooks &hooks = {});

} // namespace sd::backup
