#include "common/inifile.h"
#include "dbseed/options.h"
#include "dbseed/seeder.h"
#include "dbseed/templateloader.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/testfiles.h"
#include "tests/support/testorders.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <limits>
#include <memory>
#include <tuple>

using namespace sd;
using namespace sd::data;
using namespace sd::dbseed;
using sd::test::writeFile;

namespace {

// Every row of every table in a form that tells the value's type too, so that an amount
// that came back as text, or a date that lost its seconds, does not pass for equal.
QStringList dumpAll(Database &db)
{
    QStringList out;
    for (const Table *table : allTables()) {
        for (const Record &r :
             db.select(QStringLiteral("SELECT * FROM %1 ORDER BY dwid").arg(table->name), {}, table)) {
            QStringList fields;
            for (const Column &c : table->columns) {
                const QVariant v = r.value(c.name);
                QString text;
                if (!v.isValid() || v.isNull())
                    text = QStringLiteral("NULL");
                else if (v.metaType() == QMetaType::fromType<Money>())
                    text = QStringLiteral("money:") + v.value<Money>().toString();
                else if (v.metaType().id() == QMetaType::QDateTime)
                    text = QStringLiteral("date:") + formatSqlDate(v.toDateTime());
                else
                    text = QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + v.toString();
                fields.append(c.name + QLatin1Char('=') + text);
            }
            out.append(table->name + QLatin1Char(' ') + fields.join(QLatin1Char('|')));
        }
    }
    return out;
}

QString engineText(Engine e)
{
    return e == Engine::PostgreSql ? QStringLiteral("PostgreSql") : QStringLiteral("Sqlite");
}

// A database target of its own: a file in its own folder, or a database name on the
// throw-away server that does not exist yet (dbseed makes it).
class Target {
public:
    explicit Target(Engine engine) : m_settings(test::freshSettings(engine, m_dir))
    {
        if (engine == Engine::PostgreSql)
            test::PgServer::instance().dropDatabase(m_settings.databaseName);
    }
    ~Target()
    {
        if (m_settings.engine == Engine::PostgreSql && test::PgServer::instance().isRunning())
            test::PgServer::instance().dropDatabase(m_settings.databaseName);
    }
    const ConnectionSettings &settings() const { return m_settings; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
};

struct Outcome {
    bool ok;
    QString error;
    QStringList lines;
};

Outcome runSeeder(const SeedOptions &options)
{
    Outcome out;
    Seeder seeder([&out](const QString &line) { out.lines.append(line); });
    out.ok = seeder.run(options);
    out.error = seeder.error();
    return out;
}

SeedOptions backupOf(const ConnectionSettings &source, const QString &file)
{
    SeedOptions o;
    o.task = Task::Backup;
    o.target = source;
    o.backupPath = file;
    return o;
}

SeedOptions restoreInto(const ConnectionSettings &target, const QString &file)
{
    SeedOptions o;
    o.task = Task::Restore;
    o.target = target;
    o.backupPath = file;
    return o;
}

int insertedDwid(Database &db, const Table &table, const QString &column, const QVariant &value)
{
    EditRow row = EditRow::append(table);
    row.set(column, value);
    return db.post(row).integer(u"dwid");
}

// From one engine to another (or the same): a studio's database with demo orders, line
// items and the values that are easiest to lose on the way.
class BackupRoundTrip : public ::testing::TestWithParam<std::tuple<Engine, Engine>> {
protected:
    void SetUp() override
    {
        m_source = std::make_unique<Target>(std::get<0>(GetParam()));
        m_target = std::make_unique<Target>(std::get<1>(GetParam()));
        SeedOptions seed;
        seed.target = m_source->settings();
        seed.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        seed.demoOrders = 120;
        seed.adminPassword = QStringLiteral("店长2026");
        const Outcome made = runSeeder(seed);
        ASSERT_TRUE(made.ok) << made.error.toStdString();

        Database db(QStringLiteral("source"));
        db.open(m_source->settings());
        test::insertOrder(db, {{QStringLiteral("baby_name"), QStringLiteral("引号\"反斜杠\\换行\n制表\t")},
                               {QStringLiteral("remark"), QString(150, QChar(0x5B9D))}, // 300 GBK bytes: the full width
                               {QStringLiteral("jiage"), test::money("99999999999.99")},
                               {QStringLiteral("houqi"), test::money("-0.05")},
                               {QStringLiteral("paishe_date"), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
                               {QStringLiteral("tel"), QVariant()}});
        const Record order = test::insertOrder(db, {{QStringLiteral("baby_name"), QStringLiteral("小明")}});
        for (int i = 0; i < 3; ++i) {
            EditRow item = EditRow::append(subOrdersTable());
            item.set(u"order_dwid", order.integer(u"dwid"));
            item.set(u"object_name", QStringLiteral("放大照 %1").arg(i));
            item.set(u"price", QVariant::fromValue(*Money::parse(QStringLiteral("12.30"))));
            item.set(u"input_date", QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
            db.post(item);
        }
        // The newest order and folder are gone: their numbers must never come back.
        const Record newest = test::insertOrder(db, {{QStringLiteral("baby_name"), QStringLiteral("已删除")}});
        m_deletedOrder = newest.integer(u"dwid");
        db.remove(ordersTable(), newest);
        EditRow folder = EditRow::append(folderTable());
        folder.set(u"parent_dwid", 3);
        folder.set(u"folder_name", QStringLiteral("临时"));
        const Record made2 = db.post(folder);
        m_deletedFolder = made2.integer(u"dwid");
        db.remove(folderTable(), made2);
        m_before = dumpAll(db);
    }

    std::unique_ptr<Target> m_source;
    std::unique_ptr<Target> m_target;
    int m_deletedOrder = 0;
    int m_deletedFolder = 0;
    QStringList m_before;
};

} // namespace

TEST_P(BackupRoundTrip, RestoresEveryRowAndNeverReusesANumber)
{
    const QString file = m_source->path(QStringLiteral("studio.bak"));
    const Outcome saved = runSeeder(backupOf(m_source->settings(), file));
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_TRUE(saved.lines.join(QLatin1Char('\n')).contains(QStringLiteral("t_orders: ")));
    // The password hashes inside are for the owner's eyes only.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());

    // The template reader takes a backup as it takes the template.
    TemplateData read;
    QString error;
    ASSERT_TRUE(readTemplate(file, read, error, kMaxBackupBytes)) << error.toStdString();
    EXPECT_EQ(read.identities.value(QStringLiteral("t_orders")), m_deletedOrder);

    const Outcome restored = runSeeder(restoreInto(m_target->settings(), file));
    ASSERT_TRUE(restored.ok) << restored.error.toStdString();

    Database db(QStringLiteral("restored"));
    db.open(m_target->settings());
    const QStringList after = dumpAll(db);
    EXPECT_EQ(after.size(), m_before.size());
    for (qsizetype i = 0; i < std::min(after.size(), m_before.size()); ++i)
        ASSERT_EQ(after.at(i).toStdString(), m_before.at(i).toStdString()) << "row " << i;

    // New rows continue after the highest number ever given, deleted rows included.
    EXPECT_EQ(test::insertOrder(db, {{QStringLiteral("baby_name"), QStringLiteral("新订单")}}).integer(u"dwid"),
              m_deletedOrder + 1);
    EXPECT_EQ(insertedDwid(db, folderTable(), QStringLiteral("folder_name"), QStringLiteral("新目录")),
              m_deletedFolder + 1);
    const int topItem = db.select(QStringLiteral("SELECT max(dwid) AS top FROM t_sub_orders")).front().integer(u"top");
    EXPECT_EQ(insertedDwid(db, subOrdersTable(), QStringLiteral("object_name"), QStringLiteral("相框")), topItem + 1);
    db.close();

    // The restored database is no longer empty: a second restore is refused and changes nothing.
    const Outcome again = runSeeder(restoreInto(m_target->settings(), file));
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.error.contains(QStringLiteral("不是空的"))) << again.error.toStdString();
    db.open(m_target->settings());
    EXPECT_EQ(dumpAll(db).size(), m_before.size() + 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupRoundTrip,
                         ::testing::Combine(::testing::Values(Engine::Sqlite, Engine::PostgreSql),
                                            ::testing::Values(Engine::Sqlite, Engine::PostgreSql)),
                         [](const ::testing::TestParamInfo<std::tuple<Engine, Engine>> &param) {
                             const QString name = engineText(std::get<0>(param.param)) + QStringLiteral("To") +
                                                  engineText(std::get<1>(param.param));
                             return name.toStdString();
                         });

namespace {

class BackupRefusals : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        m_target = std::make_unique<Target>(GetParam());
        m_file = m_dir.filePath(QStringLiteral("studio.bak"));
    }

