#pragma once

#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/widgets/orderlistview.h"

#include <optional>

// What the main window does with its two order lists. The rows come from the main
// window's order result set; `rows` carries what the rows of a run share.
namespace sd::orders {

// Appends one row for the current order of `orders`, unsorted. False when there is no
// current order.
bool addOrderItem(OrderListView &list, const OrderResultSet &orders, OrderRowBuilder &rows);

// Rewrites the row at `position` from the current order: every column and the icon.
// The row keeps its datum, so the current order must be the row's own order (fetched by
// openOrderById with the row's number); otherwise, or without a current order, nothing
// changes and the result is false.
bool refreshOrderItem(OrderListView &list, int position, const OrderResultSet &orders, OrderRowBuilder &rows);

void clearOrderList(OrderListView &list);

// Empties `list` and fills it for the tree node `folder` (nullopt: a node without a
// folder) in one insertion, with the columns the node adds after the sixteen. The staff
// names are read again for the fill. The caller
// shows the result's remark, and when it is `listed` its texts in the status bar.
FolderFill fillOrderList(OrderListView &list, OrderResultSet &orders, OrderRowBuilder &rows,
                         const std::optional<FolderRef> &folder);

} // namespace sd::orders
