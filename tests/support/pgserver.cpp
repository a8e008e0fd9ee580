#include "tests/support/pgserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <algorithm>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sd::test {

namespace {

constexpr int kStartTimeoutMs = 30000;
constexpr int kStopTimeoutMs = 30000;
constexpr int kPortAttempts = 5;
constexpr int kLogTailLines = 40;

// Every folder we create starts with this, so that a later run can find the ones a
// crashed run left behind.
QString folderPrefix()
{
    return QStringLiteral("sd-pgtest-");
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool hasServerBinaries(const QString &dir)
{
    return isExecutableFile(dir + QStringLiteral("/initdb")) && isExecutableFile(dir + QStringLiteral("/postgres"));
}

QString findBinDir()
{
    const QString fromEnv = qEnvironmentVariable("SD_PG_BINDIR");
    if (!fromEnv.isEmpty()) {
        if (!hasServerBinaries(fromEnv)) {
            throw std::runtime_error(
                QStringLiteral("PgServer: SD_PG_BINDIR=%1 holds no initdb and postgres").arg(fromEnv).toStdString());
        }
        return fromEnv;
    }

    // Debian installs each major version side by side; the newest one wins.
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList candidates = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(candidates.begin(), candidates.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    for (const QString &version : std::as_const(candidates)) {
        const QString dir = versions.filePath(version) + QStringLiteral("/bin");
        if (hasServerBinaries(dir))
            return dir;
    }

    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!initdb.isEmpty()) {
        const QString dir = QFileInfo(QFileInfo(initdb).canonicalFilePath()).absolutePath();
        if (hasServerBinaries(dir))
            return dir;
    }
    throw std::runtime_error("PgServer: no PostgreSQL server binaries found (looked in SD_PG_BINDIR, "
                             "/usr/lib/postgresql/*/bin and PATH); install the postgresql package");
}

struct ServerUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

ServerUser lookUpServerUser()
{
    const passwd *pw = ::getpwnam("postgres");
    if (pw == nullptr) {
        throw std::runtime_error("PgServer: running as root, but PostgreSQL refuses to run as root and there is "
                                 "no user 'postgres' to run it as; create one or run the tests as a normal user");
    }
    return {pw->pw_uid, pw->pw_gid};
}

// When the server runs as another user, every folder above its own must be
// traversable by that user; a private TMPDIR is not, /tmp always is.
QString tempBase(bool forOtherUser)
{
    const QString base = QDir::tempPath();
    if (!forOtherUser)
        return base;
    for (QFileInfo info(base);; info.setFile(info.absolutePath())) {
        if (!info.permission(QFile::ExeOther))
            return QStringLiteral("/tmp");
        if (info.isRoot())
            return base;
    }
}

int pickFreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("PgServer: cannot create a socket to find a free port");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof(addr);
    const bool ok = ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length) == 0;
    ::close(fd);
    if (!ok)
        throw std::runtime_error("PgServer: cannot bind a socket on 127.0.0.1 to find a free port");
    return ntohs(addr.sin_port);
}

// Field 22 of /proc/<pid>/stat, the start time in clock ticks since boot: together
// with the pid it tells a living process from a later one that reused its pid.
QByteArray processStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    // The command name in parentheses may contain blanks; the fields after it do not.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

QString ownerFile(const QString &rootDir)
{
    return rootDir + QStringLiteral("/owner");
}

