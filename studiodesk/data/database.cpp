#include "studiodesk/data/database.h"

#include "common/gbk.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/postgrestls.h"
#include "studiodesk/data/sqlitebusy.h"
#include "studiodesk/data/unreadable.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <libpq-fe.h>
#ifdef SD_HAVE_SQLITE3
#include <sqlite3.h>
#endif

namespace sd::data {

namespace {

using Kind = DatabaseError::Kind;

const QString kConnectFailed = QStringLiteral("不能连接数据库");

// SQLite primary result codes that mean the database file itself is gone or unusable.
constexpr int kSqliteIoErr = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADb = 26;

// libpq knows whether its connection is still there; the error type alone does not
// tell, since the drivers report some plain statement failures as connection errors.
bool connectionBroken(const QSqlDatabase &db, Engine engine, const QSqlError &error)
{
    if (!db.isOpen())
        return true;
    if (engine == Engine::PostgreSql) {
        const QVariant v = db.driver()->handle();
        // The driver names the handle's type after libpq's struct.
        if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0)) {
            PGconn *conn = *static_cast<PGconn *const *>(v.constData());
            return conn == nullptr || PQstatus(conn) == CONNECTION_BAD;
        }
        return error.type() == QSqlError::ConnectionError;
    }
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == kSqliteIoErr || code == kSqliteCorrupt || code == kSqliteCantOpen || code == kSqliteNotADb);
}

QString describe(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (text.isEmpty())
        text = driver;
    else if (!driver.isEmpty() && !text.contains(driver))
        text = driver + QStringLiteral(": ") + text;
    return text;
}

void bindAll(QSqlQuery &query, const QVariantList &params)
{
    for (const QVariant &p : params)
        query.addBindValue(p);
}

// ----- reading a result ------------------------------------------------------------------
//
// Lists of a hundred thousand orders are read here. QSqlQuery::value() hands each value out
// as a QVariant copied from the driver's row cache, which the data layer then converts
// into a second one; for PostgreSQL the driver fetches every row of a forward-only query
// as a result set of its own and parses every value, dates with the general ISO parser.
// So the rows are taken from the driver's own result handle (sqlite3_stmt, PGresult) and
// each value is made once, in its in-memory type. Where no column of `table` knows a value,
// it gets the type the Qt driver would have given it, so a caller sees no difference.

struct ResultColumn {
    bool typed = false;
    ColumnType type = ColumnType::Text;
};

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

// The rows after the first, stepped on the driver's statement; the error as the driver
// reports a failed fetch.
std::optional<QSqlError> readSqliteRows(const Dialect &dialect, sqlite3_stmt *stmt,
                                        const std::shared_ptr<const Columns> &columns,
                                        const std::vector<ResultColumn> &kinds, RecordList &rows)
{
    const int n = columns->size();
    ValuePool pool(n);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return std::nullopt;
        if (rc != SQLITE_ROW) {
            QSqlError error(QStringLiteral("Unable to fetch row"),
                            QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(sqlite3_db_handle(stmt)))),
                            QSqlError::ConnectionError, QString::number(rc));
            sqlite3_reset(stmt);
            return error;
        }
        QList<QVariant> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(sqliteValue(dialect, kinds[static_cast<std::size_t>(i)], stmt, i, pool));
        rows.append(Record(columns, std::move(values)));
    }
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

// The driver's result of the query just executed: the first row alone in its forward-only
// (single-row) mode, or the whole result.
const PGresult *postgresResult(const QSqlQuery &query)
{
    const QVariant v = query.result()->handle();
    // The driver names the handle's type after libpq's struct.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGresult*") != 0 && qstrcmp(v.typeName(), "pg_result*") != 0))
        return nullptr;
    const PGresult *result = *static_cast<PGresult *const *>(v.constData());
    if (!result)
        return nullptr;
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE ? result : nullptr;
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

Database::Database(QString connectionName) : m_connectionName(std::move(connectionName)) {}

Database::~Database()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void Database::open(const ConnectionSettings &settings)
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_settings = settings;
    m_dialect = Dialect(settings.engine);
    // A setting that could not be read is never replaced by a guess, a weaker one least.
    if (!settings.settingsError.isEmpty())
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": ") + settings.settingsError);
    const QString driver = settings.engine == Engine::PostgreSql ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_connectionName);
    if (!db.isValid()) {
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": 缺少数据库驱动 %1").arg(driver));
    }
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (settings.engine == Engine::PostgreSql)
        openPostgres(db);
    else
        openSqlite(db);
}

