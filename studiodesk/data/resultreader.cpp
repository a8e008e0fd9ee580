#include "studiodesk/data/resultreader.h"

#include "studiodesk/data/postgreswire.h"
#include "studiodesk/data/unreadable.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include <libpq-fe.h>
#ifdef SD_HAVE_SQLITE3
#include <sqlite3.h>
#endif

namespace sd::data::detail {

// Values that repeat from row to row (a sex, a package, a child's name, a birthday) are
// made once per result and shared: fewer allocations and date conversions while reading,
// and less memory held by the rows. A column whose values seldom repeat stops being
// looked up after its first rows.
class ValuePool final {
public:
    explicit ValuePool(int columns) : m_columns(static_cast<std::size_t>(columns)) {}

    // The value the engine's text `bytes` of `column` stands for; `make` makes it.
    template<typename Make> QVariant value(int column, const char *bytes, qsizetype size, Make &&make)
    {
        Column &c = m_columns[static_cast<std::size_t>(column)];
        if (c.off || size > kLongest)
            return make();
        if (!c.slots)
            c.slots = std::make_unique<std::array<Slot, kSlots>>();
        const QByteArrayView key(bytes, size);
        Slot &slot = (*c.slots)[qHash(key) % kSlots];
        ++c.lookups;
        if (slot.used && slot.bytes == key) {
            ++c.hits;
            return slot.value;
        }
        if (c.lookups == kTrial && c.hits * 2 < c.lookups) {
            c.off = true;
            c.slots.reset();
            return make();
        }
        slot.used = true;
        slot.bytes = key.toByteArray();
        slot.value = make();
        return slot.value;
    }

    QVariant text(int column, const char *utf8, qsizetype size)
    {
        return value(column, utf8, size, [&] { return QVariant(QString::fromUtf8(utf8, size)); });
    }

private:
    static constexpr std::size_t kSlots = 64;
    static constexpr int kTrial = 256;
    static constexpr qsizetype kLongest = 64;
    struct Slot {
        bool used = false;
        QByteArray bytes;
        QVariant value;
    };
    struct Column {
        std::unique_ptr<std::array<Slot, kSlots>> slots;
        int lookups = 0;
        int hits = 0;
        bool off = false;
    };
    std::vector<Column> m_columns;
};

namespace {

bool isIntegerType(ColumnType type)
{
    return type == ColumnType::Identity || type == ColumnType::Key || type == ColumnType::Integer;
}

QVariant parsedDate(const QString &text)
{
    const QDateTime dt = parseSqlDate(text);
    return dt.isValid() ? QVariant(dt) : QVariant();
}

// The same for a date as the engine hands it out, in UTF-8.
QVariant parsedDate(const char *utf8, qsizetype size)
{
    return parsedDate(QString::fromUtf8(utf8, size));
}

// The value of an untyped column or an unusual one: what the Qt driver makes of it,
// then what Dialect::fromSql makes of that.
QVariant driverValue(const Dialect &dialect, const ResultColumn &column, const QVariant &raw)
{
    if (column.typed)
        return dialect.fromSql(column.type, raw);
    return raw.isNull() ? QVariant() : raw;
}

#ifdef SD_HAVE_SQLITE3
// The values of the row a statement stands on, as the engine hands them out.
class SteppedRow final {
public:
    explicit SteppedRow(sqlite3_stmt *stmt) : m_stmt(stmt) {}
    int storage(int i) const { return sqlite3_column_type(m_stmt, i); }
    sqlite3_int64 integer(int i) const { return sqlite3_column_int64(m_stmt, i); }
    double real(int i) const { return sqlite3_column_double(m_stmt, i); }
    QByteArrayView utf8(int i) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        return {text, sqlite3_column_bytes(m_stmt, i)};
    }
    QString utf16(int i) const
    {
        return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(m_stmt, i)),
                       sqlite3_column_bytes16(m_stmt, i) / qsizetype(sizeof(QChar)));
    }
    QByteArray blob(int i) const
    {
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
    }

private:
    sqlite3_stmt *m_stmt;
};

// Whether a text of `column` is read as UTF-16 (through the driver's form), not as UTF-8.
bool readsUtf16(const ResultColumn &column)
{
    return column.typed && column.type != ColumnType::Text && column.type != ColumnType::Date;
}

