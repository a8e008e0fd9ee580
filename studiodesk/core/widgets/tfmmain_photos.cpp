// The order's photo folder, the contact links and the workstation's system settings.
#include "core/appconfig.h"
#include "orders/contactlinks.h"
#include "orders/photofolders.h"
#include "orders/widgets/orderlists.h"
#include "settings/widgets/tfmsetting.h"
#include "tfmmain.h"

#include <QDir>

namespace sd {

TfmMain::FetchedRow TfmMain::fetchFirstSelected()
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

void TfmMain::ListMenu2OpenDirClick()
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

void TfmMain::ListMenu2DelDirClick()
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

void TfmMain::ListMenu2QQClick()
{
    orders::ContactCustomer(orders::ContactChannel::QQ, fetchFirstSelected().order);
}

void TfmMain::ListMenu2MSNClick()
{
    orders::ContactCustomer(orders::ContactChannel::MSN, fetchFirstSelected().order);
}

void TfmMain::ListMenu2EmailClick()
{
    orders::ContactCustomer(orders::ContactChannel::Email, fetchFirstSelected().order);
}

void TfmMain::MainMenuSystemSettingClick()
{
    TfmSetting dialog(QDir::current().filePath(QStringLiteral("Config.ini")), appConfig(), this);
    dialog.exec();
}

} // namespace sd
