#include "studiodesk/orders/orderresultset.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/recordvalues.h"

#include <QLocale>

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

const data::RecordList &OrderResultSet::fetchFolder(int folderDwid)
{
    close();
    m_folder = folderDwid;
    return hold(data::sp_order_select_folder(m_db, folderDwid));
}

const data::RecordList &OrderResultSet::fetchFixedNode(int nodeDwid, int mode)
{
    close();
    m_folder = nodeDwid;
    return hold(data::sp_order_select_node(m_db, static_cast<data::FixedNode>(nodeDwid), mode));
}

QList<Milestone> OrderResultSet::fetchCallList(QDate today, int days)
{
    close();
    m_folder = static_cast<int>(data::FixedNode::CallList);
    CallList list = selectCallList(m_db, today, days);
    hold(std::move(list.orders));
    return list.milestones;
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

FolderFill fillFolderList(OrderResultSet &orders, const std::optional<FolderRef> &folder)
{
    FolderFill fill;
    if (!folder) {
        return fill;
    }
    fill.remark = folder->remark;
    switch (folder->type) {
    case kFixedNodeType:
        if (folder->dwid == static_cast<int>(data::FixedNode::CallList)) {
            const QList<Milestone> milestones =
                orders.fetchCallList(orders.database().serverNow().date(), appConfig().birthday_days);
            fill.rows = orders.rows();
            fill.extra = callListColumns(milestones);
            break;
        }
        fill.rows = orders.fetchFixedNode(folder->dwid, 1);
        fill.rows += orders.fetchFixedNode(folder->dwid, 2);
        break;
    case kFolderType:
    case kFolderType30:
        fill.rows = orders.fetchFolder(folder->dwid);
        break;
    default:
        return fill;
    }
    fill.listed = true;
    fill.count = static_cast<int>(fill.rows.size());
    // The rows of one fetch share their columns; the two amounts are looked up by name
    // once per fetch, not once per row.
    const data::Columns *columns = nullptr;
    int jiage = -1;
    int income = -1;
    for (const data::Record &r : fill.rows) {
        if (&r.columns() != columns) {
            columns = &r.columns();
            jiage = columns->indexOf(u"jiage");
            income = columns->indexOf(u"income_jiage");
        }
        if (jiage < 0 || income < 0) {
            fill.jiageSum += r.money(u"jiage"); // throws the schema error
            fill.incomeSum += r.money(u"income_jiage");
            continue;
        }
        fill.jiageSum += detail::toMoney(r.values().at(jiage)).value_or(Money());
        fill.incomeSum += detail::toMoney(r.values().at(income)).value_or(Money());
    }
    fill.countText = orderCountText(fill.count);
    fill.sumsText = orderSumsText(fill.jiageSum, fill.incomeSum);
    return fill;
}

} // namespace sd::orders
