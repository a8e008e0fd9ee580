#include "studiodesk/data/shootings.h"

#include "studiodesk/data/schema.h"

#include <QStringList>

#include <algorithm>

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

RecordList firstShootingsOfRanges(Database &db, const QList<QDateTime> &bounds, int perRange)
{
    if (bounds.size() < 2)
        return {};
    // Each range a limited branch of its own: one index range scan that stops after
    // `perRange` rows, where ranking a month's shootings would read every one of them.
    QStringList branches;
    QVariantList params;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        branches.append(QStringLiteral("SELECT * FROM (") + shootingSelect() +
                        QStringLiteral("WHERE o.paishe_date >= ? AND o.paishe_date < ?\n"
                                       "ORDER BY o.paishe_date, o.dwid LIMIT ?) AS r%1")
                            .arg(i));
        params << db.bind(ColumnType::Date, bounds.at(i)) << db.bind(ColumnType::Date, bounds.at(i + 1)) << perRange;
    }
    return db.select(branches.join(QStringLiteral("\nUNION ALL\n")), params, &ordersTable());
}

QList<int> shootingCountsOfRanges(Database &db, const QList<QDateTime> &bounds, int cap)
{
    if (bounds.size() < 2)
        return {};
    QStringList branches;
    QVariantList params;
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        branches.append(QStringLiteral("SELECT %1 AS i, COUNT(*) AS n FROM (SELECT 1 AS one FROM t_orders\n"
                                       "WHERE paishe_date >= ? AND paishe_date < ? LIMIT ?) AS c%1")
                            .arg(i));
        params << db.bind(ColumnType::Date, bounds.at(i)) << db.bind(ColumnType::Date, bounds.at(i + 1)) << cap;
    }
    QList<int> out(bounds.size() - 1, 0);
    for (const Record &row : db.select(branches.join(QStringLiteral("\nUNION ALL\n")), params)) {
        const int i = row.integer(u"i");
        if (i >= 0 && i < out.size())
            out[i] = row.integer(u"n");
    }
    return out;
}

QList<QList<int>> photographersOfRanges(Database &db, const QList<QDateTime> &starts, const QList<QDateTime> &ends)
{
    const qsizetype n = std::min(starts.size(), ends.size());
    QList<QList<int>> out(n);
    if (n == 0)
        return out;
    QStringList branches;
    QVariantList params;
    for (qsizetype i = 0; i < n; ++i) {
        branches.append(QStringLiteral("SELECT %1 AS i, s.dwid FROM t_staff s\n"
                                       "WHERE EXISTS (SELECT 1 FROM t_orders o WHERE o.cameraman_dwid = s.dwid\n"
                                       "              AND o.paishe_date >= ? AND o.paishe_date < ?)")
                            .arg(i));
        params << db.bind(ColumnType::Date, starts.at(i)) << db.bind(ColumnType::Date, ends.at(i));
    }
    const RecordList rows =
        db.select(branches.join(QStringLiteral("\nUNION ALL\n")) + QStringLiteral("\nORDER BY 1, 2"), params);
    for (const Record &row : rows) {
        const int i = row.integer(u"i");
        if (i >= 0 && i < n)
            out[i].append(row.integer(u"dwid"));
    }
    return out;
}

std::optional<Record> shootingOfCameramanBetween(Database &db, int cameramanDwid, const QDateTime &from,
                                                 const QDateTime &to, int exceptDwid, const QList<QDateTime> &notAt)
{
    QString sql = shootingSelect() + QStringLiteral("WHERE o.paishe_date > ? AND o.paishe_date < ?\n"
                                                    "  AND o.cameraman_dwid = ? AND o.dwid <> ?\n");
    QVariantList params{db.bind(ColumnType::Date, from), db.bind(ColumnType::Date, to), cameramanDwid, exceptDwid};
    for (const QDateTime &skipped : notAt) {
        sql += QStringLiteral("  AND o.paishe_date <> ?\n");
        params << db.bind(ColumnType::Date, skipped);
    }
    const RecordList rows = db.select(sql + QStringLiteral("ORDER BY o.paishe_date, o.dwid"), params, &ordersTable());
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front();
}

} // namespace sd::data
