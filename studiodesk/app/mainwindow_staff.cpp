// The staff table.
#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/staff/widgets/stafftabledialog.h"

namespace sd {

void MainWindow::openStaffTable()
{
    // Staff number 3 alone, whatever the rights mask says.
    if (!checkRight(Guard::StaffTable, appState()))
        return;
    staff::StaffTableDialog dialog(m_db, this);
    dialog.exec();
}

} // namespace sd
