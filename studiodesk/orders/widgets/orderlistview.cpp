#include "studiodesk/orders/widgets/orderlistview.h"

#include "studiodesk/core/command.h"
#include "studiodesk/orders/widgets/numbercolumnfit.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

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
    new NumberColumnFit(*this, *m_model);
    connect(h, &QHeaderView::sectionClicked, this, &OrderListView::sortByHeader);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid()) {
            Q_EMIT rowDoubleClicked(index.row());
        }
    });
}

void OrderListView::sortByHeader(int column)
{
    completeRows();
    m_model->sort(column, m_sortState.click(column));
}

void OrderListView::completeRows()
{
    if (!m_complete)
        return;
    // Taken first: the completion may end by clearing itself.
    const std::function<void()> complete = std::move(m_complete);
    m_complete = nullptr;
    runCommand(complete);
}

void OrderListView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::SelectAll))
        completeRows();
    QTreeView::keyPressEvent(event);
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
    completeRows();
    Q_EMIT menuRequested(event->globalPos());
    event->accept();
}

void OrderListView::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void OrderListView::startDrag(Qt::DropActions supportedActions)
{
    completeRows();
    QMimeData *mime = m_model->mimeData(selectionModel()->selectedRows());
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    QRect area;
    const QPixmap picture = dragPicture(area);
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot(m_pressedAt - area.topLeft());
    }
    // QAbstractItemView would take every selected row out of the list after a drag that
    // ends as a move, also when the user said No or an order was refused: the result is
    // not the list's business.
    drag->exec(supportedActions, Qt::MoveAction);
}

QPixmap OrderListView::dragPicture(QRect &area) const
{
    // Only the rows in sight are looked at, so that dragging a whole long list stays quick.
    const QRect visible = viewport()->rect();
    QList<QRect> rows;
    area = QRect();
    for (QModelIndex i = indexAt(visible.topLeft()); i.isValid(); i = indexBelow(i)) {
        const QRect cell = visualRect(i);
        if (cell.top() > visible.bottom())
            break;
        if (!selectionModel()->isRowSelected(i.row(), i.parent()))
            continue;
        const QRect row = QRect(visible.left(), cell.top(), visible.width(), cell.height()) & visible;
        rows.append(row);
        area |= row;
    }
    if (area.isEmpty())
        return {};
    const qreal ratio = viewport()->devicePixelRatioF();
    QPixmap picture(area.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (const QRect &row : rows)
        painter.drawPixmap(row.topLeft() - area.topLeft(), viewport()->grab(row));
    return picture;
}

} // namespace sd::orders
