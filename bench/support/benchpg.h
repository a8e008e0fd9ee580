#pragma once

#include <QString>

#include <memory>

class QProcess;

namespace sd::bench {

// A PostgreSQL cluster that outlives the benchmark run: its folder sits in the build tree,
// so the large databases in it are made once and found again by every later run. The
// server itself runs only while a benchmark needs it and stops with the process.
class PersistentPgCluster final {
public:
    // `folder` holds data/, the socket and the log; made on the first call.
    static PersistentPgCluster &instance(const QString &folder);
    // Stops every server started; before the application object goes.
    static void stopAll();

    PersistentPgCluster(const PersistentPgCluster &) = delete;
    PersistentPgCluster &operator=(const PersistentPgCluster &) = delete;
    ~PersistentPgCluster();

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString superUser() const { return QStringLiteral("postgres"); }
    // The super-user's password over TCP, where the server speaks TLS only and checks
    // passwords by SCRAM, as a studio's server does; the local socket needs none.
    QString password() const { return QStringLiteral("bench-Pw-4kZ"); }
    QString socketDir() const { return m_folder; }

    bool databaseExists(const QString &name);
    // Statements on the maintenance database (CREATE/DROP/ALTER DATABASE). Throws
    // std::runtime_error with the server's message.
    void admin(const QString &statement);

private:
    explicit PersistentPgCluster(QString folder);
    void start();
    // A self-signed certificate (once) and the pg_hba.conf of TLS and SCRAM (each start,
    // so that a cluster of an older run gets them too).
    void prepareTls();
    void stop();
    std::unique_ptr<QProcess> process(const QString &binary, const QStringList &arguments) const;
    [[noreturn]] void fail(const QString &what) const;

    QString m_folder;
    QString m_dataDir;
    QString m_logFile;
    QString m_binDir;
    bool m_asPostgresUser = false;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    int m_port = 0;
    std::unique_ptr<QProcess> m_postmaster;
};

} // namespace sd::bench
