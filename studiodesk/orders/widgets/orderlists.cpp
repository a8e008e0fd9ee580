#include "studiodesk/orders/widgets/orderlists.h"

namespace sd::orders {

bool addOrderItem(OrderListView &list, const OrderResultSet &orders, OrderRowBuilder &rows)
{
    if (!orders.hasCurrent()) {
        return false;
    }
    list.orderModel().appendRow(rows.build(orders.current()));
    return true;
}

bool refreshOrderItem(OrderListView &list, int position, const OrderResultSet &orders, OrderRowBuilder &rows)
{
    OrderListModel &model = list.orderModel();
    if (!orders.hasCurrent() || position < 0 || position >= model.rowCount()) {
        return false;
    }
    OrderRow row = rows.build(orders.current());
    if (row.dwid != model.dwidAt(position)) {
        return false;
    }
    model.replaceRow(position, std::move(row));
    return true;
}

void clearOrderList(OrderListView &list)
{
    list.orderModel().clear();
}

FolderFill fillOrderList(OrderListView &list, OrderResultSet &orders, OrderRowBuilder &rows,
                         const std::optional<FolderRef> &folder)
{
    clearOrderList(list);
    // Read before the orders: a statement while the fill's row cursor is still open would
    // first take in every row it has not given yet.
    if (folder)
        rows.setStaff(StaffNames::load(orders.database()));
    FolderFill fill = fillFolderList(orders, folder);
    if (fill.listed && !fill.rows.isEmpty()) {
        list.orderModel().setRows(rows.build(fill.rows), std::move(fill.extra));
    } else {
        // An empty call list still shows its columns, any other node none after the sixteen.
        list.orderModel().setRows({}, std::move(fill.extra));
    }
    return fill;
}

} // namespace sd::orders
