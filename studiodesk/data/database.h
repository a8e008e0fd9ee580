#pragma once

#include "studiodesk/data/connectionsettings.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/rowbatch.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>

class QSqlError;
class QSqlQuery;

namespace sd::data {

class SqliteBusyWait;
class RowCursor;
namespace detail {
class ResultReader;
}

// The one connection the client shares among all its windows. Every statement goes
// through here with bound parameters; every failure comes out as DatabaseError.
class Database final {
public:
    explicit Database(QString connectionName = QStringLiteral("studiodesk"));
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens within the connection time-out or throws DatabaseError(ConnectFailed). A
    // SQLite file that does not exist is never created.
    void open(const ConnectionSettings &settings);
    // Closes and opens again with the settings of the last open().
    void reopen();
    void close();
    bool isOpen() const;

    Engine engine() const { return m_settings.engine; }
    const Dialect &dialect() const { return m_dialect; }
    const ConnectionSettings &settings() const { return m_settings; }

    // The server's local date and time, to the second.
    QDateTime serverNow();

    // Runs a query. `params` are bound in order to the `?` marks as they are (already in
    // the driver's form, see bind()). Values of columns that `table` knows are converted
    // to their in-memory types.
    RecordList select(const QString &sql, const QVariantList &params = {}, const Table *table = nullptr);
    // Runs a query whose rows are read as the caller asks for them (RowCursor::next), for
    // a long list whose first screen is wanted at once. One cursor at a time holds the
    // connection: any other statement, and a new cursor, first takes in the rows it has
    // not given yet, which it then gives from memory.
    std::unique_ptr<RowCursor> openCursor(const QString &sql, const QVariantList &params = {},
                                          const Table *table = nullptr);

    // Runs a statement without a result; gives the number of rows it changed.
    int execute(const QString &sql, const QVariantList &params = {});

    // The driver's form of an in-memory value of a column type.
    QVariant bind(ColumnType type, const QVariant &value) const { return m_dialect.toSql(type, value); }

    // Writes a changed row (only the changed columns, and only if they still hold the
    // values they were read with) or inserts a new one. Returns the row as stored, with
    // a new identity and the column defaults filled in. Throws DatabaseError(Conflict)
    // when another workstation changed or deleted the row, DatabaseError(TooLong) when a
    // text exceeds its column's GBK width; in both cases nothing is written.
    Record post(const EditRow &row);
    // Deletes the row with the key of `record`; false when no such row exists any more.
    bool remove(const Table &table, const Record &record);

    // Groups many writes into one (dbseed's bulk loading); the client itself takes none.
    void beginTransaction();
    void commit();
    void rollback();

    // The statements sent to the engine since the connection object was made: each
    // select, execute, post, remove, serverNow and transaction step counts one, failed
    // ones included. Over a network each is a round trip, which is what the commands'
    // bounds are kept on.
    std::uint64_t roundTrips() const { return m_roundTrips; }

private:
    friend class RowCursor;

    QSqlDatabase handle() const;
    std::unique_ptr<detail::ResultReader> run(const QString &sql, const QVariantList &params, const Table *table);
    void settleCursor();
    DatabaseError errorOf(const QSqlError &error) const;
    void openSqlite(QSqlDatabase &db);
    void openPostgres(QSqlDatabase &db);
    [[noreturn]] void fail(const class QSqlQuery &query, const QString &sql) const;
    [[noreturn]] void fail(const QSqlError &error) const;
    void checkWidths(const EditRow &row) const;

    QString m_connectionName;
    ConnectionSettings m_settings;
    Dialect m_dialect{Engine::Sqlite};
    std::unique_ptr<SqliteBusyWait> m_busyWait;
    RowCursor *m_cursor = nullptr;
    std::uint64_t m_roundTrips = 0;
};

// The rows of one query, read a piece at a time (Database::openCursor). It must not
// outlive reading from its database in another thread; it may outlive the database
// itself, and then gives what it had taken in.
class RowCursor final {
public:
    ~RowCursor();
    RowCursor(const RowCursor &) = delete;
    RowCursor &operator=(const RowCursor &) = delete;

    // Up to `maxRows` more rows (0: all that are left), in the query's order; none at the
    // end. Throws DatabaseError when the reading fails.
    RecordList next(int maxRows);
    // The same rows as next would give, their values made into Records only when the
    // batch is asked for them (on any thread, see RowBatch).
    RowBatch nextBatch(int maxRows);
    bool atEnd() const;

private:
    friend class Database;
    RowCursor(Database &db, std::unique_ptr<detail::ResultReader> reader);
    // Takes in every row left, so that the connection is free for another statement.
    void settle();
    // The database goes: what is unread is dropped.
    void detach();

    Database *m_db;
    std::unique_ptr<detail::ResultReader> m_reader;
    RecordList m_buffered;
    std::optional<DatabaseError> m_error;
};

} // namespace sd::data
