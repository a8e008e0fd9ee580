#include "studiodesk/backup/autobackup.h"

#include "studiodesk/data/wallclock.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace sd::backup;
using sd::data::Engine;
using sd::data::wallClock;

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return wallClock(QDate(y, mo, d), QTime(h, mi, s));
}

TEST(BackupNames, OnlyTheClientsOwnNamesCarryATime)
{
    const struct {
        const char *name;
        QDateTime time; // invalid: not one of the client's own
    } cases[] = {
        {"studiodesk-20261225-093005.bak", at(2026, 12, 25, 9, 30, 5)},
        {"studiodesk-20240229-235959.bak", at(2024, 2, 29, 23, 59, 59)},
        // What QSaveFile writes before the backup is complete.
        {"studiodesk-20261225-093005.bak.aB3dEf", {}},
        {"studio-2025-06-30.bak", {}}, // a backup of dbseed's, named by hand
        {"studiodesk-20261225-093005.BAK", {}},
        {"copy of studiodesk-20261225-093005.bak", {}},
        {"studiodesk-20261325-093005.bak", {}}, // no thirteenth month
        {"studiodesk-20230229-120000.bak", {}}, // no leap day that year
        {"studiodesk-20261225-246000.bak", {}},
        {"studiodesk-2026122-5093005.bak", {}},
        {"studiodesk-backup.lock", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(backupFileTime(QString::fromUtf8(c.name)), c.time);
    }
    // A name made is read back to its second, and names sort as their times do.
    const QDateTime begun = at(2026, 1, 2, 3, 4, 5);
    EXPECT_EQ(backupFileName(begun), QStringLiteral("studiodesk-20260102-030405.bak"));
    EXPECT_EQ(backupFileTime(backupFileName(begun)), begun);
    EXPECT_LT(backupFileName(at(2026, 9, 30, 23, 59, 59)), backupFileName(at(2026, 10, 1)));
}

TEST(BackupDue, WhenNoOwnBackupIsFromTheLastDay)
{
    const QDateTime now = at(2026, 12, 25, 9, 0, 0);
    const struct {
        const char *what;
        QStringList names;
        bool due;
    } cases[] = {
        {"no backup yet", {}, true},
        {"one from a second under a day ago", {QStringLiteral("studiodesk-20261224-090001.bak")}, false},
        {"one exactly a day old", {QStringLiteral("studiodesk-20261224-090000.bak")}, true},
        {"one from this very second", {QStringLiteral("studiodesk-20261225-090000.bak")}, false},
        {"only old ones",
         {QStringLiteral("studiodesk-20261201-090000.bak"), QStringLiteral("studiodesk-20261220-090000.bak")},
         true},
        // A clock once set ahead must not stop the backups for good.
        {"only one dated ahead", {QStringLiteral("studiodesk-20270101-000000.bak")}, true},
        {"one ahead and one of today",
         {QStringLiteral("studiodesk-20270101-000000.bak"), QStringLiteral("studiodesk-20261225-080000.bak")},
         false},
        {"a foreign file of today", {QStringLiteral("studio-20261225.bak"), QStringLiteral("notes.txt")}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(backupDue(c.names, now), c.due);
    }
}

TEST(BackupPruning, TakesTheOldestBeyondTheCountKept)
{
    QStringList sixteen;
    for (int day = 16; day >= 1; --day) // newest first: the order of the list must not matter
        sixteen.append(backupFileName(at(2026, 12, day, 8)));
    const struct {
        int keep;
        qsizetype removed;
    } cases[] = {{14, 2}, {16, 0}, {30, 0}, {1, 15}, {0, 15}, {-3, 15}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keep);
        const QStringList gone = beyondKept(sixteen, c.keep);
        ASSERT_EQ(gone.size(), c.removed);
        for (qsizetype i = 0; i < gone.size(); ++i) // the oldest, oldest first
            EXPECT_EQ(gone.at(i), backupFileName(at(2026, 12, int(i) + 1, 8)));
    }
}

TEST(BackupFolder, ConfiguredOrBesideTheDatabaseOrConfigIni)
{
    const QString working = QStringLiteral("/home/studio/desk");
    const struct {
        const char *what;
        Engine engine;
        const char *database;
        const char *configured;
        const char *folder;
    } cases[] = {
        {"SQLite, the file in the working folder", Engine::Sqlite, "pebbledb.db", "", "/home/studio/desk/backups"},
        {"SQLite, a file elsewhere", Engine::Sqlite, "../data/./pebbledb.db", "", "/home/studio/data/backups"},
        {"SQLite, an absolute file", Engine::Sqlite, "/srv/db/pebbledb.db", "", "/srv/db/backups"},
        {"PostgreSQL: beside Config.ini", Engine::PostgreSql, "pebbledb", "", "/home/studio/desk/backups"},
        {"a folder set", Engine::Sqlite, "pebbledb.db", "/mnt/nas/备份/", "/mnt/nas/备份"},
        {"a folder set relative", Engine::PostgreSql, "pebbledb", " 备份 ", "/home/studio/desk/备份"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sd::data::ConnectionSettings s;
        s.engine = c.engine;
        s.databaseName = QString::fromUtf8(c.database);
        EXPECT_EQ(backupFolder(QString::fromUtf8(c.configured), s, working), QString::fromUtf8(c.folder));
    }
}

TEST(BackupFolder, CountsOnlyItsOwnFilesOldestFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    const QString newer = QStringLiteral("studiodesk-20261225-090000.bak");
    const QString older = QStringLiteral("studiodesk-20261101-090000.bak");
    for (const QString &name : {newer, older, QStringLiteral("studio-2025-06-30.bak"),
                                QStringLiteral("studiodesk-20261225-090000.bak.x1Y2z3"), QStringLiteral("notes.txt")})
        sd::test::writeFile(folder.filePath(name), "{}");
    // Neither a folder nor a link is a backup the client wrote, whatever its name.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("studiodesk-20261224-090000.bak")));
    ASSERT_TRUE(QFile::link(folder.filePath(newer), folder.filePath(QStringLiteral("studiodesk-20261223-090000.bak"))));

    EXPECT_EQ(ownBackups(folder.path()), (QStringList{older, newer}));
    EXPECT_EQ(ownBackups(folder.filePath(QStringLiteral("missing"))), QStringList());
}

} // namespace
