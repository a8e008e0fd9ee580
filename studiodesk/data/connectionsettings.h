#pragma once

#include <QString>

#include <optional>

namespace sd::data {

enum class Engine { Sqlite, PostgreSql };

// "sqlite" / "postgresql", compared without regard to case; an empty value is SQLite.
std::optional<Engine> engineFromName(const QString &name);
QString engineName(Engine engine);

// How far a PostgreSQL connection checks the server beyond encrypting: Require only
// encrypts (channel binding still ties the password check to the server's certificate);
// VerifyCa also wants the certificate signed by the CA file; VerifyFull also wants the
// host name on it. Nothing turns encryption off.
enum class TlsMode { Require, VerifyCa, VerifyFull };

// "require" / "verify-ca" / "verify-full", compared without regard to case; an empty value
// is Require.
std::optional<TlsMode> tlsModeFromName(const QString &name);
QString tlsModeName(TlsMode mode);
// The names tlsModeFromName takes, for messages: "require、verify-ca、verify-full".
QString tlsModeNames();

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
    // PostgreSQL: the check of the server's certificate, and the CA file it is checked
    // against (empty: libpq's ~/.postgresql/root.crt).
    TlsMode tlsMode = TlsMode::Require;
    QString tlsRootCert;
    // Not empty: a setting could not be read (an unknown SSLMode, say); open() refuses
    // with this text rather than guess a weaker setting.
    QString settingsError;
    // SQLite: how long a statement waits for a lock another program holds before it
    // fails with "database is locked".
    int busyTimeoutMs = 5000;
};

} // namespace sd::data
