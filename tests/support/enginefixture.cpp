#include "tests/support/enginefixture.h"

#include "dbseed/seeder.h"
#include "tests/support/pgserver.h"
#include "tests/support/testpaths.h"

#include <QFile>

namespace sd::test {

using data::Engine;

data::ConnectionSettings serverAdminSettings(const QString &database)
{
    PgServer &pg = PgServer::instance();
    data::ConnectionSettings s;
    s.engine = Engine::PostgreSql;
    s.host = pg.host();
    s.port = pg.port();
    s.userName = pg.superUser();
    s.password = pg.password();
    s.databaseName = database;
    return s;
}

data::ConnectionSettings freshSettings(Engine engine, const QTemporaryDir &dir)
{
    data::ConnectionSettings s;
    s.engine = engine;
    if (engine == Engine::Sqlite) {
        s.databaseName = dir.filePath(QStringLiteral("test.db"));
        return s;
    }
    s = serverAdminSettings(PgServer::instance().createDatabase());
    return s;
}

std::string engineLabel(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::PostgreSql ? "PostgreSql" : "Sqlite";
}

void EngineTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_settings = freshSettings(engine(), m_dir);
    if (engine() == Engine::PostgreSql)
        m_pgDatabase = m_settings.databaseName;
    else {
        QFile f(m_settings.databaseName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    m_db = std::make_unique<data::Database>(QStringLiteral("test-main"));
    m_db->open(m_settings);
    if (seeded()) {
        dbseed::SeedOptions options;
        options.target = m_settings;
        options.templatePath = sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        dbseed::Seeder seeder([](const QString &) {});
        seeder.populate(*m_db, options);
    }
}

void EngineTest::TearDown()
{
    m_db.reset();
    if (!m_pgDatabase.isEmpty() && PgServer::instance().isRunning())
        PgServer::instance().dropDatabase(m_pgDatabase);
}

std::unique_ptr<data::Database> EngineTest::openSecond(const QString &name)
{
    auto second = std::make_unique<data::Database>(QStringLiteral("test-") + name);
    second->open(m_settings);
    return second;
}

} // namespace sd::test
