#include "bench/support/benchpg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVersionNumber>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace sd::bench {

namespace {

QString findBinDir()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList candidates = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(candidates.begin(), candidates.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    for (const QString &v : std::as_const(candidates)) {
        const QString dir = versions.filePath(v) + QStringLiteral("/bin");
        if (QFileInfo(dir + QStringLiteral("/postgres")).isExecutable())
            return dir;
    }
    throw std::runtime_error("no PostgreSQL server binaries in /usr/lib/postgresql/*/bin (package postgresql)");
}

int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(addr);
    const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!ok)
        throw std::runtime_error("cannot find a free port on 127.0.0.1");
    return ntohs(addr.sin_port);
}

} // namespace

namespace {

std::map<QString, std::unique_ptr<PersistentPgCluster>> &clusters()
{
    static std::map<QString, std::unique_ptr<PersistentPgCluster>> all;
    return all;
}

} // namespace

void PersistentPgCluster::stopAll()
{
    clusters().clear();
}

PersistentPgCluster &PersistentPgCluster::instance(const QString &folder)
{
    auto &slot = clusters()[folder];
    if (!slot)
        slot.reset(new PersistentPgCluster(folder));
    return *slot;
}

PersistentPgCluster::PersistentPgCluster(QString folder)
    : m_folder(std::move(folder)), m_dataDir(m_folder + QStringLiteral("/data")),
      m_logFile(m_folder + QStringLiteral("/server.log")), m_binDir(findBinDir())
{
    m_asPostgresUser = ::geteuid() == 0;
    if (m_asPostgresUser) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw)
            throw std::runtime_error("running as root needs a user 'postgres' to run the server as");
        m_uid = pw->pw_uid;
        m_gid = pw->pw_gid;
    }
    if (!QDir().mkpath(m_folder))
        fail(QStringLiteral("cannot make %1").arg(m_folder));
    if (m_asPostgresUser && ::chown(QFile::encodeName(m_folder).constData(), m_uid, m_gid) != 0)
        fail(QStringLiteral("cannot hand %1 over to postgres").arg(m_folder));
    if (!QFileInfo::exists(m_dataDir + QStringLiteral("/PG_VERSION"))) {
        QDir(m_dataDir).removeRecursively(); // what an interrupted initdb left
        auto initdb = process(m_binDir + QStringLiteral("/initdb"),
                              {QStringLiteral("-D"), m_dataDir, QStringLiteral("-U"), superUser(),
                               QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                               QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")});
        initdb->start();
        if (!initdb->waitForFinished(180000) || initdb->exitCode() != 0)
            fail(QStringLiteral("initdb failed"));
    }
    prepareTls();
    start();
    // Set on every start: a cluster made by an older run has none.
    admin(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(superUser(), password()));
}

void PersistentPgCluster::prepareTls()
{
    const QString cert = m_folder + QStringLiteral("/server.crt");
    const QString key = m_folder + QStringLiteral("/server.key");
    if (!QFileInfo::exists(cert) || !QFileInfo::exists(key)) {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            fail(QStringLiteral("no openssl to make the server's certificate (package openssl)"));
        auto req =
            process(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                              QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                              QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                              QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                              QStringLiteral("3650"), QStringLiteral("-subj"), QStringLiteral("/CN=sd-bench"),
                              QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        req->start();
        if (!req->waitForFinished(60000) || req->exitCode() != 0)
            fail(QStringLiteral("openssl could not make the server's certificate"));
    }
    if (!QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("cannot make %1 private").arg(key));
    QFile hba(m_dataDir + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hba.write("local all all trust\nhostssl all all 127.0.0.1/32 scram-sha-256\n") < 0)
        fail(QStringLiteral("cannot write %1").arg(hba.fileName()));
}

PersistentPgCluster::~PersistentPgCluster()
{
    stop();
}

std::unique_ptr<QProcess> PersistentPgCluster::process(const QString &binary, const QStringList &arguments) const
{
    auto p = std::make_unique<QProcess>();
    if (m_asPostgresUser) {
        p->setProgram(QStandardPaths::findExecutable(QStringLiteral("setpriv")));
        p->setArguments(QStringList{QStringLiteral("--reuid=%1").arg(m_uid), QStringLiteral("--regid=%1").arg(m_gid),
                                    QStringLiteral("--init-groups"), QStringLiteral("--pdeathsig=QUIT"),
                                    QStringLiteral("--"), binary} +
                        arguments);
    } else {
        p->setProgram(binary);
        p->setArguments(arguments);
        p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, static_cast<unsigned long>(SIGQUIT)); });
    }
    p->setWorkingDirectory(m_folder);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setStandardOutputFile(m_logFile, QIODevice::Append);
    return p;
}

