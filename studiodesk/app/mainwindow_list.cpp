// The commands of the order lists' pop-up menu that work on the selected rows.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/orders/orderpayments.h"
#include "studiodesk/orders/widgets/orderlistexport.h"

#include <QTreeWidgetItem>

#include <algorithm>

namespace sd {

namespace {

// Positions of the list's selected rows, last first: removing a row then leaves the
// positions still to be visited as they were.
QList<int> selectedFromLast(const orders::OrderListView &list)
{
    QList<int> positions = list.selectedPositions();
    std::sort(positions.begin(), positions.end(), std::greater<>());
    return positions;
}

} // namespace

void MainWindow::selectAllRows()
{
    if (orders::OrderListView *list = focusedList()) {
        list->completeRows();
        list->selectAll();
    }
}

void MainWindow::clearSelectedRows()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return;
    if (!prompter().question(QStringLiteral("确认清除这些被选中的记录吗?"), QStringLiteral("确认")))
        return;
    for (int position : selectedFromLast(*list))
        list->orderModel().removeRows(position, 1);
}

void MainWindow::setPayment(stages::PaymentCommand command)
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return;
    if (!prompter().question(QStringLiteral("确认要改变状态吗?"), QStringLiteral("确认")))
        return;
    for (int position : selectedFromLast(*list)) {
        const int dwid = list->orderModel().dwidAt(position);
        const orders::PaymentStep step = orders::setOrderPayment(m_orders, dwid, command, appState());
        if (step.outcome == orders::PaymentStep::Outcome::Changed)
            list->orderModel().setRowIcon(position, step.icon);
    }
}

void MainWindow::markUnpaid()
{
    setPayment(stages::PaymentCommand::Unpaid);
}

void MainWindow::markDepositPaid()
{
    setPayment(stages::PaymentCommand::Deposit);
}

void MainWindow::markPaidInFull()
{
    setPayment(stages::PaymentCommand::PaidInFull);
}

void MainWindow::exportList()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return;
    // A list still coming a screen at a time is exported whole.
    list->completeRows();
    // The file is named after what the list holds: the chosen node (none is chosen while
    // the lists still show the overdue orders they open with), or the search.
    QString name = list == m_folderList ? QStringLiteral("订单列表") : QStringLiteral("查询结果");
    if (const QTreeWidgetItem *node = m_folderTree->currentItem(); node && list == m_folderList)
        name = node->text(0).section(QLatin1Char('('), 0, 0).trimmed().replace(QLatin1Char('/'), QLatin1Char('-'));
    orders::exportOrderList(*list, this, name.isEmpty() ? QStringLiteral("订单列表") : name);
}

} // namespace sd
