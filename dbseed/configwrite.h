#pragma once

#include "common/inifile.h"
#include "dbseed/confirm.h"
#include "studiodesk/data/connectionsettings.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Writing a database's connection into a Config.ini without ever sending a workstation
// elsewhere unawares: everything that can refuse is checked before any database is
// touched, and a Config.ini that names another database is replaced only on a typed
// confirmation, its old copy kept.
namespace sd::dbseed {

struct ConfigWritePlan {
    QString configPath;
    data::ConnectionSettings target;
    QString databaseName; // as Config.ini stores it: a SQLite file relative to its folder
    // Where the old Config.ini is copied before it is rewritten; empty when it names the
    // same database (or none), so nothing is lost by rewriting it.
    QString keepOldAs;
    // Also write SSLMode and SSLRootCert (PostgreSQL only).
    bool writeTls = false;
};

// The checks before the first row is written: every value fits Config.ini's 16-byte
// blocks, the file can be written, and a Config.ini naming another database is replaced
// only when the person confirms it by typing that database's name (or `given` holds it).
// False, with `error`, when the write would be refused.
bool planConfigWrite(const QString &configPath, const data::ConnectionSettings &target, const Confirmer &confirmer,
                     const std::optional<QString> &given, ConfigWritePlan &plan, QString &error);

// Writes the [DB_Server] keys of `plan` (keeping the old file first where the plan says).
bool writeConfig(const ConfigWritePlan &plan, const std::function<void(const QString &)> &report, QString &error);

// The connection values of a Config.ini that were written under another credential key
// (see serverValuesUnderOtherKey), the guard password left out.
QStringList connectionValuesUnderOtherKey(const IniFile &ini);

// Whether two connections lead to the same database; a SQLite file of a Config.ini is
// taken relative to the folder of that Config.ini.
bool sameDatabase(const data::ConnectionSettings &a, const data::ConnectionSettings &b);

// How messages name a connection's database: "pebbledb (postgresql, 192.168.1.10:5432)".
QString describeDatabase(const data::ConnectionSettings &settings);

} // namespace sd::dbseed
