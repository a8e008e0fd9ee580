// The property sheet of the selected order.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/orders/widgets/orderpropertiesdialog.h"

namespace sd {

void MainWindow::showOrderProperties()
{
    orders::OrderListView *list = focusedList();
    if (!list)
        return;
    const QList<int> selected = list->selectedDwids();
    if (selected.isEmpty())
        return;
    // No right is needed to look; the sheet itself decides what may be seen and saved.
    // The list row keeps its texts: the sheet reads and writes the order on its own.
    orders::OrderPropertiesDialog sheet(m_db, selected.front(), this);
    sheet.exec();
}

} // namespace sd
