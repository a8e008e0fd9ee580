// What dbseed never does unasked: empty a database that holds a studio's orders, send a
// Config.ini to another database, or leave a half-done restore behind.
#include "common/inifile.h"
#include "dbseed/configwrite.h"
#include "dbseed/options.h"
#include "dbseed/seeder.h"
#include "dbseed/templateloader.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/data/databaseerror.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/testfiles.h"
#include "tests/support/testorders.h"
#include "tests/support/testpaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace sd;
using namespace sd::data;
using namespace sd::dbseed;

namespace {

struct Outcome {
    bool ok = false;
    QString error;
    QStringList questions;
};

// Runs the seeder; the person at the "terminal" types `answer`, or nobody is there.
Outcome runSeeder(const SeedOptions &options, const std::optional<QString> &answer = std::nullopt)
{
    Outcome out;
    Confirmer confirmer;
    if (answer) {
        confirmer = [&out, answer](const QString &question) {
            out.questions.append(question);
            return answer;
        };
    }
    Seeder seeder([](const QString &) {}, confirmer);
    out.ok = seeder.run(options);
    out.error = seeder.error();
    return out;
}

qint64 ordersIn(const ConnectionSettings &settings)
{
    Database db(QStringLiteral("count"));
    db.open(settings);
    return db.select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().value(u"n").toLongLong();
}

bool databaseExists(const ConnectionSettings &settings)
{
    if (settings.engine == Engine::Sqlite)
        return QFileInfo::exists(settings.databaseName);
    try {
        Database db(QStringLiteral("probe"));
        db.open(settings);
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

// An existing studio database with five orders, as a studio's would be.
class Safety : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (int i = 0; i < 5; ++i)
            test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("宝宝%1").arg(i)}});
        db().close();
    }

    QString typedName() const
    {
        return engine() == Engine::Sqlite ? QFileInfo(settings().databaseName).fileName() : settings().databaseName;
    }

    SeedOptions recreate() const
    {
        SeedOptions o;
        o.target = settings();
        o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        o.overwrite = true;
        o.safetyBackupFolder = tempPath(QStringLiteral("."));
        return o;
    }

    QStringList backupsBeside() const
    {
        return QDir(tempPath(QStringLiteral("."))).entryList({QStringLiteral("*.bak")}, QDir::Files);
    }

    // A second database on this engine that does not exist yet.
    ConnectionSettings another(const QString &name)
    {
        ConnectionSettings s = settings();
        if (engine() == Engine::Sqlite) {
            s.databaseName = tempPath(name + QStringLiteral(".db"));
        } else {
            s.databaseName = test::PgServer::instance().createDatabase();
            test::PgServer::instance().dropDatabase(s.databaseName);
            m_dropLater.append(s.databaseName);
        }
        return s;
    }

    void TearDown() override
    {
        for (const QString &name : m_dropLater)
            test::PgServer::instance().dropDatabase(name);
        EngineTest::TearDown();
    }

private:
    QStringList m_dropLater;
};

} // namespace

