#pragma once

#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/widgets/orderlistview.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace sd::orders {

// Brings the rest of a long fill into its list while the staff go on working: a piece
// whenever the event loop is idle, none while a modal window is open (a command waiting
// on its question then finds the list as it left it). Whatever needs the whole list
// (the view's completion) gets the rest at once.
class OrderListFeed final : public QObject {
    Q_OBJECT

public:
    OrderListFeed(OrderListView &list, OrderRowBuilder &rows, QObject *parent = nullptr);

    // Takes `fill.more` and the fill's count and sums and goes on from there; a feed still
    // running is dropped first. Nothing when the fill is whole.
    void start(FolderFill &fill);
    // Drops what is still to come (the list is being emptied or filled anew).
    void stop();
    // Adds everything still to come now. Throws the database error of a read.
    void finish();
    bool running() const { return m_more != nullptr; }
    // The rows in the list so far, of the fill started last.
    int count() const { return m_totals.count; }

Q_SIGNALS:
    // After each piece: the texts of the count and the sums of the rows in the list so
    // far (FolderFill's); `complete` once the last has come.
    void progressed(const QString &countText, const QString &sumsText, bool complete);

private:
    void step();
    // Adds one piece; false when there was none left.
    bool addPiece();
    void end();

    OrderListView &m_list;
    OrderRowBuilder &m_rows;
    std::unique_ptr<PendingRows> m_more;
    FolderFill m_totals;
    QTimer m_timer;
};

} // namespace sd::orders
