#include "schemabuilder.h"

#include "data/schema.h"

namespace sd::dbseed {

using namespace sd::data;

namespace {

struct IndexDef {
    const char *name;
    const char *table;
    const char *columns;
};

// One index per lookup: folder contents, the fixed nodes' stage filters, the tree, the
// line items of an order, the quick query by child's name.
constexpr IndexDef kIndexes[] = {
    {"ix_orders_folder", "t_orders", "folder_dwid, dwid"}, {"ix_orders_status", "t_orders", "status"},
    {"ix_orders_finish", "t_orders", "finish_date"},       {"ix_orders_design", "t_orders", "zhizuo_date2"},
    {"ix_orders_album", "t_orders", "xiangce_date2"},      {"ix_orders_baby", "t_orders", "baby_name"},
    {"ix_orders_paishe", "t_orders", "paishe_date"},       {"ix_folder_parent", "t_folder", "parent_dwid, symbol"},
    {"ix_sub_orders_order", "t_sub_orders", "order_dwid"},
};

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
    for (const IndexDef &ix : kIndexes) {
        out.append(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(QLatin1String(ix.name), QLatin1String(ix.table), QLatin1String(ix.columns)));
    }
    return out;
}

void createSchema(Database &db)
{
    for (const QString &sql : schemaStatements(db.engine()))
        db.execute(sql);
}

void resetIdentities(Database &db)
{
    if (db.engine() != Engine::PostgreSql)
        return; // AUTOINCREMENT already continues above the largest number stored
    for (const Table *table : allTables()) {
        if (!table->hasIdentity())
            continue;
        db.select(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'dwid'),"
                                 " (SELECT COALESCE(max(dwid), 0) + 1 FROM %1), false)")
                      .arg(table->name));
    }
}

} // namespace sd::dbseed