TEST_P(Safety, ReplacingADatabaseWithOrdersTakesItsTypedNameAndABackupFirst)
{
    const SeedOptions o = recreate();
    // Nobody at a terminal and no name given: refused, nothing touched.
    const Outcome unasked = runSeeder(o);
    EXPECT_FALSE(unasked.ok);
    EXPECT_TRUE(unasked.error.contains(QStringLiteral("--confirm-database"))) << unasked.error.toStdString();
    EXPECT_TRUE(unasked.error.contains(QStringLiteral("5 个订单"))) << unasked.error.toStdString();
    // A wrong name, typed or given: refused as well.
    const Outcome wrong = runSeeder(o, QStringLiteral("pebbledb"));
    EXPECT_FALSE(wrong.ok);
    EXPECT_TRUE(wrong.error.contains(QStringLiteral("输入的不是"))) << wrong.error.toStdString();
    SeedOptions givenWrong = o;
    givenWrong.confirmDatabase = QStringLiteral("something else");
    EXPECT_FALSE(runSeeder(givenWrong, typedName()).ok) << "a name given beforehand is not asked again";
    EXPECT_EQ(ordersIn(settings()), 5);
    EXPECT_EQ(backupsBeside(), QStringList());

    // The right name: a backup of the five orders first, then the new database.
    const Outcome typed = runSeeder(o, typedName());
    ASSERT_TRUE(typed.ok) << typed.error.toStdString();
    ASSERT_EQ(typed.questions.size(), 1);
    EXPECT_TRUE(typed.questions.front().contains(QStringLiteral("5 个订单"))) << typed.questions.front().toStdString();
    EXPECT_EQ(ordersIn(settings()), 0);
    const QStringList backups = backupsBeside();
    ASSERT_EQ(backups.size(), 1);
    TemplateData kept;
    QString error;
    ASSERT_TRUE(readTemplate(tempPath(backups.front()), kept, error, kMaxBackupBytes)) << error.toStdString();
    qsizetype keptOrders = -1;
    for (const auto &[table, rows] : kept.tables) {
        if (table == QLatin1String("t_orders"))
            keptOrders = rows.size();
    }
    EXPECT_EQ(keptOrders, 5);

    // A script types the name on the command line; the backup gets a name of its own.
    SeedOptions given = o;
    given.confirmDatabase = typedName();
    ASSERT_TRUE(runSeeder(given).ok);
    EXPECT_EQ(backupsBeside().size(), 2);
}

TEST_P(Safety, ATableOfAnotherProgramStaysAndSoDoTheOrders)
{
    {
        Database db(QStringLiteral("other"));
        db.open(settings());
        db.execute(QStringLiteral("CREATE TABLE accounts_of_another_program (n integer)"));
    }
    const Outcome out = runSeeder(recreate(), typedName());
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QStringLiteral("accounts_of_another_program"))) << out.error.toStdString();
    // The drop ran in the transaction that failed: the client's tables are all back.
    EXPECT_EQ(ordersIn(settings()), 5);
}

TEST_P(Safety, AnEmptyDatabaseIsFilledWithoutForceAndADatabaseOfAnotherProgramNever)
{
    ConnectionSettings empty = another(QStringLiteral("empty"));
    if (engine() == Engine::Sqlite) {
        test::writeFile(empty.databaseName);
    } else {
        Database admin(QStringLiteral("admin"));
        ConnectionSettings maintenance = empty;
        maintenance.databaseName = QStringLiteral("postgres");
        admin.open(maintenance);
        admin.execute(QStringLiteral("CREATE DATABASE %1").arg(empty.databaseName));
    }
    SeedOptions o = recreate();
    o.overwrite = false;
    o.target = empty;
    ASSERT_TRUE(runSeeder(o).ok);
    EXPECT_EQ(ordersIn(empty), 0);

    ConnectionSettings foreign = another(QStringLiteral("foreign"));
    if (engine() == Engine::Sqlite)
        test::writeFile(foreign.databaseName);
    else
        runSeeder([&] {
            SeedOptions made = o;
            made.target = foreign;
            return made;
        }());
    {
        Database db(QStringLiteral("foreign"));
        db.open(foreign);
        if (engine() == Engine::PostgreSql)
            db.execute(QStringLiteral("DROP TABLE t_orders CASCADE"));
        db.execute(QStringLiteral("CREATE TABLE ledger (n integer)"));
    }
    o.target = foreign;
    o.overwrite = true;
    o.confirmDatabase = engine() == Engine::Sqlite ? QFileInfo(foreign.databaseName).fileName() : foreign.databaseName;
    const Outcome out = runSeeder(o);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QStringLiteral("不是 studiodesk 的数据库"))) << out.error.toStdString();
    Database db(QStringLiteral("still"));
    db.open(foreign);
    EXPECT_NO_THROW(db.select(QStringLiteral("SELECT n FROM ledger")));
}

