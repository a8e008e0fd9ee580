#include "studiodesk/data/shootings.h"

#include "studiodesk/data/schema.h"

namespace sd::data {

namespace {

// The columns both statements read. The names come along in the same statement, so a
// month of the calendar is one round trip however many shootings it holds.
QString shootingSelect()
{
    return QStringLiteral("SELECT o.dwid, o.paishe_date, o.cameraman_dwid, o.baby_name, o.price, o.folder_dwid,\n"
                          "       COALESCE(s.name, '') AS cameraman_name, COALESCE(f.folder_name, '') AS folder_name\n"
                          "FROM t_orders o\n"
                          "LEFT JOIN t_staff s ON s.dwid = o.cameraman_dwid\n"
                          "LEFT JOIN t_folder f ON f.dwid = o.folder_dwid\n");
}

} // namespace

RecordList shootingsBetween(Database &db, const QDateTime &from, const QDateTime &to, int limit)
{
    return db.select(shootingSelect() + QStringLiteral("WHERE o.paishe_date >= ? AND o.paishe_date < ?\n"
                                                       "ORDER BY o.paishe_date, o.dwid\n"
                                                       "LIMIT ?"),
                     {db.bind(ColumnType::Date, from), db.bind(ColumnType::Date, to), limit}, &ordersTable());
}

int shootingCountBetween(Database &db, const QDateTime &from, const QDateTime &to)
{
    const RecordList rows =
        db.select(QStringLiteral("SELECT COUNT(*) AS n FROM t_orders WHERE paishe_date >= ? AND paishe_date < ?"),
                  {db.bind(ColumnType::Date, from), db.bind(ColumnType::Date, to)});
    return rows.isEmpty() ? 0 : rows.front().value(u"n").toInt();
}

QList<int> photographersBetween(Database &db, const QDateTime &from, const QDateTime &to)
{
    // Asked staff member by staff member: each is one probe of ix_orders_cameraman, where
    // reading the period's shootings for their photographers would read them all.
    const RecordList rows =
        db.select(QStringLiteral("SELECT s.dwid FROM t_staff s\n"
                                 "WHERE EXISTS (SELECT 1 FROM t_orders o WHERE o.cameraman_dwid = s.dwid\n"
                                 "              AND o.paishe_date >= ? AND o.paishe_date < ?)\n"
                                 "ORDER BY s.dwid"),
                  {db.bind(ColumnType::Date, from), db.bind(ColumnType::Date, to)});
    QList<int> out;
    out.reserve(rows.size());
    for (const Record &row : rows)
        out.append(row.integer(u"dwid"));
    return out;
}

std::optional<Record> shootingOfCameramanBetween(Database &db, int cameramanDwid, const QDateTime &from,
                                                 const QDateTime &to, int exceptDwid)
{
    const RecordList rows = db.select(
        shootingSelect() + QStringLiteral("WHERE o.paishe_date > ? AND o.paishe_date < ?\n"
                                          "  AND o.cameraman_dwid = ? AND o.dwid <> ?\n"
                                          "ORDER BY o.paishe_date, o.dwid"),
        {db.bind(ColumnType::Date, from), db.bind(ColumnType::Date, to), cameramanDwid, exceptDwid}, &ordersTable());
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

} // namespace sd::data
