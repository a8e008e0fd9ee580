#include "studiodesk/data/turnover.h"

#include "studiodesk/data/stages.h"

namespace sd::data {

QList<MonthTurnover> turnoverByMonth(Database &db, const QDateTime &from, const QDateTime &to)
{
    const QString month = db.dialect().yearMonth(QStringLiteral("paishe_date"));
    // One round trip for any range: the server adds up the months, so a year of a busy
    // studio's orders never crosses the connection row by row.
    const RecordList rows =
        db.select(QStringLiteral("SELECT %1 AS month, SUM(jiage + houqi) AS turnover,\n"
                                 "       SUM(income_jiage) AS received\n"
                                 "FROM t_orders\n"
                                 "WHERE status > ? AND paishe_date BETWEEN ? AND ?\n"
                                 "GROUP BY %1\n"
                                 "ORDER BY %1")
                      .arg(month),
                  {stages::kShooting, db.bind(ColumnType::Date, from), db.bind(ColumnType::Date, to)});
    QList<MonthTurnover> out;
    out.reserve(rows.size());
    for (const Record &row : rows) {
        const int yearMonth = row.value(u"month").toInt();
        const auto amount = [&](const char16_t *name) {
            // A month whose every amount is NULL sums to NULL: nothing came in.
            return db.dialect().fromSql(ColumnType::Money, row.value(name)).value<Money>();
        };
        out.append({yearMonth / 100, yearMonth % 100, amount(u"turnover"), amount(u"received")});
    }
    return out;
}

} // namespace sd::data