    bool targetExists()
    {
        if (GetParam() == Engine::Sqlite)
            return QFileInfo::exists(m_target->settings().databaseName);
        Database db(QStringLiteral("probe"));
        try {
            db.open(m_target->settings());
            return true;
        } catch (const DatabaseError &) {
            return false;
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Target> m_target;
    QString m_file;
};

} // namespace

TEST_P(BackupRefusals, ABackupNeedsADatabaseAndReplacesAFileOnlyWhenTold)
{
    const Outcome missing = runSeeder(backupOf(m_target->settings(), m_file));
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_file));
    EXPECT_FALSE(targetExists()) << "a backup must not create its source";

    SeedOptions seed;
    seed.target = m_target->settings();
    seed.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    ASSERT_TRUE(runSeeder(seed).ok);
    writeFile(m_file, "an older file");
    const Outcome refused = runSeeder(backupOf(m_target->settings(), m_file));
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("--force"))) << refused.error.toStdString();
    QFile old(m_file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an older file"));
    old.close();

    SeedOptions replace = backupOf(m_target->settings(), m_file);
    replace.overwrite = true;
    ASSERT_TRUE(runSeeder(replace).ok);
    TemplateData read;
    QString error;
    EXPECT_TRUE(readTemplate(m_file, read, error, kMaxBackupBytes)) << error.toStdString();
}

