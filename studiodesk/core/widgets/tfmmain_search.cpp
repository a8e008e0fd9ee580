// Finding orders: the quick query of the tool bar and the find dialog.
#include "tfmmain.h"

namespace sd {

void TfmMain::connectSearchCommands() {}

void TfmMain::cbClpzEnter()
{
    notYetAvailable();
}

void TfmMain::MainMenuChaZhaoClick()
{
    notYetAvailable();
}

} // namespace sd
