#pragma once

#include "dbseed/configwrite.h"
#include "dbseed/confirm.h"
#include "dbseed/target.h"
#include "dbseed/templateloader.h"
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
    Connect, // write the connection of the existing target into configPath, nothing else
    Grant,   // PostgreSQL: the server's login check and the workstations' role's rights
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
    // A database holding tables is replaced only on a typed confirmation and after a backup.
    bool overwrite = false;
    // The names typed beforehand (--confirm-database, --confirm-config) for a run without
    // a terminal: the target's name to replace it, the name of the database an existing
    // Config.ini names to point it elsewhere.
    std::optional<QString> confirmDatabase;
    std::optional<QString> confirmConfig;
    // Where the backup of a PostgreSQL database about to be replaced is written; the
    // working folder when empty. A SQLite file's backup lies beside it.
    QString safetyBackupFolder;
    // Write the [DB_Server] keys for the database into this Config.ini; with demo orders
    // also the demo studio's [company] particulars and its two pictures beside it.
    QString configPath;
    // PostgreSQL: the workstations' role. It gets the rights the client needs (no more), and
    // Config.ini names it, with its password, instead of the role dbseed works as.
    QString workstationRole;
    QString workstationPassword;
    // Also write the target's SSLMode and SSLRootCert there (--sslmode, --sslrootcert);
    // otherwise those keys stay as they are.
    bool writeTls = false;
};

// Creates a database from the template: the target itself, the tables, the template
// rows, the administrators' passwords and, when asked, demo orders. Or writes a backup of
// the target, or restores one into it (only when it is new or empty), or writes the
// connection of an existing one into a Config.ini. Everything that can refuse is checked
// before the first row is written; every failure is a message and a false result, and a
// database the run made is removed again.
class Seeder final {
public:
    using Report = std::function<void(const QString &)>;

    // `confirmer` asks the person at the terminal; without one, only the names given in
    // the options confirm.
    explicit Seeder(Report report, Confirmer confirmer = {});

    bool run(const SeedOptions &options);
    const QString &error() const { return m_error; }

    // Fills an open, empty database: schema, template rows, passwords, demo orders. With
    // `replace` the client's tables are dropped first, in the same transaction, so a
    // failure leaves the old ones as they were. Throws DatabaseError; used by run() and by
    // tests that make their own database.
    void populate(data::Database &db, const SeedOptions &options, bool replace = false);

private:
    // populate() with the template already read.
    void fill(data::Database &db, const TemplateData &data, const SeedOptions &options, bool replace);
    bool create(const SeedOptions &options);
    bool backup(const SeedOptions &options);
    bool restore(const SeedOptions &options);
    bool connect(const SeedOptions &options);
    bool grant(const SeedOptions &options);
    // The workstations' role may serve as one; without one, a warning when the role dbseed
    // works as (the owner) is about to go into a Config.ini.
    bool checkWorkstationRole(const SeedOptions &options, data::Database &db);
    // Grants the workstations' role its rights and, when a Config.ini is to be written,
    // proves that it can log in and read what the client reads.
    bool setUpWorkstation(const SeedOptions &options, data::Database &db);
    // The checks of the Config.ini at options.configPath, for the connection it is to name.
    bool planConfig(const SeedOptions &options, ConfigWritePlan &plan);
    // The checks of the Config.ini to write, then the target opened (made when missing).
    bool planAndOpen(const SeedOptions &options, ConfigWritePlan &plan, OpenedTarget &opened);
    // For a target that holds tables: the typed confirmation and a backup, before --force
    // may replace it.
    bool mayReplace(const SeedOptions &options, data::Database &db);
    void addDemo(data::Database &db, const SeedOptions &options);
    // The demo's studio: its particulars into [company], its pictures beside Config.ini.
    bool writeDemoStudio(const QString &configPath);
    bool fail(const QString &message);

    Report m_report;
    Confirmer m_confirmer;
    QString m_error;
};

} // namespace sd::dbseed
