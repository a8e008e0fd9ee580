#pragma once

#include "studiodesk/data/editrow.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/record.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the order editor edits: a copy of the order's editable columns, made by the
// command that opens the editor and written back by it after OK. The editor itself never
// reads or writes the order.
namespace sd::orders {

// Field names follow the t_orders columns they come from and go back to.
struct OrderEditRecord {
    int dwid = 0; // 0 for a new order
    QString link_man;
    QString tel;
    QString address;
    QString card_num;
    QString QQ;
    QString MSN;
    QString Email;
    QString baby_name;
    // nullopt is NULL. A date keeps its time of day until the editor gives it a new day.
    std::optional<QDateTime> birthday;
    QString baby_sex;
    std::optional<QDateTime> paishe_date;
    QString price; // the package
    QString remark;
    QString kuaidi_address;
    // Amounts are exact; a NULL amount reads as 0, as the editor shows it.
    Money jiage;
    Money houqi;
    Money income_jiage;
    int zhizuo_dwid = 0;
    Money design_price;
    int cameraman_dwid = 0;
    Money cameraman_price;
    int xiangce_dwid = 0;
    Money xiangce_price;
    QString EMS_method;
    int source = 0;
    int yewu_dwid = 0;
    Money yewu_money;

    bool operator==(const OrderEditRecord &) const = default;
};

// The columns the editor writes back, for a new order and for a change alike.
const QStringList &editedOrderColumns();

// The value of `column` (one of editedOrderColumns()) in `record`: a QString, a Money, an
// int, or the date as a QDateTime (a null QVariant for none).
QVariant editedColumnValue(const OrderEditRecord &record, QStringView column);
// Sets `column` (one of editedOrderColumns()) of `to` to its value in `from`.
void copyEditedColumn(const OrderEditRecord &from, OrderEditRecord &to, QStringView column);

// A new order: every number and amount 0, every text empty, no shooting date, and
// `today` (the workstation's date) as the birthday.
OrderEditRecord newOrderRecord(QDate today);

// The record of an order as sp_order_select returns it. Missing columns throw
// DatabaseError(Schema).
OrderEditRecord editRecordFromOrder(const data::Record &order);

// Sets the columns of editedOrderColumns() in `row` from `record`; a date without a
// value becomes NULL. A column that was NULL and comes back as what NULL is read as
// (empty text, 0) stays NULL, and columns that keep the value they were read with stay
// out of the change, so an edit that changed nothing posts nothing.
void writeEditRecord(const OrderEditRecord &record, data::EditRow &row);

// The row that inserts a new order: the record's columns, filed in the folder of new
// orders and submitted by `submitDwid`. The database gives it its number, its submit
// date, its status and every other default.
data::EditRow newOrderRow(const OrderEditRecord &record, int submitDwid);
// The change of `order` (as read) to the record's values; folder and submitter stay.
data::EditRow orderEditRow(const data::Record &order, const OrderEditRecord &record);

} // namespace sd::orders
