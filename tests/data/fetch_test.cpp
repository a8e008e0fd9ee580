// The rows select() reads straight from the driver's result must be what the driver itself
// hands out through QSqlQuery, converted by the dialect: same types, same values, on the
// first row (which comes through the driver) and on every later one.

#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include "studiodesk/data/database.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/resultreader.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/unreadable.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

using namespace sd;
using namespace sd::data;

namespace {

// A statement that fails on a later row, not when it starts: 1/0 on SQLite is NULL, so the
// failure is a cast on PostgreSQL and an overflow check on SQLite.
QString failingOnItsSecondRow(Engine engine)
{
    return engine == Engine::PostgreSql
               ? QStringLiteral("SELECT dwid, CAST(CASE WHEN dwid > (SELECT min(dwid) FROM t_orders) "
                                "THEN 'no number' ELSE '1' END AS integer) AS n FROM t_orders ORDER BY dwid")
               : QStringLiteral("SELECT dwid, CASE WHEN dwid > (SELECT min(dwid) FROM t_orders) "
                                "THEN abs(-9223372036854775807 - 1) ELSE 1 END AS n FROM t_orders ORDER BY dwid");
}

class FetchTest : public test::EngineTest {
protected:
    // The rows of `sql` as QSqlQuery gives them on a connection of its own, each value
    // converted as the data layer converts the columns `table` knows.
    RecordList throughQSqlQuery(const QString &sql, const Table *table)
    {
        const QString name = QStringLiteral("fetch-reference");
        RecordList rows;
        {
            QSqlDatabase raw = QSqlDatabase::addDatabase(
                engine() == Engine::PostgreSql ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), name);
            raw.setNumericalPrecisionPolicy(QSql::HighPrecision);
            raw.setDatabaseName(settings().databaseName);
            raw.setHostName(settings().host);
            raw.setPort(settings().port);
            raw.setUserName(settings().userName);
            raw.setPassword(settings().password);
            EXPECT_TRUE(raw.open()) << raw.lastError().text().toStdString();
            QSqlQuery q(raw);
            q.setForwardOnly(true);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            const Dialect dialect(engine());
            QStringList names;
            for (int i = 0; i < q.record().count(); ++i)
                names.append(q.record().fieldName(i));
            const auto columns = std::make_shared<const Columns>(names, table);
            while (q.next()) {
                QList<QVariant> values;
                for (int i = 0; i < names.size(); ++i) {
                    const QVariant v = q.value(i);
                    const Column *c = table ? table->column(names.at(i)) : nullptr;
                    values.append(c ? dialect.fromSql(c->type, v) : (v.isNull() ? QVariant() : v));
                }
                rows.append(Record(columns, values));
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    void expectSameRows(const QString &sql, const Table *table)
    {
        const RecordList expected = throughQSqlQuery(sql, table);
        const RecordList got = db().select(sql, {}, table);
        ASSERT_EQ(got.size(), expected.size());
        ASSERT_FALSE(got.isEmpty());
        for (qsizetype r = 0; r < got.size(); ++r) {
            ASSERT_EQ(got[r].columns().names(), expected[r].columns().names());
            for (int c = 0; c < got[r].columns().size(); ++c) {
                const QVariant &a = got[r].values().at(c);
                const QVariant &b = expected[r].values().at(c);
                const std::string where =
                    "row " + std::to_string(r) + ", " + got[r].columns().names().at(c).toStdString();
                EXPECT_EQ(a.metaType(), b.metaType()) << where << ": " << a.typeName() << " / " << b.typeName();
                EXPECT_EQ(a, b) << where << ": " << a.toString().toStdString() << " / " << b.toString().toStdString();
            }
        }
    }
};

TEST_P(FetchTest, EveryRowAsTheDriverGivesIt)
{
    const QDateTime noon(QDate(2024, 2, 29), QTime(12, 30, 15));
    // Rows alike and unlike, NULLs among them, and enough repeats and uniques for the
    // values shared between rows to be both looked up and given up.
    for (int i = 0; i < 300; ++i) {
        QVariantMap order{{QStringLiteral("folder_dwid"), 31 + i % 3},
                          {QStringLiteral("status"), i % 2 ? 30 : 60},
                          {QStringLiteral("baby_name"), i % 7 ? QStringLiteral("小明") : QStringLiteral("Ann \\ 100%")},
                          {QStringLiteral("baby_sex"), i % 2 ? QStringLiteral("男孩") : QStringLiteral("女孩")},
                          {QStringLiteral("tel"), QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0'))},
                          {QStringLiteral("jiage"), test::money(i % 5 ? "1234.56" : "-0.05")},
                          {QStringLiteral("birthday"), QDateTime(QDate(2020, 1, 1 + i % 20), QTime(0, 0))},
                          {QStringLiteral("paishe_date"), noon.addSecs(i * 3607)}};
        if (i % 4 == 0)
            order.insert(QStringLiteral("remark"), QStringLiteral("带\t制表符\n和换行"));
        if (i % 3 == 0)
            order.insert(QStringLiteral("zhizuo_dwid"), i);
        test::insertOrder(db(), order);
    }
    expectSameRows(QStringLiteral("SELECT * FROM t_orders ORDER BY dwid"), &ordersTable());
    // Columns no table knows: the driver's own types.
    expectSameRows(QStringLiteral("SELECT dwid, dwid * 2 AS twice, 'x' AS lit, 1.5 AS f, NULL AS empty_one, "
                                  "count(*) OVER () AS n, baby_name AS name_as_is, paishe_date AS date_as_is "
                                  "FROM t_orders ORDER BY dwid"),
                   nullptr);
    expectSameRows(
        QStringLiteral("SELECT dwid, dwid * 2 AS twice, paishe_date AS date_as_is FROM t_orders ORDER BY dwid"),
        &ordersTable());
}

// Values another program wrote beyond the columns' types read as unreadable, with what was
// stored, on the direct road and the driver's alike: never as NULL or as a wrapped number.
TEST_P(FetchTest, AValueBeyondItsColumnsTypeReadsAsUnreadable)
{
    const bool pg = engine() == Engine::PostgreSql;
    // The program's own columns cannot hold these on the server; wider ones can.
    if (pg) {
        db().execute(QStringLiteral("ALTER TABLE t_orders ALTER COLUMN jiage TYPE numeric, "
                                    "ALTER COLUMN zhizuo_count TYPE bigint, ALTER COLUMN source TYPE numeric"));
    }
    const struct {
        const char *column;
        const char *value;
        const char *stored; // nullptr: read as a number
    } cases[] = {
        {"jiage", "1e60", pg ? "1000000000000000000000000000000000000000000000000000000000000" : "1e+60"},
        {"jiage", pg ? "92233720368547758.08" : "9223372036854775808.0",
         pg ? "92233720368547758.08" : "9223372036854776000"},
        {"jiage", pg ? "-92233720368547758.08" : "-9223372036854775808", nullptr},
        {"jiage", pg ? "0.125" : "0.5", pg ? "0.125" : "0.5"},
        {"zhizuo_count", "9000000000000000000", "9000000000000000000"},
        {"zhizuo_count", "2147483648", "2147483648"},
        {"zhizuo_count", "-2147483648", nullptr},
        {"source", "2.5", "2.5"},
        {"source", "7", nullptr},
    };
    QList<int> dwids;
    for (const auto &c : cases) {
        const int dwid = test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("x")}}).integer(u"dwid");
        db().execute(QStringLiteral("UPDATE t_orders SET %1 = %2 WHERE dwid = %3")
                         .arg(QLatin1String(c.column), QLatin1String(c.value))
                         .arg(dwid));
        dwids.append(dwid);
    }
    const QString sql = QStringLiteral("SELECT dwid, jiage, zhizuo_count, source FROM t_orders ORDER BY dwid");
    expectSameRows(sql, &ordersTable());
    const RecordList rows = db().select(sql, {}, &ordersTable());
    ASSERT_EQ(rows.size(), std::size(cases));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto &c = cases[i];
        const QVariant v = rows[i].value(QString::fromLatin1(c.column));
        EXPECT_EQ(isUnreadable(v), c.stored != nullptr) << c.column << " = " << c.value;
        if (c.stored)
            EXPECT_EQ(v.value<Unreadable>().stored.toStdString(), c.stored) << c.column << " = " << c.value;
        else
            EXPECT_FALSE(v.isNull()) << c.column << " = " << c.value;
    }
    EXPECT_EQ(rows[2].money(u"jiage"), Money::fromFen(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(rows[6].integer(u"zhizuo_count"), std::numeric_limits<int>::min());
    EXPECT_EQ(rows[8].integer(u"source"), 7);
}

TEST_P(FetchTest, AStatementWithRowsAndTheLayerAfterIt)
{
    // RETURNING reads its rows like a query; the connection stays usable afterwards.
    const RecordList inserted = db().select(
        QStringLiteral(
            "INSERT INTO t_folder (parent_dwid, folder_name, type, status, symbol) VALUES (3, 'a', 10, 10, 0), "
            "(3, 'b', 10, 10, 0) RETURNING dwid, folder_name"),
        {}, &folderTable());
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted[1].text(u"folder_name"), QStringLiteral("b"));
    EXPECT_TRUE(db().select(QStringLiteral("SELECT * FROM t_orders WHERE dwid < 0"), {}, &ordersTable()).isEmpty());
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_folder WHERE folder_name IN ('a', 'b')"))
                  .front()
                  .integer(u"n"),
              2);
}

