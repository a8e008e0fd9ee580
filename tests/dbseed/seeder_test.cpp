#include "common/inifile.h"
#include "common/passwordhash.h"
#include "dbseed/demodata.h"
#include "dbseed/options.h"
#include "dbseed/seeder.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/staffaccess.h"
#include "studiodesk/data/statements.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/staffpasswords.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

using namespace sd;
using namespace sd::data;
using namespace sd::dbseed;

namespace {

class SeederTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        m_options.target = test::freshSettings(GetParam(), m_dir);
        if (GetParam() == Engine::PostgreSql) {
            // The seeder creates the database itself.
            test::PgServer::instance().dropDatabase(m_options.target.databaseName);
        }
        m_options.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    }

    void TearDown() override
    {
        if (GetParam() == Engine::PostgreSql)
            test::PgServer::instance().dropDatabase(m_options.target.databaseName);
    }

    bool run()
    {
        m_lines.clear();
        Seeder seeder([this](const QString &line) { m_lines.append(line); });
        const bool ok = seeder.run(m_options);
        m_error = seeder.error();
        return ok;
    }

    QTemporaryDir m_dir;
    SeedOptions m_options;
    QStringList m_lines;
    QString m_error;
};

} // namespace

TEST_P(SeederTest, CreatesTheTemplateDatabaseAndRefusesToOverwriteIt)
{
    m_options.demoOrders = 60;
    m_options.adminPassword = QStringLiteral("店长2026");
    m_options.configPath = m_dir.filePath(QStringLiteral("Config.ini"));
    ASSERT_TRUE(run()) << m_error.toStdString();

    // The Config.ini it wrote leads the client to the same database.
    ConnectionSettings fromConfig = readConnectionSettings(IniFile(m_options.configPath));
    EXPECT_EQ(fromConfig.engine, GetParam());
    if (GetParam() == Engine::Sqlite) {
        EXPECT_EQ(fromConfig.databaseName, QStringLiteral("test.db"));
        fromConfig.databaseName = m_dir.filePath(fromConfig.databaseName);
    }
    Database db(QStringLiteral("seeded"));
    db.open(fromConfig);

    EXPECT_TRUE(folderById(db, kNewOrderFolder));
    EXPECT_FALSE(foldersByParent(db, 3).isEmpty());
    for (int admin : {1, 3}) {
        const QString stored = test::storedPasswordHash(db, admin);
        EXPECT_TRUE(test::isStoredPasswordHash(GetParam(), stored)) << stored.toStdString();
        EXPECT_TRUE(checkStaffPassword(db, admin, QStringLiteral("店长2026")));
        EXPECT_FALSE(checkStaffPassword(db, admin, QString()));
    }
    EXPECT_EQ(db.select(QStringLiteral("SELECT dwid FROM t_orders")).size(), 60);
    // The list the client opens on, as the engine selects it against its own clock: some
    // overdue orders in each stage, yet far fewer than are in those stages.
    const qsizetype overdue =
        sp_order_select_node(db, FixedNode::Overdue, 1).size() + sp_order_select_node(db, FixedNode::Overdue, 2).size();
    const qsizetype inStage =
        db.select(QStringLiteral("SELECT dwid FROM t_orders WHERE status >= 30 AND status < 60")).size();
    EXPECT_FALSE(sp_order_select_node(db, FixedNode::Overdue, 1).isEmpty());
    EXPECT_FALSE(sp_order_select_node(db, FixedNode::Overdue, 2).isEmpty());
    EXPECT_LT(overdue * 2, inStage) << overdue << " of " << inStage << " overdue";
    db.close();

    // A second run leaves the existing database alone unless told to replace it, and
    // points to the command that writes its connection instead.
    ASSERT_FALSE(run());
    EXPECT_TRUE(m_error.contains(QStringLiteral("--force"))) << m_error.toStdString();
    EXPECT_TRUE(m_error.contains(QStringLiteral("--connect"))) << m_error.toStdString();
    m_options.overwrite = true;
    m_options.confirmDatabase =
        GetParam() == Engine::Sqlite ? QStringLiteral("test.db") : m_options.target.databaseName;
    m_options.safetyBackupFolder = m_dir.path();
    m_options.demoOrders = 0;
    m_options.adminPassword.reset();
    ASSERT_TRUE(run()) << m_error.toStdString();
    EXPECT_TRUE(m_lines.join(QLatin1Char('\n')).contains(QStringLiteral("没有密码")));
    EXPECT_TRUE(m_lines.join(QLatin1Char('\n')).contains(QStringLiteral("人员管理")));
    db.open(fromConfig);
    EXPECT_EQ(staffById(db, 1)->text(u"passwd"), QString());
    EXPECT_TRUE(db.select(QStringLiteral("SELECT dwid FROM t_orders")).isEmpty());
}

