#pragma once

#include "studiodesk/data/dialect.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/rowbatch.h"
#include "studiodesk/data/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <optional>
#include <vector>

class QByteArray;

// The data layer's own reading of a result, for Database alone: the rows of an executed
// query taken from the engine's handle, as many at a time as asked.
namespace sd::data::detail {

struct ResultColumn {
    bool typed = false;
    ColumnType type = ColumnType::Text;
};

class ValuePool;

class ResultReader final {
public:
    // `query` has just been executed through the Qt driver (SQLite; PostgreSQL goes through
    // libpq, below); values of columns `table` knows get their types.
    ResultReader(const Dialect &dialect, std::unique_ptr<QSqlQuery> query, const Table *table);
    // A statement just sent on `connection` (a PGconn) in single-row mode; its first result
    // is taken now, and a failure of the statement is startError().
    ResultReader(const Dialect &dialect, void *connection, const Table *table);
    // Rows not read are dropped; on PostgreSQL the server is told to stop sending them.
    ~ResultReader();

    // The statement's own failure, found as it started (PostgreSQL through libpq).
    const std::optional<QSqlError> &startError() const { return m_startError; }
    // The rows a writing statement changed, once the reader is at its end.
    int rowsAffected() const { return m_rowsAffected; }
    ResultReader(const ResultReader &) = delete;
    ResultReader &operator=(const ResultReader &) = delete;

    // Appends up to `maxRows` rows to `rows` (0: all that are left); the error of a failed
    // fetch, after which the reader is at its end.
    std::optional<QSqlError> read(RecordList &rows, int maxRows);
    // The same rows into `batch`, their values kept as the engine gave them where the
    // reader steps on the engine's handle (see RowBatch).
    std::optional<QSqlError> readBatch(RowBatch &batch, int maxRows);
    bool atEnd() const { return m_stage == Stage::Done; }

private:
    enum class Stage { First, Query, SqliteSteps, PostgresResults, Done };

    // Columns, kinds and value types from a libpq result.
    void describePostgres(const void *result, const Table *table);
    std::optional<QSqlError> readSqlite(RecordList &rows, int maxRows);
    std::optional<QSqlError> readPostgres(RecordList &rows, int maxRows);
    std::optional<QSqlError> readQuery(RecordList &rows, int maxRows);
    std::optional<QSqlError> readSqliteBatch(RowBatch &batch, int maxRows);
    std::optional<QSqlError> readPostgresBatch(RowBatch &batch, int maxRows);
    void discard();

    const Dialect &m_dialect;
    std::unique_ptr<QSqlQuery> m_query;
    std::shared_ptr<const Columns> m_columns;
    std::vector<ResultColumn> m_kinds;
    std::vector<unsigned int> m_oids;
    std::unique_ptr<ValuePool> m_pool;
    // The first result's rows on PostgreSQL, taken as the reader starts.
    RecordList m_first;
    void *m_statement = nullptr;  // sqlite3_stmt
    void *m_connection = nullptr; // PGconn
    Stage m_stage = Stage::First;
    std::optional<QSqlError> m_startError;
    int m_rowsAffected = -1;
};

// The PGconn behind a PostgreSQL connection of the Qt driver; null for another.
void *postgresConnectionOf(const QSqlDatabase &db);

// `sql` with its `?` marks as libpq's $1, $2, ...; a mark inside a quoted text, a quoted
// name, a dollar-quoted body or a comment stays as it is.
QByteArray postgresPlaceholders(const QString &sql);

// Sends `sql` with `params` (the driver's form, see Database::bind) in one message, its
// rows to come one by one; the error of a statement that could not be sent.
std::optional<QSqlError> sendPostgres(void *connection, const QString &sql, const QVariantList &params);

} // namespace sd::data::detail