void Database::openSqlite(QSqlDatabase &db)
{
    const QString path = m_settings.databaseName.trimmed();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": 数据库文件不存在 %1").arg(path));
    }
    // mode=rw: SQLite itself refuses to create the file should it vanish meanwhile.
    QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    const int busyMs = std::max(m_settings.busyTimeoutMs, 0);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyMs));
    if (!db.open())
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": ") + describe(db.lastError()));
    m_busyWait = std::make_unique<SqliteBusyWait>(std::chrono::milliseconds(busyMs));
    m_busyWait->install(db);
    QSqlQuery q(db);
    // The first read proves the file is a database; WAL lets two programs share it.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) ||
        !q.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        const QString why = describe(q.lastError());
        q.finish();
        db.close();
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": ") + why);
    }
}

void Database::openPostgres(QSqlDatabase &db)
{
    // Each parameter goes to the driver on its own, which quotes it; a ';' or a quote in
    // a credential stays part of that credential.
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port > 0 ? m_settings.port : kDefaultPostgresPort);
    db.setUserName(m_settings.userName);
    db.setPassword(m_settings.password);
    db.setDatabaseName(m_settings.databaseName);
    const TlsOptions tls = postgresTlsOptions(m_settings);
    if (!tls.refusal.isEmpty())
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": ") + tls.refusal);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;").arg(kConnectTimeoutSeconds) + tls.options);
    if (!db.open()) {
        // The administrator's remedy first; libpq's own words after it, for the log.
        const QString why = describe(db.lastError());
        const std::optional<TlsFailure> failure = tlsFailure(why);
        throw DatabaseError(Kind::ConnectFailed,
                            kConnectFailed + QStringLiteral(": ") +
                                (failure ? tlsAdvice(*failure, m_settings) + QStringLiteral("\n\n") : QString()) + why);
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET client_min_messages TO warning"));
}

void Database::reopen()
{
    open(ConnectionSettings(m_settings));
}

void Database::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = handle();
        db.close();
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && handle().isOpen();
}

void Database::fail(const QSqlQuery &query, const QString &sql) const
{
    Q_UNUSED(sql)
    fail(query.lastError());
}

void Database::fail(const QSqlError &error) const
{
    const QSqlDatabase db = handle();
    if (connectionBroken(db, m_settings.engine, error))
        throw DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开: ") + describe(error));
    throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(error));
}

RecordList Database::select(const QString &sql, const QVariantList &params, const Table *table)
{
    if (!isOpen())
        throw DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开"));
    ++m_roundTrips;
    QSqlQuery query(handle());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query, sql);
    bindAll(query, params);
    if (!query.exec())
        fail(query, sql);

    const QSqlRecord rec = query.record();
    const int n = rec.count();
    QStringList names;
    names.reserve(n);
    std::vector<ResultColumn> kinds(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        names.append(rec.fieldName(i));
        if (const Column *c = table ? table->column(rec.fieldName(i)) : nullptr)
            kinds[static_cast<std::size_t>(i)] = {true, c->type};
    }
    auto columns = std::make_shared<const Columns>(std::move(names), table);
    const auto kind = [&](int i) -> const ResultColumn & { return kinds[static_cast<std::size_t>(i)]; };
    RecordList rows;

    if (m_settings.engine == Engine::PostgreSql) {
        const PGresult *first = postgresResult(query);
        PGconn *conn = first ? postgresConnection(handle()) : nullptr;
        if (first && conn) {
            std::vector<Oid> oids(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                oids[static_cast<std::size_t>(i)] = PQftype(first, i);
            ValuePool pool(n);
            appendPostgresRows(m_dialect, first, kinds, oids, columns, pool, rows);
            if (PQresultStatus(first) == PGRES_TUPLES_OK)
                return rows;
            // The driver fetched the first row; the others follow one result each, taken
            // here while the server is still sending, up to the closing empty result.
            while (PGresult *next = PQgetResult(conn)) {
                const ExecStatusType status = PQresultStatus(next);
                if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                    appendPostgresRows(m_dialect, next, kinds, oids, columns, pool, rows);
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
                fail(error);
            }
            return rows;
        }
    }

    // The driver has read the first row already in exec(); it comes through QSqlQuery, and
    // with SQLite the statement is then stepped on directly.
    while (query.next()) {
        QList<QVariant> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i)
            values.append(driverValue(m_dialect, kind(i), query.value(i)));
        rows.append(Record(columns, std::move(values)));
#ifdef SD_HAVE_SQLITE3
        if (m_settings.engine == Engine::Sqlite) {
            const QVariant h = query.result()->handle();
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) {
                if (const std::optional<QSqlError> error = readSqliteRows(
                        m_dialect, *static_cast<sqlite3_stmt *const *>(h.constData()), columns, kinds, rows))
                    fail(*error);
                return rows;
            }
        }
