#pragma once

#include "studiodesk/data/connectionsettings.h"
#include "studiodesk/data/database.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace sd::test {

// A fresh database for one test on the engine of the test's parameter: a SQLite file in
// a temporary folder, or a new database on the suite's throw-away PostgreSQL server.
// The data-layer suites derive from this so that every case runs on both engines.
class EngineTest : public ::testing::TestWithParam<data::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    data::Engine engine() const { return GetParam(); }
    // The settings of this test's database, for opening further connections to it.
    const data::ConnectionSettings &settings() const { return m_settings; }
    // The connection the test works on, open on a database with schema and template rows.
    data::Database &db() { return *m_db; }
    // Another connection to the same database, as a second workstation would open.
    std::unique_ptr<data::Database> openSecond(const QString &name = QStringLiteral("second"));
    QString tempPath(const QString &name) const { return m_dir.filePath(name); }

    // Whether SetUp seeds the schema and template rows.
    virtual bool seeded() const { return true; }

private:
    QTemporaryDir m_dir;
    data::ConnectionSettings m_settings;
    std::unique_ptr<data::Database> m_db;
    QString m_pgDatabase;
};

// The suite's PostgreSQL server as its super-user, on `database` (by default the server's
// own `postgres`): for making roles and databases of a test's own.
data::ConnectionSettings serverAdminSettings(const QString &database = QStringLiteral("postgres"));

// Settings for a new, empty database on `engine` (SQLite: a file path in `dir`, not created).
data::ConnectionSettings freshSettings(data::Engine engine, const QTemporaryDir &dir);

std::string engineLabel(const ::testing::TestParamInfo<data::Engine> &info);

#define SD_INSTANTIATE_ENGINES(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                           \
                             ::testing::Values(::sd::data::Engine::Sqlite, ::sd::data::Engine::PostgreSql),            \
                             ::sd::test::engineLabel)

} // namespace sd::test