TEST_P(BackupRefusals, ABadBackupLeavesNoDatabaseBehind)
{
    const char *const head = R"({"format":"studiodesk-template","version":1,)";
    const struct {
        QByteArray content;
        const char *mentions;
    } cases[] = {
        {"{ half a file", "损坏"},
        {QByteArray(head) + R"("identities":{"t_unit":3},"tables":{}})", "t_unit"},
        {QByteArray(head) + R"("identities":{"t_orders":-1},"tables":{}})", "t_orders"},
        {QByteArray(head) + R"("tables":{"t_orders":[{"jiage":"12.345"}]}})", "jiage"},
        // Read well, fails while loading: two rows with one number.
        {QByteArray(head) + R"("tables":{"t_unit":[{"dwid":1,"unit_name":"a"},{"dwid":1,"unit_name":"b"}]}})",
         "数据库错误"},
    };
    for (const auto &c : cases) {
        writeFile(m_file, c.content);
        const Outcome out = runSeeder(restoreInto(m_target->settings(), m_file));
        EXPECT_FALSE(out.ok) << c.content.toStdString();
        EXPECT_TRUE(out.error.contains(QString::fromUtf8(c.mentions))) << out.error.toStdString();
        EXPECT_FALSE(targetExists()) << c.content.toStdString();
    }
}

