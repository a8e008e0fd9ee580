// Encrypted PostgreSQL connections: a workstation sends its role password only to a
// server that speaks TLS and proves itself through SCRAM's channel binding, and says what
// the administrator does when a server cannot.

#include "common/inifile.h"
#include "dbseed/options.h"
#include "dbseed/seeder.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/connectioncheck.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/postgrestls.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/testfiles.h"
#include "tests/support/testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using namespace sd;
using namespace sd::data;

namespace {

// ----- a server that declines TLS and asks for the password in clear text ------------------

// Speaks just enough of the protocol: answers an SSLRequest (or GSSENCRequest) with 'N', a
// StartupMessage with AuthenticationCleartextPassword, and records what the client sends.
class RogueServer final {
public:
    RogueServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(addr);
        const bool ok = m_listener >= 0 &&
                        ::bind(m_listener, reinterpret_cast<const sockaddr *>(&addr), sizeof(addr)) == 0 &&
                        ::listen(m_listener, 4) == 0 &&
                        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&addr), &length) == 0;
        EXPECT_TRUE(ok) << "cannot listen on 127.0.0.1";
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~RogueServer() { stop(); }
    RogueServer(const RogueServer &) = delete;
    RogueServer &operator=(const RogueServer &) = delete;

    int port() const { return m_port; }

    // Ends the server; what it saw may be read afterwards.
    void stop()
    {
        if (!m_thread.joinable())
            return;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }

    bool sawStartup() const { return m_sawStartup; }
    bool sawPasswordMessage() const { return m_sawPassword; }
    const QByteArray &received() const { return m_received; }

private:
    static constexpr quint32 kSslRequest = 80877103;
    static constexpr quint32 kGssRequest = 80877104;

    bool readExact(int fd, QByteArray &into, qsizetype n)
    {
        into.resize(n);
        for (qsizetype done = 0; done < n;) {
            const ssize_t got = ::read(fd, into.data() + done, static_cast<size_t>(n - done));
            if (got <= 0)
                return false;
            done += got;
        }
        m_received += into;
        return true;
    }
    static quint32 number(const QByteArray &bytes, qsizetype at)
    {
        quint32 v = 0;
        for (qsizetype i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
        return v;
    }
    static void send(int fd, const QByteArray &bytes)
    {
        (void)!::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    }

    void serve()
    {
        for (;;) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            talk(fd);
            ::close(fd);
        }
    }

    void talk(int fd)
    {
        QByteArray head;
        QByteArray body;
        // Untyped messages until the StartupMessage.
        for (;;) {
            if (!readExact(fd, head, 4) || number(head, 0) < 8 || number(head, 0) > 10000 ||
                !readExact(fd, body, number(head, 0) - 4))
                return;
            const quint32 code = number(body, 0);
            if (code == kSslRequest || code == kGssRequest) {
                send(fd, QByteArrayLiteral("N"));
                continue;
            }
            m_sawStartup = true;
            send(fd, QByteArray("R\0\0\0\x08\0\0\0\x03", 9));
            break;
        }
        // Typed messages: a PasswordMessage is 'p'.
        QByteArray type;
        while (readExact(fd, type, 1) && readExact(fd, head, 4) && number(head, 0) >= 4 && number(head, 0) < 10000 &&
               readExact(fd, body, number(head, 0) - 4)) {
            if (type.at(0) == 'p')
                m_sawPassword = true;
        }
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    bool m_sawStartup = false;
    bool m_sawPassword = false;
    QByteArray m_received;
};

const QString kSecret = QStringLiteral("Ro1e-Secret;x");

ConnectionSettings toRogue(const RogueServer &rogue)
{
    ConnectionSettings s;
    s.engine = Engine::PostgreSql;
    s.host = QStringLiteral("127.0.0.1");
    s.port = rogue.port();
    s.userName = QStringLiteral("studio");
    s.password = kSecret;
    s.databaseName = QStringLiteral("pebbledb");
    return s;
}

ConnectionSettings toFixture()
{
    return test::serverAdminSettings();
}

// The message of a refused connection; nullopt when it opened.
std::optional<QString> openFails(const ConnectionSettings &settings)
{
    Database db(QStringLiteral("tls-probe"));
    try {
        db.open(settings);
        EXPECT_TRUE(db.serverNow().isValid());
        return std::nullopt;
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::ConnectFailed);
        EXPECT_FALSE(db.isOpen());
        return e.message();
    }
}