TEST_P(Safety, ConnectWritesTheExistingDatabaseIntoConfigAndCreatesNothing)
{
    const QString config = tempPath(QStringLiteral("Config.ini"));
    SeedOptions o;
    o.task = Task::Connect;
    o.target = settings();
    o.configPath = config;
    const Outcome out = runSeeder(o);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    ConnectionSettings written = readConnectionSettings(IniFile(config));
    if (engine() == Engine::Sqlite) {
        EXPECT_TRUE(QFileInfo(written.databaseName).isRelative());
        written.databaseName = tempPath(written.databaseName);
    }
    EXPECT_TRUE(sameDatabase(written, settings()));
    EXPECT_EQ(ordersIn(written), 5);

    // A database that is not there is an error, and is not made.
    o.target = another(QStringLiteral("missing"));
    o.configPath = tempPath(QStringLiteral("Other.ini"));
    const Outcome missing = runSeeder(o);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(databaseExists(o.target));
    EXPECT_FALSE(QFileInfo::exists(o.configPath));
}

TEST_P(Safety, AConfigNamingAnotherDatabaseIsRewrittenOnlyOnThatDatabasesName)
{
    const QString config = tempPath(QStringLiteral("Config.ini"));
    SeedOptions connect;
    connect.task = Task::Connect;
    connect.target = settings();
    connect.configPath = config;
    ASSERT_TRUE(runSeeder(connect).ok);
    IniFile(config).writeString(QStringLiteral("company"), QStringLiteral("name"), QStringLiteral("小太阳影楼"));

    // A restore elsewhere, run where this workstation's Config.ini lies.
    const QString bak = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    SeedOptions restore;
    restore.task = Task::Restore;
    restore.backupPath = bak;
    restore.target = another(QStringLiteral("restored"));
    restore.configPath = config;
    const Outcome refused = runSeeder(restore);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("另一个数据库"))) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains(QStringLiteral("--confirm-config"))) << refused.error.toStdString();
    EXPECT_FALSE(databaseExists(restore.target)) << "refused before anything was made";
    ConnectionSettings still = readConnectionSettings(IniFile(config));
    if (engine() == Engine::Sqlite)
        still.databaseName = tempPath(still.databaseName);
    EXPECT_TRUE(sameDatabase(still, settings()));

    // Typed: Config.ini names the restored database, its old copy the old one.
    const Outcome typed = runSeeder(restore, typedName());
    ASSERT_TRUE(typed.ok) << typed.error.toStdString();
    ASSERT_EQ(typed.questions.size(), 1);
    ConnectionSettings now = readConnectionSettings(IniFile(config));
    if (engine() == Engine::Sqlite)
        now.databaseName = tempPath(now.databaseName);
    EXPECT_TRUE(sameDatabase(now, restore.target));
    EXPECT_EQ(readAppConfig(IniFile(config)).name, QStringLiteral("小太阳影楼")) << "only [DB_Server] is rewritten";
    const QStringList kept = QDir(tempPath(QStringLiteral("."))).entryList({QStringLiteral("Config-*.ini")});
    ASSERT_EQ(kept.size(), 1);
    ConnectionSettings old = readConnectionSettings(IniFile(tempPath(kept.front())));
    if (engine() == Engine::Sqlite)
        old.databaseName = tempPath(old.databaseName);
    EXPECT_TRUE(sameDatabase(old, settings()));

    // Rewriting it for the database it already names asks nothing (a new role password, say).
    connect.target = restore.target;
    connect.target.password = QStringLiteral("新密码");
    Database role(QStringLiteral("role-password"));
    if (engine() == Engine::PostgreSql) {
        ConnectionSettings maintenance = settings();
        maintenance.databaseName = QStringLiteral("postgres");
        role.open(maintenance);
    }
    const auto setRolePassword = [&](const QString &password) {
        if (engine() == Engine::PostgreSql)
            role.execute(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '%1'").arg(password));
    };
    setRolePassword(connect.target.password);
    Seeder seeder([](const QString &) {},
                  [](const QString &question) -> std::optional<QString> {
                      ADD_FAILURE() << "asked: " << question.toStdString();
                      return std::nullopt;
                  });
    EXPECT_TRUE(seeder.run(connect)) << seeder.error().toStdString();
    setRolePassword(settings().password);
    EXPECT_EQ(readConnectionSettings(IniFile(config)).password, QStringLiteral("新密码"));
}

