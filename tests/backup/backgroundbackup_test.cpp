#include "studiodesk/backup/autobackup.h"
#include "studiodesk/backup/backgroundbackup.h"

#include "dbseed/seeder.h"
#include "dbseed/serverrights.h"
#include "dbseed/templateloader.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/wallclock.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/testfiles.h"
#include "tests/support/testorders.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace sd;
using namespace sd::backup;
using sd::data::Database;
using sd::data::Engine;

// Every row of every table, with the type of each value, so that an amount come back as
// text or a date that lost its seconds does not pass for equal.
QStringList dumpAll(Database &db)
{
    QStringList out;
    for (const data::Table *table : data::allTables()) {
        for (const data::Record &r :
             db.select(QStringLiteral("SELECT * FROM %1 ORDER BY dwid").arg(table->name), {}, table)) {
            QStringList fields;
            for (const data::Column &c : table->columns) {
                const QVariant v = r.value(c.name);
                if (!v.isValid() || v.isNull())
                    fields.append(QStringLiteral("NULL"));
                else if (v.metaType() == QMetaType::fromType<sd::Money>())
                    fields.append(QStringLiteral("money:") + v.value<sd::Money>().toString());
                else if (v.metaType().id() == QMetaType::QDateTime)
                    fields.append(QStringLiteral("date:") + data::formatSqlDate(v.toDateTime()));
                else
                    fields.append(QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + v.toString());
            }
            out.append(table->name + QLatin1Char(' ') + fields.join(QLatin1Char('|')));
        }
    }
    return out;
}

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return data::wallClock(QDate(y, mo, d), QTime(h, mi, s));
}

class AutomaticBackupRun : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("引号\"换行\n")},
                                 {QStringLiteral("jiage"), test::money("99999999999.99")},
                                 {QStringLiteral("paishe_date"), at(2024, 2, 29, 23, 59, 59)}});
        test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("小明")}});
    }
    void TearDown() override
    {
        if (m_restored.engine == Engine::PostgreSql && !m_restored.databaseName.isEmpty())
            test::PgServer::instance().dropDatabase(m_restored.databaseName);
        EngineTest::TearDown();
    }

    AutomaticBackup job(int keep = 14) const
    {
        AutomaticBackup b;
        b.connection = settings();
        b.folder = folder();
        b.keep = keep;
        return b;
    }
    QString folder() const { return m_folder.path(); }
    QString inFolder(const QString &name) const { return QDir(folder()).filePath(name); }
    QStringList listing() const
    {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    // What `dbseed --restore FILE` puts into an empty database of the same engine.
    QStringList restored(const QString &file)
    {
        m_restored = test::freshSettings(engine(), m_scratch);
        dbseed::SeedOptions o;
        o.task = dbseed::Task::Restore;
        o.target = m_restored;
        o.backupPath = file;
        dbseed::Seeder seeder([](const QString &) {});
        if (!seeder.run(o)) {
            ADD_FAILURE() << seeder.error().toStdString();
            return {};
        }
        Database copy(QStringLiteral("restored"));
        copy.open(m_restored);
        return dumpAll(copy);
    }

    QTemporaryDir m_folder;
    QTemporaryDir m_scratch;
    data::ConnectionSettings m_restored;
};

