#include "studiodesk/orders/widgets/orderlistfeed.h"

#include "studiodesk/core/command.h"

#include <QApplication>

namespace sd::orders {

namespace {

// How long the feed waits for a modal window to close before it looks again.
constexpr int kModalPauseMs = 100;

} // namespace

OrderListFeed::OrderListFeed(OrderListView &list, OrderRowBuilder &rows, QObject *parent)
    : QObject(parent), m_list(list), m_rows(rows)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A read that fails ends the feed before the error is told: its message box runs
        // an event loop, in which the feed must not try again.
        if (!runCommand([this] { step(); }))
            stop();
    });
}

void OrderListFeed::start(FolderFill &fill)
{
    stop();
    if (!fill.more)
        return;
    m_more = std::move(fill.more);
    m_totals = FolderFill();
    m_totals.listed = true;
    m_totals.count = fill.count;
    m_totals.jiageSum = fill.jiageSum;
    m_totals.incomeSum = fill.incomeSum;
    m_totals.countComplete = fill.countComplete;
    m_totals.sumsComplete = fill.sumsComplete;
    m_list.setCompletion([this] { finish(); });
    m_timer.start(0);
}

void OrderListFeed::stop()
{
    m_timer.stop();
    m_more.reset();
    m_list.setCompletion({});
}

void OrderListFeed::finish()
{
    if (!m_more)
        return;
    m_timer.stop();
    // A failed read leaves the rows that came, and the feed stopped.
    try {
        while (addPiece()) {
        }
    } catch (...) {
        stop();
        throw;
    }
    end();
}

void OrderListFeed::step()
{
    if (!m_more)
        return;
    if (QApplication::activeModalWidget()) {
        m_timer.start(kModalPauseMs);
        return;
    }
    if (addPiece())
        m_timer.start(0);
    else
        end();
}

bool OrderListFeed::addPiece()
{
    if (m_more->atEnd())
        return false;
    // Rows read are made on other threads while the rest of the piece is read; their
    // records come back only when the count or the sums still need them.
    const bool counted = m_totals.countComplete && m_totals.sumsComplete;
    OrderRowBuilder::Stream made(m_rows, !counted);
    if (m_more->nextInParts([&made](data::RowBatch part) { made.add(std::move(part)); })) {
        data::RecordList records;
        std::vector<OrderRow> rows = made.finish(&records);
        if (!rows.empty()) {
            m_list.orderModel().appendRows(std::move(rows));
            m_totals.add(records);
            Q_EMIT progressed(m_totals.countText, m_totals.sumsText, false);
        }
        return true;
    }
    FillPiece piece = m_more->next();
    if (!piece.rows.isEmpty()) {
        m_list.orderModel().appendRows(m_rows.build(piece.rows), std::move(piece.extra));
        m_totals.add(piece.rows);
        Q_EMIT progressed(m_totals.countText, m_totals.sumsText, false);
    }
    return true;
}

void OrderListFeed::end()
{
    stop();
    m_totals.add({});
    Q_EMIT progressed(m_totals.countText, m_totals.sumsText, true);
}

} // namespace sd::orders
