// The folder commands of the tree's pop-up menu.
#include "tfmmain.h"

namespace sd {

void TfmMain::connectTreeCommands() {}

void TfmMain::TreeMenuPopup()
{
    m_treeMenuNode = MyTreeView->currentItem();
}

void TfmMain::TreeMenuAddNodeClick()
{
    notYetAvailable();
}

void TfmMain::TreeMenuEditNodeClick()
{
    notYetAvailable();
}

void TfmMain::TreeMenuDelNodeClick()
{
    notYetAvailable();
}

void TfmMain::TreeMenuPropertClick()
{
    notYetAvailable();
}

} // namespace sd