// What QSQLITE gives for a column of the row.
template<typename Row> QVariant sqliteDriverValue(const Row &row, int i)
{
    switch (row.storage(i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(row.integer(i));
    case SQLITE_FLOAT:
        return row.real(i);
    case SQLITE_BLOB:
        return row.blob(i);
    case SQLITE_NULL:
        return {};
    default:
        return row.utf16(i);
    }
}

template<typename Row> QVariant sqliteText(const Row &row, int i, ValuePool &pool)
{
    const QByteArrayView text = row.utf8(i);
    return pool.text(i, text.data(), text.size());
}

template<typename Row>
QVariant sqliteValue(const Dialect &dialect, const ResultColumn &column, const Row &row, int i, ValuePool &pool)
{
    const int storage = row.storage(i);
    if (storage == SQLITE_NULL)
        return {};
    if (column.typed) {
        if (storage == SQLITE_INTEGER && isIntegerType(column.type)) {
            const sqlite3_int64 v = row.integer(i);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
            return QVariant::fromValue(Unreadable{QString::number(v)});
        }
        if (storage == SQLITE_INTEGER && column.type == ColumnType::Money)
            return QVariant::fromValue(Money::fromFen(row.integer(i)));
        if (storage == SQLITE_TEXT && column.type == ColumnType::Text)
            return sqliteText(row, i, pool);
        if (storage == SQLITE_TEXT && column.type == ColumnType::Date) {
            const QByteArrayView text = row.utf8(i);
            return pool.value(i, text.data(), text.size(), [&] { return parsedDate(text.data(), text.size()); });
        }
    } else if (storage == SQLITE_TEXT) {
        return sqliteText(row, i, pool);
    }
    return driverValue(dialect, column, sqliteDriverValue(row, i));
}

template<typename Row>
Record sqliteRecord(const Dialect &dialect, const std::shared_ptr<const Columns> &columns,
                    const std::vector<ResultColumn> &kinds, const Row &row, ValuePool &pool)
{
    const int n = columns->size();
    QList<QVariant> values(n);
    QVariant *out = values.data();
    for (int i = 0; i < n; ++i)
        out[i] = sqliteValue(dialect, kinds[static_cast<std::size_t>(i)], row, i, pool);
    return Record(columns, std::move(values));
}

// A failed step as the driver reports it; the statement is reset.
QSqlError sqliteStepError(sqlite3_stmt *stmt, int rc)
{
    QSqlError error(QStringLiteral("Unable to fetch row"),
                    QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(sqlite3_db_handle(stmt)))),
                    QSqlError::ConnectionError, QString::number(rc));
    sqlite3_reset(stmt);
    return error;
}

// Up to `maxRows` rows (0: all) stepped on the driver's statement; whether it is done, or
// the error as the driver reports a failed fetch.
std::optional<QSqlError> stepSqliteRows(const Dialect &dialect, sqlite3_stmt *stmt,
                                        const std::shared_ptr<const Columns> &columns,
                                        const std::vector<ResultColumn> &kinds, ValuePool &pool, RecordList &rows,
                                        int maxRows, bool &done)
{
    done = false;
    const SteppedRow row(stmt);
    for (int read = 0; maxRows == 0 || read < maxRows; ++read) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            done = true;
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) {
            done = true;
            return sqliteStepError(stmt, rc);
        }
        rows.append(sqliteRecord(dialect, columns, kinds, row, pool));
    }
    return std::nullopt;
}

// Rows stepped on a statement and kept as the engine handed their values out: numbers as
// they are, texts and blobs copied into one block. Made into Records later, on any thread,
// by the same conversion as rows read at once.
class SqliteRawRows final : public RawRows {
public:
    SqliteRawRows(const Dialect &dialect, std::shared_ptr<const Columns> columns, std::vector<ResultColumn> kinds)
        : m_dialect(dialect), m_columns(std::move(columns)), m_kinds(std::move(kinds)),
          m_width(static_cast<std::size_t>(m_columns->size()))
    {
    }