TEST_P(FetchTest, AFailureWhileRowsComeIsADatabaseError)
{
    for (int i = 0; i < 3; ++i)
        test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("x")}});
    const QString sql = failingOnItsSecondRow(engine());
    EXPECT_THROW(db().select(sql), DatabaseError);
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 3);
}

QList<QVariantList> valuesOf(const RecordList &rows)
{
    QList<QVariantList> out;
    for (const Record &r : rows)
        out.append(r.values());
    return out;
}

TEST_P(FetchTest, ACursorGivesTheRowsOfOneSelectInPiecesOfAnySize)
{
    for (int i = 0; i < 40; ++i)
        test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("孩子%1").arg(i)},
                                 {QStringLiteral("jiage"), QVariant::fromValue(Money::fromFen(100 * i + 5))}});
    const QString sql = QStringLiteral("SELECT * FROM t_orders ORDER BY dwid");
    const QList<QVariantList> whole = valuesOf(db().select(sql, {}, &ordersTable()));
    ASSERT_EQ(whole.size(), 40);
    for (const int piece : {1, 2, 7, 39, 40, 41, 0}) {
        SCOPED_TRACE(piece);
        const std::unique_ptr<RowCursor> cursor = db().openCursor(sql, {}, &ordersTable());
        RecordList read;
        // The first row alone first: it comes through the driver, the rest from the engine.
        read += cursor->next(1);
        while (!cursor->atEnd()) {
            const RecordList rows = cursor->next(piece);
            ASSERT_TRUE(piece == 0 || rows.size() <= piece);
            ASSERT_FALSE(rows.isEmpty() && !cursor->atEnd());
            read += rows;
        }
        EXPECT_EQ(valuesOf(read), whole);
        EXPECT_TRUE(cursor->next(5).isEmpty());
    }
    const std::unique_ptr<RowCursor> none = db().openCursor(QStringLiteral("SELECT * FROM t_orders WHERE dwid < 0"));
    EXPECT_TRUE(none->next(10).isEmpty());
    EXPECT_TRUE(none->atEnd());
}

