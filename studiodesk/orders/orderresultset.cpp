#include "studiodesk/orders/orderresultset.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/recordvalues.h"

#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>

namespace sd::orders {

bool OrderResultSet::openOrderById(int dwid)
{
    close();
    std::optional<data::Record> order = data::sp_order_select_id(m_db, dwid);
    if (!order) {
        return false;
    }
    m_rows.append(std::move(*order));
    m_current = 0;
    return true;
}

const data::Record &OrderResultSet::current() const
{
    static const data::Record none;
    return hasCurrent() ? m_rows.at(m_current) : none;
}

const data::Record &OrderResultSet::post(const data::EditRow &row)
{
    data::Record stored = m_db.post(row);
    if (row.isNew() || !hasCurrent()) {
        m_rows.append(std::move(stored));
        m_current = static_cast<int>(m_rows.size()) - 1;
    } else {
        m_rows[m_current] = std::move(stored);
    }
    return m_rows.at(m_current);
}

void OrderResultSet::replaceCurrent(data::Record order)
{
    if (!hasCurrent()) {
        close();
        m_rows.append(std::move(order));
        m_current = 0;
        return;
    }
    m_rows[m_current] = std::move(order);
}

const data::RecordList &OrderResultSet::hold(data::RecordList rows)
{
    m_rows = std::move(rows);
    m_current = -1;
    return m_rows;
}

QList<Milestone> OrderResultSet::fetchCallList(CallListReader &reader, int limit)
{
    close();
    m_folder = static_cast<int>(data::FixedNode::CallList);
    CallList list = reader.next(limit);
    hold(std::move(list.orders));
    return list.milestones;
}

void OrderResultSet::beginFill(int folderParam)
{
    close();
    m_folder = folderParam;
}

void OrderResultSet::close()
{
    m_rows.clear();
    m_current = -1;
}

QString orderCountText(int count)
{
    return QStringLiteral("总共记录数%1条").arg(count);
}

QString orderSumsText(Money jiage, Money income)
{
    return QStringLiteral("总共金额数%1元,其中实收金额为%2元").arg(jiage.toString(), income.toString());
}

ExtraColumns callListColumns(const QList<Milestone> &milestones)
{
    ExtraColumns extra;
    extra.captions = {QStringLiteral("纪念日"), QStringLiteral("纪念日日期")};
    extra.kinds = {ColumnKind::Text, ColumnKind::Date};
    extra.rows.reserve(static_cast<std::size_t>(milestones.size()));
    // Written as the lists write every date, sorted by the day itself.
    const QLocale locale;
    for (const Milestone &m : milestones) {
        extra.rows.push_back({{m.caption(), m.rank()},
                              {locale.toString(m.date, QLocale::ShortFormat), static_cast<int>(m.date.toJulianDay())}});
    }
    return extra;
}

FillPiece CallListRows::next()
{
    // Pieces of about this long keep the list answering between them.
    constexpr qint64 kShortMs = 25;
    constexpr qint64 kLongMs = 80;
    constexpr int kMostDays = 64;
    QElapsedTimer clock;
    clock.start();
    CallList list = m_reader->nextDays(m_span);
    const qint64 took = clock.elapsed();
    if (took < kShortMs)
        m_span = std::min(m_span * 2, kMostDays);
    else if (took > kLongMs)
        m_span = std::max(m_span / 2, 1);
    return {std::move(list.orders), callListColumns(list.milestones).rows};
}

CursorRows::CursorRows(std::vector<Open> statements) : m_statements(std::move(statements)) {}

data::RecordList CursorRows::take(int limit)
{
    data::RecordList rows;
    while (static_cast<int>(rows.size()) < limit) {
        if (!m_cursor) {
            if (m_next >= m_statements.size())
                break;
            m_cursor = m_statements[m_next++]();
            continue;
        }
        rows += m_cursor->next(limit - static_cast<int>(rows.size()));
        if (m_cursor->atEnd())
            m_cursor.reset();
    }
    return rows;
}

data::RowBatch CursorRows::takeBatch(int limit)
{
    data::RowBatch batch;
    while (batch.size() < limit) {
        if (!m_cursor) {
            if (m_next >= m_statements.size())
                break;
            m_cursor = m_statements[m_next++]();
            continue;
        }
        batch.append(m_cursor->nextBatch(limit - static_cast<int>(batch.size())));
        if (m_cursor->atEnd())
            m_cursor.reset();
    }
    return batch;
}

bool CursorRows::nextInParts(const std::function<void(data::RowBatch)> &part)
{
    for (int taken = 0; taken < kPieceRows && !atEnd();) {
        data::RowBatch rows = takeBatch(std::min(kPartRows, kPieceRows - taken));
        taken += static_cast<int>(rows.size());
        if (!rows.isEmpty())
            part(std::move(rows));
    }
    return true;
}

bool CursorRows::atEnd() const
{
    return !m_cursor && m_next >= m_statements.size();
}

void FolderFill::add(const data::RecordList &piece)
{
    if (!countComplete)
        count += static_cast<int>(piece.size());
    // The rows of one fetch share their columns; the two amounts are looked up by name
    // once per fetch, not once per row.
    const data::Columns *columns = nullptr;
    int jiage = -1;
    int income = -1;
    for (const data::Record &r : sumsComplete ? data::RecordList() : piece) {
        if (&r.columns() != columns) {
            columns = &r.columns();
            jiage = columns->indexOf(u"jiage");
            income = columns->indexOf(u"income_jiage");
        }
        if (jiage < 0 || income < 0) {
            jiageSum += r.money(u"jiage"); // throws the schema error
            incomeSum += r.money(u"income_jiage");
            continue;
        }
        jiageSum += detail::toMoney(r.values().at(jiage)).value_or(Money());
        incomeSum += detail::toMoney(r.values().at(income)).value_or(Money());
    }
    countText = orderCountText(count);
    sumsText = orderSumsText(jiageSum, incomeSum);
}

namespace {

// A folder's or a fixed node's fill: the count and sums from the database, the first
// screen of rows, the rest to come.
FolderFill listPieces(OrderResultSet &orders, const FolderRef &folder, FolderFill &fill,
                      const data::OrderTotals &totals, std::vector<CursorRows::Open> statements)
{
    orders.beginFill(folder.dwid);
    auto rows = std::make_unique<CursorRows>(std::move(statements));
    fill.rows = rows->take(kFirstScreenRows);
    if (!rows->atEnd())
        fill.more = std::move(rows);
    fill.listed = true;
    fill.count = totals.count;
    fill.countComplete = true;
    if (totals.sumsExact) {
        fill.jiageSum = totals.jiage;
        fill.incomeSum = totals.income;
        fill.sumsComplete = true;
    }
    fill.add(fill.rows);
    return std::move(fill);
}

} // namespace

FolderFill fillFolderList(OrderResultSet &orders, const std::optional<FolderRef> &folder)
{
    FolderFill fill;
    if (!folder) {
        return fill;
    }
    fill.remark = folder->remark;
    data::Database &db = orders.database();
    switch (folder->type) {
    case kFixedNodeType:
        if (folder->dwid == static_cast<int>(data::FixedNode::CallList)) {
            auto reader = std::make_unique<CallListReader>(db, db.serverNow().date(), appConfig().birthday_days);
            const QList<Milestone> milestones = orders.fetchCallList(*reader, kCallListFirstRows);
            fill.rows = orders.rows();
            fill.extra = callListColumns(milestones);
            if (!reader->atEnd())
                fill.more = std::make_unique<CallListRows>(std::move(reader));
            break;
        }
        return listPieces(
            orders, *folder, fill, data::nodeTotals(db, static_cast<data::FixedNode>(folder->dwid)),
            {[&db, node = static_cast<data::FixedNode>(folder->dwid)] { return data::openNodeOrders(db, node, 1); },
             [&db, node = static_cast<data::FixedNode>(folder->dwid)] { return data::openNodeOrders(db, node, 2); }});
    case kFolderType:
    case kFolderType30:
        return listPieces(orders, *folder, fill, data::folderTotals(db, folder->dwid),
                          {[&db, dwid = folder->dwid] { return data::openFolderOrders(db, dwid); }});
    default:
        return fill;
    }
    fill.listed = true;
    fill.add(fill.rows);
    return fill;
}

} // namespace sd::orders
