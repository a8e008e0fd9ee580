// Moving orders: rows dragged from an order list onto a folder of the tree.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/orderdrag.h"
#include "studiodesk/orders/ordermove.h"
#include "studiodesk/orders/shootcalendar.h"
#include "studiodesk/orders/widgets/shootingdatedialog.h"

#include <algorithm>
#include <functional>

namespace sd {

void MainWindow::connectMoveCommands()
{
    m_folderTree->setDropFilter(QString::fromLatin1(orders::kOrderMimeType),
                                [this](QTreeWidgetItem *node) { return takesOrderDrop(node); });
    connect(m_folderTree, &folders::FolderTreeWidget::dropped, this, guarded(this, &MainWindow::moveDroppedOrders));
}

bool MainWindow::takesOrderDrop(QTreeWidgetItem *node) const
{
    const folders::FolderRecord *record = m_folderTree->recordOf(node);
    return record != nullptr && folders::acceptsOrderDrop(record->type);
}

void MainWindow::moveDroppedOrders(QWidget *source, QTreeWidgetItem *node)
{
    if (!prompter().question(QStringLiteral("确认需要该操作吗?"), QStringLiteral("确认")))
        return;
    if (!takesOrderDrop(node))
        return;
    orders::OrderListView *list = nullptr;
    if (source == m_folderList)
        list = m_folderList;
    else if (source == m_searchList)
        list = m_searchList;
    if (!list)
        return;

    const folders::FolderRecord &record = *m_folderTree->recordOf(node);
    const orders::MoveTarget target{record.dwid, record.status};
    const orders::AskShootingDate askShootingDate = [this]() -> std::optional<orders::ShootingAnswer> {
        // moveOrdersToFolder asks with the order open in m_orders: its photographer's other
        // bookings are what the day may clash with.
        const data::Record order = m_orders.current();
        for (;;) {
            QString answer;
            QTime time(0, 0);
            orders::ShootingDateDialog dialog(answer, this, &time);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            const QDate day = orders::choiceDateFromText(answer);
            if (!day.isValid())
                return std::nullopt;
            const std::optional<orders::Shooting> other =
                orders::clashingShooting(m_db, order.integer(u"dwid"), order.integer(u"cameraman_dwid"),
                                         data::wallClock(day, time), appConfig().slot_hours);
            // No asks for the day and time again.
            if (!other ||
                prompter().question(orders::clashQuestion(*other), orders::clashCaption(), MessageIcon::Warning))
                return orders::ShootingAnswer(day, time);
        }
    };

    // Only the rows of the orders that did move leave the list (the drag itself removes
    // none). Last row first: removing a row then leaves the positions still to come where
    // they were.
    QList<int> positions = list->selectedPositions();
    std::sort(positions.begin(), positions.end(), std::greater<>());
    QList<int> dwids;
    dwids.reserve(positions.size());
    for (int position : positions)
        dwids.append(list->orderModel().dwidAt(position));
    // All of them read in one statement and one post each: over a network every statement
    // is a round trip.
    orders::moveOrdersToFolder(m_orders, dwids, target, appState(), askShootingDate, [&](qsizetype index, bool moved) {
        const auto i = static_cast<int>(index);
        if (moved)
            list->orderModel().removeRows(positions.at(i), 1);
        else
            setStatus(3, QStringLiteral("不能处理系统编号为的%1记录").arg(dwids.at(i)));
    });
}

} // namespace sd
