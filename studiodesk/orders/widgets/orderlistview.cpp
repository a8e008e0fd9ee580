#include "orders/widgets/orderlistview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace sd::orders {

OrderListView::OrderListView(SortState &sortState, QList<QIcon> images, QWidget *parent)
    : QTreeView(parent), m_sortState(sortState), m_model(new OrderListModel(std::move(images), this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Every row is one line of text: the view then never asks a row for its height,
    // which is what keeps 100,000 rows quick to fill and scroll.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);

    QHeaderView *h = header();
    h->setStretchLastSection(false);
    h->setSectionsMovable(false);
    h->setSectionsClickable(true);
    h->setSortIndicatorShown(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < kOrderColumnCount; ++c) {
        h->resizeSection(c, orderColumnWidth(c));
    }
    connect(h, &QHeaderView::sectionClicked, this, &OrderListView::sortByHeader);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid()) {
            Q_EMIT rowDoubleClicked(index.row());
        }
    });
}

void OrderListView::sortByHeader(int column)
{
    m_model->sort(column, m_sortState.click(column));
}

QList<int> OrderListView::selectedPositions() const
{
    QList<int> positions;
    const QModelIndexList rows = selectionModel()->selectedRows();
    positions.reserve(rows.size());
    for (const QModelIndex &i : rows) {
        positions.append(i.row());
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

QList<int> OrderListView::selectedDwids() const
{
    QList<int> dwids;
    for (const int p : selectedPositions()) {
        dwids.append(m_model->dwidAt(p));
    }
    return dwids;
}

void OrderListView::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT menuRequested(event->globalPos());
    event->accept();
}

} // namespace sd::orders
