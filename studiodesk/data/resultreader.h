#pragma once

#include "studiodesk/data/dialect.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <optional>
#include <vector>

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
    // `query` has just been executed; values of columns `table` knows get their types.
    ResultReader(const Dialect &dialect, const QSqlDatabase &db, std::unique_ptr<QSqlQuery> query, const Table *table);
    // Rows not read are dropped; on PostgreSQL the server is told to stop sending them.
    ~ResultReader();
    ResultReader(const ResultReader &) = delete;
    ResultReader &operator=(const ResultReader &) = delete;

    // Appends up to `maxRows` rows to `rows` (0: all that are left); the error of a failed
    // fetch, after which the reader is at its end.
    std::optional<QSqlError> read(RecordList &rows, int maxRows);
    bool atEnd() const { return m_stage == Stage::Done; }

private:
    enum class Stage { First, Query, SqliteSteps, PostgresResults, Done };

    void readFirstPostgres();
    std::optional<QSqlError> readSqlite(RecordList &rows, int maxRows);
    std::optional<QSqlError> readPostgres(RecordList &rows, int maxRows);
    std::optional<QSqlError> readQuery(RecordList &rows, int maxRows);
    void discard();

    const Dialect &m_dialect;
    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_query;
    std::shared_ptr<const Columns> m_columns;
    std::vector<ResultColumn> m_kinds;
    std::vector<unsigned int> m_oids;
    std::unique_ptr<ValuePool> m_pool;
    // The first result's rows on PostgreSQL, read as the reader starts.
    RecordList m_first;
    void *m_statement = nullptr;  // sqlite3_stmt
    void *m_connection = nullptr; // PGconn
    Stage m_stage = Stage::First;
};

} // namespace sd::data::detail