TEST_P(AutomaticBackupRun, WritesARestorableBackupAndRemovesOnlyItsOwnOldest)
{
    for (int day = 1; day <= 15; ++day)
        test::writeFile(inFolder(backupFileName(at(2026, 11, day, 8))), "old");
    const QStringList foreign{QStringLiteral("studio-2025-06-30.bak"), QStringLiteral("notes.txt"),
                              QStringLiteral("studiodesk-20261101-080000.bak.Ab3dEf")};
    for (const QString &name : foreign)
        test::writeFile(inFolder(name), "keep me");
    const QStringList before = dumpAll(db());

    QList<int> percents;
    BackupHooks hooks;
    hooks.progress = [&](int p) { percents.append(p); };
    const BackupResult r = runAutomaticBackup(job(14), at(2026, 12, 25, 9, 30, 0), hooks);

    ASSERT_EQ(r.outcome, BackupOutcome::Written) << r.error.toStdString();
    EXPECT_EQ(r.error, QString());
    EXPECT_EQ(r.file, inFolder(QStringLiteral("studiodesk-20261225-093000.bak")));
    EXPECT_EQ(QFile::permissions(r.file) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    // 15 old and the new one, 14 kept: the two oldest went, and nothing else did.
    EXPECT_EQ(r.pruned, (QStringList{backupFileName(at(2026, 11, 1, 8)), backupFileName(at(2026, 11, 2, 8))}));
    const QStringList own = ownBackups(folder());
    ASSERT_EQ(own.size(), 14);
    EXPECT_EQ(own.front(), backupFileName(at(2026, 11, 3, 8)));
    EXPECT_EQ(own.back(), QStringLiteral("studiodesk-20261225-093000.bak"));
    for (const QString &name : foreign)
        EXPECT_TRUE(QFile::exists(inFolder(name))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(inFolder(QString::fromLatin1(kLockFileName))));

    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    EXPECT_EQ(restored(r.file), before);
}

TEST_P(AutomaticBackupRun, TheStaffWriteWhileItReadsAndTheirRowIsNotInIt)
{
    const QStringList before = dumpAll(db());
    // A workstation that would rather fail at once than wait for the backup's lock.
    data::ConnectionSettings impatient = settings();
    impatient.busyTimeoutMs = 0;
    Database staff(QStringLiteral("staff"));
    staff.open(impatient);

    int written = 0;
    BackupHooks hooks;
    hooks.progress = [&](int percent) {
        // Past 0 the backup's one view of the database is open.
        if (percent > 0 && written == 0)
            written = test::newOrder(staff, {{QStringLiteral("baby_name"), QStringLiteral("备份时新增")}});
    };
    const BackupResult r = runAutomaticBackup(job(), at(2026, 12, 25, 9), hooks);
    ASSERT_EQ(r.outcome, BackupOutcome::Written) << r.error.toStdString();
    ASSERT_NE(written, 0);
    EXPECT_EQ(db().select(QStringLiteral("SELECT baby_name FROM t_orders WHERE dwid = ?"), {written}).size(), 1);
    EXPECT_EQ(restored(r.file), before);
}

TEST_P(AutomaticBackupRun, ABackupOfTheLastDayOrAnotherWorkstationsLockLeavesTheFolderAsItWas)
{
    for (int day = 1; day <= 20; ++day)
        test::writeFile(inFolder(backupFileName(at(2026, 11, day, 8))), "old");
    const QDateTime now = at(2026, 12, 25, 9);

    {
        QLockFile other(inFolder(QString::fromLatin1(kLockFileName)));
        ASSERT_TRUE(other.tryLock(0));
        const QStringList held = listing();
        EXPECT_EQ(runAutomaticBackup(job(5), now).outcome, BackupOutcome::Busy);
        EXPECT_EQ(listing(), held);
    }

    test::writeFile(inFolder(backupFileName(now.addSecs(-3600))), "an hour old");
    const QStringList recent = listing();
    // Beyond the five kept as they are, but only a new backup makes room.
    EXPECT_EQ(runAutomaticBackup(job(5), now).outcome, BackupOutcome::NotDue);
    EXPECT_EQ(listing(), recent);
}

TEST_P(AutomaticBackupRun, StoppedOnTheWayLeavesNoHalfFile)
{
    const QString older = backupFileName(at(2026, 11, 1, 8));
    test::writeFile(inFolder(older), "old");
    const QStringList held = listing();
    int asked = 0;
    BackupHooks hooks;
    hooks.stop = [&] { return ++asked > 1; }; // after the first slice of rows
    const BackupResult r = runAutomaticBackup(job(1), at(2026, 12, 25, 9), hooks);
    EXPECT_EQ(r.outcome, BackupOutcome::Stopped);
    EXPECT_GT(asked, 1);
    EXPECT_EQ(listing(), held);
}

TEST_P(AutomaticBackupRun, AFailureSaysWhyAndWritesNothing)
{
    test::writeFile(inFolder(QStringLiteral("a-file")), "x");
    AutomaticBackup underAFile = job();
    underAFile.folder = inFolder(QStringLiteral("a-file/backups"));
    AutomaticBackup noDatabase = job();
    if (engine() == Engine::Sqlite)
        noDatabase.connection.databaseName = inFolder(QStringLiteral("gone.db"));
    else
        noDatabase.connection.databaseName = QStringLiteral("sd_no_such_database");
    const struct {
        const char *what;
        AutomaticBackup backup;
        QString said;
    } cases[] = {
        {"a folder that cannot be made", underAFile, inFolder(QStringLiteral("a-file"))},
        {"a database that cannot be opened", noDatabase, QStringLiteral("不能连接数据库")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const BackupResult r = runAutomaticBackup(c.backup, at(2026, 12, 25, 9));
        EXPECT_EQ(r.outcome, BackupOutcome::Failed);
        EXPECT_TRUE(r.error.contains(c.said)) << r.error.toStdString();
        EXPECT_EQ(ownBackups(folder()), QStringList());
    }
}

TEST_P(AutomaticBackupRun, InTheBackgroundOnAConnectionOfItsOwn)
{
    const QStringList before = dumpAll(db());
    BackgroundBackup background(job(), [] { return at(2026, 12, 25, 9, 30); });
    QSignalSpy progressed(&background, &BackgroundBackup::progressed);
    QSignalSpy finished(&background, &BackgroundBackup::finished);
    background.start();
    // The staff's own connection goes on working meanwhile.
    EXPECT_GT(test::newOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("同时")}}), 0);
    ASSERT_TRUE(finished.wait(120000));
    const auto result = finished.front().front().value<BackupResult>();
    ASSERT_EQ(result.outcome, BackupOutcome::Written) << result.error.toStdString();
    EXPECT_EQ(result.file, inFolder(QStringLiteral("studiodesk-20261225-093000.bak")));
    ASSERT_FALSE(progressed.isEmpty());
    EXPECT_EQ(progressed.back().front().toInt(), 100);

    const QStringList copy = restored(result.file);
    // The order added meanwhile is in it or not, wholly: the rows before it are all there.
    ASSERT_GE(copy.size(), before.size());
    for (const QString &row : before)
        EXPECT_TRUE(copy.contains(row)) << row.toStdString();
}

