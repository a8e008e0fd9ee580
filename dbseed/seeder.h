#pragma once

#include "studiodesk/data/connectionsettings.h"
#include "studiodesk/data/database.h"

#include <QString>

#include <functional>
#include <optional>

namespace sd::dbseed {

// What a run does with its target database.
enum class Task {
    Create,  // a new database from the template
    Backup,  // write the whole target database to backupPath
    Restore, // load backupPath into a new or empty target database
};

struct SeedOptions {
    Task task = Task::Create;
    data::ConnectionSettings target;
    QString backupPath;
    QString templatePath;
    // The first password of staff 1 and 3; without one both start with none.
    std::optional<QString> adminPassword;
    int demoOrders = 0;
    quint32 demoSeed = 20061224;
    // Replace an existing database (or, for a backup, an existing file) instead of refusing.
    bool overwrite = false;
    // Write the [DB_Server] keys for the new database into this Config.ini; with demo
    // orders also the demo studio's [company] particulars and its two pictures beside it.
    QString configPath;
};

// Creates a database from the template: the target itself, the tables, the template
// rows, the administrators' passwords and, when asked, demo orders. Or writes a backup of
// the target, or restores one into it (only when it is new or empty). Every failure is a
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
    bool create(const SeedOptions &options);
    bool backup(const SeedOptions &options);
    bool restore(const SeedOptions &options);
    bool prepareTarget(const SeedOptions &options);
    // For a restore: makes the target when it does not exist; `created` says whether it did.
    bool prepareRestoreTarget(const SeedOptions &options, bool &created);
    bool createSqliteFile(const QString &path);
    bool prepareSqlite(const SeedOptions &options);
    bool preparePostgres(const SeedOptions &options);
    void discardTarget(const SeedOptions &options);
    void addDemo(data::Database &db, const SeedOptions &options);
    bool writeConfig(const SeedOptions &options);
    // The demo's studio: its particulars into [company], its pictures beside Config.ini.
    bool writeDemoStudio(const QString &configPath);
    bool fail(const QString &message);

    Report m_report;
    QString m_error;
};

// Database names on PostgreSQL are identifiers; only plain ones are accepted.
bool isPlainDatabaseName(const QString &name);

} // namespace sd::dbseed
