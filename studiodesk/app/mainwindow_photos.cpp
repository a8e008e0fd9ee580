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
    if (TheOrderSP.OpenOrderById(row.list->orderModel().dwidAt(row.position)))
        row.order = &TheOrderSP.current();
    return row;
}

void MainWindow::ListMenu2OpenDirClick()
{
    FetchedRow row;
    const orders::PhotoFolderOutcome outcome = orders::OpenPhotoFolder(
        [&] {
            row = fetchFirstSelected();
            return row.order;
        },
        appConfig());
    if (outcome == orders::PhotoFolderOutcome::Created)
        orders::RefreshOrderItem(*row.list, row.position, TheOrderSP, *m_rows);
}

void MainWindow::ListMenu2DelDirClick()
{
    FetchedRow row;
    const orders::PhotoFolderOutcome outcome = orders::DeletePhotoFolder(
        [&] {
            row = fetchFirstSelected();
            return row.order;
        },
        appConfig(), appState());
    if (outcome == orders::PhotoFolderOutcome::Deleted)
        orders::RefreshOrderItem(*row.list, row.position, TheOrderSP, *m_rows);
}

void MainWindow::ListMenu2QQClick()
{
    orders::ContactCustomer(orders::ContactChannel::QQ, fetchFirstSelected().order);
}

void MainWindow::ListMenu2MSNClick()
{
    orders::ContactCustomer(orders::ContactChannel::MSN, fetchFirstSelected().order);
}

void MainWindow::ListMenu2EmailClick()
{
    orders::ContactCustomer(orders::ContactChannel::Email, fetchFirstSelected().order);
}

void MainWindow::MainMenuSystemSettingClick()
{
    StudioSettingsDialog dialog(QDir::current().filePath(QStringLiteral("Config.ini")), appConfig(), this);
    dialog.exec();
}

} // namespace sd
