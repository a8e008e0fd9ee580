#include "dbseed/backup.h"

#include "common/privatefile.h"
#include "dbseed/schemabuilder.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/unreadable.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>

#include <limits>

namespace sd::dbseed {

using namespace sd::data;

namespace {

// Rows are read and written in slices, so a large table neither sits in memory whole
// nor keeps the progress line still for long.
constexpr int kSliceRows = 500;

// Reports a table's progress at each tenth of its rows and at its end.
class TableProgress final {
public:
    TableProgress(const ProgressReport &report, QString verb, QString table, qint64 total)
        : m_report(report), m_verb(std::move(verb)), m_table(std::move(table)), m_total(total)
    {
        if (m_total == 0)
            m_report(QStringLiteral("%1 %2: 0 行").arg(m_verb, m_table));
    }

    void advance(qint64 rows)
    {
        const qint64 before = m_done * 10 / m_total;
        m_done += rows;
        if (m_done * 10 / m_total != before || m_done == m_total)
            m_report(QStringLiteral("%1 %2: %3 / %4 行").arg(m_verb, m_table).arg(m_done).arg(m_total));
    }

private:
    const ProgressReport &m_report;
    QString m_verb;
    QString m_table;
    qint64 m_total;
    qint64 m_done = 0;
};

// A stored value the backup cannot carry exactly. Written as NULL or as a wrapped number,
// it would come back from the restore as a different amount, so the backup stops instead.
struct InexactValue final {
    QString message;
};

// The watch asked to stop; unwinds like a failed read, without a database error.
struct Stopped final {};

// The rows of every table, counted in the backup's own view before any is written, so that
// a watch learns how far the whole backup is.
class RowCount final {
public:
    explicit RowCount(const BackupWatch &watch) : m_watch(watch) {}

