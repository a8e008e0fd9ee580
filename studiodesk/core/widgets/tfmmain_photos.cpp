// The order's photo folder, the contact links and the workstation's system settings.
#include "tfmmain.h"

namespace sd {

void TfmMain::ListMenu2OpenDirClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2DelDirClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2QQClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2MSNClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2EmailClick()
{
    notYetAvailable();
}

void TfmMain::MainMenuSystemSettingClick()
{
    notYetAvailable();
}

} // namespace sd
