// The commands that open one order: the editor and the property sheet.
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

void TfmMain::ListMenu2PropertClick()
{
    notYetAvailable();
}

} // namespace sd
