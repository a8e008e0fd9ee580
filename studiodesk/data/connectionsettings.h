#pragma once

#include <QString>

#include <optional>

namespace sd::data {

enum class Engine { Sqlite, PostgreSql };

// "sqlite" / "postgresql", compared without regard to case; an empty value is SQLite.
std::optional<Engine> engineFromName(const QString &name);
QString engineName(Engine engine);

inline constexpr int kDefaultPostgresPort = 5432;
inline constexpr int kConnectTimeoutSeconds = 5;

// Where the one connection goes. For SQLite only `databaseName` counts: the database
// file, relative to the working directory.
struct ConnectionSettings {
    Engine engine = Engine::Sqlite;
    QString host;
    int port = kDefaultPostgresPort;
    QString userName;
    QString password;
    QString databaseName;
    // SQLite: how long a statement waits for a lock another program holds before it
    // fails with "database is locked".
    int busyTimeoutMs = 5000;
};

} // namespace sd::data
