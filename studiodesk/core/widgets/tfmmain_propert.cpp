// The property sheet of the selected order.
#include "tfmmain.h"

namespace sd {

void TfmMain::ListMenu2PropertClick()
{
    notYetAvailable();
}

} // namespace sd
