#include "tests/support/pgserver.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using sd::test::PgServer;

// A named QPSQL connection that is removed again when the object goes away.
class Connection final {
public:
    explicit Connection(const QString &database) : m_name(QStringLiteral("pgserver_test_%1").arg(++s_counter))
    {
        const PgServer &server = PgServer::instance();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(server.host());
        db.setPort(server.port());
        db.setUserName(server.superUser());
        db.setPassword(server.password());
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
        m_opened = db.open();
        m_openError = db.lastError().text();
    }
    ~Connection()
    {
        database().close();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool opened() const { return m_opened; }
    QString openError() const { return m_openError; }

    // The result of a one-row, one-column query, or an invalid QVariant with `error` set.
    QVariant scalar(const QString &sql, QString *error = nullptr) const
    {
        QSqlQuery query(database());
        if (query.exec(sql) && query.next())
            return query.value(0);
        if (error != nullptr)
            *error = query.lastError().text();
        return {};
    }

private:
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    static inline int s_counter = 0;
    QString m_name;
    bool m_opened = false;
    QString m_openError;
};

class PgServerTest : public ::testing::Test {
protected:
    // A server that cannot start throws here, which fails the test.
    void SetUp() override { m_server = &PgServer::instance(); }

    PgServer *m_server = nullptr;
};

TEST_F(PgServerTest, DatabasesAreSeparateAndDropDisconnectsClients)
{
    ASSERT_TRUE(m_server->isRunning());
    const QString first = m_server->createDatabase();
    const QString second = m_server->createDatabase();
    EXPECT_NE(first, second);

    {
        Connection connection(first);
        ASSERT_TRUE(connection.opened()) << connection.openError().toStdString();
        EXPECT_EQ(connection.scalar(QStringLiteral("select current_database()")).toString(), first);
        EXPECT_TRUE(connection.scalar(QStringLiteral("select localtimestamp")).toDateTime().isValid());

        // The connection is still open: the drop must end it, not fail.
        m_server->dropDatabase(first);
        QString error;
        EXPECT_FALSE(connection.scalar(QStringLiteral("select 1"), &error).isValid());
    }
    m_server->dropDatabase(second);
    m_server->dropDatabase(second); // already gone: nothing to do

    Connection gone(second);
    EXPECT_FALSE(gone.opened());
}

TEST_F(PgServerTest, StopBreaksOpenConnectionsAndStartRestoresService)
{
    const QString database = m_server->createDatabase();
    const int port = m_server->port();
    {
        Connection connection(database);
        ASSERT_TRUE(connection.opened()) << connection.openError().toStdString();
        ASSERT_EQ(connection.scalar(QStringLiteral("select 1")).toInt(), 1);

        m_server->stop();
        EXPECT_FALSE(m_server->isRunning());
        QString error;
        EXPECT_FALSE(connection.scalar(QStringLiteral("select localtimestamp"), &error).isValid());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_THROW(m_server->createDatabase(), std::runtime_error);

        m_server->start();
    }
    EXPECT_TRUE(m_server->isRunning());
    EXPECT_EQ(m_server->port(), port);

    Connection fresh(database);
    ASSERT_TRUE(fresh.opened()) << fresh.openError().toStdString();
    EXPECT_TRUE(fresh.scalar(QStringLiteral("select localtimestamp")).toDateTime().isValid());
    m_server->dropDatabase(database);
}

} // namespace
