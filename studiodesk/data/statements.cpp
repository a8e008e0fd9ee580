#include "studiodesk/data/statements.h"

#include "studiodesk/data/staffaccess.h"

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

} // namespace sd::data