    // Copies the values of the row the statement stands on.
    void take(sqlite3_stmt *stmt)
    {
        for (std::size_t i = 0; i < m_width; ++i) {
            const int c = static_cast<int>(i);
            Cell cell;
            cell.storage = sqlite3_column_type(stmt, c);
            switch (cell.storage) {
            case SQLITE_INTEGER:
                cell.word = sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                cell.word = std::bit_cast<std::int64_t>(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_BLOB:
                keep(cell, sqlite3_column_blob(stmt, c), sqlite3_column_bytes(stmt, c));
                break;
            case SQLITE_TEXT:
                if (readsUtf16(m_kinds[i])) {
                    // At an even offset, to be read as characters.
                    m_bytes.resize((m_bytes.size() + 1) & ~std::size_t(1));
                    keep(cell, sqlite3_column_text16(stmt, c), sqlite3_column_bytes16(stmt, c));
                } else {
                    keep(cell, sqlite3_column_text(stmt, c), sqlite3_column_bytes(stmt, c));
                }
                break;
            default:
                break;
            }
            m_cells.push_back(cell);
        }
        ++m_rows;
    }

    // Room for `rows` rows in all, their bytes guessed from the rows so far: the block
    // then grows without copying itself over and over.
    void expect(int rows)
    {
        const auto more = static_cast<std::size_t>(rows);
        m_cells.reserve(more * m_width);
        if (m_rows > 0)
            m_bytes.reserve(m_bytes.size() / static_cast<std::size_t>(m_rows) * more * 5 / 4);
    }

    qsizetype size() const override { return m_rows; }

    void convert(qsizetype from, qsizetype to, RecordList &out) const override
    {
        ValuePool pool(m_columns->size());
        for (qsizetype r = from; r < to; ++r) {
            const KeptRow row(m_cells.data() + static_cast<std::size_t>(r) * m_width, m_bytes.data());
            out.append(sqliteRecord(m_dialect, m_columns, m_kinds, row, pool));
        }
    }

private:
    struct Cell {
        int storage = SQLITE_NULL;
        int size = 0;
        // The number, the bits of the real, or the offset of the bytes.
        std::int64_t word = 0;
    };

    // One kept row, read as SteppedRow reads a row of the statement.
    class KeptRow final {
    public:
        KeptRow(const Cell *cells, const char *bytes) : m_cells(cells), m_bytes(bytes) {}
        int storage(int i) const { return cell(i).storage; }
        sqlite3_int64 integer(int i) const { return cell(i).word; }
        double real(int i) const { return std::bit_cast<double>(cell(i).word); }
        QByteArrayView utf8(int i) const { return {m_bytes + cell(i).word, cell(i).size}; }
        QString utf16(int i) const
        {
            return QString(reinterpret_cast<const QChar *>(m_bytes + cell(i).word), cell(i).size / 2);
        }
        // The engine's zero-length blob has no bytes at all: a null QByteArray, as there.
        QByteArray blob(int i) const
        {
            return cell(i).size == 0 ? QByteArray() : QByteArray(m_bytes + cell(i).word, cell(i).size);
        }

    private:
        const Cell &cell(int i) const { return m_cells[i]; }
        const Cell *m_cells;
        const char *m_bytes;
    };

    void keep(Cell &cell, const void *bytes, int size)
    {
        cell.size = size;
        cell.word = static_cast<std::int64_t>(m_bytes.size());
        if (size > 0)
            m_bytes.append(static_cast<const char *>(bytes), static_cast<std::size_t>(size));
    }

    Dialect m_dialect;
    std::shared_ptr<const Columns> m_columns;
    std::vector<ResultColumn> m_kinds;
    std::size_t m_width;
    std::vector<Cell> m_cells;
    std::string m_bytes;
    qsizetype m_rows = 0;
};
#endif

QVariant postgresValue(const Dialect &dialect, const ResultColumn &column, const PGresult *result, int row, int i,
                       Oid oid, ValuePool &pool)
{
    if (PQgetisnull(result, row, i))
        return {};
    const char *value = PQgetvalue(result, row, i);
    const int length = PQgetlength(result, row, i);
    if (column.typed) {
        if (isIntegerType(column.type) && (oid == kInt4Oid || oid == kInt2Oid))
            return QByteArray::fromRawData(value, length).toInt();
        if (column.type == ColumnType::Text && (oid == kVarcharOid || oid == kTextOid || oid == kBpcharOid))
            return pool.text(i, value, length);
        if (column.type == ColumnType::Money && oid == kNumericOid) {
            const QString text = QString::fromLatin1(value, length);
            const auto m = Money::parse(text);
            return m ? QVariant::fromValue(*m) : QVariant::fromValue(Unreadable{text});
        }
        // "yyyy-MM-dd HH:mm:ss", the only form a timestamp(0) of these years takes, read as
        // the reading it is: the driver's QDateTime would be local time, void in a gap.
        if (column.type == ColumnType::Date && oid == kTimestampOid) {
            if (length == 19)
                return pool.value(i, value, length, [&] { return parsedDate(value, length); });
            return parsedDate(value, length);
        }
    } else if (oid == kVarcharOid || oid == kTextOid) {
        return pool.text(i, value, length);
    }
    return driverValue(dialect, column, postgresDriverValue(value, length, oid));
}

PGconn *postgresConnection(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(v.constData());
}

void appendPostgresRows(const Dialect &dialect, const PGresult *result, const std::vector<ResultColumn> &kinds,
                        const std::vector<Oid> &oids, const std::shared_ptr<const Columns> &columns, ValuePool &pool,
                        RecordList &rows)
{
    const int count = PQntuples(result);
    const int n = columns->size();
    for (int r = 0; r < count; ++r) {
        QList<QVariant> values(n);
        QVariant *value = values.data();
        for (int i = 0; i < n; ++i) {
            const auto c = static_cast<std::size_t>(i);
            value[i] = postgresValue(dialect, kinds[c], result, r, i, oids[c], pool);
        }
        rows.append(Record(columns, std::move(values)));
    }
}

// As the driver reports a failed fetch.
QSqlError postgresFetchError(const PGresult *result)
{
    return QSqlError(QStringLiteral("QPSQL: Unable to get result"), QString::fromUtf8(PQresultErrorMessage(result)),
                     QSqlError::StatementError, QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE)));
}

