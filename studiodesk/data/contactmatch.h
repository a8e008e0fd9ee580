#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"

#include <QString>
#include <QStringView>

// Earlier orders of the same family, found by the telephone or QQ number typed into a new
// order. Numbers are written as people say them ("021-6123 4567", "138 1234 5678"), so
// both sides are compared with their spaces and dashes taken out.
namespace sd::data {

// `text` without spaces and dashes, in the ASCII and the full-width forms a Chinese input
// method types; what contactKeyExpression() makes of a column holding `text`.
QString contactKey(QStringView text);

// The SQL expression of `column` (tel or QQ) that equals contactKey() of its value on both
// engines. The schema indexes exactly this expression, which is what lets a lookup on a
// million orders read only the matching rows.
QString contactKeyExpression(QStringView column);

// The orders whose telephone has the key `telKey` or whose QQ has the key `qqKey`, newest
// submission first (the higher number first on the same second). An empty key matches
// nothing, so an order without a QQ never finds every other order without one. The rows
// carry dwid, submit_date, link_man, tel, address, QQ, MSN, Email and baby_name.
RecordList ordersByContactKey(Database &db, const QString &telKey, const QString &qqKey);

} // namespace sd::data
