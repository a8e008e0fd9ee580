#include "studiodesk/data/database.h"

#include "common/gbk.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/postgrestls.h"
#include "studiodesk/data/resultreader.h"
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

} // namespace

Database::Database(QString connectionName) : m_connectionName(std::move(connectionName)) {}

Database::~Database()
{
    if (RowCursor *cursor = std::exchange(m_cursor, nullptr))
        cursor->detach();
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
    settleCursor();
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
    throw errorOf(error);
}

std::unique_ptr<detail::ResultReader> Database::run(const QString &sql, const QVariantList &params, const Table *table)
{
    settleCursor();
    if (!isOpen())
        throw DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开"));
    ++m_roundTrips;
    // On PostgreSQL the statement goes in one message through libpq: the driver would
    // PREPARE, EXECUTE and DEALLOCATE it, three waits on a network, and its EXECUTE makes
    // the server gather every row before the first is sent.
    if (m_settings.engine == Engine::PostgreSql) {
        if (void *conn = detail::postgresConnectionOf(handle())) {
            if (const std::optional<QSqlError> error = detail::sendPostgres(conn, sql, params))
                fail(*error);
            auto reader = std::make_unique<detail::ResultReader>(m_dialect, conn, table);
            if (reader->startError())
                fail(*reader->startError());
            return reader;
        }
    }
    auto query = std::make_unique<QSqlQuery>(handle());
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        fail(*query, sql);
    bindAll(*query, params);
    if (!query->exec())
        fail(*query, sql);
    return std::make_unique<detail::ResultReader>(m_dialect, std::move(query), table);
}

RecordList Database::select(const QString &sql, const QVariantList &params, const Table *table)
{
    const std::unique_ptr<detail::ResultReader> reader = run(sql, params, table);
    RecordList rows;
    if (const std::optional<QSqlError> error = reader->read(rows, 0))
        fail(*error);
    return rows;
}

std::unique_ptr<RowCursor> Database::openCursor(const QString &sql, const QVariantList &params, const Table *table)
{
    std::unique_ptr<RowCursor> cursor(new RowCursor(*this, run(sql, params, table)));
    if (!cursor->atEnd())
        m_cursor = cursor.get();
    return cursor;
}

void Database::settleCursor()
{
    if (RowCursor *cursor = std::exchange(m_cursor, nullptr))
        cursor->settle();
}

DatabaseError Database::errorOf(const QSqlError &error) const
{
    const QSqlDatabase db = handle();
    if (connectionBroken(db, m_settings.engine, error))
        return DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开: ") + describe(error));
    return DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(error));
}

RowCursor::RowCursor(Database &db, std::unique_ptr<detail::ResultReader> reader)
    : m_db(&db), m_reader(std::move(reader))
{
}

RowCursor::~RowCursor()
{
    if (m_db && m_db->m_cursor == this)
        m_db->m_cursor = nullptr;
}

bool RowCursor::atEnd() const
{
    return m_buffered.isEmpty() && !m_error && (!m_reader || m_reader->atEnd());
}

RecordList RowCursor::next(int maxRows)
{
    RecordList rows;
    if (!m_buffered.isEmpty()) {
        if (maxRows <= 0 || maxRows >= m_buffered.size()) {
            rows = std::move(m_buffered);
            m_buffered.clear();
        } else {
            rows = m_buffered.first(maxRows);
            m_buffered.remove(0, maxRows);
        }
        if (maxRows > 0 && rows.size() == maxRows)
            return rows;
    }
    if (m_error) {
        const DatabaseError error = *m_error;
        m_error.reset();
        throw error;
    }
    if (!m_reader || m_reader->atEnd())
        return rows;
    const int left = maxRows > 0 ? maxRows - static_cast<int>(rows.size()) : 0;
    const std::optional<QSqlError> error = m_reader->read(rows, left);
    if (m_reader->atEnd() && m_db && m_db->m_cursor == this)
        m_db->m_cursor = nullptr;
    if (error)
        throw m_db ? m_db->errorOf(*error) : DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开"));
    return rows;
}

RowBatch RowCursor::nextBatch(int maxRows)
{
    RowBatch batch;
    // Rows taken in already, or the error of taking them in, come as next gives them.
    if (!m_buffered.isEmpty() || m_error || !m_reader || m_reader->atEnd()) {
        batch.append(next(maxRows));
        return batch;
    }
    const std::optional<QSqlError> error = m_reader->readBatch(batch, maxRows);
    if (m_reader->atEnd() && m_db && m_db->m_cursor == this)
        m_db->m_cursor = nullptr;
    if (error)
        throw m_db ? m_db->errorOf(*error) : DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开"));
    return batch;
}

void RowCursor::settle()
{
    if (!m_reader || m_reader->atEnd())
        return;
    // Kept for the next read: the statement that needs the connection is not the one
    // that failed.
    if (const std::optional<QSqlError> error = m_reader->read(m_buffered, 0))
        m_error = m_db->errorOf(*error);
}

void RowCursor::detach()
{
    m_reader.reset();
    m_db = nullptr;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    // One message on PostgreSQL, as for a query (a statement without parameters, DDL
    // among them, goes as one already).
    if (m_settings.engine == Engine::PostgreSql && !params.isEmpty() && isOpen() &&
        detail::postgresConnectionOf(handle())) {
        const std::unique_ptr<detail::ResultReader> reader = run(sql, params, nullptr);
        RecordList ignored;
        if (const std::optional<QSqlError> error = reader->read(ignored, 0))
            fail(*error);
        return std::max(reader->rowsAffected(), 0);
    }
    settleCursor();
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
    settleCursor();
    ++m_roundTrips;
    QSqlDatabase db = handle();
    if (!db.transaction())
        throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(db.lastError()));
}

void Database::commit()
{
    settleCursor();
    ++m_roundTrips;
    QSqlDatabase db = handle();
    if (!db.commit())
        throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(db.lastError()));
}

void Database::rollback()
{
    settleCursor();
    ++m_roundTrips;
    QSqlDatabase db = handle();
    db.rollback();
}

} // namespace sd::data
