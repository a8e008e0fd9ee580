// Printing: the work order, the period reports and the printer list.
#include "core/rights.h"
#include "tfmmain.h"

namespace sd {

void TfmMain::ListMenu2GongZuoDanClick()
{
    notYetAvailable();
}

void TfmMain::MainMenuPrintSettingClick()
{
    notYetAvailable();
}

void TfmMain::MainMenuReportIncomeClick()
{
    if (!checkRight(Guard::IncomeReport, appState()))
        return;
    notYetAvailable();
}

void TfmMain::MainMenuReportDesignClick()
{
    if (!checkRight(Guard::DesignerWages, appState()))
        return;
    notYetAvailable();
}

void TfmMain::MainMenuReportCameraClick()
{
    if (!checkRight(Guard::CameramanWages, appState()))
        return;
    notYetAvailable();
}

} // namespace sd
