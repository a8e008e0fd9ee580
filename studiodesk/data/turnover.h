#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/money.h"

#include <QDateTime>
#include <QList>

// The turnover report's two sums (营业额, 实收) month by month, for the turnover chart.
namespace sd::data {

struct MonthTurnover {
    int year = 0;
    int month = 0; // 1 to 12
    Money turnover;
    Money received;
    bool operator==(const MonthTurnover &) const = default;
};

// The orders the turnover report lists for the period from `from` to `to` (both
// included, as its BETWEEN reads them): shot (paishe_date) in it and past the shooting
// stage. Summed per calendar month of the shooting date as the report sums its columns:
// the turnover is jiage + houqi, where an order with either NULL adds nothing, and the
// received amount is income_jiage, a NULL adding nothing. Months without such an order
// are left out; the others come in calendar order.
QList<MonthTurnover> turnoverByMonth(Database &db, const QDateTime &from, const QDateTime &to);

} // namespace sd::data
