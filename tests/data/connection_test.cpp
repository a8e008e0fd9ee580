#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/wallclock.h"
#include "tests/support/enginefixture.h"
#include "tests/support/pgserver.h"
#include "tests/support/testfiles.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace sd::data;
using sd::test::EngineTest;

namespace {

DatabaseError::Kind openError(const ConnectionSettings &settings)
{
    Database db(QStringLiteral("probe"));
    try {
        db.open(settings);
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("不能连接数据库"))) << e.message().toStdString();
        EXPECT_FALSE(db.isOpen());
        return e.kind();
    }
    ADD_FAILURE() << "the connection opened";
    return DatabaseError::Kind::Statement;
}

} // namespace

TEST(SqliteConnection, MissingOrForeignFilesFailWithoutBeingCreated)
{
    QTemporaryDir dir;
    ConnectionSettings s;
    s.databaseName = dir.filePath(QStringLiteral("absent.db"));
    EXPECT_EQ(openError(s), DatabaseError::Kind::ConnectFailed);
    EXPECT_FALSE(QFileInfo::exists(s.databaseName));

    s.databaseName.clear();
    EXPECT_EQ(openError(s), DatabaseError::Kind::ConnectFailed);

    s.databaseName = dir.filePath(QStringLiteral("not a database.db"));
    sd::test::writeFile(s.databaseName, QByteArray(4096, 'x'));
    EXPECT_EQ(openError(s), DatabaseError::Kind::ConnectFailed);
}

TEST(PostgresConnection, UnreachableServerOrBadCredentialsFailQuickly)
{
    auto &pg = sd::test::PgServer::instance();
    ConnectionSettings s;
    s.engine = Engine::PostgreSql;
    s.host = pg.host();
    s.userName = pg.superUser();
    s.password = pg.password();

    // A port where nothing listens.
    s.port = 1;
    s.databaseName = QStringLiteral("postgres");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(openError(s), DatabaseError::Kind::ConnectFailed);
    EXPECT_LT(timer.elapsed(), 6000);

    // Characters that would change a spliced connection string stay inside the value.
    s.port = pg.port();
    for (const QString &name : {QStringLiteral("x' dbname='postgres"), QStringLiteral("postgres; host=nowhere"),
                                QStringLiteral("nosuchdb")}) {
        s.databaseName = name;
        EXPECT_EQ(openError(s), DatabaseError::Kind::ConnectFailed) << name.toStdString();
    }
    s.databaseName = QStringLiteral("postgres");
    s.userName = QStringLiteral("postgres' password='x");
    EXPECT_EQ(openError(s), DatabaseError::Kind::ConnectFailed);
}

TEST(PostgresConnection, ALostServerIsReportedAsLostAndReconnectWorks)
{
    auto &pg = sd::test::PgServer::instance();
    ConnectionSettings s;
    s.engine = Engine::PostgreSql;
    s.host = pg.host();
    s.port = pg.port();
    s.userName = pg.superUser();
    s.password = pg.password();
    s.databaseName = QStringLiteral("postgres");
    Database db(QStringLiteral("lost"));
    db.open(s);
    ASSERT_TRUE(db.serverNow().isValid());

    pg.stop();
    try {
        db.serverNow();
        ADD_FAILURE() << "a query on a stopped server succeeded";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::ConnectionLost) << e.message().toStdString();
        EXPECT_TRUE(e.isConnectionLost());
    }
    EXPECT_THROW(db.reopen(), DatabaseError);

    pg.start();
    db.reopen();
    EXPECT_TRUE(db.serverNow().isValid());
}

class ConnectionTest : public EngineTest {};

TEST_P(ConnectionTest, ServerClockIsLocalTimeToTheSecond)
{
    const QDateTime now = db().serverNow();
    ASSERT_TRUE(now.isValid());
    EXPECT_EQ(now.time().msec(), 0);
    // A reading, as stored dates are: it compares with the workstation's clock as that reads.
    EXPECT_EQ(now.timeSpec(), Qt::UTC);
    EXPECT_LT(std::abs(now.secsTo(wallClockNow())), 60);
}

TEST_P(ConnectionTest, StatementErrorsAreNotConnectionLosses)
{
    try {
        db().select(QStringLiteral("SELECT no_such_column FROM t_orders"));
        ADD_FAILURE() << "a bad statement succeeded";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::Statement);
        EXPECT_FALSE(e.isConnectionLost());
    }
    // The connection is still usable afterwards.
    EXPECT_TRUE(db().serverNow().isValid());
}

SD_INSTANTIATE_ENGINES(ConnectionTest);
