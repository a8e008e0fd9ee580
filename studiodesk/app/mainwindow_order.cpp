// The commands of the order editor: a new order (with its family's earlier orders) and a
// change of the selected one.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/ordersave.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/search/findquery.h"
#include "studiodesk/staff/widgets/staffpickerdialog.h"

#include <QDate>

namespace sd {

namespace {

orders::OrderEditDialog::StaffPicker staffPicker(data::Database &db)
{
    return [&db](QWidget *chooserOwner) { return staff::chooseStaff(db, chooserOwner); };
}

} // namespace

void MainWindow::newOrder()
{
    orders::OrderEditRecord record = orders::newOrderRecord(QDate::currentDate());
    orders::OrderEditDialog dialog(m_db, record, staffPicker(m_db), this);
    connect(&dialog, &orders::OrderEditDialog::earlierOrdersWanted, this,
            guarded(this, &MainWindow::showEarlierOrders));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int dwid = m_orders.post(orders::newOrderRow(record, appState().staffDwid)).integer(u"dwid");
    // Only the folder of new orders lists it at once; any other list stays as it is.
    const folders::FolderRecord *folder = m_folderTree->recordOf(m_folderTree->currentItem());
    if (!folder || folder->dwid != data::kNewOrderFolder)
        return;
    if (m_orders.openOrderById(dwid))
        orders::addOrderItem(*m_folderList, m_orders, *m_rows);
}

void MainWindow::showEarlierOrders(const QList<int> &dwids)
{
    // As the find dialog fills the lower list: what it holds goes only when the user says so.
    if (m_searchList->orderModel().rowCount() > 0 &&
        prompter().question(QStringLiteral("确认清除这些被选中的记录吗?"), QStringLiteral("确认")))
        orders::clearOrderList(*m_searchList);
    search::appendFoundOrders(m_orders, dwids, false, appConfig(), orders::diskDirectoryProbe(),
                              [this] { orders::addOrderItem(*m_searchList, m_orders, *m_rows); });
}

void MainWindow::editSelectedOrder()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return;
    const QList<int> selected = list->selectedPositions();
    if (selected.isEmpty())
        return;
    const int position = selected.front();
    const int dwid = list->orderModel().dwidAt(position);
    if (!m_orders.openOrderById(dwid))
        return;
    if (!checkRight(Guard::EditFinalOrder, m_orders.current().integer(u"status")))
        return;
    orders::OrderEditRecord record = orders::editRecordFromOrder(m_orders.current());
    // The editor saves on OK and stays open when another workstation got in the way; the
    // row follows whatever the database holds by then, so that it never shows a stale order.
    orders::OrderSave save(m_db, m_orders.current());
    orders::OrderEditDialog dialog(m_db, record, staffPicker(m_db), this);
    dialog.saveThrough(save);
    connect(&dialog, &orders::OrderEditDialog::orderStored, this,
            guarded([this, list, position](const data::Record &order) {
                m_orders.replaceCurrent(order);
                orders::refreshOrderItem(*list, position, m_orders, *m_rows);
            }));
    connect(&dialog, &orders::OrderEditDialog::orderGone, this, [list, position, dwid] {
        orders::OrderListModel &model = list->orderModel();
        if (position < model.rowCount() && model.dwidAt(position) == dwid)
            model.removeRows(position, 1);
    });
    dialog.exec();
}

} // namespace sd