// What the server sent for a statement, up to `maxRows` rows (0: all): each result of rows
// handed to `take`, which owns it then; a failed fetch reads away the rest. `done`: the
// statement has no more to send.
struct PostgresPumped {
    std::optional<QSqlError> error;
    bool done = false;
};

template<typename Take> PostgresPumped pumpPostgres(PGconn *conn, int maxRows, int &rowsAffected, Take take)
{
    PostgresPumped out;
    for (int read = 0; maxRows == 0 || read < maxRows;) {
        PGresult *next = PQgetResult(conn);
        if (!next) {
            out.done = true;
            return out;
        }
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_COMMAND_OK) {
            const char *tuples = PQcmdTuples(next);
            rowsAffected = tuples && *tuples ? QByteArray(tuples).toInt() : 0;
            PQclear(next);
            continue;
        }
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
            read += PQntuples(next);
            take(next);
            continue;
        }
        out.error = postgresFetchError(next);
        PQclear(next);
        while (PGresult *rest = PQgetResult(conn))
            PQclear(rest);
        out.done = true;
        return out;
    }
    return out;
}

// Rows of single-row results kept as libpq gave them, made into Records later, on any
// thread (a result is only read then), by the same conversion as rows read at once.
class PostgresRawRows final : public RawRows {
public:
    PostgresRawRows(const Dialect &dialect, std::shared_ptr<const Columns> columns, std::vector<ResultColumn> kinds,
                    std::vector<Oid> oids)
        : m_dialect(dialect), m_columns(std::move(columns)), m_kinds(std::move(kinds)), m_oids(std::move(oids))
    {
    }
    ~PostgresRawRows() override
    {
        for (PGresult *result : m_results)
            PQclear(result);
    }
    PostgresRawRows(const PostgresRawRows &) = delete;
    PostgresRawRows &operator=(const PostgresRawRows &) = delete;

    // Takes `result` over.
    void take(PGresult *result)
    {
        m_results.push_back(result);
        for (int r = 0; r < PQntuples(result); ++r)
            m_rows.push_back({result, r});
    }

    qsizetype size() const override { return static_cast<qsizetype>(m_rows.size()); }

    void convert(qsizetype from, qsizetype to, RecordList &out) const override
    {
        ValuePool pool(m_columns->size());
        const int n = m_columns->size();
        for (qsizetype r = from; r < to; ++r) {
            const Row &row = m_rows[static_cast<std::size_t>(r)];
            QList<QVariant> values(n);
            QVariant *value = values.data();
            for (int i = 0; i < n; ++i) {
                const auto c = static_cast<std::size_t>(i);
                value[i] = postgresValue(m_dialect, m_kinds[c], row.result, row.row, i, m_oids[c], pool);
            }
            out.append(Record(m_columns, std::move(values)));
        }
    }

private:
    struct Row {
        const PGresult *result;
        int row;
    };
    Dialect m_dialect;
    std::shared_ptr<const Columns> m_columns;
    std::vector<ResultColumn> m_kinds;
    std::vector<Oid> m_oids;
    std::vector<PGresult *> m_results;
    std::vector<Row> m_rows;
};

} // namespace

