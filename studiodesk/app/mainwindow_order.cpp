// The commands of the order editor: a new order and a change of the selected one.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/staff/widgets/staffpickerdialog.h"

#include <QDate>

namespace sd {

namespace {

// Shows the editor modally on `record`; true for OK.
bool editOrder(data::Database &db, orders::OrderEditRecord &record, QWidget *owner)
{
    orders::OrderEditDialog dialog(
        db, record, [&db](QWidget *chooserOwner) { return staff::chooseStaff(db, chooserOwner); }, owner);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void MainWindow::newOrder()
{
    orders::OrderEditRecord record = orders::newOrderRecord(QDate::currentDate());
    if (!editOrder(m_db, record, this))
        return;
    const int dwid = m_orders.post(orders::newOrderRow(record, appState().staffDwid)).integer(u"dwid");
    // Only the folder of new orders lists it at once; any other list stays as it is.
    const folders::FolderRecord *folder = m_folderTree->recordOf(m_folderTree->currentItem());
    if (!folder || folder->dwid != data::kNewOrderFolder)
        return;
    if (m_orders.openOrderById(dwid))
        orders::addOrderItem(*m_folderList, m_orders, *m_rows);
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
    if (!m_orders.openOrderById(list->orderModel().dwidAt(position)))
        return;
    if (!checkRight(Guard::EditFinalOrder, m_orders.current().integer(u"status")))
        return;
    orders::OrderEditRecord record = orders::editRecordFromOrder(m_orders.current());
    if (!editOrder(m_db, record, this))
        return;
    m_orders.post(orders::orderEditRow(m_orders.current(), record));
    orders::refreshOrderItem(*list, position, m_orders, *m_rows);
}

} // namespace sd
