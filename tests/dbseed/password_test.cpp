#include "common/passwordhash.h"
#include "dbseed/options.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/statements.h"
#include "tests/support/staffpasswords.h"
#include "tests/support/testpaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

// The administrators' first password reaches dbseed on its standard input, where no other
// user of the computer can read it: piped by the installer, typed on a terminal by a user.

using namespace sd;
using namespace sd::dbseed;

namespace {

QString program()
{
    return test::binaryPath(QStringLiteral("dbseed/dbseed"));
}

TEST(AdminPasswordOption, ComesAloneAndOnlyForANewDatabase)
{
    const QString self = QStringLiteral("dbseed");
    const auto parse = [&](const QStringList &arguments) {
        return parseArguments(QStringList{self} + arguments, {}, {});
    };
    const ParsedArguments plain = parse({QStringLiteral("--database"), QStringLiteral("x.db")});
    EXPECT_FALSE(plain.adminPasswordFromStdin);
    EXPECT_FALSE(plain.waitForEnter);
    const ParsedArguments both = parse({QStringLiteral("--admin-password-stdin"), QStringLiteral("--wait-for-enter")});
    ASSERT_TRUE(both.error.isEmpty()) << both.error.toStdString();
    EXPECT_TRUE(both.adminPasswordFromStdin);
    EXPECT_TRUE(both.waitForEnter);
    EXPECT_FALSE(both.options.adminPassword); // read later, from the input

    for (const QStringList &refused :
         {QStringList{QStringLiteral("--admin-password-stdin"), QStringLiteral("--admin-password"),
                      QStringLiteral("x")},
          QStringList{QStringLiteral("--admin-password-stdin"), QStringLiteral("--backup"), QStringLiteral("a.bak")},
          QStringList{QStringLiteral("--admin-password-stdin"), QStringLiteral("--restore"),
                      QStringLiteral("a.bak")}}) {
        const ParsedArguments parsed = parse(refused);
        EXPECT_FALSE(parsed.error.isEmpty()) << refused.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(parsed.error.contains(QStringLiteral("--admin-password-stdin"))) << parsed.error.toStdString();
    }
}

TEST(AdminPasswordOption, TheFirstLineOfThePipedInputIsThePassword)
{
    const struct {
        const char *what;
        QByteArray input;
        QString password;
    } cases[] = {
        {"a line", QByteArray("店长2026\n"), QStringLiteral("店长2026")},
        {"a Windows line end", QByteArray("店长2026\r\n"), QStringLiteral("店长2026")},
        {"blanks are the password's own", QByteArray(" 带 空格 \n"), QStringLiteral(" 带 空格 ")},
        {"no line end", QByteArray("last"), QStringLiteral("last")},
        {"only the first line", QByteArray("first\nsecond\n"), QStringLiteral("first")},
        {"an empty line", QByteArray("\n"), QString()},
        {"no input at all", QByteArray(), QString()},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("pebbledb.db"));
        QProcess seed;
        seed.setProcessChannelMode(QProcess::MergedChannels);
        seed.start(program(), {QStringLiteral("--database"), file, QStringLiteral("--admin-password-stdin")});
        seed.write(c.input);
        seed.closeWriteChannel();
        ASSERT_TRUE(seed.waitForFinished(60000)) << c.what;
        const QString said = QString::fromUtf8(seed.readAll());
        ASSERT_EQ(seed.exitCode(), 0) << c.what << ": " << said.toStdString();
        // No prompt where nobody types.
        EXPECT_FALSE(said.contains(QStringLiteral("初始密码"))) << c.what;
        EXPECT_EQ(said.contains(QStringLiteral("没有密码")), c.password.isEmpty()) << c.what;
        for (const QString &stored : test::adminPasswordHashes(file)) {
            EXPECT_TRUE(passwordhash::verify(c.password, stored)) << c.what;
            if (!c.password.isEmpty()) {
                EXPECT_FALSE(passwordhash::verify(QString(), stored)) << c.what;
            }
        }
    }
}