// A workstation's role on the shared server cannot read the staff's password hashes: a
// backup without them would let everybody in after a restore, so it writes none and
// leaves the backups to the server's owner.
TEST_P(AutomaticBackupRun, AWorkstationsRoleOnTheServerLeavesTheBackupToTheOwner)
{
    if (engine() != Engine::PostgreSql)
        return; // one computer, one file: its user reads everything
    Database super(QStringLiteral("backup-super"));
    super.open(test::serverAdminSettings());
    const QString role = QStringLiteral("sd_backup_ws_%1").arg(QCoreApplication::applicationPid());
    super.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    super.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'ws-pw'").arg(role));
    dbseed::grantWorkstation(db(), role);
    AutomaticBackup b = job();
    b.connection.userName = role;
    b.connection.password = QStringLiteral("ws-pw");
    const BackupResult r = runAutomaticBackup(b, at(2026, 12, 25, 9));
    EXPECT_EQ(r.outcome, BackupOutcome::ServerOnly) << r.error.toStdString();
    EXPECT_TRUE(ownBackups(folder()).isEmpty());
    EXPECT_FALSE(listing().contains(QStringLiteral("studiodesk-backup.lock")));
    // Its grants live in the test's database.
    db().execute(QStringLiteral("DROP OWNED BY %1").arg(role));
    super.execute(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_P(AutomaticBackupRun, DestroyedWhileItRunsLeavesNothingHalfWritten)
{
    {
        BackgroundBackup background(job(), [] { return at(2026, 12, 25, 9, 30); });
        background.start();
    }
    // Whatever the thread had reached: nothing but complete backups.
    for (const QString &name : listing()) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(backupFileTime(name).isValid());
        dbseed::TemplateData read;
        QString error;
        EXPECT_TRUE(dbseed::readTemplate(inFolder(name), read, error, dbseed::kMaxBackupBytes)) << error.toStdString();
    }
}

SD_INSTANTIATE_ENGINES(AutomaticBackupRun);

} // namespace
