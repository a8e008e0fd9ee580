#include "studiodesk/data/resultreader.h"

#include "studiodesk/data/unreadable.h"

#include <QSqlDriver>
#include <QSqlRecord>
#include <QSqlResult>

#include <array>
#include <cctype>
#include <limits>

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
// What QSQLITE gives for a column of the row the statement stands on.
QVariant sqliteDriverValue(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    case SQLITE_NULL:
        return {};
    default:
        return QString(reinterpret_cast<const QChar *>(sqlite3_column_text16(stmt, i)),
                       sqlite3_column_bytes16(stmt, i) / qsizetype(sizeof(QChar)));
    }
}

QVariant sqliteText(sqlite3_stmt *stmt, int i, ValuePool &pool)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
    return pool.text(i, text, sqlite3_column_bytes(stmt, i));
}

QVariant sqliteValue(const Dialect &dialect, const ResultColumn &column, sqlite3_stmt *stmt, int i, ValuePool &pool)
{
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return {};
    if (column.typed) {
        if (storage == SQLITE_INTEGER && isIntegerType(column.type)) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
            return QVariant::fromValue(Unreadable{QString::number(v)});
        }
        if (storage == SQLITE_INTEGER && column.type == ColumnType::Money)
            return QVariant::fromValue(Money::fromFen(sqlite3_column_int64(stmt, i)));
        if (storage == SQLITE_TEXT && column.type == ColumnType::Text)
            return sqliteText(stmt, i, pool);
        if (storage == SQLITE_TEXT && column.type == ColumnType::Date) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
            const int size = sqlite3_column_bytes(stmt, i);
            return pool.value(i, text, size, [&] { return parsedDate(text, size); });
        }
    } else if (storage == SQLITE_TEXT) {
        return sqliteText(stmt, i, pool);
    }
    return driverValue(dialect, column, sqliteDriverValue(stmt, i));
}

// Up to `maxRows` rows (0: all) stepped on the driver's statement; whether it is done, or
// the error as the driver reports a failed fetch.
std::optional<QSqlError> stepSqliteRows(const Dialect &dialect, sqlite3_stmt *stmt,
                                        const std::shared_ptr<const Columns> &columns,
                                        const std::vector<ResultColumn> &kinds, ValuePool &pool, RecordList &rows,
                                        int maxRows, bool &done)
{
    const int n = columns->size();
    done = false;
    for (int read = 0; maxRows == 0 || read < maxRows; ++read) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            done = true;
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) {
            QSqlError error(QStringLiteral("Unable to fetch row"),
                            QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(sqlite3_db_handle(stmt)))),
                            QSqlError::ConnectionError, QString::number(rc));
            sqlite3_reset(stmt);
            done = true;
            return error;
        }
        QList<QVariant> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(sqliteValue(dialect, kinds[static_cast<std::size_t>(i)], stmt, i, pool));
        rows.append(Record(columns, std::move(values)));
    }
    return std::nullopt;
}
#endif

// PostgreSQL type OIDs (pg_type.h).
enum : Oid {
    kBoolOid = 16,
    kByteaOid = 17,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kRegprocOid = 24,
    kTextOid = 25,
    kOidOid = 26,
    kXidOid = 28,
    kCidOid = 29,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kBpcharOid = 1042,
    kVarcharOid = 1043,
    kDateOid = 1082,
    kTimeOid = 1083,
    kTimestampOid = 1114,
    kTimestampTzOid = 1184,
    kTimeTzOid = 1266,
    kNumericOid = 1700,
};