    void setTotal(qint64 total) { m_total = total; }
    void advance(qint64 rows)
    {
        m_done += rows;
        if (m_watch.rows)
            m_watch.rows(m_done, m_total);
        if (m_watch.stop && m_watch.stop())
            throw Stopped{};
    }

private:
    const BackupWatch &m_watch;
    qint64 m_total = 0;
    qint64 m_done = 0;
};

QJsonValue toJson(const Table &table, const Record &record, const Column &column)
{
    const QVariant value = record.value(column.name);
    if (isUnreadable(value)) {
        const QVariant dwid = record.value(u"dwid");
        throw InexactValue{
            QStringLiteral("备份没有写入: 表 %1 里 dwid 为 %2 的行, %3 列的值 %4 超出了本程序能存放的范围, "
                           "不能原样备份。请先在数据库里改正这个值, 再备份。")
                .arg(table.name, isUnreadable(dwid) ? dwid.value<Unreadable>().stored : dwid.toString(), column.name,
                     value.value<Unreadable>().stored)};
    }
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (column.type) {
    case ColumnType::Identity:
    case ColumnType::Key:
    case ColumnType::Integer:
        return value.toInt();
    case ColumnType::Text:
        return value.toString();
    case ColumnType::Money:
        // As text: a JSON number would pass through a double.
        return value.value<Money>().toString();
    case ColumnType::Date:
        return formatSqlDate(value.toDateTime());
    }
    return QJsonValue::Null;
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray quotedKey(const QString &name)
{
    return '"' + name.toUtf8() + "\": ";
}

QStringList columnNames(const Table &table)
{
    QStringList names;
    for (const Column &c : table.columns)
        names.append(c.name);
    return names;
}

qint64 rowsOf(Database &db, const Table &table)
{
    return db.select(QStringLiteral("SELECT count(*) AS n FROM %1").arg(table.name)).front().value(u"n").toLongLong();
}

void writeTable(Database &db, const Table &table, qint64 total, QSaveFile &file, const ProgressReport &report,
                RowCount &count)
{
    TableProgress progress(report, QStringLiteral("备份"), table.name, total);
    const QString slice = QStringLiteral("SELECT %1 FROM %2 WHERE dwid > ? ORDER BY dwid LIMIT %3")
                              .arg(columnNames(table).join(QStringLiteral(", ")), table.name)
                              .arg(kSliceRows);
    file.write("    " + quotedKey(table.name) + '[');
    bool first = true;
    int after = std::numeric_limits<int>::min();
    for (;;) {
        const RecordList rows = db.select(slice, {after}, &table);
        for (const Record &record : rows) {
            QJsonObject object;
            for (const Column &c : table.columns)
                object.insert(c.name, toJson(table, record, c));
            file.write(first ? "\n      " : ",\n      ");
            file.write(compact(object));
            first = false;
        }
        if (rows.isEmpty())
            break;
        after = rows.back().integer(u"dwid");
        progress.advance(rows.size());
        count.advance(rows.size());
        if (rows.size() < kSliceRows)
            break;
    }
    file.write(first ? "]" : "\n    ]");
}

} // namespace

bool writeBackup(Database &db, const QString &path, const ProgressReport &report, QString &error,
                 const BackupWatch &watch)
{
    // QSaveFile follows a link that is at the name when it opens, and from then on renames
    // over the name itself: a link refused both before and after the open can no longer
    // lead the backup into another user's file, wherever it is planted meanwhile.
    if (error = writeRefusal(path); !error.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("不能写入备份文件 %1: %2").arg(path, file.errorString());
        return false;
    }
    if (error = writeRefusal(path); !error.isEmpty()) {
        file.cancelWriting();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    db.beginTransaction();
    try {
        // One snapshot for every table: rows written while the backup runs are either
        // wholly in it or wholly out. A SQLite read transaction is one already.
        if (db.engine() == Engine::PostgreSql)
            db.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        QJsonObject identities;
        const QHash<QString, int> highest = highestIdentities(db);
        for (auto it = highest.begin(); it != highest.end(); ++it)
            identities.insert(it.key(), it.value());
        file.write("{\n");
        file.write("  \"format\": \"" + templateFormat().toUtf8() + "\",\n");
        file.write("  \"version\": " + QByteArray::number(kTemplateVersion) + ",\n");
        file.write("  \"engine\": \"" + engineName(db.engine()).toUtf8() + "\",\n");
        file.write("  \"written\": \"" + formatSqlDate(db.serverNow()).toUtf8() + "\",\n");
        file.write("  \"identities\": " + compact(identities) + ",\n");
        file.write("  \"tables\": {\n");
        const QList<const Table *> tables = allTables();
        QList<qint64> totals;
        RowCount count(watch);
        qint64 all = 0;
        for (const Table *table : tables) {
            totals.append(rowsOf(db, *table));
            all += totals.back();
        }
        count.setTotal(all);
        for (qsizetype i = 0; i < tables.size(); ++i) {
            writeTable(db, *tables.at(i), totals.at(i), file, report, count);
            file.write(i + 1 < tables.size() ? ",\n" : "\n");
        }
        file.write("  }\n}\n");
        db.commit();
    } catch (const InexactValue &inexact) {
        db.rollback();
        file.cancelWriting();
        error = inexact.message;
        return false;
    } catch (const Stopped &) {
        db.rollback();
        file.cancelWriting();
        error = QStringLiteral("备份已停止");
        return false;
    } catch (...) {
        db.rollback();
        file.cancelWriting();
        throw;
    }
    if (!file.commit()) {
        error = QStringLiteral("不能写入备份文件 %1: %2").arg(path, file.errorString());
        return false;
    }
    report(QStringLiteral("已写入备份文件 %1").arg(QFileInfo(path).absoluteFilePath()));
    return true;
}

bool isEmptyDatabase(Database &db)
{
    const QString sql = db.engine() == Engine::PostgreSql
                            ? QStringLiteral("SELECT count(*) AS n FROM information_schema.tables"
                                             " WHERE table_schema NOT IN ('pg_catalog', 'information_schema')")
                            : QStringLiteral("SELECT count(*) AS n FROM sqlite_master");
    return db.select(sql).front().value(u"n").toLongLong() == 0;
}

void restoreBackup(Database &db, const TemplateData &backup, const ProgressReport &report)
{
    db.beginTransaction();
    try {
        createSchema(db);
        report(QStringLiteral("已创建数据表"));
        for (const auto &[name, rows] : backup.tables) {
            const Table &table = *tableByName(name);
            TableProgress progress(report, QStringLiteral("恢复"), table.name, rows.size());
            for (qsizetype i = 0; i < rows.size(); i += kSliceRows) {
                const QList<QVariantMap> slice = rows.mid(i, kSliceRows);
                insertRows(db, table, slice);
                progress.advance(slice.size());
            }
        }
        resetIdentities(db, backup.identities);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace sd::dbseed