#endif
    }
    if (query.lastError().isValid())
        fail(query, sql);
    return rows;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开"));
    ++m_roundTrips;
    QSqlQuery query(handle());
    // DDL cannot be prepared on PostgreSQL; a statement without parameters needs no
    // preparing anyway.
    if (params.isEmpty()) {
        if (!query.exec(sql))
            fail(query, sql);
        return query.numRowsAffected();
    }
    if (!query.prepare(sql))
        fail(query, sql);
    bindAll(query, params);
    if (!query.exec())
        fail(query, sql);
    return query.numRowsAffected();
}

QDateTime Database::serverNow()
{
    // As text: untyped, the driver would make the timestamp a local time of this
    // workstation's zone, which need not have the server's reading at all.
    const RecordList rows =
        select(QStringLiteral("SELECT CAST(") + m_dialect.now() + QStringLiteral(" AS text) AS now1"));
    if (rows.isEmpty())
        throw DatabaseError(Kind::Statement, QStringLiteral("数据库没有返回时间"));
    const QVariant v = m_dialect.fromSql(ColumnType::Date, rows.front().value(u"now1"));
    return v.toDateTime();
}

void Database::checkWidths(const EditRow &row) const
{
    for (const EditRow::Change &ch : row.changes()) {
        if (ch.column->type != ColumnType::Text || !ch.value.isValid() || ch.value.isNull())
            continue;
        const qsizetype bytes = gbk::byteLength(ch.value.toString());
        if (bytes > ch.column->width) {
            throw DatabaseError(Kind::TooLong,
                                QStringLiteral("“%1”最多只能有%2个字节(%3个汉字),现在有%4个字节,没有保存。")
                                    .arg(ch.column->label())
                                    .arg(ch.column->width)
                                    .arg(ch.column->width / 2)
                                    .arg(bytes));
        }
    }
}

Record Database::post(const EditRow &row)
{
    checkWidths(row);
    const Table &table = row.table();
    QString sql;
    QVariantList params;
    if (row.isNew()) {
        QStringList names;
        QStringList marks;
        for (const EditRow::Change &ch : row.changes()) {
            names.append(ch.column->name);
            marks.append(QStringLiteral("?"));
            params.append(bind(ch.column->type, ch.value));
        }
        sql = names.isEmpty()
                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(table.name)
                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                        .arg(table.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    } else {
        const Record &original = row.original();
        if (!row.hasChanges())
            return original;
        QStringList sets;
        QStringList where{QStringLiteral("dwid = ?")};
        QVariantList whereParams{original.value(u"dwid")};
        for (const EditRow::Change &ch : row.changes()) {
            sets.append(ch.column->name + QStringLiteral(" = ?"));
            params.append(bind(ch.column->type, ch.value));
            where.append(m_dialect.nullSafeEquals(ch.column->name));
            const QVariant before = original.has(ch.column->name) ? original.value(ch.column->name) : QVariant();
            whereParams.append(bind(ch.column->type, before));
        }
        params.append(whereParams);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING *")
                  .arg(table.name, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    }
    const RecordList stored = select(sql, params, &table);
    if (stored.isEmpty()) {
        if (row.isNew())
            throw DatabaseError(Kind::Statement, QStringLiteral("新记录没有保存 (%1)").arg(table.name));
        throw DatabaseError(Kind::Conflict,
                            QStringLiteral("这条记录(编号 %1)已经被其他电脑修改或删除,本次修改没有保存。"
                                           "请刷新后再修改。")
                                .arg(row.original().integer(u"dwid")));
    }
    return stored.front();
}

bool Database::remove(const Table &table, const Record &record)
{
    return execute(QStringLiteral("DELETE FROM %1 WHERE dwid = ?").arg(table.name), {record.value(u"dwid")}) > 0;
}

void Database::beginTransaction()
{
    ++m_roundTrips;
    QSqlDatabase db = handle();
    if (!db.transaction())
        throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(db.lastError()));
}

void Database::commit()
{
    ++m_roundTrips;
    QSqlDatabase db = handle();
    if (!db.commit())
        throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(db.lastError()));
}

void Database::rollback()
{
    ++m_roundTrips;
    QSqlDatabase db = handle();
    db.rollback();
}

} // namespace sd::data