// The same value, a null text or blob told from an empty one.
void expectSameValue(const QVariant &a, const QVariant &b, const std::string &where)
{
    EXPECT_EQ(a.metaType(), b.metaType()) << where << ": " << a.typeName() << " / " << b.typeName();
    EXPECT_EQ(a, b) << where << ": " << a.toString().toStdString() << " / " << b.toString().toStdString();
    if (a.metaType() == QMetaType::fromType<QString>() && b.metaType() == a.metaType()) {
        EXPECT_EQ(a.toString().isNull(), b.toString().isNull()) << where;
    }
    if (a.metaType() == QMetaType::fromType<QByteArray>() && b.metaType() == a.metaType()) {
        EXPECT_EQ(a.toByteArray().isNull(), b.toByteArray().isNull()) << where;
    }
}

void expectSameRecords(const RecordList &got, const RecordList &expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].columns().names(), expected[r].columns().names()) << "row " << r;
        for (int c = 0; c < got[r].columns().size(); ++c)
            expectSameValue(got[r].values().at(c), expected[r].values().at(c),
                            "row " + std::to_string(r) + ", " + got[r].columns().names().at(c).toStdString());
    }
}

// Rows kept as read and made into records later, on other threads, are the rows the
// cursor gives at once: every kind of value, typed and untyped, however the pieces fall.
TEST_P(FetchTest, ABatchMakesTheRowsTheCursorGives)
{
    const bool pg = engine() == Engine::PostgreSql;
    for (int i = 0; i < 260; ++i) {
        QVariantMap order{
            {QStringLiteral("folder_dwid"), 31 + i % 3},
            {QStringLiteral("status"), i % 2 ? 30 : 60},
            {QStringLiteral("baby_name"), i % 7 ? QStringLiteral("小明%1").arg(i % 5) : QString()},
            {QStringLiteral("baby_sex"), i % 2 ? QStringLiteral("男孩") : QStringLiteral("")},
            {QStringLiteral("jiage"), test::money(i % 5 ? "1234.56" : "-0.05")},
            {QStringLiteral("birthday"), QDateTime(QDate(2020, 1, 1 + i % 20), QTime(0, 0))},
            {QStringLiteral("paishe_date"), QDateTime(QDate(2024, 2, 29), QTime(12, 30)).addSecs(i * 61)}};
        if (i % 3 == 0)
            order.insert(QStringLiteral("zhizuo_dwid"), i);
        test::insertOrder(db(), order);
    }
    // Beyond the columns' types (read as unreadable) and, on SQLite, a text where a number
    // belongs, which comes through the driver's form.
    if (!pg) {
        db().execute(QStringLiteral("UPDATE t_orders SET zhizuo_count = 9000000000000 WHERE dwid % 11 = 0"));
        db().execute(QStringLiteral("UPDATE t_orders SET status = 'x' || dwid, jiage = '12.5' WHERE dwid % 13 = 0"));
    }
    const QString blob = pg ? QStringLiteral("CASE WHEN dwid % 2 = 0 THEN '\\x00ff'::bytea ELSE ''::bytea END")
                            : QStringLiteral("CASE WHEN dwid % 2 = 0 THEN X'00ff' ELSE X'' END");
    const struct {
        QString sql;
        const Table *table;
    } statements[] = {
        {QStringLiteral("SELECT * FROM t_orders ORDER BY dwid"), &ordersTable()},
        {QStringLiteral("SELECT dwid, dwid * 2 AS twice, 'x' AS lit, '' AS empty_text, 1.5 AS f, NULL AS empty_one, ") +
             blob +
             QStringLiteral(" AS bytes, baby_name AS name_as_is, paishe_date AS date_as_is, jiage, status "
                            "FROM t_orders ORDER BY dwid"),
         nullptr},
        {QStringLiteral("SELECT dwid, paishe_date AS date_as_is, zhizuo_count, status, jiage FROM t_orders ORDER BY "
                        "dwid"),
         &ordersTable()},
    };
    for (const auto &s : statements) {
        SCOPED_TRACE(s.sql.toStdString());
        const RecordList whole = db().select(s.sql, {}, s.table);
        ASSERT_EQ(whole.size(), 260);
        for (const int piece : {0, 1, 7, 100, 260}) {
            SCOPED_TRACE(piece);
            const std::unique_ptr<RowCursor> cursor = db().openCursor(s.sql, {}, s.table);
            std::vector<RowBatch> batches;
            // From the first row on, and after a first screen read at once.
            RowBatch first;
            if (piece == 100)
                first.append(cursor->next(3));
            batches.push_back(std::move(first));
            while (!cursor->atEnd()) {
                batches.push_back(cursor->nextBatch(piece));
                ASSERT_TRUE(piece == 0 || batches.back().size() <= piece);
            }
            EXPECT_TRUE(cursor->nextBatch(5).isEmpty());
            RowBatch all;
            for (RowBatch &b : batches)
                all.append(std::move(b));
            ASSERT_EQ(all.size(), whole.size());
            // Stretches made on threads at once, one of them twice.
            const qsizetype cuts[] = {0, 1, 90, 131, 131, 259, 260};
            std::vector<RecordList> made(std::size(cuts) - 1);
            std::vector<std::thread> threads;
            for (std::size_t t = 0; t + 1 < std::size(cuts); ++t)
                threads.emplace_back([&, t] { made[t] = all.records(cuts[t], cuts[t + 1]); });
            const RecordList again = all.records(90, 131);
            for (std::thread &t : threads)
                t.join();
            RecordList joined;
            for (const RecordList &m : made)
                joined += m;
            expectSameRecords(joined, whole);
            expectSameRecords(again, whole.sliced(90, 41));
        }
    }
}