TEST_P(SeederTest, ADamagedTemplateIsRefusedAndLeavesNoDatabase)
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.bak"));
    const struct {
        const char *content;
        const char *mentions;
    } cases[] = {
        {"{ not json", "损坏"},
        {R"({"format":"other","version":1,"tables":{}})", "不是"},
        {R"({"format":"studiodesk-template","version":1,"tables":{"t_nothing":[]}})", "t_nothing"},
        {R"({"format":"studiodesk-template","version":1,"tables":{"t_unit":[{"dwid":"x"}]}})", "dwid"},
        {R"({"format":"studiodesk-template","version":1,"tables":{"t_unit":[{"dwid":1,"unit_name":)"
         R"("012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789012345678901"}]}})",
         "unit_name"},
    };
    m_options.templatePath = broken;
    for (const auto &c : cases) {
        test::writeFile(broken, c.content);
        EXPECT_FALSE(run()) << c.content;
        EXPECT_TRUE(m_error.contains(QString::fromUtf8(c.mentions))) << m_error.toStdString();
        if (GetParam() == Engine::Sqlite) {
            EXPECT_FALSE(QFileInfo::exists(m_options.target.databaseName));
        }
    }
    if (GetParam() == Engine::PostgreSql) {
        Database db(QStringLiteral("gone"));
        EXPECT_THROW(db.open(m_options.target), DatabaseError);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SeederTest, ::testing::Values(Engine::Sqlite, Engine::PostgreSql), test::engineLabel);