// postmaster.pid: pid, data directory, start time, port, socket dir, listen address,
// shared memory key, status.
QList<QByteArray> postmasterPidLines(const QString &dataDir)
{
    QFile file(dataDir + QStringLiteral("/postmaster.pid"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().split('\n');
}

// A postmaster still running in a folder whose owner has died (it should have died
// with it). The command line must name the folder, so that a stale pid file whose
// pid now belongs to someone else is never acted upon.
qint64 orphanedPostmaster(const QString &dataDir)
{
    const QList<QByteArray> lines = postmasterPidLines(dataDir);
    if (lines.isEmpty())
        return 0;
    const qint64 pid = lines.first().trimmed().toLongLong();
    if (pid <= 0)
        return 0;
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return 0;
    return cmdline.readAll().split('\0').contains(QFile::encodeName(dataDir)) ? pid : 0;
}

void sweepStaleFolders(const QString &base)
{
    const QDir dir(base);
    const QStringList names = dir.entryList({folderPrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        QFile owner(ownerFile(path));
        if (!owner.open(QIODevice::ReadOnly))
            continue; // being set up right now, or another user's
        const QList<QByteArray> fields = owner.readAll().trimmed().split(' ');
        if (fields.size() != 2)
            continue;
        const qint64 pid = fields.at(0).toLongLong();
        if (pid <= 0 || processStartTime(pid) == fields.at(1))
            continue; // its test run is still going
        const QString dataDir = path + QStringLiteral("/data");
        if (const qint64 postmaster = orphanedPostmaster(dataDir); postmaster > 0) {
            ::kill(static_cast<pid_t>(postmaster), SIGQUIT);
            continue; // the next sweep removes the folder
        }
        QDir(path).removeRecursively();
    }
}

QString quotedIdentifier(QString name)
{
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

PgServer &PgServer::instance()
{
    static PgServer server; // its destructor stops the server at exit
    server.ensureInitialized();
    return server;
}

PgServer::PgServer() = default;

PgServer::~PgServer()
{
    shutdown();
}

QString PgServer::host() const
{
    return QStringLiteral("127.0.0.1");
}

int PgServer::port() const
{
    return m_port;
}

QString PgServer::superUser() const
{
    return QStringLiteral("postgres");
}

QString PgServer::password() const
{
    return QStringLiteral("sdtest-Pw-7qX");
}

QString PgServer::certificateFile() const
{
    return m_rootDir + QStringLiteral("/server.crt");
}

QString PgServer::md5User() const
{
    return QStringLiteral("sd_md5");
}

QString PgServer::trustUser() const
{
    return QStringLiteral("sd_trust");
}

QString PgServer::createDatabase()
{
    const QString name = QStringLiteral("sdtest_%1").arg(++m_databaseCounter);
    execAdmin(QStringLiteral("CREATE DATABASE %1").arg(quotedIdentifier(name)));
    return name;
}

void PgServer::dropDatabase(const QString &name)
{
    // WITH (FORCE) terminates the database's backends (pg_terminate_backend) and
    // refuses new ones in the same step, so a client reconnecting in between cannot
    // make the drop fail.
    execAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quotedIdentifier(name)));
}

void PgServer::stop()
{
    if (!m_postmaster)
        return;
    if (m_postmaster->state() != QProcess::NotRunning) {
        const auto pid = static_cast<pid_t>(m_postmaster->processId());
        // SIGINT is the fast shutdown: clients are disconnected, not waited for.
        ::kill(pid, SIGINT);
        if (!m_postmaster->waitForFinished(kStopTimeoutMs)) {
            ::kill(pid, SIGQUIT);
            if (!m_postmaster->waitForFinished(5000)) {
                m_postmaster->kill();
                m_postmaster->waitForFinished(5000);
            }
        }
    }
    m_postmaster.reset();
}

void PgServer::start()
{
    if (isRunning())
        return;
    m_postmaster.reset();
    if (!launch())
        fail(QStringLiteral("cannot restart: port %1 has been taken meanwhile").arg(m_port));
}

bool PgServer::isRunning() const
{
    if (!m_postmaster)
        return false;
    // Picks up a death that happened since the last look without an event loop.
    m_postmaster->waitForFinished(0);
    return m_postmaster->state() == QProcess::Running;
}

QString PgServer::logTail() const
{
    QFile log(m_logFile);
    if (m_logFile.isEmpty() || !log.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    constexpr qint64 window = 16 * 1024;
    if (log.size() > window)
        log.seek(log.size() - window);
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    if (lines.size() > kLogTailLines)
        lines = lines.mid(lines.size() - kLogTailLines);
    return lines.join(QLatin1Char('\n'));
}

void PgServer::ensureInitialized()
{
    if (m_initialized)
        return;
    // A failed start is not retried: every later suite fails fast with the same story.
    if (!m_initError.isEmpty())
        throw std::runtime_error(m_initError.toStdString());
    try {
        initialize();
        m_initialized = true;
    } catch (const std::exception &e) {
        m_initError = QString::fromUtf8(e.what());
        stop();
        throw;
    }
}

void PgServer::initialize()
{
    m_ownerPid = ::getpid();
    m_asPostgresUser = ::geteuid() == 0;
    if (m_asPostgresUser) {
        const ServerUser user = lookUpServerUser();
        m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (m_setpriv.isEmpty())
            fail(QStringLiteral("running as root needs setpriv (util-linux) to run the server as postgres"));
        m_serverUid = user.uid;
        m_serverGid = user.gid;
    }
    m_binDir = findBinDir();

    const QString base = tempBase(m_asPostgresUser);
    sweepStaleFolders(base);
    QTemporaryDir dir(base + QLatin1Char('/') + folderPrefix() + QStringLiteral("XXXXXX"));
    if (!dir.isValid())
        fail(QStringLiteral("cannot create a folder in %1: %2").arg(base, dir.errorString()));
    dir.setAutoRemove(false); // removed by shutdown(), and only by the process that made it
    m_rootDir = dir.path();
    m_dataDir = m_rootDir + QStringLiteral("/data");
    m_socketDir = m_rootDir;
    m_logFile = m_rootDir + QStringLiteral("/server.log");

    QFile owner(ownerFile(m_rootDir));
    if (!owner.open(QIODevice::WriteOnly) ||
        owner.write(QByteArray::number(m_ownerPid) + ' ' + processStartTime(m_ownerPid)) < 0) {
        fail(QStringLiteral("cannot write %1").arg(owner.fileName()));
    }
    owner.close();

    if (m_asPostgresUser && ::chown(QFile::encodeName(m_rootDir).constData(), m_serverUid, m_serverGid) != 0)
        fail(QStringLiteral("cannot hand %1 over to user postgres").arg(m_rootDir));

    runInitdb();
    makeCertificate();
    writeHba();
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        m_port = pickFreePort();
        if (launch()) {
            // Stored as md5 ("md5" + md5(password + name)), so the server asks for md5
            // and not SCRAM.
            const QByteArray md5 =
                QCryptographicHash::hash((password() + md5User()).toUtf8(), QCryptographicHash::Md5).toHex();
            execAdmin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'md5%2'")
                          .arg(quotedIdentifier(md5User()), QString::fromLatin1(md5)));
            execAdmin(QStringLiteral("CREATE ROLE %1 LOGIN").arg(quotedIdentifier(trustUser())));
            return;
        }
    }
    fail(QStringLiteral("no free port found in %1 attempts").arg(kPortAttempts));
}

std::unique_ptr<QProcess> PgServer::newProcess(const QString &binary, const QStringList &arguments) const
{
    auto process = std::make_unique<QProcess>();
    if (m_asPostgresUser) {
        // The signal is set after the change of user (which would clear it), so the
        // server still dies with the test process.
        process->setProgram(m_setpriv);
        process->setArguments(QStringList{QStringLiteral("--reuid=%1").arg(m_serverUid),
                                          QStringLiteral("--regid=%1").arg(m_serverGid),
                                          QStringLiteral("--init-groups"), QStringLiteral("--pdeathsig=QUIT"),
                                          QStringLiteral("--"), binary} +
                              arguments);
    } else {
        process->setProgram(binary);
        process->setArguments(arguments);
        const pid_t parent = ::getpid();
        process->setChildProcessModifier([parent] {
            ::prctl(PR_SET_PDEATHSIG, static_cast<unsigned long>(SIGQUIT));
            if (::getppid() != parent)
                ::_exit(1); // the test process is already gone
        });
    }
    process->setWorkingDirectory(m_rootDir);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(m_logFile, QIODevice::Append);
    return process;
}

void PgServer::appendLog(const QString &line) const
{
    QFile log(m_logFile);
    if (log.open(QIODevice::Append))
        log.write(QStringLiteral("=== %1\n").arg(line).toUtf8());
}

void PgServer::runInitdb()
{
    const QString initdb = m_binDir + QStringLiteral("/initdb");
    appendLog(initdb);
    // --no-sync: a throw-away cluster need not survive a power cut, and syncing is
    // most of initdb's time.
    // The super-user's password from a file that lives only as long as initdb runs.
    const QString passwordFile = m_rootDir + QStringLiteral("/password");
    {
        QFile file(passwordFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(password().toUtf8() + '\n') < 0)
            fail(QStringLiteral("cannot write %1").arg(passwordFile));
    }
    if (m_asPostgresUser && ::chown(QFile::encodeName(passwordFile).constData(), m_serverUid, m_serverGid) != 0)
        fail(QStringLiteral("cannot hand %1 over to user postgres").arg(passwordFile));
    const auto process =
        newProcess(initdb, {QStringLiteral("-D"), m_dataDir, QStringLiteral("-U"), superUser(),
                            QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                            QStringLiteral("--pwfile=") + passwordFile, QStringLiteral("-E"), QStringLiteral("UTF8"),
                            QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")});
    runToEnd(*process, QStringLiteral("initdb"));
    QFile::remove(passwordFile);
}

void PgServer::runToEnd(QProcess &process, const QString &what)
{
    process.start();
    if (!process.waitForStarted(10000))
        fail(QStringLiteral("cannot run %1: %2").arg(process.program(), process.errorString()));
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        fail(QStringLiteral("%1 did not finish").arg(what));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 failed with exit code %2").arg(what).arg(process.exitCode()));
}

void PgServer::makeCertificate()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        fail(QStringLiteral("no openssl to make the server's certificate; install the openssl package"));
    const QString key = m_rootDir + QStringLiteral("/server.key");
    appendLog(openssl);
    // Run as the server's user, so that the key is the server's own; a P-256 key is made
    // at once, where RSA takes a noticeable while.
    const auto process = newProcess(
        openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                  QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                  QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificateFile(), QStringLiteral("-days"),
                  QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=sd-pgtest"),
                  QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    runToEnd(*process, QStringLiteral("openssl"));
    // The server refuses a key that others may read.
    if (!QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        fail(QStringLiteral("cannot make %1 private").arg(key));
}

void PgServer::writeHba()
{
    // The socket for the fixture's own statements; TCP only over TLS, by SCRAM, except
    // the two roles that exist to be refused by clients that want channel binding.
    QFile hba(m_dataDir + QStringLiteral("/pg_hba.conf"));
    const QByteArray lines = "local all all trust\n"
                             "hostssl all " +
                             md5User().toUtf8() + " 127.0.0.1/32 md5\n" + "hostssl all " + trustUser().toUtf8() +
                             " 127.0.0.1/32 trust\n"
                             "hostssl all all 127.0.0.1/32 scram-sha-256\n";
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(lines) < 0)
        fail(QStringLiteral("cannot write %1").arg(hba.fileName()));
}

bool PgServer::launch()
{
    const QString postgres = m_binDir + QStringLiteral("/postgres");
    appendLog(QStringLiteral("%1 on port %2").arg(postgres).arg(m_port));
    const qint64 logStart = QFileInfo(m_logFile).size();
    auto process = newProcess(
        postgres, {QStringLiteral("-D"), m_dataDir,
                   QStringLiteral("-p"), QString::number(m_port),
                   QStringLiteral("-k"), m_socketDir,
                   QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
                   QStringLiteral("-c"), QStringLiteral("ssl=on"),
                   QStringLiteral("-c"), QStringLiteral("ssl_cert_file=") + certificateFile(),
                   QStringLiteral("-c"), QStringLiteral("ssl_key_file=") + m_rootDir + QStringLiteral("/server.key"),
                   QStringLiteral("-c"), QStringLiteral("fsync=off"),
                   QStringLiteral("-c"), QStringLiteral("synchronous_commit=off"),
                   QStringLiteral("-c"), QStringLiteral("full_page_writes=off")});
    process->start();
    if (!process->waitForStarted(10000))
        fail(QStringLiteral("cannot run %1: %2").arg(process->program(), process->errorString()));

    // Ready when postmaster.pid names our process and says so in its status line,
    // which is what pg_ctl -w waits for.
    const QByteArray pid = QByteArray::number(process->processId());
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (process->waitForFinished(10)) {
            QFile log(m_logFile);
            QByteArray output;
            if (log.open(QIODevice::ReadOnly) && log.seek(logStart))
                output = log.readAll();
            if (output.contains("could not bind") || output.contains("Address already in use"))
                return false;
            fail(QStringLiteral("the server exited during start-up (exit code %1)").arg(process->exitCode()));
        }
        const QList<QByteArray> lines = postmasterPidLines(m_dataDir);
        if (lines.size() > 7 && lines.at(0).trimmed() == pid && lines.at(7).trimmed() == "ready")
            break;
        if (timer.hasExpired(kStartTimeoutMs)) {
            m_postmaster = std::move(process);
            stop();
            fail(QStringLiteral("the server was not ready after %1 s").arg(kStartTimeoutMs / 1000));
        }
    }
    m_postmaster = std::move(process);
    return true;
}

void PgServer::shutdown()
{
    if (m_ownerPid != ::getpid()) {
        // A forked copy (a death test, say) must leave the parent's server alone; even
        // destroying the QProcess would kill it.
        (void)m_postmaster.release();
        return;
    }
    stop();
    if (!m_rootDir.isEmpty())
        QDir(m_rootDir).removeRecursively();
}

void PgServer::execAdmin(const QString &statement)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        fail(QStringLiteral("Qt's QPSQL driver is missing (package libqt6sql6-psql)"));
    if (!isRunning())
        fail(QStringLiteral("the server is not running"));

    const QString connection = QStringLiteral("sd_pgserver_admin_%1").arg(++m_connectionCounter);
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        // The local socket, where the super-user needs no password.
        db.setHostName(m_socketDir);
        db.setPort(port());
        db.setUserName(superUser());
        db.setDatabaseName(QStringLiteral("postgres"));
        // Keeps "does not exist, skipping" notices out of the test output.
        db.setConnectOptions(QStringLiteral("connect_timeout=5;options=-cclient_min_messages=warning"));
        if (!db.open()) {
            error = QStringLiteral("cannot connect: ") + db.lastError().text();
        } else if (QSqlQuery query(db); !query.exec(statement)) {
            error = statement + QStringLiteral(": ") + query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!error.isEmpty())
        fail(error);
}

void PgServer::fail(const QString &what) const
{
    const QString message =
        QStringLiteral("PgServer: ") + what + QStringLiteral("\n--- server log (tail) ---\n") + logTail();
    throw std::runtime_error(message.toStdString());
}

} // namespace sd::test
