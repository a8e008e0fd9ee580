#pragma once

#include "data/connectionsettings.h"
#include "data/database.h"

#include <QString>

#include <functional>
#include <optional>

namespace sd::dbseed {

struct SeedOptions {
    data::ConnectionSettings target;
    QString templatePath;
    // The first password of staff 1 and 3; without one both start with none.
    std::optional<QString> adminPassword;
    int demoOrders = 0;
    quint32 demoSeed = 20061224;
    // Replace an existing database instead of refusing.
    bool overwrite = false;
    // Write the [DB_Server] keys for the new database into this Config.ini.
    QString configPath;
};

// Creates a database from the template: the target itself, the tables, the template
// rows, the administrators' passwords and, when asked, demo orders. Every failure is a
// message and a false result; a half-made database is removed again.
class Seeder final {
public:
    using Report = std::function<void(const QString &)>;

    explicit Seeder(Report report);

    bool run(const SeedOptions &options);
    const QString &error() const { return m_error; }

    // Fills an open, empty database: schema, template rows, passwords, demo orders.
    // Throws DatabaseError; used by run() and by tests that make their own database.
    void populate(data::Database &db, const SeedOptions &options);

private:
    bool prepareTarget(const SeedOptions &options);
    bool prepareSqlite(const SeedOptions &options);
    bool preparePostgres(const SeedOptions &options);
    void discardTarget(const SeedOptions &options);
    void addDemo(data::Database &db, const SeedOptions &options);
    bool writeConfig(const SeedOptions &options);
    bool fail(const QString &message);

    Report m_report;
    QString m_error;
};

// Database names on PostgreSQL are identifiers; only plain ones are accepted.
bool isPlainDatabaseName(const QString &name);

} // namespace sd::dbseed
