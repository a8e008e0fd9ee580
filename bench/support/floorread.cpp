#include "bench/support/floorread.h"

#include "bench/support/benchdata.h"

#include <QByteArray>
#include <QFile>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sd::bench {

namespace {

using data::Engine;

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error("floor read: " + what);
}

struct SqliteClose {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct PgClose {
    void operator()(PGconn *conn) const { PQfinish(conn); }
};

std::unique_ptr<sqlite3, SqliteClose> &sqliteConnection()
{
    static std::unique_ptr<sqlite3, SqliteClose> db;
    return db;
}

std::unique_ptr<PGconn, PgClose> &pgConnection()
{
    static std::unique_ptr<PGconn, PgClose> conn;
    return conn;
}

sqlite3 *openSqlite()
{
    auto &db = sqliteConnection();
    if (!db) {
        sqlite3 *handle = nullptr;
        const QByteArray path = QFile::encodeName(benchDatabase(Engine::Sqlite).settings.databaseName);
        const int rc = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        db.reset(handle);
        if (rc != SQLITE_OK)
            fail(sqlite3_errmsg(handle));
    }
    return db.get();
}

PGconn *openPostgres()
{
    auto &conn = pgConnection();
    if (!conn) {
        const data::ConnectionSettings &s = benchDatabase(Engine::PostgreSql).settings;
        const QByteArray host = s.host.toUtf8();
        const QByteArray port = QByteArray::number(s.port);
        const QByteArray user = s.userName.toUtf8();
        const QByteArray password = s.password.toUtf8();
        const QByteArray database = s.databaseName.toUtf8();
        const char *keys[] = {"host", "port", "user", "password", "dbname", "sslmode", nullptr};
        const char *values[] = {host.constData(),     port.constData(), user.constData(), password.constData(),
                                database.constData(), "require",        nullptr};
        conn.reset(PQconnectdbParams(keys, values, 0));
        if (PQstatus(conn.get()) != CONNECTION_OK)
            fail(PQerrorMessage(conn.get()));
    }
    return conn.get();
}

// The parameters in the engines' text form: numbers in decimal, dates as the data layer
// binds them (already text), a typed NULL as NULL.
std::vector<QByteArray> paramTexts(const QVariantList &params, std::vector<bool> &nulls)
{
    std::vector<QByteArray> out;
    for (const QVariant &p : params) {
        nulls.push_back(p.isNull());
        out.push_back(p.isNull() ? QByteArray() : p.toString().toUtf8());
    }
    return out;
}

class SqliteRow final : public FloorRow {
public:
    explicit SqliteRow(sqlite3_stmt *stmt) : m_stmt(stmt), m_columns(sqlite3_column_count(stmt)) {}
    int columns() const override { return m_columns; }
    std::string_view text(int column) const override
    {
        const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        if (chars == nullptr)
            return {};
        return {chars, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))};
    }

private:
    sqlite3_stmt *m_stmt;
    int m_columns;
};

int readSqlite(const QString &sql, const QVariantList &params, const std::function<void(const FloorRow &)> &perRow)
{
    sqlite3 *db = openSqlite();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(db));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(stmt, sqlite3_finalize);
    int at = 1;
    for (const QVariant &p : params) {
        const int id = p.metaType().id();
        int rc = SQLITE_OK;
        if (p.isNull()) {
            rc = sqlite3_bind_null(stmt, at);
        } else if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt) {
            rc = sqlite3_bind_int64(stmt, at, p.toLongLong());
        } else if (id == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt, at, p.toDouble());
        } else {
            const QByteArray value = p.toString().toUtf8();
            rc = sqlite3_bind_text(stmt, at, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            fail(sqlite3_errmsg(db));
        ++at;
    }
    const SqliteRow row(stmt);
    const int columns = row.columns();
    int rows = 0;
    int rc = 0;
    std::int64_t touched = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                touched += sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                touched += static_cast<std::int64_t>(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                touched += *sqlite3_column_text(stmt, c) + sqlite3_column_bytes(stmt, c);
                break;
            case SQLITE_BLOB:
                benchmark::DoNotOptimize(sqlite3_column_blob(stmt, c));
                touched += sqlite3_column_bytes(stmt, c);
                break;
            default:
                break;
            }
        }
        if (perRow)
            perRow(row);
        ++rows;
    }
    benchmark::DoNotOptimize(touched);
    if (rc != SQLITE_DONE)
        fail(sqlite3_errmsg(db));
    return rows;
}

// '?' placeholders as libpq's $1, $2, ...; the statements here have no '?' in a literal.
QByteArray numbered(const QString &sql)
{
    QByteArray out;
    int n = 0;
    for (const char c : sql.toUtf8()) {
        if (c == '?')
            out += '$' + QByteArray::number(++n);
        else
            out += c;
    }
    return out;
}

class PgRow final : public FloorRow {
public:
    int columns() const override { return m_columns; }
    std::string_view text(int column) const override
    {
        if (PQgetisnull(m_result, 0, column))
            return {};
        return {PQgetvalue(m_result, 0, column), static_cast<std::size_t>(PQgetlength(m_result, 0, column))};
    }
    void show(PGresult *result)
    {
        m_result = result;
        m_columns = PQnfields(result);
    }

private:
    PGresult *m_result = nullptr;
    int m_columns = 0;
};

int readPostgres(const QString &sql, const QVariantList &params, const std::function<void(const FloorRow &)> &perRow)
{
    PGconn *conn = openPostgres();
    std::vector<bool> nulls;
    const std::vector<QByteArray> texts = paramTexts(params, nulls);
    std::vector<const char *> values;
    for (std::size_t i = 0; i < texts.size(); ++i)
        values.push_back(nulls[i] ? nullptr : texts[i].constData());
    const QByteArray statement = numbered(sql);
    if (!PQsendQueryParams(conn, statement.constData(), static_cast<int>(values.size()), nullptr, values.data(),
                           nullptr, nullptr, 0))
        fail(PQerrorMessage(conn));
    if (!PQsetSingleRowMode(conn))
        fail("single-row mode refused");
    PgRow row;
    int rows = 0;
    std::int64_t touched = 0;
    std::string error;
    while (PGresult *result = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_SINGLE_TUPLE) {
            row.show(result);
            const int columns = row.columns();
            for (int c = 0; c < columns; ++c)
                touched += *PQgetvalue(result, 0, c) + PQgetlength(result, 0, c);
            if (perRow)
                perRow(row);
            ++rows;
        } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && error.empty()) {
            error = PQresultErrorMessage(result);
        }
        PQclear(result);
    }
    benchmark::DoNotOptimize(touched);
    if (!error.empty())
        fail(error);
    return rows;
}

} // namespace

int floorRead(Engine engine, const QString &sql, const QVariantList &params,
              const std::function<void(const FloorRow &)> &perRow)
{
    return engine == Engine::PostgreSql ? readPostgres(sql, params, perRow) : readSqlite(sql, params, perRow);
}

std::string floorCode(Engine engine)
{
    return engine == Engine::PostgreSql ? "PQsetSingleRowMode" : "sqlite3_step";
}

void closeFloorConnections()
{
    sqliteConnection().reset();
    pgConnection().reset();
}

} // namespace sd::bench