ResultReader::ResultReader(const Dialect &dialect, std::unique_ptr<QSqlQuery> query, const Table *table)
    : m_dialect(dialect), m_query(std::move(query))
{
    const QSqlRecord rec = m_query->record();
    const int n = rec.count();
    QStringList names;
    names.reserve(n);
    m_kinds.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        names.append(rec.fieldName(i));
        if (const Column *c = table ? table->column(rec.fieldName(i)) : nullptr)
            m_kinds[static_cast<std::size_t>(i)] = {true, c->type};
    }
    m_columns = std::make_shared<const Columns>(std::move(names), table);
    m_pool = std::make_unique<ValuePool>(n);
}

ResultReader::ResultReader(const Dialect &dialect, void *connection, const Table *table)
    : m_dialect(dialect), m_connection(connection)
{
    auto *conn = static_cast<PGconn *>(connection);
    PGresult *first = PQgetResult(conn);
    if (!first) {
        m_stage = Stage::Done;
        m_columns = std::make_shared<const Columns>(QStringList(), table);
        return;
    }
    const ExecStatusType status = PQresultStatus(first);
    if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
        describePostgres(first, table);
        appendPostgresRows(m_dialect, first, m_kinds, m_oids, m_columns, *m_pool, m_first);
        m_stage = Stage::PostgresResults;
        PQclear(first);
        return;
    }
    describePostgres(first, table);
    if (status == PGRES_COMMAND_OK) {
        const char *tuples = PQcmdTuples(first);
        m_rowsAffected = tuples && *tuples ? QByteArray(tuples).toInt() : 0;
    } else {
        // As the driver reports a statement it could not run.
        m_startError = QSqlError(QStringLiteral("QPSQL: Unable to create query"),
                                 QString::fromUtf8(PQresultErrorMessage(first)).trimmed(), QSqlError::StatementError,
                                 QString::fromLatin1(PQresultErrorField(first, PG_DIAG_SQLSTATE)));
    }
    PQclear(first);
    while (PGresult *rest = PQgetResult(conn))
        PQclear(rest);
    m_stage = Stage::Done;
}

void ResultReader::describePostgres(const void *result, const Table *table)
{
    const auto *r = static_cast<const PGresult *>(result);
    const int n = PQnfields(r);
    QStringList names;
    names.reserve(n);
    m_kinds.assign(static_cast<std::size_t>(n), {});
    m_oids.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        names.append(QString::fromUtf8(PQfname(r, i)));
        m_oids[static_cast<std::size_t>(i)] = PQftype(r, i);
        if (const Column *c = table ? table->column(names.back()) : nullptr)
            m_kinds[static_cast<std::size_t>(i)] = {true, c->type};
    }
    m_columns = std::make_shared<const Columns>(std::move(names), table);
    m_pool = std::make_unique<ValuePool>(n);
}

ResultReader::~ResultReader()
{
    discard();
}

std::optional<QSqlError> ResultReader::read(RecordList &rows, int maxRows)
{
    if (!m_first.isEmpty()) {
        const qsizetype take = maxRows > 0 ? std::min<qsizetype>(maxRows, m_first.size()) : m_first.size();
        if (take == m_first.size()) {
            rows += std::move(m_first);
            m_first.clear();
        } else {
            for (qsizetype i = 0; i < take; ++i)
                rows.append(m_first.takeFirst());
        }
        if (maxRows > 0 && (maxRows -= static_cast<int>(take)) == 0)
            return std::nullopt;
    }
    switch (m_stage) {
    case Stage::First:
    case Stage::Query:
        return readQuery(rows, maxRows);
    case Stage::SqliteSteps:
        return readSqlite(rows, maxRows);
    case Stage::PostgresResults:
        return readPostgres(rows, maxRows);
    case Stage::Done:
        break;
    }
    return std::nullopt;
}

std::optional<QSqlError> ResultReader::readBatch(RowBatch &batch, int maxRows)
{
    // The rows read before the reader stepped on the engine's own handle come made.
    if (!m_first.isEmpty() || m_stage == Stage::First || m_stage == Stage::Query) {
        RecordList rows;
        std::optional<QSqlError> error = read(rows, maxRows);
        batch.append(std::move(rows));
        return error;
    }
    switch (m_stage) {
    case Stage::SqliteSteps:
        return readSqliteBatch(batch, maxRows);
    case Stage::PostgresResults:
        return readPostgresBatch(batch, maxRows);
    default:
        break;
    }
    return std::nullopt;
}

