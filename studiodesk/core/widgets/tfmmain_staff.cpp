// The staff table.
#include "core/rights.h"
#include "staff/widgets/tfmpower.h"
#include "tfmmain.h"

namespace sd {

void TfmMain::MainMenuPowerClick()
{
    // Staff number 3 alone, whatever the rights mask says.
    if (!checkRight(Guard::StaffTable, appState()))
        return;
    staff::TfmPower dialog(m_db, this);
    dialog.exec();
}

} // namespace sd
