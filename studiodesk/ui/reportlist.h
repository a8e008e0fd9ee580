#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTreeWidget>

#include <functional>

namespace sd {

// A read-only list in report style: one level, whole rows, fixed columns with the given
// captions and widths, and column titles that can be clicked (to sort).
inline void setUpReportList(QTreeWidget &list, int columns, const std::function<QString(int)> &caption,
                            const std::function<int(int)> &width, QAbstractItemView::SelectionMode mode)
{
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setUniformRowHeights(true);
    list.setAllColumnsShowFocus(true);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(mode);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setColumnCount(columns);
    QStringList captions;
    for (int c = 0; c < columns; ++c)
        captions << caption(c);
    list.setHeaderLabels(captions);
    QHeaderView *header = list.header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    for (int c = 0; c < columns; ++c)
        header->resizeSection(c, width(c));
}

} // namespace sd