TEST_P(BackupRefusals, RestoresIntoAnExistingEmptyDatabaseButNoOtherOne)
{
    // An empty database someone made beforehand (on a server: the administrator).
    if (GetParam() == Engine::Sqlite) {
        writeFile(m_target->settings().databaseName, QByteArray());
    } else {
        Database admin(QStringLiteral("admin"));
        ConnectionSettings maintenance = m_target->settings();
        maintenance.databaseName = QStringLiteral("postgres");
        admin.open(maintenance);
        admin.execute(QStringLiteral("CREATE DATABASE %1").arg(m_target->settings().databaseName));
    }
    const QString bak = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    const Outcome first = runSeeder(restoreInto(m_target->settings(), bak));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    {
        Database db(QStringLiteral("restored"));
        db.open(m_target->settings());
        EXPECT_EQ(db.select(QStringLiteral("SELECT dwid FROM t_folder")).size(), 11);
        // The template has no counters: numbers continue after its rows.
        EXPECT_EQ(insertedDwid(db, folderTable(), QStringLiteral("folder_name"), QStringLiteral("x")), 42);
    }

    // A database with any table in it is not taken, and stays as it was.
    const Outcome second = runSeeder(restoreInto(m_target->settings(), bak));
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.error.contains(QStringLiteral("不是空的"))) << second.error.toStdString();
    Database db(QStringLiteral("kept"));
    db.open(m_target->settings());
    EXPECT_EQ(db.select(QStringLiteral("SELECT dwid FROM t_folder")).size(), 12);
}

// Values another program may have written that the program's types do not hold. Each one
// stops the backup with its table, row and column named, and an older file stays as it was:
// written as NULL or wrapped, it would come back from the restore as a different amount.
TEST_P(BackupRefusals, AValueBeyondTheProgramsTypesStopsTheBackupAndIsNamed)
{
    SeedOptions seed;
    seed.target = m_target->settings();
    seed.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    ASSERT_TRUE(runSeeder(seed).ok);
    const bool pg = GetParam() == Engine::PostgreSql;
    Database db(QStringLiteral("raw"));
    db.open(m_target->settings());
    // The program's own columns (numeric(18,2), integer) cannot hold these on the server;
    // another program's wider ones can.
    if (pg) {
        db.execute(QStringLiteral("ALTER TABLE t_orders ALTER COLUMN jiage TYPE numeric, "
                                  "ALTER COLUMN income_jiage TYPE numeric, ALTER COLUMN zhizuo_count TYPE bigint"));
    }
    const QString zeros60(60, QLatin1Char('0'));
    const struct {
        const char *column;
        const char *sqliteValue;
        QString sqliteShown;
        const char *pgValue;
        QString pgShown;
    } cases[] = {
        {"jiage", "1e60", QStringLiteral("1e+60"), "1e60", QStringLiteral("1") + zeros60},
        // Beyond a 64-bit number of fen.
        {"jiage", "9.3e18", QStringLiteral("9.3e+18"), "93000000000000000", QStringLiteral("93000000000000000")},
        // A fraction of a fen.
        {"income_jiage", "12.5", QStringLiteral("12.5"), "12.345", QStringLiteral("12.345")},
        {"zhizuo_count", "9000000000000000000", QStringLiteral("9000000000000000000"), "9000000000000000000",
         QStringLiteral("9000000000000000000")},
        {"zhizuo_count", "-2147483649", QStringLiteral("-2147483649"), "-2147483649", QStringLiteral("-2147483649")},
    };
    writeFile(m_file, "an older file");
    SeedOptions backup = backupOf(m_target->settings(), m_file);
    backup.overwrite = true;
    for (const auto &c : cases) {
        const int dwid =
            test::insertOrder(db, {{QStringLiteral("baby_name"), QStringLiteral("别的程序")}}).integer(u"dwid");
        db.execute(QStringLiteral("UPDATE t_orders SET %1 = %2 WHERE dwid = %3")
                       .arg(QLatin1String(c.column), QLatin1String(pg ? c.pgValue : c.sqliteValue))
                       .arg(dwid));
        const Outcome out = runSeeder(backup);
        EXPECT_FALSE(out.ok) << c.column << " = " << c.sqliteValue;
        for (const QString &named : {QStringLiteral("t_orders"), QStringLiteral("dwid 为 %1 ").arg(dwid),
                                     QString::fromLatin1(c.column), pg ? c.pgShown : c.sqliteShown})
            EXPECT_TRUE(out.error.contains(named)) << named.toStdString() << " in " << out.error.toStdString();
        QFile old(m_file);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("an older file")) << c.column;
        // Nor is a part of the new one left beside it.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("studio.bak")});
        db.execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = %1").arg(dwid));
    }
    // The largest values the program holds itself go through, to the fen.
    test::insertOrder(db, {{QStringLiteral("jiage"), QVariant::fromValue(Money::fromFen(999999999999999999))},
                           {QStringLiteral("zhizuo_count"), std::numeric_limits<int>::max()}});
    const Outcome fine = runSeeder(backup);
    ASSERT_TRUE(fine.ok) << fine.error.toStdString();
    TemplateData read;
    QString error;
    ASSERT_TRUE(readTemplate(m_file, read, error, kMaxBackupBytes)) << error.toStdString();
    QVariantMap last;
    for (const auto &[name, rows] : read.tables) {
        if (name == QLatin1String("t_orders"))
            last = rows.back();
    }
    EXPECT_EQ(last.value(QStringLiteral("jiage")).value<Money>(), Money::fromFen(999999999999999999));
    EXPECT_EQ(last.value(QStringLiteral("zhizuo_count")).toInt(), std::numeric_limits<int>::max());
}

