#pragma once

#include <QString>

#include <atomic>
#include <memory>

class QProcess;

namespace sd::test {

// A private, throw-away PostgreSQL server for one test executable.
//
// The first call of instance() runs initdb in a fresh temporary folder and starts
// the server on a free port of 127.0.0.1 with durability switched off; at process exit
// it is shut down and the folder removed. As a studio's server should, it speaks TLS
// only (a self-signed certificate made with openssl at start) and checks passwords
// with scram-sha-256 on TCP; its own admin statements go through the local socket. The
// postmaster is a direct child that gets a signal when the test process dies, so a
// crashed or killed run does not leave a server behind; folders such a run leaves
// are swept by the next start.
//
// Anything that keeps the server from starting throws std::runtime_error carrying
// the tail of the server log. Call instance() in SetUp()/SetUpTestSuite() (or in
// the test body) and let the exception propagate, or wrap it in ASSERT_NO_THROW:
// GoogleTest reports it as a failure, so a broken installation never turns into
// skipped tests. Once a start has failed, later calls rethrow at once.
//
// Not thread-safe: use it from the main thread (the server's lifetime is tied to
// the thread that started it).
class PgServer final {
public:
    static PgServer &instance();

    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    QString host() const; // "127.0.0.1"
    int port() const;
    QString superUser() const; // "postgres"
    QString password() const;  // of the super-user, and of the role md5User()

    // The server's certificate, self-signed, so also the CA file that verifies it: made
    // out to 127.0.0.1 alone (no "localhost"), so verify-full passes for host() only.
    QString certificateFile() const;
    // Roles that log in over TLS without SCRAM, which a client insisting on channel
    // binding must refuse: one checked by md5 (its password stored as md5, the same
    // password()), one let in by trust.
    QString md5User() const;   // "sd_md5"
    QString trustUser() const; // "sd_trust"

    // A new, empty database with a name unique in this process (sdtest_<n>).
    QString createDatabase();
    // Drops the database, disconnecting its clients first; a missing one is ignored.
    void dropDatabase(const QString &name);

    // Fast shutdown: clients are disconnected and their next statement fails.
    void stop();
    // Starts again on the same port and data folder.
    void start();
    bool isRunning() const;

    // The last lines of initdb's and the server's output, for failure messages.
    QString logTail() const;

private:
    PgServer();
    ~PgServer();

    void ensureInitialized();
    void initialize();
    std::unique_ptr<QProcess> newProcess(const QString &binary, const QStringList &arguments) const;
    void appendLog(const QString &line) const;
    void runInitdb();
    void makeCertificate();
    void writeHba();
    void runToEnd(QProcess &process, const QString &what);
    bool launch(); // false: the port was taken
    void shutdown();
    void execAdmin(const QString &statement);
    [[noreturn]] void fail(const QString &what) const;

    QString m_binDir;
    QString m_rootDir; // owns data/, the socket and the log
    QString m_dataDir;
    QString m_socketDir;
    QString m_logFile;
    int m_port = 0;
    bool m_asPostgresUser = false; // we are root, the server runs as postgres via setpriv
    QString m_setpriv;
    unsigned m_serverUid = 0;
    unsigned m_serverGid = 0;
    bool m_initialized = false;
    QString m_initError;
    qint64 m_ownerPid = 0;
    std::unique_ptr<QProcess> m_postmaster;
    std::atomic<int> m_databaseCounter{0};
    std::atomic<int> m_connectionCounter{0};
};

} // namespace sd::test