void PersistentPgCluster::start()
{
    // A server a killed run left behind still holds the folder; it gets the signal a
    // fast shutdown sends and is waited for.
    QFile pidFile(m_dataDir + QStringLiteral("/postmaster.pid"));
    if (pidFile.open(QIODevice::ReadOnly)) {
        const qint64 pid = pidFile.readLine().trimmed().toLongLong();
        pidFile.close();
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(QFile::encodeName(m_dataDir))) {
                ::kill(static_cast<pid_t>(pid), SIGINT);
                for (int i = 0; i < 300 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
                    QThread::msleep(100);
            }
        }
    }
    m_port = freePort();
    m_postmaster =
        process(m_binDir + QStringLiteral("/postgres"),
                {QStringLiteral("-D"), m_dataDir,
                 QStringLiteral("-p"), QString::number(m_port),
                 QStringLiteral("-k"), m_folder,
                 QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                 QStringLiteral("-c"), QStringLiteral("ssl=on"),
                 QStringLiteral("-c"), QStringLiteral("ssl_cert_file=") + m_folder + QStringLiteral("/server.crt"),
                 QStringLiteral("-c"), QStringLiteral("ssl_key_file=") + m_folder + QStringLiteral("/server.key"),
                 QStringLiteral("-c"), QStringLiteral("shared_buffers=1GB"),
                 QStringLiteral("-c"), QStringLiteral("synchronous_commit=off"),
                 QStringLiteral("-c"), QStringLiteral("max_wal_size=4GB"),
                 QStringLiteral("-c"), QStringLiteral("fsync=off")});
    m_postmaster->start();
    if (!m_postmaster->waitForStarted(10000))
        fail(QStringLiteral("cannot run postgres"));
    const QByteArray pid = QByteArray::number(m_postmaster->processId());
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (m_postmaster->waitForFinished(20))
            fail(QStringLiteral("the server exited during start-up"));
        QFile f(m_dataDir + QStringLiteral("/postmaster.pid"));
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = f.readAll().split('\n');
            if (lines.size() > 7 && lines.at(0).trimmed() == pid && lines.at(7).trimmed() == "ready")
                return;
        }
        if (timer.hasExpired(60000))
            fail(QStringLiteral("the server was not ready after 60 s"));
    }
}

void PersistentPgCluster::stop()
{
    if (!m_postmaster || m_postmaster->state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_postmaster->processId()), SIGINT);
    if (!m_postmaster->waitForFinished(60000)) {
        m_postmaster->kill();
        m_postmaster->waitForFinished(5000);
    }
    m_postmaster.reset();
}

bool PersistentPgCluster::databaseExists(const QString &name)
{
    bool exists = false;
    const QString connection = QStringLiteral("bench-pg-admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(socketDir()); // the local socket: no password
        db.setPort(port());
        db.setUserName(superUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
            q.addBindValue(name);
            exists = q.exec() && q.next();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return exists;
}

void PersistentPgCluster::admin(const QString &statement)
{
    QString error;
    const QString connection = QStringLiteral("bench-pg-admin");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setHostName(socketDir()); // the local socket: no password
        db.setPort(port());
        db.setUserName(superUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        db.setConnectOptions(QStringLiteral("options=-cclient_min_messages=warning"));
        if (!db.open())
            error = db.lastError().text();
        else if (QSqlQuery q(db); !q.exec(statement))
            error = statement + QStringLiteral(": ") + q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

void PersistentPgCluster::fail(const QString &what) const
{
    QFile log(m_logFile);
    QByteArray tail;
    if (log.open(QIODevice::ReadOnly)) {
        if (log.size() > 4000)
            log.seek(log.size() - 4000);
        tail = log.readAll();
    }
    throw std::runtime_error(QString(QStringLiteral("PostgreSQL for the benchmarks: ") + what).toStdString() + "\n" +
                             tail.toStdString());
}

} // namespace sd::bench
