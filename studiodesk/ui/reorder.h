#pragma once

#include <QItemSelectionModel>
#include <QList>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <utility>
#include <vector>

namespace sd {

// Puts the top-level items of `list`, and the rows kept beside them, into a new order
// (`order[i]` is the old position of what now stands at i). Re-sorting changes no row's
// selection, so it must not reach the list's selection handlers: the items are taken out
// and put back quietly, and their selection and the current item are restored.
template<typename Row>
void reorderTopLevelItems(QTreeWidget &list, const std::vector<int> &order, std::vector<Row> &rows)
{
    const QSignalBlocker quiet(list);
    QTreeWidgetItem *current = list.currentItem();
    QList<bool> selected;
    selected.reserve(list.topLevelItemCount());
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        selected.append(list.topLevelItem(i)->isSelected());
    const QList<QTreeWidgetItem *> items = list.invisibleRootItem()->takeChildren();

    QList<QTreeWidgetItem *> sortedItems;
    std::vector<Row> sortedRows;
    sortedItems.reserve(items.size());
    sortedRows.reserve(rows.size());
    for (int from : order) {
        sortedItems.append(items.at(from));
        sortedRows.push_back(std::move(rows[static_cast<std::size_t>(from)]));
    }
    rows = std::move(sortedRows);

    list.addTopLevelItems(sortedItems);
    if (current)
        list.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (int from : order)
        items.at(from)->setSelected(selected.at(from));
}

} // namespace sd