QString advised(TlsFailure failure, const ConnectionSettings &settings)
{
    return QStringLiteral("不能连接数据库: ") + tlsAdvice(failure, settings);
}

// A self-signed certificate of another issuer, for a CA file that verifies nothing here.
QString strangerCertificate(const QTemporaryDir &dir)
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    EXPECT_FALSE(openssl.isEmpty()) << "openssl is needed";
    const QString cert = dir.filePath(QStringLiteral("stranger.crt"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(openssl,
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), dir.filePath(QStringLiteral("stranger.key")), QStringLiteral("-out"), cert,
             QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=stranger"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    return cert;
}

// A copy of the fixture's certificate under a name that a spliced connection string would
// read as further options.
QString trickyCopyOfCertificate(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("with space"));
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/ca' sslmode='disable' channel_binding='disable \\.crt");
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(test::PgServer::instance().certificateFile(), path));
    return path;
}

} // namespace

// The password never goes to a server that declines TLS, whatever the mode, also when the
// CA file's name tries to switch TLS off.
TEST(DecliningServer, ThatDeclinesTlsNeverReceivesThePassword)
{
    QTemporaryDir dir;
    const QString tricky = trickyCopyOfCertificate(dir);
    struct Case {
        const char *label;
        TlsMode mode;
        QString caFile;
    };
    const Case cases[] = {
        {"require", TlsMode::Require, {}},
        {"verify-full with a CA file named like options", TlsMode::VerifyFull, tricky},
        {"require with a CA file named like options", TlsMode::Require, tricky},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        RogueServer rogue;
        ConnectionSettings s = toRogue(rogue);
        s.tlsMode = c.mode;
        s.tlsRootCert = c.caFile;
        const std::optional<QString> message = openFails(s);
        rogue.stop();
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->startsWith(advised(TlsFailure::NoTls, s))) << message->toStdString();
        EXPECT_FALSE(message->contains(kSecret));
        EXPECT_FALSE(rogue.sawStartup()) << "the client went on without TLS";
        EXPECT_FALSE(rogue.sawPasswordMessage());
        EXPECT_FALSE(rogue.received().contains(kSecret.toUtf8()));
    }
}

// The same server as the connection check of a workstation and dbseed meet it.
TEST(DecliningServer, TheCheckAndDbseedSayWhatToDo)
{
    RogueServer rogue;
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    const ConnectionSettings s = toRogue(rogue);
    {
        IniFile ini(config);
        const QString section = QStringLiteral("DB_Server");
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("Engine"), QStringLiteral("postgresql")));
        ASSERT_TRUE(ini.writeInt(section, QStringLiteral("Port"), s.port));
        for (const auto &[key, value] :
             {std::pair{QStringLiteral("host"), s.host}, std::pair{QStringLiteral("UserName"), s.userName},
              std::pair{QStringLiteral("Password"), s.password},
              std::pair{QStringLiteral("DatabaseName"), s.databaseName}})
            ASSERT_TRUE(ini.writeString(section, key, encodeCredential(value)));
    }
    QString text;
    EXPECT_FALSE(checkConnection(config, text));
    EXPECT_TRUE(text.startsWith(advised(TlsFailure::NoTls, s))) << text.toStdString();

    // dbseed may create a missing database; a server that cannot prove itself is not asked
    // again through its maintenance database, and the message is the same one.
    dbseed::SeedOptions o;
    o.target = s;
    o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
    dbseed::Seeder seeder([](const QString &) {});
    EXPECT_FALSE(seeder.run(o));
    EXPECT_TRUE(seeder.error().startsWith(advised(TlsFailure::NoTls, s))) << seeder.error().toStdString();
    EXPECT_EQ(seeder.error().count(QStringLiteral("不能连接数据库")), 1) << seeder.error().toStdString();
    rogue.stop();
    EXPECT_FALSE(rogue.sawPasswordMessage());
    EXPECT_FALSE(rogue.received().contains(kSecret.toUtf8()));
}

