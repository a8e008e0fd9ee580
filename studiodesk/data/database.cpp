#include "database.h"

#include "common/gbk.h"
#include "databaseerror.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <libpq-fe.h>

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
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": ") + describe(db.lastError()));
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
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kConnectTimeoutSeconds));
    if (!db.open())
        throw DatabaseError(Kind::ConnectFailed, kConnectFailed + QStringLiteral(": ") + describe(db.lastError()));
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
    const QSqlError error = query.lastError();
    const QSqlDatabase db = handle();
    if (connectionBroken(db, m_settings.engine, error))
        throw DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开: ") + describe(error));
    Q_UNUSED(sql)
    throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(error));
}

RecordList Database::select(const QString &sql, const QVariantList &params, const Table *table)
{
    if (!isOpen())
        throw DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开"));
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
    QList<ColumnType> types;
    QList<bool> typed;
    for (int i = 0; i < n; ++i) {
        names.append(rec.fieldName(i));
        const Column *c = table ? table->column(rec.fieldName(i)) : nullptr;
        typed.append(c != nullptr);
        types.append(c ? c->type : ColumnType::Text);
    }
    auto columns = std::make_shared<const Columns>(std::move(names), table);
    RecordList rows;
    while (query.next()) {
        QList<QVariant> values;
        values.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QVariant raw = query.value(i);
            values.append(typed.at(i) ? m_dialect.fromSql(types.at(i), raw) : (raw.isNull() ? QVariant() : raw));
        }
        rows.append(Record(columns, std::move(values)));
    }
    if (query.lastError().isValid())
        fail(query, sql);
    return rows;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw DatabaseError(Kind::ConnectionLost, QStringLiteral("数据库连接已断开"));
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
    const RecordList rows = select(QStringLiteral("SELECT ") + m_dialect.now() + QStringLiteral(" AS now1"));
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
    QSqlDatabase db = handle();
    if (!db.transaction())
        throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(db.lastError()));
}

void Database::commit()
{
    QSqlDatabase db = handle();
    if (!db.commit())
        throw DatabaseError(Kind::Statement, QStringLiteral("数据库错误: ") + describe(db.lastError()));
}

void Database::rollback()
{
    QSqlDatabase db = handle();
    db.rollback();
}

} // namespace sd::data
