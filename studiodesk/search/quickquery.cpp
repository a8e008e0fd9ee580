#include "studiodesk/search/quickquery.h"

#include "common/gbk.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/orderrow.h"

#include <algorithm>
#include <numeric>

namespace sd::search {

namespace {

struct ColumnInfo {
    const char16_t *caption;
    int width;
};

constexpr std::array<ColumnInfo, kQuickHitColumnCount> kColumns = {{
    {u"订单编号", 60},
    {u"联系人", 80},
    {u"宝宝姓名", 80},
    {u"宝宝生日", 100},
    {u"宝宝性别", 100},
}};

bool validColumn(int column)
{
    return column >= 0 && column < kQuickHitColumnCount;
}

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

QuickQueryParams quickQueryParams(const QString &searchText)
{
    bool whole = false;
    const int number = searchText.toInt(&whole, 10);
    if (whole)
        return {QStringLiteral("bh"), QString::number(number)};
    const qsizetype first = searchText.indexOf(QLatin1Char('='));
    if (first >= 0)
        return {searchText.left(first), searchText.mid(searchText.lastIndexOf(QLatin1Char('=')) + 1)};
    return {QStringLiteral("baby_name"), searchText};
}

bool isNewSearch(const QStringList &searches, const QString &text)
{
    return !searches.contains(text, Qt::CaseInsensitive);
}

QString quickHitColumnCaption(int column)
{
    return validColumn(column) ? QString::fromUtf16(kColumns[static_cast<std::size_t>(column)].caption) : QString();
}

int quickHitColumnWidth(int column)
{
    return validColumn(column) ? kColumns[static_cast<std::size_t>(column)].width : 0;
}

QuickHit quickHit(const data::Record &order, const QLocale &locale)
{
    QuickHit hit;
    hit.dwid = order.integer(u"dwid");
    hit.texts = {QString::number(hit.dwid), orders::valueText(order.value(u"link_man"), locale),
                 orders::valueText(order.value(u"baby_name"), locale),
                 orders::valueText(order.value(u"birthday"), locale),
                 orders::valueText(order.value(u"baby_sex"), locale)};
    return hit;
}

QuickQueryResult runQuickQuery(data::Database &db, const QString &searchText)
{
    const QuickQueryParams params = quickQueryParams(searchText);
    const data::RecordList rows = data::sp_query_quick(db, params.szParam1, params.szParam2);
    QuickQueryResult result;
    result.hits.reserve(static_cast<std::size_t>(rows.size()));
    const QLocale locale;
    for (const data::Record &row : rows)
        result.hits.push_back(quickHit(row, locale));
    result.selectSingleHit = result.hits.size() == 1;
    return result;
}

int QuickHitSort::compare(const QuickHit &a, const QuickHit &b) const
{
    int c = 0;
    if (m_column == ColHitDwid || m_column == ColHitLinkMan || !validColumn(m_column)) {
        c = a.dwid < b.dwid ? -1 : (a.dwid > b.dwid ? 1 : 0);
    } else {
        const auto i = static_cast<std::size_t>(m_column);
        c = sign(gbk::compare(a.texts[i], b.texts[i]));
    }
    return ascending() ? c : -c;
}

std::vector<int> QuickHitSort::click(int column, const std::vector<QuickHit> &hits)
{
    m_column = column;
    std::vector<int> positions(hits.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        return compare(hits[static_cast<std::size_t>(a)], hits[static_cast<std::size_t>(b)]) < 0;
    });
    ++m_counter;
    return positions;
}

bool fetchChosenOrder(orders::OrderResultSet &orders, std::optional<int> chosen)
{
    return chosen && orders.openOrderById(*chosen);
}

} // namespace sd::search