// A server with TLS that checks the password by md5, or not at all, gives no channel
// binding: refused, with the remedy.
TEST(FixtureServer, RolesWithoutScramAreRefused)
{
    test::PgServer &pg = test::PgServer::instance();
    for (const QString &role : {pg.md5User(), pg.trustUser()}) {
        SCOPED_TRACE(role.toStdString());
        ConnectionSettings s = toFixture();
        s.userName = role;
        const std::optional<QString> message = openFails(s);
        ASSERT_TRUE(message.has_value()) << "a role without SCRAM got in";
        EXPECT_TRUE(message->startsWith(advised(TlsFailure::NoScram, s))) << message->toStdString();
        EXPECT_FALSE(message->contains(pg.password()));
    }
}

TEST(FixtureServer, CertificateChecksPassWithTheRightCaAndHostOnly)
{
    test::PgServer &pg = test::PgServer::instance();
    QTemporaryDir dir;
    const QString right = pg.certificateFile();
    const QString stranger = strangerCertificate(dir);
    const QString tricky = trickyCopyOfCertificate(dir);
    const QString notACertificate = dir.filePath(QStringLiteral("notes.txt"));
    test::writeFile(notACertificate, "the CA file is on the server\n");
    // No ~/.postgresql/root.crt to fall back on.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    struct Case {
        const char *label;
        TlsMode mode;
        QString host;
        QString caFile;
        std::optional<TlsFailure> failure;
    };
    const Case cases[] = {
        {"require, no CA file", TlsMode::Require, pg.host(), {}, std::nullopt},
        {"verify-full, the server's CA", TlsMode::VerifyFull, pg.host(), right, std::nullopt},
        {"verify-ca, the server's CA", TlsMode::VerifyCa, pg.host(), right, std::nullopt},
        {"verify-full, the CA under a name with blanks and quotes", TlsMode::VerifyFull, pg.host(), tricky,
         std::nullopt},
        {"verify-full, a name the certificate lacks", TlsMode::VerifyFull, QStringLiteral("localhost"), right,
         TlsFailure::HostName},
        {"verify-ca, the same name: the CA is all it checks", TlsMode::VerifyCa, QStringLiteral("localhost"), right,
         std::nullopt},
        {"verify-full, another CA", TlsMode::VerifyFull, pg.host(), stranger, TlsFailure::Certificate},
        {"verify-ca, another CA", TlsMode::VerifyCa, pg.host(), stranger, TlsFailure::Certificate},
        {"require, another CA: a CA file given is checked", TlsMode::Require, pg.host(), stranger,
         TlsFailure::Certificate},
        {"verify-full without a CA file", TlsMode::VerifyFull, pg.host(), {}, TlsFailure::NoCaFile},
        {"verify-full, a CA file that holds no certificate", TlsMode::VerifyFull, pg.host(), notACertificate,
         TlsFailure::NoCaFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ConnectionSettings s = toFixture();
        s.host = c.host;
        s.tlsMode = c.mode;
        s.tlsRootCert = c.caFile;
        const std::optional<QString> message = openFails(s);
        if (!c.failure) {
            EXPECT_FALSE(message.has_value()) << message.value_or(QString()).toStdString();
            continue;
        }
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->startsWith(advised(*c.failure, s))) << message->toStdString();
    }
    qputenv("HOME", oldHome);
}

// ----- the options handed to libpq ---------------------------------------------------------

namespace {

std::string shown(const std::map<QString, QString> &keys)
{
    QStringList lines;
    for (const auto &[key, value] : keys)
        lines.append(key + QLatin1Char('=') + value);
    return lines.join(QLatin1Char('\n')).toStdString();
}

// What libpq reads from the options as the driver hands them on (each ';' a blank): every
// keyword set, with its value.
std::string parsedByLibpq(const QString &options)
{
    QString text = options;
    text.replace(QLatin1Char(';'), QLatin1Char(' '));
    char *error = nullptr;
    PQconninfoOption *parsed = PQconninfoParse(text.toUtf8().constData(), &error);
    std::map<QString, QString> out;
    EXPECT_NE(parsed, nullptr) << (error ? error : "");
    if (error)
        PQfreemem(error);
    for (PQconninfoOption *o = parsed; o && o->keyword; ++o) {
        if (o->val)
            out[QString::fromUtf8(o->keyword)] = QString::fromUtf8(o->val);
    }
    PQconninfoFree(parsed);
    return shown(out);
}

} // namespace