std::optional<QSqlError> ResultReader::readSqliteBatch(RowBatch &batch, int maxRows)
{
#ifdef SD_HAVE_SQLITE3
    auto *stmt = static_cast<sqlite3_stmt *>(m_statement);
    auto rows = std::make_unique<SqliteRawRows>(m_dialect, m_columns, m_kinds);
    std::optional<QSqlError> error;
    for (int read = 0; maxRows == 0 || read < maxRows; ++read) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            rows->take(stmt);
            if (read == 0 && maxRows > 1)
                rows->expect(maxRows);
            continue;
        }
        if (rc != SQLITE_DONE)
            error = sqliteStepError(stmt, rc);
        m_stage = Stage::Done;
        break;
    }
    batch.append(std::move(rows));
    return error;
#else
    Q_UNUSED(batch)
    Q_UNUSED(maxRows)
    m_stage = Stage::Done;
    return std::nullopt;
#endif
}

std::optional<QSqlError> ResultReader::readPostgresBatch(RowBatch &batch, int maxRows)
{
    auto rows = std::make_unique<PostgresRawRows>(m_dialect, m_columns, m_kinds, m_oids);
    const PostgresPumped pumped = pumpPostgres(static_cast<PGconn *>(m_connection), maxRows, m_rowsAffected,
                                               [&rows](PGresult *result) { rows->take(result); });
    if (pumped.done)
        m_stage = Stage::Done;
    batch.append(std::move(rows));
    return pumped.error;
}

std::optional<QSqlError> ResultReader::readQuery(RecordList &rows, int maxRows)
{
    const int n = m_columns->size();
    // The driver has read the first row already in exec(); it comes through QSqlQuery, and
    // with SQLite the statement is then stepped on directly.
    for (int read = 0; maxRows == 0 || read < maxRows; ++read) {
        if (!m_query->next()) {
            m_stage = Stage::Done;
            return m_query->lastError().isValid() ? std::optional(m_query->lastError()) : std::nullopt;
        }
        QList<QVariant> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(driverValue(m_dialect, m_kinds[static_cast<std::size_t>(i)], m_query->value(i)));
        rows.append(Record(m_columns, std::move(values)));
#ifdef SD_HAVE_SQLITE3
        if (m_stage == Stage::First && m_dialect.engine() == Engine::Sqlite) {
            const QVariant h = m_query->result()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) {
                m_statement = *static_cast<sqlite3_stmt *const *>(h.constData());
                m_stage = Stage::SqliteSteps;
                const int left = maxRows == 0 ? 0 : maxRows - read - 1;
                if (maxRows > 0 && left == 0)
                    return std::nullopt;
                return readSqlite(rows, left);
            }
        }
#endif
        m_stage = Stage::Query;
    }
    return std::nullopt;
}

std::optional<QSqlError> ResultReader::readSqlite(RecordList &rows, int maxRows)
{
#ifdef SD_HAVE_SQLITE3
    bool done = false;
    std::optional<QSqlError> error = stepSqliteRows(m_dialect, static_cast<sqlite3_stmt *>(m_statement), m_columns,
                                                    m_kinds, *m_pool, rows, maxRows, done);
    if (done)
        m_stage = Stage::Done;
    return error;
#else
    Q_UNUSED(rows)
    Q_UNUSED(maxRows)
    m_stage = Stage::Done;
    return std::nullopt;
#endif
}

std::optional<QSqlError> ResultReader::readPostgres(RecordList &rows, int maxRows)
{
    const PostgresPumped pumped =
        pumpPostgres(static_cast<PGconn *>(m_connection), maxRows, m_rowsAffected, [&](PGresult *result) {
            appendPostgresRows(m_dialect, result, m_kinds, m_oids, m_columns, *m_pool, rows);
            PQclear(result);
        });
    if (pumped.done)
        m_stage = Stage::Done;
    return pumped.error;
}

void ResultReader::discard()
{
    if (m_stage == Stage::PostgresResults && m_connection) {
        auto *conn = static_cast<PGconn *>(m_connection);
        // The server stops sending; what it sent already is dropped.
        if (PGcancel *cancel = PQgetCancel(conn)) {
            char why[256];
            PQcancel(cancel, why, sizeof why);
            PQfreeCancel(cancel);
        }
        while (PGresult *rest = PQgetResult(conn))
            PQclear(rest);
    }
    m_stage = Stage::Done;
    m_first.clear();
    if (m_query)
        m_query->finish();
}

void *postgresConnectionOf(const QSqlDatabase &db)
{
    return postgresConnection(db);
}

} // namespace sd::data::detail
