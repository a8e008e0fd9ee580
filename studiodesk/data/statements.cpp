#include "studiodesk/data/statements.h"

#include "studiodesk/data/staffaccess.h"

#include <QStringList>
#include <QVariantList>

namespace sd::data {

namespace {

std::optional<Record> first(RecordList rows)
{
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

} // namespace

RecordList foldersByParent(Database &db, int parentDwid)
{
    return db.select(QStringLiteral("SELECT * FROM t_folder\nWHERE symbol = 0 AND parent_dwid = ?\nORDER BY dwid"),
                     {parentDwid}, &folderTable());
}

RecordList liveFolders(Database &db)
{
    return db.select(QStringLiteral("SELECT * FROM t_folder\nWHERE symbol = 0\nORDER BY parent_dwid, dwid"), {},
                     &folderTable());
}

std::optional<Record> folderById(Database &db, int dwid)
{
    return first(db.select(QStringLiteral("SELECT * FROM t_folder WHERE dwid = ?"), {dwid}, &folderTable()));
}

RecordList allStaff(Database &db)
{
    return db.select(staffSelect(db.engine()), {}, &staffTable());
}

RecordList staffOrdered(Database &db)
{
    return db.select(staffSelect(db.engine()) + QStringLiteral("\nORDER BY dwid"), {}, &staffTable());
}

std::optional<Record> staffById(Database &db, int dwid)
{
    return first(db.select(staffSelect(db.engine()) + QStringLiteral("\nWHERE dwid = ?"), {dwid}, &staffTable()));
}

RecordList units(Database &db, bool ordered)
{
    return db.select(ordered ? QStringLiteral("SELECT * FROM t_unit\nORDER BY dwid")
                             : QStringLiteral("SELECT * FROM t_unit"),
                     {}, &unitTable());
}

RecordList sources(Database &db, bool ordered)
{
    return db.select(ordered ? QStringLiteral("SELECT * FROM t_source\nORDER BY dwid")
                             : QStringLiteral("SELECT * FROM t_source"),
                     {}, &sourceTable());
}

RecordList statuses(Database &db)
{
    return db.select(QStringLiteral("SELECT * FROM t_status"), {}, &statusTable());
}

RecordList subOrders(Database &db, int orderDwid)
{
    return db.select(QStringLiteral("SELECT * FROM t_sub_orders\nWHERE order_dwid = ?"), {orderDwid},
                     &subOrdersTable());
}

QDate earliestBirthday(Database &db)
{
    const RecordList rows =
        db.select(QStringLiteral("SELECT min(birthday) AS birthday FROM t_orders"), {}, &ordersTable());
    return rows.isEmpty() ? QDate() : rows.front().value(u"birthday").toDateTime().date();
}

RecordList newestOrdersBornIn(Database &db, const QList<DayRange> &ranges, int afterDwid, int limit)
{
    if (ranges.isEmpty() || limit < 0)
        return {};
    QStringList days;
    QVariantList params;
    for (const DayRange &r : ranges) {
        // A birthday may carry a time of day: each range ends before the next midnight.
        days.append(QStringLiteral("(o.birthday >= ? AND o.birthday < ?)"));
        params << db.bind(ColumnType::Date, r.first) << db.bind(ColumnType::Date, r.last.addDays(1));
    }
    params << afterDwid;
    QString limitClause;
    if (limit > 0) {
        // By the number plus nothing: ordered by the number itself, a planner may walk the
        // whole table in number order looking for the day's few birthdays, not take them
        // from their index and sort the few (seen on PostgreSQL: the first screen 89 ms bare, 15 ms so).
        limitClause = QStringLiteral("\nORDER BY o.dwid + 0 LIMIT ?");
        params << limit;
    }
    // Without a name or a telephone nothing says whose an order is: it stands for itself.
    // The numbers are chosen from the indexes alone (ix_orders_born holds the name and the
    // telephone beside the birthday), and the rows then read in number order, which on a
    // large file reads its pages in turn instead of at random.
    const QString sql =
        QStringLiteral("SELECT * FROM t_orders WHERE dwid IN (\nSELECT o.dwid FROM t_orders o WHERE (%1)\n"
                       "AND o.dwid > ?\n"
                       "AND NOT EXISTS (SELECT 1 FROM t_orders n WHERE o.baby_name <> '' AND o.tel <> ''"
                       " AND n.baby_name = o.baby_name AND n.tel = o.tel AND n.dwid > o.dwid)%2)\nORDER BY dwid")
            .arg(days.join(QStringLiteral(" OR ")), limitClause);
    return db.select(sql, params, &ordersTable());
}

} // namespace sd::data