TEST(SeederOptions, TargetsComeFromOptionsConfigOrDefaults)
{
    QTemporaryDir dir;
    const QString programDir = dir.path();
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kAdminPasswordEnv), QStringLiteral("secret"));
    env.insert(QString::fromLatin1(kDbPasswordEnv), QStringLiteral("dbpw"));

    auto parsed = parseArguments({QStringLiteral("dbseed"), QStringLiteral("--engine"), QStringLiteral("postgresql"),
                                  QStringLiteral("--host"), QStringLiteral("db1"), QStringLiteral("--port"),
                                  QStringLiteral("6543"), QStringLiteral("--demo"), QStringLiteral("5")},
                                 env, programDir);
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    EXPECT_EQ(parsed.options.target.engine, Engine::PostgreSql);
    EXPECT_EQ(parsed.options.target.host, QStringLiteral("db1"));
    EXPECT_EQ(parsed.options.target.port, 6543);
    EXPECT_EQ(parsed.options.target.password, QStringLiteral("dbpw"));
    EXPECT_EQ(parsed.options.target.databaseName, QStringLiteral("pebbledb"));
    EXPECT_EQ(parsed.options.adminPassword, QStringLiteral("secret"));
    EXPECT_EQ(parsed.options.demoOrders, 5);
    EXPECT_EQ(parsed.options.templatePath, dir.filePath(QStringLiteral("pebbledb.bak")));

    for (const QStringList &bad : {QStringList{QStringLiteral("--engine"), QStringLiteral("oracle")},
                                   QStringList{QStringLiteral("--port"), QStringLiteral("99999")},
                                   QStringList{QStringLiteral("--demo"), QStringLiteral("-3")},
                                   QStringList{QStringLiteral("--bogus")}, QStringList{QStringLiteral("extra")}}) {
        EXPECT_FALSE(parseArguments(QStringList{QStringLiteral("dbseed")} + bad, {}, programDir).error.isEmpty())
            << bad.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(SeederProgram, ReportsFailuresWithANonZeroExit)
{
    QTemporaryDir dir;
    const QString program = test::binaryPath(QStringLiteral("dbseed/dbseed"));
    auto run = [&](const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
    };
    const QStringList create{QStringLiteral("--database"),     QStringLiteral("studio.db"),
                             QStringLiteral("--demo"),         QStringLiteral("3"),
                             QStringLiteral("--write-config"), QStringLiteral("Config.ini")};
    EXPECT_EQ(run(create).first, 0);
    const auto [code, message] = run(create);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(message.contains(QStringLiteral("已经存在"))) << message.toStdString();
    EXPECT_EQ(run({QStringLiteral("--engine"), QStringLiteral("nothing")}).first, 2);

    // The Config.ini it wrote leads to the database it made.
    ConnectionSettings written = readConnectionSettings(IniFile(dir.filePath(QStringLiteral("Config.ini"))));
    written.databaseName = dir.filePath(written.databaseName);
    Database db(QStringLiteral("program"));
    db.open(written);
    EXPECT_EQ(db.select(QStringLiteral("SELECT dwid FROM t_orders")).size(), 3);
}

namespace {

// Runs the dbseed program in `folder`; its exit code.
int runDbseed(const QString &folder, const QStringList &args)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(test::binaryPath(QStringLiteral("dbseed/dbseed")), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAllStandardError().toStdString();
    return p.exitCode();
}

} // namespace

TEST(SeederProgram, ADemoSetsItsOwnStudioAndANewDatabaseNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(QStringLiteral("studio")) && root.mkdir(QStringLiteral("demo")));
    const QString studio = root.filePath(QStringLiteral("studio"));
    const QString demo = root.filePath(QStringLiteral("demo"));
    const QStringList create{QStringLiteral("--database"), QStringLiteral("pebbledb.db"),
                             QStringLiteral("--write-config"), QStringLiteral("Config.ini")};
    ASSERT_EQ(runDbseed(studio, create), 0);
    ASSERT_EQ(runDbseed(demo, create + QStringList{QStringLiteral("--demo"), QStringLiteral("5")}), 0);

    // A real studio's database: no one's particulars until the studio sets its own.
    const AppConfig real = readAppConfig(IniFile(QDir(studio).filePath(QStringLiteral("Config.ini"))));
    for (const QString *value : {&real.name, &real.address, &real.tel, &real.fax, &real.web, &real.logo, &real.banner})
        EXPECT_EQ(*value, QString());
    EXPECT_EQ(QDir(studio).entryList({QStringLiteral("*.png")}, QDir::Files), QStringList());

    // The demo's own invented studio, with its pictures beside Config.ini under the names
    // Config.ini gives them, relative to the client's working folder.
    const AppConfig shown = readAppConfig(IniFile(QDir(demo).filePath(QStringLiteral("Config.ini"))));
    const DemoStudio invented = demoStudio();
    EXPECT_EQ(shown.name, invented.name);
    EXPECT_EQ(shown.address, invented.address);
    EXPECT_EQ(shown.tel, invented.tel);
    EXPECT_EQ(shown.fax, invented.fax);
    EXPECT_EQ(shown.web, invented.web);
    const std::pair<QString, QSize> pictures[] = {{shown.logo, QSize(332, 60)}, {shown.banner, QSize(671, 111)}};
    for (const auto &[file, size] : pictures) {
        EXPECT_TRUE(QFileInfo(file).isRelative()) << file.toStdString();
        EXPECT_EQ(QImage(QDir(demo).filePath(file)).size(), size) << file.toStdString();
    }
}
