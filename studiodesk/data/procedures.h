#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/record.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The three procedures of the database, as calls of the data layer. Each call form of
// sp_order_select is a function of its own, so an order number can never be taken for
// a mode.
namespace sd::data {

// The fixed top nodes of the folder tree; they are not folder rows. The call list's
// orders come from the orders module's selectCallList, not from sp_order_select_node.
enum class FixedNode { Orders = 3, Overdue = 4, CallList = 5 };

// Days in a stage from which an order counts as overdue for the fixed node "超期警告".
inline constexpr int kOverdueDays = 5;
// How far back the fixed node "订单管理" shows finished orders.
inline constexpr int kRecentlyFinishedDays = 30;
// Longest value of a quick-query parameter, in GBK bytes; longer values are cut.
inline constexpr int kQuickQueryParamBytes = 60;

// The orders filed in one folder, in number order.
RecordList sp_order_select_folder(Database &db, int folderDwid);
// "订单管理": mode 1 the unfinished orders, mode 2 those finished in the last 30 days.
// "超期警告": mode 1 the design stage, mode 2 the album and courier stages, of the
// orders at least kOverdueDays in their stage, oldest first. Any other mode: no rows.
RecordList sp_order_select_node(Database &db, FixedNode node, int mode);

// The same rows as sp_order_select_folder and sp_order_select_node, read as the caller
// asks for them; the node's null for a mode that lists nothing.
std::unique_ptr<RowCursor> openFolderOrders(Database &db, int folderDwid);
std::unique_ptr<RowCursor> openNodeOrders(Database &db, FixedNode node, int mode);

// How many orders a folder or a fixed node lists and their two amounts' sums, from the
// database in one statement. `sumsExact` false: some amount is stored in a form the sum
// cannot take (only SQLite holds such); the sums are then the rows' to make.
struct OrderTotals {
    int count = 0;
    Money jiage;
    Money income;
    bool sumsExact = true;
};
OrderTotals folderTotals(Database &db, int folderDwid);
OrderTotals nodeTotals(Database &db, FixedNode node);
// The statements behind sp_order_select_node (empty for a mode that lists nothing),
// nodeTotals and folderTotals (one parameter, the folder), as the engines are sent them.
QString nodeStatement(const Dialect &d, FixedNode node, int mode);
QString nodeTotalsStatement(const Dialect &d, FixedNode node);
QString folderTotalsStatement(Engine engine);
// "+status IN (30, 33, ...)": the stages of the overdue node's mode 1 (design) or 2 (album
// and courier). Its partial indexes are made on this very text, which is what lets the
// engines take them for the node's statements.
QString overdueStages(int mode);
// Exactly one order, or nullopt when it does not exist.
std::optional<Record> sp_order_select_id(Database &db, int orderDwid);
// The orders of `orderDwids` that exist, in number order, in one statement whatever their
// number: a move of many orders then costs one round trip to read them.
RecordList sp_order_select_ids(Database &db, const QList<int> &orderDwids);

// 0 when the folder may be deleted: no order is filed in it and it has no live
// sub-folder. Any other value: not empty.
int sp_folder_can_delete(Database &db, int folderDwid);

// "bh": the order number; "baby_name": the child's name contains the value; any other
// word names a searchable column by its name or caption and the column contains the
// value. An unknown word, or a "bh" that is no number, finds nothing.
RecordList sp_query_quick(Database &db, const QString &szParam1, const QString &szParam2);

// The column a quick-query word stands for, or an empty text when it names none.
QString quickQueryColumn(const QString &word);

} // namespace sd::data
