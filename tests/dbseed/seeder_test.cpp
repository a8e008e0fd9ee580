#include "common/inifile.h"
#include "common/passwordhash.h"
#include "dbseed/options.h"
#include "dbseed/seeder.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/statements.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <QFile>
#include <QFileInfo>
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
        const QString stored = staffById(db, admin)->text(u"passwd");
        EXPECT_TRUE(passwordhash::isHash(stored));
        EXPECT_TRUE(passwordhash::verify(QStringLiteral("店长2026"), stored));
        EXPECT_FALSE(passwordhash::verify(QString(), stored));
    }
    EXPECT_EQ(db.select(QStringLiteral("SELECT dwid FROM t_orders")).size(), 60);
    EXPECT_FALSE(sp_order_select_node(db, FixedNode::Overdue, 1).isEmpty());
    EXPECT_FALSE(sp_order_select_node(db, FixedNode::Overdue, 2).isEmpty());
    db.close();

    // A second run leaves the existing database alone unless told to replace it.
    ASSERT_FALSE(run());
    EXPECT_TRUE(m_error.contains(QStringLiteral("--force"))) << m_error.toStdString();
    m_options.overwrite = true;
    m_options.demoOrders = 0;
    m_options.adminPassword.reset();
    ASSERT_TRUE(run()) << m_error.toStdString();
    EXPECT_TRUE(m_lines.join(QLatin1Char('\n')).contains(QStringLiteral("没有密码")));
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