TEST(TlsOptions, EveryValueReachesLibpqAsItselfAndAddsNothing)
{
    QTemporaryDir dir;
    const QString tricky = trickyCopyOfCertificate(dir);
    const QString backslash = dir.filePath(QStringLiteral("back\\slash.crt"));
    ASSERT_TRUE(QFile::copy(tricky, backslash));
    struct Case {
        TlsMode mode;
        QString caFile;
        QString sslmode;
    };
    const Case cases[] = {
        {TlsMode::Require, {}, QStringLiteral("require")},
        {TlsMode::VerifyCa, tricky, QStringLiteral("verify-ca")},
        {TlsMode::VerifyFull, backslash, QStringLiteral("verify-full")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sslmode.toStdString());
        ConnectionSettings s;
        s.engine = Engine::PostgreSql;
        s.tlsMode = c.mode;
        s.tlsRootCert = c.caFile;
        const TlsOptions tls = postgresTlsOptions(s);
        ASSERT_TRUE(tls.refusal.isEmpty()) << tls.refusal.toStdString();
        std::map<QString, QString> expected{{QStringLiteral("sslmode"), c.sslmode},
                                            {QStringLiteral("channel_binding"), QStringLiteral("require")}};
        if (!c.caFile.isEmpty())
            expected[QStringLiteral("sslrootcert")] = c.caFile;
        EXPECT_EQ(parsedByLibpq(tls.options), shown(expected));
    }
}

TEST(TlsOptions, ACaFileThatCannotBeHandedOnIsRefusedBeforeConnecting)
{
    QTemporaryDir dir;
    const QString semicolon = dir.filePath(QStringLiteral("ca;x.crt"));
    test::writeFile(semicolon, "not read");
    struct Case {
        QString caFile;
        QString says;
    };
    const Case cases[] = {
        {semicolon, QStringLiteral("分号")},
        {dir.filePath(QStringLiteral("missing.crt")), QStringLiteral("找不到 CA 文件")},
        {dir.path(), QStringLiteral("找不到 CA 文件")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caFile.toStdString());
        RogueServer rogue;
        ConnectionSettings s = toRogue(rogue);
        s.tlsMode = TlsMode::VerifyFull;
        s.tlsRootCert = c.caFile;
        EXPECT_TRUE(postgresTlsOptions(s).refusal.contains(c.says)) << postgresTlsOptions(s).refusal.toStdString();
        const std::optional<QString> message = openFails(s);
        rogue.stop();
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->contains(c.says)) << message->toStdString();
        EXPECT_TRUE(rogue.received().isEmpty()) << "it connected all the same";
    }
}

// libpq's words for each refusal, as it writes them in English and in its Chinese
// translation, followed by whatever the driver adds.
TEST(TlsFailure, LibpqMessagesAreRecognisedInEitherLanguage)
{
    const QString at = QStringLiteral("Unable to connect: connection to server at \"10.0.0.5\", port 5432 failed: ");
    const std::pair<QString, std::optional<TlsFailure>> cases[] = {
        {at + QStringLiteral("server does not support SSL, but SSL was required\n"), TlsFailure::NoTls},
        {at + QStringLiteral("服务器不支持 SSL, 但是要求使用 SSL\n"), TlsFailure::NoTls},
        {at + QStringLiteral("channel binding required, but SSL not in use\n"), TlsFailure::NoTls},
        {at + QStringLiteral("channel binding required but not supported by server's authentication request\n"),
         TlsFailure::NoScram},
        {at + QStringLiteral("服务器的身份验证请求需要但不支持通道绑定\n"), TlsFailure::NoScram},
        {at + QStringLiteral("channel binding required, but server authenticated client without channel binding\n"),
         TlsFailure::NoScram},
        {at + QStringLiteral("需要通道绑定，但服务器验证的客户端没有通道绑定\n"), TlsFailure::NoScram},
        {at + QStringLiteral("channel binding is required, but server did not offer an authentication method that "
                             "supports channel binding\n"),
         TlsFailure::NoScram},
        {at + QStringLiteral("需要通道绑定，但服务器未提供支持通道绑定的身份验证方法\n"), TlsFailure::NoScram},
        {at + QStringLiteral("SSL error: certificate verify failed\n"), TlsFailure::Certificate},
        {at + QStringLiteral("SSL 错误: certificate verify failed\n"), TlsFailure::Certificate},
        {at + QStringLiteral("server certificate for \"db1\" does not match host name \"10.0.0.5\"\n"),
         TlsFailure::HostName},
        {at + QStringLiteral("server certificate for \"db1\" (and 2 other names) does not match host name \"x\"\n"),
         TlsFailure::HostName},
        {at + QStringLiteral("\"db1\"的服务器证书与主机名不匹配\"10.0.0.5\"\n"), TlsFailure::HostName},
        {at + QStringLiteral("root certificate file \"/home/a/.postgresql/root.crt\" does not exist\nEither provide "
                             "the file or change sslmode to disable server certificate verification.\n"),
         TlsFailure::NoCaFile},
        {at + QStringLiteral("根认证文件\"/home/a/.postgresql/root.crt\"不存在\n"), TlsFailure::NoCaFile},
        {at + QStringLiteral("could not read root certificate file \"/etc/ca.crt\": no start line\n"),
         TlsFailure::NoCaFile},
        // Failures that are no matter of encryption.
        {at + QStringLiteral("FATAL:  password authentication failed for user \"studio\"\n"), std::nullopt},
        {at + QStringLiteral("Connection refused\n\tIs the server running on that host and accepting TCP/IP "
                             "connections?\n"),
         std::nullopt},
        {at + QStringLiteral("FATAL:  database \"pebbledb\" does not exist\n"), std::nullopt},
        {at + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user \"studio\", database "
                             "\"pebbledb\", SSL encryption\n"),
         std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(tlsFailure(text), expected);
    }
}