SD_INSTANTIATE_ENGINES(BackupRefusals);

TEST(BackupFile, IsNeverOneOfTheDatabasesOwnFilesNotEvenWithForce)
{
    Target target(Engine::Sqlite);
    SeedOptions seed;
    seed.target = target.settings();
    seed.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    ASSERT_TRUE(runSeeder(seed).ok);
    const QString db = target.settings().databaseName;
    const QFileInfo info(db);
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QTemporaryDir links;
    const QString folderLink = links.filePath(QStringLiteral("studio"));
    ASSERT_TRUE(QFile::link(info.absolutePath(), folderLink));
    const QString fileLink = links.filePath(QStringLiteral("studio.bak"));
    ASSERT_TRUE(QFile::link(db, fileLink));
    const QString companions[] = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-journal")};
    QStringList spellings;
    for (const QString &suffix : companions) {
        spellings.append(db + suffix);
        spellings.append(folderLink + QLatin1Char('/') + info.fileName() + suffix);
    }
    spellings.append(info.absolutePath() + QStringLiteral("/./gone/../") + info.fileName());
    spellings.append(fileLink);

    for (const QString &path : spellings) {
        SCOPED_TRACE(path.toStdString());
        SeedOptions o = backupOf(target.settings(), path);
        o.overwrite = true;
        const Outcome out = runSeeder(o);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.error.contains(QStringLiteral("数据库自己的文件"))) << out.error.toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        EXPECT_FALSE(QFileInfo::exists(db + suffix)) << suffix.toStdString();
}

TEST(BackupOptions, BackupAndRestoreTakeTheirFileAndRefuseWhatDoesNotFit)
{
    QTemporaryDir dir;
    const auto parse = [&](QStringList args) {
        args.prepend(QStringLiteral("dbseed"));
        return parseArguments(args, {}, dir.path());
    };
    auto parsed = parse({QStringLiteral("--database"), QStringLiteral("a.db"), QStringLiteral("--backup"),
                         QStringLiteral("a.bak"), QStringLiteral("--force")});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.task, Task::Backup);
    EXPECT_EQ(parsed.options.backupPath, QStringLiteral("a.bak"));
    EXPECT_TRUE(parsed.options.overwrite);

    parsed = parse({QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--restore"),
                    QStringLiteral("a.bak"), QStringLiteral("--write-config"), QStringLiteral("Config.ini")});
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.task, Task::Restore);
    EXPECT_EQ(parsed.options.target.engine, Engine::PostgreSql);
    EXPECT_EQ(parsed.options.configPath, QStringLiteral("Config.ini"));
    EXPECT_EQ(parse({}).options.task, Task::Create);

    const QStringList refused[] = {
        {QStringLiteral("--backup"), QStringLiteral("a"), QStringLiteral("--restore"), QStringLiteral("b")},
        {QStringLiteral("--restore"), QStringLiteral("a"), QStringLiteral("--force")},
        {QStringLiteral("--restore"), QStringLiteral("a"), QStringLiteral("--demo"), QStringLiteral("5")},
        {QStringLiteral("--backup"), QStringLiteral("a"), QStringLiteral("--admin-password"), QStringLiteral("x")},
        {QStringLiteral("--backup"), QStringLiteral("a"), QStringLiteral("--write-config"), QStringLiteral("c")},
        {QStringLiteral("--backup")},
    };
    for (const QStringList &args : refused)
        EXPECT_FALSE(parse(args).error.isEmpty()) << args.join(QLatin1Char(' ')).toStdString();
}

