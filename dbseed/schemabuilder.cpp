#include "dbseed/schemabuilder.h"

#include "dbseed/serverrights.h"
#include "studiodesk/data/contactmatch.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/schema.h"

#include <algorithm>
#include <utility>

namespace sd::dbseed {

using namespace sd::data;

namespace {

struct IndexDef {
    const char *name;
    const char *table;
    const char *columns;
    int overdueMode = 0; // a partial index of the overdue node's stages of this mode
};

// One index per lookup: folder contents, the fixed nodes' stage filters, the tree, the
// line items of an order, the quick query by child's name, the call list's birthdays and
// its look for a child's newer order, a photographer's shootings (the calendar's count of
// photographers and the question of a photographer booked twice), a day's first shootings
// in the calendar's order (time, then number). The indexes a list's count and sums are read
// from hold the two amounts after their keys, so that those sums read no row: a folder's,
// the stages' of "订单管理", and the overdue node's, whose two indexes hold only the orders
// in the stages the node looks at (a fifth of all), in the node's order (SQLite reads the
// stage from the index too, though the index holds no other).
constexpr IndexDef kIndexes[] = {
    {"ix_orders_folder_sums", "t_orders", "folder_dwid, dwid, jiage, income_jiage"},
    {"ix_orders_status_sums", "t_orders", "status, jiage, income_jiage"},
    {"ix_orders_finish_sums", "t_orders", "finish_date, status, jiage, income_jiage"},
    {"ix_orders_design", "t_orders", "zhizuo_date2"},
    {"ix_orders_album", "t_orders", "xiangce_date2"},
    {"ix_orders_late_design", "t_orders", "zhizuo_date2, dwid, status, jiage, income_jiage", 1},
    {"ix_orders_late_album", "t_orders", "xiangce_date2, dwid, status, jiage, income_jiage", 2},
    {"ix_orders_baby", "t_orders", "baby_name"},
    {"ix_orders_paishe", "t_orders", "paishe_date"},
    {"ix_folder_parent", "t_folder", "parent_dwid, symbol"},
    {"ix_sub_orders_order", "t_sub_orders", "order_dwid"},
    {"ix_orders_born", "t_orders", "birthday, baby_name, tel"},
    {"ix_orders_child", "t_orders", "baby_name, tel, dwid"},
    {"ix_orders_cameraman", "t_orders", "cameraman_dwid, paishe_date"},
    {"ix_orders_shooting", "t_orders", "paishe_date, dwid"},
};

// Indexes that a wider one of another name took the place of.
constexpr const char *kReplacedIndexes[] = {"ix_orders_birthday", "ix_orders_folder", "ix_orders_status",
                                            "ix_orders_finish"};

QString indexStatement(const IndexDef &ix, bool ifMissing)
{
    QString sql = QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
                      .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), QLatin1String(ix.name),
                           QLatin1String(ix.table), QLatin1String(ix.columns));
    if (ix.overdueMode != 0)
        sql += QStringLiteral(" WHERE ") + overdueStages(ix.overdueMode);
    return sql;
}

// A new order's telephone and QQ are looked up without their spaces and dashes: the index
// holds the very expression the lookup compares.
struct ContactKeyIndex {
    const char *name;
    const char16_t *column;
};
constexpr ContactKeyIndex kContactKeyIndexes[] = {{"ix_orders_tel_key", u"tel"}, {"ix_orders_qq_key", u"QQ"}};

QStringList contactKeyIndexStatements(bool ifMissing)
{
    QStringList out;
    for (const auto &[name, column] : kContactKeyIndexes) {
        out.append(QStringLiteral("CREATE INDEX %1%2 ON t_orders ((%3))")
                       .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), QLatin1String(name),
                            contactKeyExpression(QStringView(column))));
    }
    return out;
}

} // namespace

QStringList schemaStatements(Engine engine)
{
    const Dialect dialect(engine);
    QStringList out;
    for (const Table *table : allTables()) {
        QStringList columns;
        for (const Column &c : table->columns)
            columns.append(QStringLiteral("  ") + dialect.columnDefinition(c));
        out.append(QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(table->name, columns.join(QStringLiteral(",\n"))));
    }
    for (const IndexDef &ix : kIndexes)
        out.append(indexStatement(ix, false));
    out.append(contactKeyIndexStatements(false));
    return out;
}