// ----- Config.ini and dbseed -----------------------------------------------------------------

TEST(TlsSettings, ConfigIniKeysParse)
{
    QTemporaryDir dir;
    struct Case {
        QByteArray lines;            // of [DB_Server]
        std::optional<TlsMode> mode; // nullopt: refused
        QString caFile;
    };
    const Case cases[] = {
        {"Engine=postgresql\r\n", TlsMode::Require, {}},
        {"SSLMode=\r\n", TlsMode::Require, {}},
        {"SSLMode=require\r\n", TlsMode::Require, {}},
        {"sslmode = Verify-Full\r\nSSLRootCert=/etc/studiodesk/ca.crt\r\n", TlsMode::VerifyFull,
         QStringLiteral("/etc/studiodesk/ca.crt")},
        {"SSLMode=verify-ca\r\nsslrootcert=ca dir/server's ca.crt\r\n", TlsMode::VerifyCa,
         QStringLiteral("ca dir/server's ca.crt")},
        {"SSLMode=disable\r\n", std::nullopt, {}},
        {"SSLMode=prefer\r\n", std::nullopt, {}},
        {"SSLMode=allow\r\n", std::nullopt, {}},
        {"SSLMode=verify_full\r\n", std::nullopt, {}},
    };
    const QString path = dir.filePath(QStringLiteral("Config.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        test::writeFile(path, "[DB_Server]\r\n" + c.lines);
        const ConnectionSettings s = readConnectionSettings(IniFile(path));
        EXPECT_EQ(s.tlsRootCert, c.caFile);
        if (c.mode) {
            EXPECT_EQ(s.tlsMode, *c.mode);
            EXPECT_TRUE(s.settingsError.isEmpty()) << s.settingsError.toStdString();
            continue;
        }
        EXPECT_TRUE(s.settingsError.contains(QStringLiteral("SSLMode"))) << s.settingsError.toStdString();
        EXPECT_TRUE(s.settingsError.contains(tlsModeNames())) << s.settingsError.toStdString();
        // Refused, not weakened: the connection is not even tried.
        RogueServer rogue;
        ConnectionSettings attempt = s;
        attempt.host = QStringLiteral("127.0.0.1");
        attempt.port = rogue.port();
        attempt.engine = Engine::PostgreSql;
        const std::optional<QString> message = openFails(attempt);
        rogue.stop();
        ASSERT_TRUE(message.has_value());
        EXPECT_TRUE(message->contains(s.settingsError));
        EXPECT_TRUE(rogue.received().isEmpty());
    }
}

TEST(TlsSettings, DbseedOptionsSetTheModeAndTheCaFile)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    test::writeFile(config, "[DB_Server]\r\nEngine=postgresql\r\nSSLMode=verify-full\r\nSSLRootCert=ca.crt\r\n");
    const QString bad = dir.filePath(QStringLiteral("Bad.ini"));
    test::writeFile(bad, "[DB_Server]\r\nEngine=postgresql\r\nSSLMode=disable\r\n");
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        std::optional<TlsMode> mode; // nullopt: refused
        QString caFile;
    };
    const Case cases[] = {
        {{QStringLiteral("--engine"), QStringLiteral("postgresql")}, TlsMode::Require, {}},
        {{QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--sslmode"),
          QStringLiteral("verify-full"), QStringLiteral("--sslrootcert"), QStringLiteral("certs/ca.crt")},
         TlsMode::VerifyFull,
         QDir(here).filePath(QStringLiteral("certs/ca.crt"))},
        {{QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--sslmode"),
          QStringLiteral("disable")},
         std::nullopt,
         {}},
        {{QStringLiteral("--engine"), QStringLiteral("postgresql"), QStringLiteral("--sslmode"), QString()},
         std::nullopt,
         {}},
        // A Config.ini's CA file lies beside it, as its SQLite file does.
        {{QStringLiteral("--config"), config}, TlsMode::VerifyFull, dir.filePath(QStringLiteral("ca.crt"))},
        {{QStringLiteral("--config"), bad}, std::nullopt, {}},
        {{QStringLiteral("--config"), bad, QStringLiteral("--sslmode"), QStringLiteral("verify-ca")},
         TlsMode::VerifyCa,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const dbseed::ParsedArguments parsed =
            dbseed::parseArguments(QStringList{QStringLiteral("dbseed")} + c.arguments, {}, dir.path());
        if (!c.mode) {
            EXPECT_TRUE(parsed.error.contains(tlsModeNames())) << parsed.error.toStdString();
            continue;
        }
        ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        EXPECT_EQ(parsed.options.target.tlsMode, *c.mode);
        EXPECT_EQ(parsed.options.target.tlsRootCert, c.caFile);
        EXPECT_EQ(parsed.options.writeTls, c.arguments.contains(QStringLiteral("--sslmode")) ||
                                               c.arguments.contains(QStringLiteral("--sslrootcert")));
    }
}