// dbseed on the far side of a pseudo-terminal, as in a terminal window: standard input and
// the error channel (where it asks) are the terminal.
class OnATerminal final {
public:
    explicit OnATerminal(const QStringList &arguments)
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(m_master, 0);
        EXPECT_EQ(::grantpt(m_master), 0);
        EXPECT_EQ(::unlockpt(m_master), 0);
        const QByteArray follower = ::ptsname(m_master);
        m_process.setChildProcessModifier([follower] {
            ::setsid();
            const int fd = ::open(follower.constData(), O_RDWR);
            ::ioctl(fd, TIOCSCTTY, 0);
            ::dup2(fd, STDIN_FILENO);
            ::dup2(fd, STDERR_FILENO);
        });
        m_process.start(program(), arguments);
        EXPECT_TRUE(m_process.waitForStarted(60000));
    }
    ~OnATerminal()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(60000);
        }
        ::close(m_master);
    }
    OnATerminal(const OnATerminal &) = delete;
    OnATerminal &operator=(const OnATerminal &) = delete;

    // What the terminal showed until `text` appeared (or the generous bound passed).
    bool waitFor(const QString &text)
    {
        const QDeadlineTimer bound(60000);
        while (!m_shown.contains(text) && !bound.hasExpired()) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN) != 0) {
                char buffer[512];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n <= 0)
                    break;
                m_shown += QString::fromUtf8(buffer, n);
            }
        }
        return m_shown.contains(text);
    }
    void type(const QByteArray &keys)
    {
        EXPECT_EQ(::write(m_master, keys.constData(), size_t(keys.size())), keys.size());
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    int end()
    {
        EXPECT_TRUE(m_process.waitForFinished(60000));
        return m_process.exitCode();
    }
    const QString &shown() const { return m_shown; }

private:
    int m_master = -1;
    QProcess m_process;
    QString m_shown;
};

TEST(AdminPasswordOption, OnATerminalItIsAskedTwiceAndNotShown)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pebbledb.db"));
    const QStringList arguments{QStringLiteral("--database"), file, QStringLiteral("--admin-password-stdin"),
                                QStringLiteral("--wait-for-enter")};
    {
        // Typed differently: nothing is made.
        OnATerminal terminal(arguments);
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("初始密码"))) << terminal.shown().toStdString();
        terminal.type("secret-1\n");
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("再输入一次"))) << terminal.shown().toStdString();
        terminal.type("secret-2\n");
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("按回车键关闭"))) << terminal.shown().toStdString();
        EXPECT_TRUE(terminal.running()); // the terminal stays until its reader is done
        terminal.type("\n");
        EXPECT_EQ(terminal.end(), 2);
        EXPECT_TRUE(terminal.shown().contains(QStringLiteral("不一样"))) << terminal.shown().toStdString();
        EXPECT_FALSE(terminal.shown().contains(QStringLiteral("secret"))) << terminal.shown().toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
    {
        OnATerminal terminal(arguments);
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("初始密码"))) << terminal.shown().toStdString();
        terminal.type("店长2026\n");
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("再输入一次"))) << terminal.shown().toStdString();
        terminal.type("店长2026\n");
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("按回车键关闭"))) << terminal.shown().toStdString();
        terminal.type("\n");
        EXPECT_EQ(terminal.end(), 0);
        EXPECT_FALSE(terminal.shown().contains(QStringLiteral("店长2026"))) << terminal.shown().toStdString();
    }
    for (const QString &stored : test::adminPasswordHashes(file))
        EXPECT_TRUE(passwordhash::verify(QStringLiteral("店长2026"), stored));
}

// The name that confirms a replacement is typed at the terminal, as the question says.
TEST(ReplaceConfirmation, OnATerminalTheDatabasesNameIsTyped)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pebbledb.db"));
    {
        QProcess made;
        made.start(program(), {QStringLiteral("--database"), file, QStringLiteral("--demo"), QStringLiteral("3")});
        ASSERT_TRUE(made.waitForFinished(60000));
        ASSERT_EQ(made.exitCode(), 0) << made.readAllStandardError().toStdString();
    }
    const QStringList arguments{QStringLiteral("--database"), file, QStringLiteral("--force")};
    const auto backups = [&dir] { return QDir(dir.path()).entryList({QStringLiteral("*.bak")}, QDir::Files); };
    {
        OnATerminal terminal(arguments);
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("确认请输入数据库名 pebbledb.db")))
            << terminal.shown().toStdString();
        terminal.type("pebbledb\n");
        EXPECT_EQ(terminal.end(), 1);
        EXPECT_TRUE(backups().isEmpty());
    }
    {
        OnATerminal terminal(arguments);
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("3 个订单"))) << terminal.shown().toStdString();
        ASSERT_TRUE(terminal.waitFor(QStringLiteral("确认请输入数据库名"))) << terminal.shown().toStdString();
        terminal.type("pebbledb.db\n");
        EXPECT_EQ(terminal.end(), 0) << terminal.shown().toStdString();
    }
    EXPECT_EQ(backups().size(), 1);
}

} // namespace
