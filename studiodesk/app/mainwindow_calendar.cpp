// The shoot calendar: the window, and the editor of an order opened from it.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/command.h"
#include "studiodesk/core/prompter.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/ordersave.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/orders/widgets/shootcalendardialog.h"
#include "studiodesk/staff/widgets/staffpickerdialog.h"

#include <QDate>

namespace sd {

void MainWindow::showShootCalendar()
{
    // The workstation's day, as the shooting-date question starts on.
    orders::ShootCalendarDialog calendar(m_db, QDate::currentDate(), this);
    connect(&calendar, &orders::ShootCalendarDialog::openOrder, this, guarded([this, &calendar](int dwid) {
        editShootingOrder(dwid, &calendar);
        calendar.refresh();
    }));
    calendar.exec();
}

void MainWindow::editShootingOrder(int dwid, QWidget *owner)
{
    if (!m_orders.openOrderById(dwid)) {
        prompter().message(QStringLiteral("该订单已被删除。"), QStringLiteral("拍摄日历"), MessageIcon::Warning);
        return;
    }
    if (!checkRight(Guard::EditFinalOrder, m_orders.current().integer(u"status")))
        return;
    orders::OrderEditRecord record = orders::editRecordFromOrder(m_orders.current());
    orders::OrderSave save(m_db, m_orders.current());
    orders::OrderEditDialog dialog(
        m_db, record, [this](QWidget *chooserOwner) { return staff::chooseStaff(m_db, chooserOwner); }, owner);
    dialog.saveThrough(save);
    // The order may stand in either list behind the calendar; its rows follow the save as
    // they do after an edit from the list.
    connect(&dialog, &orders::OrderEditDialog::orderStored, this, guarded([this, dwid](const data::Record &order) {
        m_orders.replaceCurrent(order);
        for (orders::OrderListView *list : {m_folderList, m_searchList}) {
            const int position = list->orderModel().positionOf(dwid);
            if (position >= 0)
                orders::refreshOrderItem(*list, position, m_orders, *m_rows);
        }
    }));
    connect(&dialog, &orders::OrderEditDialog::orderGone, this, [this, dwid] {
        for (orders::OrderListView *list : {m_folderList, m_searchList}) {
            for (int position = list->orderModel().positionOf(dwid); position >= 0;
                 position = list->orderModel().positionOf(dwid))
                list->orderModel().removeRows(position, 1);
        }
    });
    dialog.exec();
}

} // namespace sd