// dbseed writes the checks it connected with into the Config.ini it writes when they are
// given, and leaves the file's own otherwise; the workstation connects with what is there.
TEST(TlsSettings, DbseedWritesTheKeysWhenGivenAndTheWorkstationUsesThem)
{
    test::PgServer &pg = test::PgServer::instance();
    QTemporaryDir dir;
    const QString database = pg.createDatabase();
    const QString config = dir.filePath(QStringLiteral("Config.ini"));
    const QString ca = pg.certificateFile();
    struct Case {
        const char *label;
        TlsMode mode;
        QString caFile;
        bool given;
        // Then in the file:
        QString writtenMode;
        TlsMode readMode;
        QString readCaFile;
    };
    const Case cases[] = {
        {"verify-full", TlsMode::VerifyFull, ca, true, QStringLiteral("verify-full"), TlsMode::VerifyFull, ca},
        {"verify-ca, not given: the file keeps its keys", TlsMode::VerifyCa, ca, false, QStringLiteral("verify-full"),
         TlsMode::VerifyFull, ca},
        {"require, given: the file gets it",
         TlsMode::Require,
         {},
         true,
         QStringLiteral("require"),
         TlsMode::Require,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        dbseed::SeedOptions o;
        o.task = &c == cases ? dbseed::Task::Create : dbseed::Task::Connect;
        o.target = toFixture();
        o.target.databaseName = database;
        o.target.tlsMode = c.mode;
        o.target.tlsRootCert = c.caFile;
        o.templatePath = test::sourcePath(QStringLiteral("dbseed/pebbledb.bak"));
        o.configPath = config;
        o.writeTls = c.given;
        dbseed::Seeder seeder([](const QString &) {});
        ASSERT_TRUE(seeder.run(o)) << seeder.error().toStdString();

        const IniFile ini(config);
        EXPECT_EQ(ini.readString(QStringLiteral("DB_Server"), QStringLiteral("SSLMode")), c.writtenMode);
        const ConnectionSettings read = readConnectionSettings(ini);
        EXPECT_EQ(read.tlsMode, c.readMode);
        EXPECT_EQ(read.tlsRootCert, c.readCaFile);
        QString text;
        EXPECT_TRUE(checkConnection(config, text)) << text.toStdString();
    }
    pg.dropDatabase(database);
}
