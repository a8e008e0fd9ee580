#pragma once

#include "studiodesk/orders/ordersort.h"
#include "studiodesk/orders/widgets/orderlistmodel.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QTreeView>

#include <functional>

namespace sd::orders {

// One of the main window's two order lists (MyListView1, MyListView2): a report view
// with the sixteen order columns, several rows selectable at once, captions not editable,
// and the selected rows draggable onto the folder tree. What a double click and the
// pop-up menu do is the main window's business; the list only signals them.
class OrderListView final : public QTreeView {
    Q_OBJECT

public:
    // `sortState` is shared with the other list and outlives both.
    OrderListView(SortState &sortState, QList<QIcon> images, QWidget *parent = nullptr);

    OrderListModel &orderModel() const { return *m_model; }

    // Positions of the selected rows, top to bottom.
    QList<int> selectedPositions() const;
    // Their order numbers, in the same order.
    QList<int> selectedDwids() const;

    // What a click on a column header does: sets lastColumn, sorts in the direction the
    // shared click count gives, and counts the click.
    void sortByHeader(int column);

    // While the list's rows still arrive a piece at a time, `complete` adds all that are
    // left; whatever works on the whole list runs it first: a sort, selecting every row,
    // a drag, the pop-up menu. An empty function: the list is whole.
    void setCompletion(std::function<void()> complete) { m_complete = std::move(complete); }
    // Adds the rows still to come now (the database error of their reading goes to the
    // error handler); nothing when the list is whole.
    void completeRows();

Q_SIGNALS:
    // A double click on a row (not on the empty space below the rows).
    void rowDoubleClicked(int position);
    // The pop-up menu is wanted at `globalPos` (right click or the menu key).
    void menuRequested(const QPoint &globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Drags the selected rows' orders and leaves every row in place, whatever the drop
    // reports: the receiver takes out the rows of the orders it really moved.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // The selected rows in sight, as painted, and where they stand in the viewport.
    QPixmap dragPicture(QRect &area) const;

    SortState &m_sortState;
    OrderListModel *m_model;
    std::function<void()> m_complete;
    // Where the button went down, in the viewport: the dragged picture hangs from there.
    QPoint m_pressedAt;
};

} // namespace sd::orders