TEST(BackupOptions, TheTemplateIsFoundBesideTheProgramOrInItsSharedFolder)
{
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("bin")));
    const QString bin = root.filePath(QStringLiteral("bin"));
    const QString beside = root.filePath(QStringLiteral("bin/pebbledb.bak"));
    const QString shared = root.filePath(QStringLiteral("share/studiodesk/pebbledb.bak"));

    // Neither: the message will name the place beside the program.
    EXPECT_EQ(defaultTemplatePath(bin), beside);
    ASSERT_TRUE(root.mkpath(QStringLiteral("share/studiodesk")));
    writeFile(shared, "{}");
    EXPECT_EQ(defaultTemplatePath(bin), shared);
    writeFile(beside, "{}");
    EXPECT_EQ(defaultTemplatePath(bin), beside);
}

// What a studio types to move from one computer's SQLite file to a PostgreSQL server.
TEST(BackupProgram, MovesAStudioFromSqliteToPostgreSql)
{
    QTemporaryDir studio;
    const QString program = test::binaryPath(QStringLiteral("dbseed/dbseed"));
    test::PgServer &pg = test::PgServer::instance();
    const QString database = pg.createDatabase();
    pg.dropDatabase(database);
    const auto run = [&](const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(studio.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbPasswordEnv), pg.password());
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    };
    const auto [made, madeText] =
        run({QStringLiteral("--database"), QStringLiteral("pebbledb.db"), QStringLiteral("--demo"),
             QStringLiteral("30"), QStringLiteral("--write-config"), QStringLiteral("Config.ini")});
    ASSERT_EQ(made, 0) << madeText.toStdString();
    // The backup reads the database that Config.ini names.
    const auto [saved, savedText] = run({QStringLiteral("--backup"), QStringLiteral("studio.bak")});
    ASSERT_EQ(saved, 0) << savedText.toStdString();
    const auto [moved, movedText] =
        run({QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--host"), pg.host(),
             QStringLiteral("--port"), QString::number(pg.port()), QStringLiteral("--user"), pg.superUser(),
             QStringLiteral("--database"), database, QStringLiteral("--restore"), QStringLiteral("studio.bak"),
             QStringLiteral("--write-config"), QStringLiteral("Server.ini")});
    ASSERT_EQ(moved, 0) << movedText.toStdString();
    EXPECT_TRUE(movedText.contains(QStringLiteral("恢复 t_orders: 30 / 30"))) << movedText.toStdString();

    ConnectionSettings before =
        readConnectionSettings(IniFile(QDir(studio.path()).filePath(QStringLiteral("Config.ini"))));
    before.databaseName = QDir(studio.path()).filePath(before.databaseName);
    const ConnectionSettings after =
        readConnectionSettings(IniFile(QDir(studio.path()).filePath(QStringLiteral("Server.ini"))));
    EXPECT_EQ(after.engine, Engine::PostgreSql);
    Database from(QStringLiteral("from"));
    from.open(before);
    Database to(QStringLiteral("to"));
    to.open(after);
    EXPECT_EQ(dumpAll(to), dumpAll(from));
    to.close();
    pg.dropDatabase(database);
}
