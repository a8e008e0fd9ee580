// The order's photo folder, the contact links and the workstation's system settings.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/orders/contactlinks.h"
#include "studiodesk/orders/photofolders.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/settings/widgets/studiosettingsdialog.h"

#include <QDir>

namespace sd {

MainWindow::FetchedRow MainWindow::fetchFirstSelected()
{
    FetchedRow row;
    row.list = focusedList();
    if (!row.list)
        return row;
    const QList<int> positions = row.list->selectedPositions();
    if (positions.isEmpty())
        return row;
    row.position = positions.first();
    if (m_orders.openOrderById(row.list->orderModel().dwidAt(row.position)))
        row.order = &m_orders.current();
    return row;
}

void MainWindow::openPhotoFolder()
{
    FetchedRow row;
    const orders::PhotoFolderOutcome outcome = orders::openPhotoFolder(
        [&] {
            row = fetchFirstSelected();
            return row.order;
        },
        appConfig());
    if (outcome == orders::PhotoFolderOutcome::Created)
        orders::refreshOrderItem(*row.list, row.position, m_orders, *m_rows);
}

void MainWindow::deletePhotoFolder()
{
    FetchedRow row;
    const orders::PhotoFolderOutcome outcome = orders::deletePhotoFolder(
        [&] {
            row = fetchFirstSelected();
            return row.order;
        },
        appConfig(), appState());
    if (outcome == orders::PhotoFolderOutcome::Deleted)
        orders::refreshOrderItem(*row.list, row.position, m_orders, *m_rows);
}

void MainWindow::chatOnQq()
{
    orders::contactCustomer(orders::ContactChannel::QQ, fetchFirstSelected().order);
}

void MainWindow::chatOnMsn()
{
    orders::contactCustomer(orders::ContactChannel::MSN, fetchFirstSelected().order);
}

void MainWindow::writeEmail()
{
    orders::contactCustomer(orders::ContactChannel::Email, fetchFirstSelected().order);
}

void MainWindow::editSystemSettings()
{
    const int days = appConfig().birthday_days;
    StudioSettingsDialog dialog(QDir::current().filePath(QStringLiteral("Config.ini")), appConfig(), this);
    dialog.exec();
    if (appConfig().birthday_days != days)
        showCallListDays();
}

void MainWindow::showCallListDays()
{
    folders::FolderRecord *record = m_folderTree->recordOf(m_callListNode);
    if (!record)
        return;
    *record = folders::fixedCallListFolder(appConfig().birthday_days);
    m_callListNode->setText(0, record->folder_name);
    if (m_folderTree->currentItem() == m_callListNode)
        listFolder(m_callListNode);
}

} // namespace sd