// A batch after another statement took the connection gives the rows taken in for it, and
// a failure while rows come is a database error as it is for next().
TEST_P(FetchTest, ABatchAfterAnotherStatementAndAfterAFailure)
{
    for (int i = 0; i < 30; ++i)
        test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("孩%1").arg(i)}});
    const QString sql = QStringLiteral("SELECT * FROM t_orders ORDER BY dwid");
    const RecordList whole = db().select(sql, {}, &ordersTable());
    const std::unique_ptr<RowCursor> cursor = db().openCursor(sql, {}, &ordersTable());
    RowBatch read = cursor->nextBatch(1);
    read.append(cursor->nextBatch(3));
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 30);
    read.append(cursor->nextBatch(20));
    read.append(cursor->nextBatch(0));
    EXPECT_TRUE(cursor->atEnd());
    expectSameRecords(read.records(), whole);

    EXPECT_THROW(
        {
            const std::unique_ptr<RowCursor> failing = db().openCursor(failingOnItsSecondRow(engine()));
            while (!failing->atEnd())
                failing->nextBatch(1);
        },
        DatabaseError);
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(db().select(sql, {}, &ordersTable()).size(), 30);
}

// A cursor half read leaves the connection to whatever comes next: another statement,
// another cursor, or the cursor dropped; its own rows stay those of its start.
TEST_P(FetchTest, ACursorHalfReadGivesWayToTheNextStatement)
{
    for (int i = 0; i < 30; ++i)
        test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("旧")}});
    const QString sql = QStringLiteral("SELECT dwid, baby_name FROM t_orders ORDER BY dwid");
    std::unique_ptr<RowCursor> first = db().openCursor(sql, {}, &ordersTable());
    ASSERT_EQ(first->next(5).size(), 5);
    EXPECT_EQ(db().execute(QStringLiteral("UPDATE t_orders SET baby_name = ?"), {QStringLiteral("新")}), 30);
    std::unique_ptr<RowCursor> second = db().openCursor(sql, {}, &ordersTable());
    ASSERT_EQ(second->next(3).size(), 3);
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 30);

    const RecordList rest = first->next(0);
    ASSERT_EQ(rest.size(), 25);
    for (const Record &r : rest)
        EXPECT_EQ(r.text(u"baby_name"), QStringLiteral("旧"));
    const RecordList secondRest = second->next(0);
    ASSERT_EQ(secondRest.size(), 27);
    EXPECT_EQ(secondRest.back().text(u"baby_name"), QStringLiteral("新"));

    // Dropped half read: the server stops sending and the connection goes on.
    std::unique_ptr<RowCursor> dropped = db().openCursor(sql, {}, &ordersTable());
    ASSERT_EQ(dropped->next(2).size(), 2);
    dropped.reset();
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 30);
    EXPECT_EQ(db().select(sql, {}, &ordersTable()).size(), 30);
}

