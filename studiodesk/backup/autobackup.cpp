#include "studiodesk/backup/autobackup.h"

#include "common/privatefile.h"
#include "dbseed/backup.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/wallclock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace sd::backup {

namespace {

// A workstation's role reads t_staff without its passwords; a backup without them would
// restore a studio in which every staff member logs in without one.
bool mayReadEveryColumn(data::Database &db)
{
    const data::RecordList rows =
        db.select(QStringLiteral("SELECT has_column_privilege('t_staff', 'passwd', 'SELECT') AS may"));
    return !rows.isEmpty() && rows.front().value(u"may").toBool();
}

constexpr qint64 kDayMsecs = qint64{24} * 60 * 60 * 1000;

// A lock of a workstation that died stays until it is this old; a backup of a studio's
// whole history takes minutes, so a live one is never taken for dead.
constexpr std::chrono::hours kStaleLock{3};

BackupResult failed(const QString &error)
{
    BackupResult r;
    r.outcome = BackupOutcome::Failed;
    r.error = error;
    return r;
}

BackupResult plain(BackupOutcome outcome)
{
    BackupResult r;
    r.outcome = outcome;
    return r;
}

} // namespace

QString backupFileName(const QDateTime &begun)
{
    return QStringLiteral("studiodesk-%1.bak").arg(begun.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QDateTime backupFileTime(const QString &fileName)
{
    static const QRegularExpression own(QStringLiteral("^studiodesk-(\\d{8})-(\\d{6})\\.bak$"));
    const QRegularExpressionMatch m = own.match(fileName);
    if (!m.hasMatch())
        return {};
    const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(m.captured(2), QStringLiteral("HHmmss"));
    return data::wallClock(day, time);
}

QStringList ownBackups(const QString &folder)
{
    // A link is nothing the client made, whatever its name.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QString &name) { return !backupFileTime(name).isValid(); }),
        names.end());
    return names;
}

bool backupDue(const QStringList &backups, const QDateTime &now)
{
    return std::none_of(backups.begin(), backups.end(), [&](const QString &name) {
        const QDateTime begun = backupFileTime(name);
        if (!begun.isValid())
            return false;
        const qint64 age = data::wallMsecsBetween(begun, now);
        return age >= 0 && age < kDayMsecs;
    });
}

QStringList beyondKept(QStringList backups, int keep)
{
    // The names sort by their time: the digits are of fixed width, largest unit first.
    std::sort(backups.begin(), backups.end());
    const qsizetype kept = std::max(keep, 1);
    if (backups.size() <= kept)
        return {};
    return backups.mid(0, backups.size() - kept);
}

QString backupFolder(const QString &configured, const data::ConnectionSettings &connection,
                     const QString &workingFolder)
{
    const QDir working(workingFolder);
    if (!configured.trimmed().isEmpty())
        return QDir::cleanPath(working.absoluteFilePath(configured.trimmed()));
    if (connection.engine == data::Engine::Sqlite) {
        const QFileInfo database(working.absoluteFilePath(connection.databaseName.trimmed()));
        return QDir::cleanPath(database.absoluteDir().filePath(QStringLiteral("backups")));
    }
    return QDir::cleanPath(working.absoluteFilePath(QStringLiteral("backups")));
}

BackupResult runAutomaticBackup(const AutomaticBackup &backup, const QDateTime &now, const BackupHooks &hooks)
{
    QString error;
    if (!makeFolders(backup.folder, error))
        return failed(error);
    if (!backupDue(ownBackups(backup.folder), now))
        return plain(BackupOutcome::NotDue);

    const QDir folder(backup.folder);
    const QString lockPath = folder.filePath(QString::fromLatin1(kLockFileName));
    QLockFile lock(lockPath);
    lock.setStaleLockTime(kStaleLock);
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            return plain(BackupOutcome::Busy);
        return failed(QStringLiteral("不能在备份文件夹 %1 里建立锁文件 %2")
                          .arg(backup.folder, QString::fromLatin1(kLockFileName)));
    }
    QFile::setPermissions(lockPath, QFileDevice::Permissions(newFileMode(backup.folder) & 0777u));
    // Another workstation may have finished one between the look above and the lock.
    if (!backupDue(ownBackups(backup.folder), now))
        return plain(BackupOutcome::NotDue);

    const QString path = folder.filePath(backupFileName(now));
    bool stopped = false;
    int shown = -1;
    dbseed::BackupWatch watch;
    watch.rows = [&](qint64 written, qint64 all) {
        const int percent = all > 0 ? static_cast<int>(written * 100 / all) : 100;
        if (percent != shown && hooks.progress)
            hooks.progress(percent);
        shown = percent;
    };
    watch.stop = [&] {
        stopped = hooks.stop && hooks.stop();
        return stopped;
    };
    try {
        data::Database db(backup.connectionName);
        db.open(backup.connection);
        if (db.engine() == data::Engine::PostgreSql && !mayReadEveryColumn(db))
            return plain(BackupOutcome::ServerOnly);
        if (watch.stop())
            return plain(BackupOutcome::Stopped);
        if (hooks.progress)
            hooks.progress(shown = 0);
        if (!dbseed::writeBackup(
                db, path, [](const QString &) {}, error, watch))
            return stopped ? plain(BackupOutcome::Stopped) : failed(error);
    } catch (const data::DatabaseError &e) {
        return failed(e.message());
    }

    BackupResult r;
    r.outcome = BackupOutcome::Written;
    r.file = path;
    // Only now that the new one is complete: until then the old ones are all the studio has.
    for (const QString &name : beyondKept(ownBackups(backup.folder), backup.keep)) {
        if (QFile::remove(folder.filePath(name)))
            r.pruned.append(name);
        else
            r.error = QStringLiteral("不能删除旧的备份文件 %1").arg(folder.filePath(name));
    }
    return r;
}

} // namespace sd::backup
