#include "studiodesk/orders/ordersort.h"
#include "studiodesk/orders/rowshade.h"
#include "tests/orders/ordertestutil.h"

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::orders;

namespace {

// Rows in memory: order number, child's name and days in stage (as status 30 with a
// zhizuo_date2 that many days before `now`).
struct RowSeed {
    int dwid;
    const char *name;
    int days;
};

std::vector<OrderRow> makeRows(const QList<RowSeed> &seeds)
{
    sd::test::useChineseLocale();
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 0));
    OrderRowBuilder builder(StaffNames(), now, [](const QString &) { return false; });
    data::RecordList records;
    for (const RowSeed &s : seeds) {
        records.append(sd::test::orderRecord({{QStringLiteral("dwid"), s.dwid},
                                              {QStringLiteral("status"), 30},
                                              {QStringLiteral("baby_name"), QString::fromUtf8(s.name)},
                                              {QStringLiteral("zhizuo_date2"), now.addDays(-s.days)}}));
    }
    sd::test::GlobalsGuard globals;
    appConfig().picfilepath = QStringLiteral("null");
    return builder.build(records);
}

QList<int> dwidsIn(const std::vector<OrderRow> &rows, const std::vector<int> &positions)
{
    QList<int> out;
    for (const int p : positions)
        out.append(rows[std::size_t(p)].dwid);
    return out;
}

} // namespace

TEST(RowShade, DayCountAndPositionPickTheBackground)
{
    struct Case {
        int days;
        int position;
        RowShade shade;
    };
    const QList<Case> cases = {
        {4, 0, RowShade::White},   {4, 9, RowShade::White},    {4, 10, RowShade::Band},    {4, 19, RowShade::Band},
        {4, 20, RowShade::White},  {-3, 0, RowShade::White},   {-1, 15, RowShade::Band},   {0, 35, RowShade::Band},
        {5, 0, RowShade::Warning}, {9, 12, RowShade::Warning}, {10, 0, RowShade::Overdue}, {400, 11, RowShade::Overdue},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowShade(c.days, c.position, 5, 10), c.shade) << c.days << " days at " << c.position;

    // 25 rows none of them late: 0-9 and 20-24 white, 10-19 banded.
    for (int p = 0; p < 25; ++p)
        EXPECT_EQ(rowShade(0, p, 5, 10), p >= 10 && p < 20 ? RowShade::Band : RowShade::White) << p;
}

TEST(SortState, TheClickCountAloneGivesTheDirection)
{
    SortState state;
    EXPECT_EQ(state.click(3), Qt::DescendingOrder);
    EXPECT_EQ(state.lastColumn, 3);
    EXPECT_EQ(state.clickCount, 1);
    EXPECT_EQ(state.click(7), Qt::AscendingOrder); // another column does not restart the run
    EXPECT_EQ(state.click(7), Qt::DescendingOrder);
    EXPECT_EQ(state.lastColumn, 7);
    EXPECT_EQ(state.clickCount, 3);
}

TEST(OrderSort, IntegerColumnsCompareAsNumbers)
{
    auto rows = makeRows({{1, "", 10}, {2, "", 9}, {3, "", 100}, {10, "", -2}});
    EXPECT_EQ(dwidsIn(rows, sortedPositions(rows, ColStageDays, Qt::AscendingOrder)), (QList<int>{10, 2, 1, 3}));
    EXPECT_EQ(dwidsIn(rows, sortedPositions(rows, ColDwid, Qt::DescendingOrder)), (QList<int>{10, 3, 2, 1}));
}

TEST(OrderSort, TextColumnsCompareGbkBytesWithAsciiFolded)
{
    // As text "10" comes before "9"; "a" and "B" fold to one case; 李 (C0EE) comes before
    // 张 (D5C5) in GBK although U+5F20 comes before U+674E.
    auto rows = makeRows({{1, "9", 0}, {2, "张", 0}, {3, "B", 0}, {4, "10", 0}, {5, "李", 0}, {6, "a", 0}});
    EXPECT_EQ(dwidsIn(rows, sortedPositions(rows, ColBabyName, Qt::AscendingOrder)), (QList<int>{4, 1, 6, 3, 5, 2}));
    EXPECT_EQ(dwidsIn(rows, sortedPositions(rows, ColBabyName, Qt::DescendingOrder)), (QList<int>{2, 5, 3, 6, 1, 4}));
}

TEST(OrderSort, EqualRowsKeepTheirPresentOrderInBothDirections)
{
    auto rows = makeRows({{1, "b", 3}, {2, "a", 3}, {3, "b", 1}, {4, "a", 3}, {5, "b", 3}});
    std::vector<int> positions{4, 2, 0, 3, 1}; // the list as an earlier sort left it
    sortPositions(rows, positions, ColBabyName, Qt::DescendingOrder);
    EXPECT_EQ(dwidsIn(rows, positions), (QList<int>{5, 3, 1, 4, 2}));
    sortPositions(rows, positions, ColStageDays, Qt::AscendingOrder);
    EXPECT_EQ(dwidsIn(rows, positions), (QList<int>{3, 5, 1, 4, 2}));
}