// What QPSQL gives for a text-format value of type `oid` (numbers at high precision).
QVariant postgresDriverValue(const char *value, int length, Oid oid)
{
    switch (oid) {
    case kBoolOid:
        return QVariant(value[0] == 't');
    case kInt8Oid:
        // Unsigned unless negative, as the driver has it.
        if (length > 0 && value[0] == '-')
            return QVariant::fromValue<qlonglong>(QByteArray::fromRawData(value, length).toLongLong());
        return QVariant::fromValue<qulonglong>(QByteArray::fromRawData(value, length).toULongLong());
    case kInt2Oid:
    case kInt4Oid:
    case kOidOid:
    case kRegprocOid:
    case kXidOid:
    case kCidOid:
        return QByteArray::fromRawData(value, length).toInt();
    case kNumericOid:
        return QString::fromLatin1(value, length);
    case kFloat4Oid:
    case kFloat8Oid: {
        const QByteArray text = QByteArray::fromRawData(value, length);
        bool ok = false;
        double d = text.toDouble(&ok);
        if (!ok) {
            if (qstricmp(value, "NaN") == 0)
                d = qQNaN();
            else if (qstricmp(value, "Infinity") == 0)
                d = qInf();
            else if (qstricmp(value, "-Infinity") == 0)
                d = -qInf();
        }
        return d;
    }
    case kDateOid:
        return QDate::fromString(QString::fromLatin1(value, length), Qt::ISODate);
    case kTimeOid:
    case kTimeTzOid:
        return QTime::fromString(QString::fromLatin1(value, length), Qt::ISODate);
    case kTimestampOid:
    case kTimestampTzOid: {
        QString text = QString::fromLatin1(value, length);
        if (text.size() < 10)
            return QDateTime();
        const QChar sign = text.at(text.size() - 3);
        if (sign == u'-' || sign == u'+')
            text += QLatin1String(":00");
        return QDateTime::fromString(text, Qt::ISODate).toLocalTime();
    }
    case kByteaOid: {
        size_t size = 0;
        unsigned char *data = PQunescapeBytea(reinterpret_cast<const unsigned char *>(value), &size);
        QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
        PQfreemem(data);
        return bytes;
    }
    default:
        return QString::fromUtf8(value, length);
    }
}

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
        QList<QVariant> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) {
            const auto c = static_cast<std::size_t>(i);
            values.append(postgresValue(dialect, kinds[c], result, r, i, oids[c], pool));
        }
        rows.append(Record(columns, std::move(values)));
    }
}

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
    auto *conn = static_cast<PGconn *>(m_connection);
    for (int read = 0; maxRows == 0 || read < maxRows;) {
        PGresult *next = PQgetResult(conn);
        if (!next) {
            m_stage = Stage::Done;
            return std::nullopt;
        }
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_COMMAND_OK) {
            const char *tuples = PQcmdTuples(next);
            m_rowsAffected = tuples && *tuples ? QByteArray(tuples).toInt() : 0;
            PQclear(next);
            continue;
        }
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
            read += PQntuples(next);
            appendPostgresRows(m_dialect, next, m_kinds, m_oids, m_columns, *m_pool, rows);
            PQclear(next);
            continue;
        }
        // As the driver reports a failed fetch.
        const QSqlError error(QStringLiteral("QPSQL: Unable to get result"),
                              QString::fromUtf8(PQresultErrorMessage(next)), QSqlError::StatementError,
                              QString::fromLatin1(PQresultErrorField(next, PG_DIAG_SQLSTATE)));
        PQclear(next);
        while (PGresult *rest = PQgetResult(conn))
            PQclear(rest);
        m_stage = Stage::Done;
        return error;
    }
    return std::nullopt;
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

QByteArray postgresPlaceholders(const QString &sql)
{
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    int mark = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        const auto copyUntil = [&](const QByteArray &end) {
            const qsizetype j = in.indexOf(end, i + 1);
            const qsizetype stop = j < 0 ? in.size() : j + end.size();
            out += in.mid(i, stop - i);
            i = stop - 1;
        };
        if (c == '\'' || c == '"') {
            // A doubled quote inside ends the text only to start it again: copied either way.
            copyUntil(QByteArray(1, c));
        } else if (c == '-' && i + 1 < in.size() && in.at(i + 1) == '-') {
            copyUntil(QByteArrayLiteral("\n"));
        } else if (c == '/' && i + 1 < in.size() && in.at(i + 1) == '*') {
            copyUntil(QByteArrayLiteral("*/"));
        } else if (c == '$') {
            // $tag$ ... $tag$ (a function's body); $1 and the like are left alone.
            qsizetype j = i + 1;
            while (j < in.size() && (std::isalnum(static_cast<unsigned char>(in.at(j))) || in.at(j) == '_'))
                ++j;
            if (j < in.size() && in.at(j) == '$' &&
                (j == i + 1 || !std::isdigit(static_cast<unsigned char>(in.at(i + 1))))) {
                const QByteArray tag = in.mid(i, j - i + 1);
                const qsizetype close = in.indexOf(tag, j + 1);
                const qsizetype stop = close < 0 ? in.size() : close + tag.size();
                out += in.mid(i, stop - i);
                i = stop - 1;
            } else {
                out += c;
            }
        } else if (c == '?') {
            out += '$';
            out += QByteArray::number(++mark);
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<QSqlError> sendPostgres(void *connection, const QString &sql, const QVariantList &params)
{
    auto *conn = static_cast<PGconn *>(connection);
    const QByteArray text = postgresPlaceholders(sql);
    std::vector<QByteArray> values(static_cast<std::size_t>(params.size()));
    std::vector<const char *> pointers(values.size(), nullptr);
    std::vector<int> lengths(values.size(), 0);
    std::vector<int> formats(values.size(), 0);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant &p = params.at(i);
        const auto k = static_cast<std::size_t>(i);
        if (!p.isValid() || p.isNull())
            continue;
        QByteArray &v = values[k];
        switch (p.metaType().id()) {
        case QMetaType::Bool:
            v = p.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            v = QByteArray::number(p.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            v = p.toByteArray();
            formats[k] = 1; // bytea, as it is
            break;
        case QMetaType::QDate:
            v = p.toDate().toString(Qt::ISODate).toLatin1();
            break;
        case QMetaType::QTime:
            v = p.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
            break;
        case QMetaType::QDateTime:
            v = p.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
            break;
        default:
            v = p.toString().toUtf8();
            break;
        }
        pointers[k] = v.constData();
        lengths[k] = static_cast<int>(v.size());
    }
    if (!PQsendQueryParams(conn, text.constData(), static_cast<int>(params.size()), nullptr, pointers.data(),
                           lengths.data(), formats.data(), 0)) {
        return QSqlError(QStringLiteral("QPSQL: Unable to send query"),
                         QString::fromUtf8(PQerrorMessage(conn)).trimmed(), QSqlError::ConnectionError);
    }
    PQsetSingleRowMode(conn);
    return std::nullopt;
}

} // namespace sd::data::detail