// After a change of the credential key a Config.ini's values say nothing of the database
// they name: --connect (the README's way to write them anew) asks for the new database's
// name, and a run that would read its target from such a file says why it cannot.
TEST_P(Safety, AConfigUnderAnotherKeyIsRewrittenOnTheNewDatabasesName)
{
    // The key in force is the run's own: a key made at random by an earlier write of the
    // run would make the other key's values read as text now and then.
    sd::setCredentialKey(sd::defaultCredentialKey());
    const auto restoreKey = qScopeGuard([] { sd::setCredentialKey(std::nullopt); });
    const QString config = tempPath(QStringLiteral("Config.ini"));
    idea::Key old{};
    old.fill(0x5A);
    IniFile ini(config);
    for (const char *key : {"host", "UserName", "Password", "DatabaseName"})
        ini.writeString(QStringLiteral("DB_Server"), QString::fromLatin1(key),
                        encodeCredential(QStringLiteral("x"), old));
    ini.writeString(QStringLiteral("DB_Server"), QStringLiteral("Engine"), engineName(engine()));

    SeedOptions connect;
    connect.task = Task::Connect;
    connect.target = settings();
    connect.configPath = config;
    const Outcome refused = runSeeder(connect);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("另一个密钥"))) << refused.error.toStdString();
    const Outcome typed = runSeeder(connect, typedName());
    ASSERT_TRUE(typed.ok) << typed.error.toStdString();
    ASSERT_EQ(typed.questions.size(), 1);
    EXPECT_TRUE(typed.questions.front().contains(QStringLiteral("新的数据库名")))
        << typed.questions.front().toStdString();
    ConnectionSettings now = readConnectionSettings(IniFile(config));
    if (engine() == Engine::Sqlite)
        now.databaseName = tempPath(now.databaseName);
    EXPECT_TRUE(sameDatabase(now, settings()));
    EXPECT_EQ(QDir(tempPath(QStringLiteral("."))).entryList({QStringLiteral("Config-*.ini")}).size(), 1);

    // A backup whose target comes from such a file stops before any server is asked.
    IniFile(config).writeString(QStringLiteral("DB_Server"), QStringLiteral("host"),
                                encodeCredential(QStringLiteral("x"), old));
    const ParsedArguments parsed = parseArguments({QStringLiteral("dbseed"), QStringLiteral("--config"), config,
                                                   QStringLiteral("--backup"), QStringLiteral("a.bak")},
                                                  {}, QDir::tempPath());
    EXPECT_TRUE(parsed.error.contains(QStringLiteral("[DB_Server]"))) << parsed.error.toStdString();
}

TEST_P(Safety, ARestoreThatCouldNotWriteConfigIsRefusedBeforeItsFirstRow)
{
    SeedOptions restore;
    restore.task = Task::Restore;
    restore.backupPath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    restore.target = another(QStringLiteral("restored"));
    restore.target.password = QStringLiteral("a-role-password-of-24-b");
    restore.configPath = tempPath(QStringLiteral("New.ini"));
    Outcome out = runSeeder(restore);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QStringLiteral("密码超过 16 字节"))) << out.error.toStdString();
    EXPECT_FALSE(databaseExists(restore.target));
    EXPECT_FALSE(QFileInfo::exists(restore.configPath));

    // The retry with a password that fits goes through.
    restore.target.password = settings().password;
    out = runSeeder(restore);
    EXPECT_TRUE(out.ok) << out.error.toStdString();
}