void createMissingIndexes(Database &db)
{
    // The call list's first index held the birthday alone; its successor also holds what
    // the look for a newer order compares, so that look needs no row. The folder's and the
    // stages' first indexes lacked the amounts.
    for (const char *name : kReplacedIndexes)
        db.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(name)));
    for (const IndexDef &ix : kIndexes)
        db.execute(indexStatement(ix, true));
    for (const QString &sql : contactKeyIndexStatements(true))
        db.execute(sql);
}

QStringList indexNames()
{
    QStringList out;
    for (const IndexDef &ix : kIndexes)
        out.append(QLatin1String(ix.name));
    for (const ContactKeyIndex &ix : kContactKeyIndexes)
        out.append(QLatin1String(ix.name));
    return out;
}

QStringList replacedIndexNames()
{
    QStringList out;
    for (const char *name : kReplacedIndexes)
        out.append(QLatin1String(name));
    return out;
}

void createSchema(Database &db)
{
    for (const QString &sql : schemaStatements(db.engine()))
        db.execute(sql);
    if (db.engine() == Engine::PostgreSql)
        createServerRights(db);
}

void dropSchema(Database &db)
{
    QStringList names;
    for (const Table *table : allTables())
        names.append(table->name);
    if (db.engine() == Engine::PostgreSql) {
        db.execute(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(names.join(QStringLiteral(", "))));
    } else {
        // Dropping a table also deletes its row of sqlite_sequence.
        for (const QString &name : names)
            db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
    }
    const QString others = db.engine() == Engine::PostgreSql
                               ? QStringLiteral("SELECT table_name AS name FROM information_schema.tables"
                                                " WHERE table_schema NOT IN ('pg_catalog', 'information_schema')")
                               : QStringLiteral("SELECT name FROM sqlite_master"
                                                " WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    const RecordList left = db.select(others);
    if (!left.isEmpty()) {
        QStringList found;
        for (const Record &r : left)
            found.append(r.text(u"name"));
        throw DatabaseError(
            DatabaseError::Kind::Schema,
            QStringLiteral("数据库里还有不属于 studiodesk 的数据表 (%1), dbseed 不删除它们; 数据库没有改动。")
                .arg(found.join(QStringLiteral(", "))));
    }
}

void resetIdentities(Database &db, const QHash<QString, int> &highest)
{
    for (const Table *table : allTables()) {
        if (!table->hasIdentity())
            continue;
        const int given = highest.value(table->name, 0);
        if (db.engine() == Engine::PostgreSql) {
            db.select(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'dwid'),"
                                     " GREATEST((SELECT COALESCE(max(dwid), 0) FROM %1), ?) + 1, false)")
                          .arg(table->name),
                      {given});
            continue;
        }
        // AUTOINCREMENT already continues above the largest number stored; only a higher
        // number given before has to be written into its counter.
        if (given <= 0)
            continue;
        const RecordList counter =
            db.select(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table->name});
        if (counter.isEmpty()) {
            db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table->name, given});
        } else if (counter.front().integer(u"seq") < given) {
            db.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {given, table->name});
        }
    }
}

QHash<QString, int> highestIdentities(Database &db)
{
    QHash<QString, int> out;
    for (const Table *table : allTables()) {
        if (!table->hasIdentity())
            continue;
        int given = db.select(QStringLiteral("SELECT COALESCE(max(dwid), 0) AS top FROM %1").arg(table->name))
                        .front()
                        .integer(u"top");
        if (db.engine() == Engine::PostgreSql) {
            // The sequence's name comes from the server, for one of our own table names.
            const QString sequence =
                db.select(QStringLiteral("SELECT pg_get_serial_sequence('%1', 'dwid') AS seq").arg(table->name))
                    .front()
                    .text(u"seq");
            const Record state =
                db.select(QStringLiteral("SELECT last_value, is_called FROM %1").arg(sequence)).front();
            const qint64 last = state.value(u"last_value").toLongLong();
            const qint64 issued = state.value(u"is_called").toBool() ? last : last - 1;
            given = int(std::max<qint64>(given, issued));
        } else {
            const RecordList counter =
                db.select(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table->name});
            if (!counter.isEmpty())
                given = std::max(given, counter.front().integer(u"seq"));
        }
        out.insert(table->name, given);
    }
    return out;
}

} // namespace sd::dbseed
