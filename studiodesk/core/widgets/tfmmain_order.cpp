// The commands of the order editor: a new order and a change of the selected one.
#include "tfmmain.h"

namespace sd {

void TfmMain::ListMenu2NewClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2EditClick()
{
    notYetAvailable();
}

} // namespace sd