// Another user of a shared folder plants links where dbseed is about to write, pointing
// into a folder of their choosing; dbseed writes through none of them.
TEST_P(Safety, APlantedLinkIsNeverWrittenThrough)
{
    const QDir folder(tempPath(QStringLiteral(".")));
    ASSERT_TRUE(folder.mkdir(QStringLiteral("elsewhere")));
    const QString elsewhere = tempPath(QStringLiteral("elsewhere/planted"));

    // A backup onto a link that leads nowhere yet.
    const QString bak = tempPath(QStringLiteral("studio.bak"));
    ASSERT_TRUE(QFile::link(elsewhere, bak));
    SeedOptions backup;
    backup.task = Task::Backup;
    backup.target = settings();
    backup.backupPath = bak;
    Outcome out = runSeeder(backup);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QStringLiteral("链接"))) << out.error.toStdString();
    backup.overwrite = true;
    EXPECT_FALSE(runSeeder(backup).ok);
    EXPECT_FALSE(QFileInfo::exists(elsewhere));

    // A Config.ini that is a link to someone else's file.
    const QString theirs = tempPath(QStringLiteral("elsewhere/their.ini"));
    test::writeFile(theirs, "[x]\r\na=1\r\n");
    const QString config = tempPath(QStringLiteral("Config.ini"));
    ASSERT_TRUE(QFile::link(theirs, config));
    SeedOptions connect;
    connect.task = Task::Connect;
    connect.target = settings();
    connect.configPath = config;
    out = runSeeder(connect, typedName());
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QStringLiteral("链接"))) << out.error.toStdString();
    QFile their(theirs);
    ASSERT_TRUE(their.open(QIODevice::ReadOnly));
    EXPECT_EQ(their.readAll(), QByteArray("[x]\r\na=1\r\n"));

    // The name the safety backup before --force would take, taken by a link: another name.
    SeedOptions o = recreate();
    o.confirmDatabase = typedName();
    const QString base =
        engine() == Engine::Sqlite ? QFileInfo(settings().databaseName).completeBaseName() : settings().databaseName;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"));
    for (int second = 0; second < 60; ++second) {
        const QString name = QStringLiteral("%1-%2%3.bak").arg(base, stamp).arg(second, 2, 10, QLatin1Char('0'));
        QFile::link(tempPath(QStringLiteral("elsewhere/s%1").arg(second)), tempPath(name));
    }
    ASSERT_TRUE(runSeeder(o).ok);
    EXPECT_TRUE(QDir(tempPath(QStringLiteral("elsewhere"))).entryList({QStringLiteral("s*")}).isEmpty());
}

SD_INSTANTIATE_ENGINES(Safety);

// The files dbseed makes hold credentials and password hashes: other users read none.
TEST(SafetyFiles, ANewDatabaseAndItsConfigAreTheOwnersAlone)
{
    QTemporaryDir dir;
    SeedOptions o;
    o.target.databaseName = dir.filePath(QStringLiteral("pebbledb.db"));
    o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    o.configPath = dir.filePath(QStringLiteral("Config.ini"));
    ASSERT_TRUE(runSeeder(o).ok);
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const QString &file : QDir(dir.path()).entryList(QDir::Files))
        EXPECT_EQ(QFile::permissions(dir.filePath(file)) & others, QFileDevice::Permissions()) << file.toStdString();
}

