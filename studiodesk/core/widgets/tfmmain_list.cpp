// The commands of the order lists' pop-up menu that work on the selected rows.
#include "tfmmain.h"

namespace sd {

void TfmMain::ListMenu2SelectAllClick()
{
    if (orders::OrderListView *list = focusedList())
        list->selectAll();
}

void TfmMain::ListMenu2ClearClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2NoneClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2DingJinClick()
{
    notYetAvailable();
}

void TfmMain::ListMenu2AllClick()
{
    notYetAvailable();
}

} // namespace sd