TEST_P(FetchTest, ACursorThatFailsSaysSoWhenItIsRead)
{
    for (int i = 0; i < 3; ++i)
        test::insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("x")}});
    const QString sql = failingOnItsSecondRow(engine());
    // PostgreSQL may fail as the statement starts, SQLite fails on the second row.
    EXPECT_THROW(
        {
            const std::unique_ptr<RowCursor> cursor = db().openCursor(sql);
            while (!cursor->atEnd())
                cursor->next(1);
        },
        DatabaseError);
    EXPECT_TRUE(db().isOpen());
    if (engine() != Engine::Sqlite)
        return;
    // Failing while another statement takes the connection: that statement runs, the
    // cursor tells its failure at its next read.
    const std::unique_ptr<RowCursor> cursor = db().openCursor(sql);
    ASSERT_EQ(cursor->next(1).size(), 1);
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 3);
    EXPECT_FALSE(cursor->atEnd());
    EXPECT_THROW(cursor->next(0), DatabaseError);
    EXPECT_TRUE(cursor->atEnd());
}

} // namespace

SD_INSTANTIATE_ENGINES(FetchTest);

// PostgreSQL gets its statements with $1, $2 ... for the marks: a mark in a text, a quoted
// name, a comment or a function's body is no parameter.
TEST(PostgresPlaceholders, OnlyTheMarksOutsideTextsBecomeNumbered)
{
    const struct {
        const char *sql;
        const char *sent;
    } cases[] = {
        {"SELECT * FROM t WHERE a = ? AND b = ?", "SELECT * FROM t WHERE a = $1 AND b = $2"},
        {"SELECT '?', ? FROM t", "SELECT '?', $1 FROM t"},
        {"SELECT 'it''s ?' || ?", "SELECT 'it''s ?' || $1"},
        {"SELECT \"a?b\" FROM t WHERE c = ?", "SELECT \"a?b\" FROM t WHERE c = $1"},
        {"SELECT ? -- is it?\n, ?", "SELECT $1 -- is it?\n, $2"},
        {"SELECT /* ? */ ?", "SELECT /* ? */ $1"},
        {"CREATE FUNCTION f() AS $$ SELECT '?' $$; SELECT ?", "CREATE FUNCTION f() AS $$ SELECT '?' $$; SELECT $1"},
        {"SELECT $body$ ? $body$, ?", "SELECT $body$ ? $body$, $1"},
        {"SELECT '汤思远?', ?", "SELECT '汤思远?', $1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(detail::postgresPlaceholders(QString::fromUtf8(c.sql)), QByteArray(c.sent));
    }
}
