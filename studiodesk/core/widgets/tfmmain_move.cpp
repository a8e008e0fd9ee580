// Moving orders: rows dragged from an order list onto a folder of the tree.
#include "tfmmain.h"

namespace sd {

void TfmMain::connectMoveCommands() {}

bool TfmMain::MyTreeViewDragOver(QTreeWidgetItem *) const
{
    return false;
}

void TfmMain::MyTreeViewDragDrop(QWidget *, QTreeWidgetItem *) {}

} // namespace sd