// A server whose pg_hba.conf lets the studio's role into its own database only, as the
// README sets one up: dbseed fills and restores into that database without ever
// reaching `postgres`, and says what to do when it would have to create one.
TEST(SafetyOnAServer, ARoleAdmittedToItsOwnDatabaseOnlyFillsIt)
{
    test::PgServer &pg = test::PgServer::instance();
    const ConnectionSettings super = test::serverAdminSettings();
    const QString own = pg.createDatabase();
    const QString elsewhere = pg.createDatabase();
    pg.dropDatabase(elsewhere);
    {
        Database admin(QStringLiteral("admin"));
        admin.open(super);
        admin.execute(QStringLiteral("CREATE ROLE studio_only LOGIN PASSWORD 'studio-pw'"));
        admin.execute(QStringLiteral("ALTER DATABASE %1 OWNER TO studio_only").arg(own));
        admin.execute(QStringLiteral("REVOKE CONNECT ON DATABASE postgres FROM PUBLIC"));
    }
    ConnectionSettings studio = super;
    studio.userName = QStringLiteral("studio_only");
    studio.password = QStringLiteral("studio-pw");
    studio.databaseName = own;
    {
        Database probe(QStringLiteral("probe"));
        ConnectionSettings maintenance = studio;
        maintenance.databaseName = QStringLiteral("postgres");
        EXPECT_THROW(probe.open(maintenance), DatabaseError) << "the role must not reach postgres";
    }

    SeedOptions create;
    create.target = studio;
    create.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    const Outcome made = runSeeder(create);
    EXPECT_TRUE(made.ok) << made.error.toStdString();
    EXPECT_EQ(ordersIn(studio), 0);

    SeedOptions restore;
    restore.task = Task::Restore;
    restore.backupPath = create.templatePath;
    restore.target = studio;
    restore.target.databaseName = elsewhere;
    const Outcome missing = runSeeder(restore);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("createdb --owner studio_only %1").arg(elsewhere)))
        << missing.error.toStdString();

    Database admin(QStringLiteral("admin"));
    admin.open(super);
    admin.execute(QStringLiteral("GRANT CONNECT ON DATABASE postgres TO PUBLIC"));
    admin.close();
    pg.dropDatabase(own);
    admin.open(super);
    admin.execute(QStringLiteral("DROP ROLE studio_only"));
}

TEST(SafetyOptions, ConnectIsItsOwnCommand)
{
    const QString programDir = QDir::tempPath();
    const QStringList base{QStringLiteral("dbseed"), QStringLiteral("--connect"), QStringLiteral("Config.ini")};
    const auto parsed =
        parseArguments(base + QStringList{QStringLiteral("--database"), QStringLiteral("a.db")}, {}, programDir);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.task, Task::Connect);
    EXPECT_EQ(parsed.options.configPath, QStringLiteral("Config.ini"));

    for (const QStringList &bad : {
             QStringList{}, // no database named
             QStringList{QStringLiteral("--database"), QStringLiteral("a.db"), QStringLiteral("--force")},
             QStringList{QStringLiteral("--database"), QStringLiteral("a.db"), QStringLiteral("--demo"),
                         QStringLiteral("3")},
             QStringList{QStringLiteral("--database"), QStringLiteral("a.db"), QStringLiteral("--write-config"),
                         QStringLiteral("b.ini")},
             QStringList{QStringLiteral("--database"), QStringLiteral("a.db"), QStringLiteral("--restore"),
                         QStringLiteral("x.bak")},
         }) {
        EXPECT_FALSE(parseArguments(base + bad, {}, programDir).error.isEmpty()) << bad.join(u' ').toStdString();
    }
    const auto confirmed =
        parseArguments({QStringLiteral("dbseed"), QStringLiteral("--force"), QStringLiteral("--confirm-database"),
                        QStringLiteral("pebbledb"), QStringLiteral("--confirm-config"), QStringLiteral("old")},
                       {}, programDir);
    EXPECT_EQ(confirmed.options.confirmDatabase, QStringLiteral("pebbledb"));
    EXPECT_EQ(confirmed.options.confirmConfig, QStringLiteral("old"));
}
