#pragma once

#include <QObject>

class QTreeView;

namespace sd::orders {

class OrderListModel;

// Keeps an order list's number column wide enough to show its longest order number
// whole: whenever rows arrive or change, and when the list's font or style changes, a
// column narrower than that number needs is widened. The column starts at its design
// width and is never narrowed, so a width the user dragged it to stays.
class NumberColumnFit final : public QObject {
    Q_OBJECT

public:
    // Lives as long as `view`, which shows `model`.
    NumberColumnFit(QTreeView &view, const OrderListModel &model);

    // The cell width a number of `digits` digits and a row's icon need in `view`'s font
    // and style: the widest digit `digits` times, sized as the style sizes a cell. It
    // costs the same whatever the number of rows, unlike measuring every row.
    static int cellWidth(const QTreeView &view, qsizetype digits);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit(int first, int last);

    QTreeView &m_view;
    const OrderListModel &m_model;
};

} // namespace sd::orders
