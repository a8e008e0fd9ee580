// The staff table.
#include "core/rights.h"
#include "tfmmain.h"

namespace sd {

void TfmMain::MainMenuPowerClick()
{
    if (!checkRight(Guard::StaffTable, appState()))
        return;
    notYetAvailable();
}

} // namespace sd
