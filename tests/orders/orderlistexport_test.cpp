#include "studiodesk/orders/widgets/orderlistexport.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

#include <QHeaderView>

using namespace sd;
using namespace sd::orders;
using sheet::Cell;

namespace {

class OrderListExportTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        sd::test::useChineseLocale();
        EngineTest::SetUp();
        appConfig() = AppConfig::defaults();
        m_orders = std::make_unique<OrderResultSet>(db());
        m_rows = std::make_unique<OrderRowBuilder>(StaffNames::load(db()), db().serverNow());
        m_list = std::make_unique<OrderListView>(m_sortState, QList<QIcon>());
    }

    int order(const QString &name, QDate birthday, const QDateTime &shooting)
    {
        return test::newOrder(db(), {{QStringLiteral("baby_name"), name},
                                     {QStringLiteral("birthday"), QDateTime(birthday, QTime(0, 0))},
                                     {QStringLiteral("paishe_date"), shooting},
                                     {QStringLiteral("tel"), QStringLiteral("021-6123 4567")},
                                     {QStringLiteral("remark"), QStringLiteral("要,加急")}});
    }

    static QStringList captions(const sheet::Table &table)
    {
        QStringList out;
        for (const sheet::Column &c : table.columns)
            out.append(c.caption);
        return out;
    }

    sd::test::GlobalsGuard m_globals;
    SortState m_sortState;
    std::unique_ptr<OrderResultSet> m_orders;
    std::unique_ptr<OrderRowBuilder> m_rows;
    std::unique_ptr<OrderListView> m_list;
};

} // namespace

TEST_P(OrderListExportTest, TheListIsExportedAsShownColumnsWidthsOrderAndTypes)
{
    const QDateTime morning(QDate(2026, 6, 1), QTime(9, 30));
    const int c = order(QStringLiteral("c"), QDate(2025, 3, 4), morning);
    const int a = order(QStringLiteral("a"), QDate(2024, 12, 31), QDateTime(QDate(2026, 6, 2), QTime(0, 0)));
    const int b = order(QStringLiteral("b"), QDate(2025, 1, 2), morning.addSecs(3600));
    fillOrderList(*m_list, *m_orders, *m_rows, FolderRef{kFolderType, data::kNewOrderFolder, {}});
    m_list->sortByHeader(ColBabyName); // the first click: descending, c b a

    // What the user changed: a width, a column moved, and one the list hides, as it
    // would hide a column a user may not see.
    QHeaderView *header = m_list->header();
    header->resizeSection(ColBabyName, 150);
    header->moveSection(header->visualIndex(ColRemark), 1);
    header->setSectionHidden(ColTel, true);

    const OrderListRows rows(*m_list);
    const sheet::Table &table = rows.table();
    EXPECT_TRUE(table.title.isEmpty());
    EXPECT_TRUE(table.notes.isEmpty());
    QStringList expected;
    QList<int> widths;
    expected << orderColumnCaption(ColDwid) << orderColumnCaption(ColRemark);
    widths << header->sectionSize(ColDwid) << 200;
    for (int column = ColPhotoFolder; column < ColRemark; ++column) {
        if (column == ColTel)
            continue;
        expected << orderColumnCaption(column);
        widths << (column == ColBabyName ? 150 : orderColumnWidth(column));
    }
    EXPECT_EQ(captions(table), expected);
    QList<int> shownWidths;
    for (const sheet::Column &column : table.columns)
        shownWidths.append(column.width);
    EXPECT_EQ(shownWidths, widths);
    EXPECT_FALSE(captions(table).contains(QStringLiteral("电话")));

    ASSERT_EQ(rows.count(), 3);
    QList<Cell> cells;
    const QList<int> order = {c, b, a};
    const int name = 3;     // 订单编号, 备注, 目录, 宝宝姓名
    const int birthday = 5; // then 宝宝性别, 宝宝生日, 拍摄日期
    const int shooting = 6;
    for (int r = 0; r < 3; ++r) {
        rows.cells(r, cells);
        ASSERT_EQ(cells.size(), expected.size());
        EXPECT_EQ(cells.at(0), Cell::integer(order.at(r))) << r;
        EXPECT_EQ(cells.at(1), Cell::text(QStringLiteral("要,加急")));
        EXPECT_EQ(cells.at(2), Cell()); // no photo folder: empty, not a text
        EXPECT_EQ(cells.at(name).kind(), sheet::CellKind::Text);
        EXPECT_EQ(cells.at(birthday).kind(), sheet::CellKind::Date);
    }
    rows.cells(0, cells);
    EXPECT_EQ(cells.at(name), Cell::text(QStringLiteral("c")));
    EXPECT_EQ(cells.at(birthday), Cell::date(QDate(2025, 3, 4)));
    EXPECT_EQ(cells.at(shooting), Cell::dateTime(morning));
    rows.cells(2, cells);
    EXPECT_EQ(cells.at(birthday), Cell::date(QDate(2024, 12, 31)));
    // Midnight is shown as the day alone, and exported so.
    EXPECT_EQ(cells.at(shooting), Cell::date(QDate(2026, 6, 2)));
    const int stageDays = static_cast<int>(expected.indexOf(orderColumnCaption(ColStageDays)));
    EXPECT_EQ(cells.at(stageDays), Cell::integer(m_list->orderModel().orderRow(2).stageDays));
}

TEST_P(OrderListExportTest, TheCallListsColumnsFollowWithTheirDayAsADate)
{
    const int a = order(QStringLiteral("a"), QDate(2025, 3, 4), QDateTime(QDate(2026, 6, 1), QTime(9, 30)));
    ASSERT_TRUE(m_orders->openOrderById(a));
    std::vector<OrderRow> rows;
    rows.push_back(m_rows->build(m_orders->current()));
    rows.push_back(m_rows->build(m_orders->current()));
    ExtraColumns extra;
    extra.captions = {QStringLiteral("纪念日"), QStringLiteral("纪念日日期"), QStringLiteral("说明")};
    extra.kinds = {ColumnKind::Text, ColumnKind::Date}; // the third has none: text
    const QDate day(2026, 6, 12);
    extra.rows = {{{QStringLiteral("百天"), 1},
                   {QStringLiteral("2026/6/12"), static_cast<int>(day.toJulianDay())},
                   {QStringLiteral("2026/6/12"), 7}}};
    m_list->orderModel().setRows(std::move(rows), extra);

    const OrderListRows exported(*m_list);
    const QStringList shown = captions(exported.table());
    ASSERT_EQ(shown.size(), kOrderColumnCount + 3);
    EXPECT_EQ(shown.mid(kOrderColumnCount), extra.captions);
    QList<Cell> cells;
    exported.cells(0, cells);
    EXPECT_EQ(cells.at(kOrderColumnCount), Cell::text(QStringLiteral("百天")));
    EXPECT_EQ(cells.at(kOrderColumnCount + 1), Cell::date(day));
    EXPECT_EQ(cells.at(kOrderColumnCount + 2), Cell::text(QStringLiteral("2026/6/12")));
    // A row the fill gave no cells to (one added later) exports them empty.
    exported.cells(1, cells);
    EXPECT_EQ(cells.mid(kOrderColumnCount), (QList<Cell>{Cell(), Cell(), Cell()}));
}

TEST_P(OrderListExportTest, ADateCellReadsBackWhatTheListWrote)
{
    struct Case {
        QVariant value;
        Cell cell;
    };
    const QList<Case> cases = {
        {QDate(2026, 5, 2), Cell::date({2026, 5, 2})},
        {QDateTime(QDate(2026, 12, 31), QTime(0, 0)), Cell::date({2026, 12, 31})},
        {QDateTime(QDate(2026, 1, 9), QTime(14, 30)), Cell::dateTime(QDateTime(QDate(2026, 1, 9), QTime(14, 30)))},
        {QDateTime(QDate(1999, 10, 1), QTime(0, 5)), Cell::dateTime(QDateTime(QDate(1999, 10, 1), QTime(0, 5)))},
        // A date column holding something else shows it, and exports it, as text.
        {QStringLiteral("下周"), Cell::text(QStringLiteral("下周"))},
        {QVariant(), Cell()},
    };
    const QLocale locale;
    for (const Case &c : cases) {
        const QString text = valueText(c.value, locale);
        EXPECT_EQ(shownCell(ColumnKind::Date, text, locale), c.cell) << text.toStdString();
        // The same text in a text column stays text.
        EXPECT_EQ(shownCell(ColumnKind::Text, text, locale), text.isEmpty() ? Cell() : Cell::text(text));
    }
    EXPECT_EQ(orderColumnKind(ColBirthday), ColumnKind::Date);
    EXPECT_EQ(orderColumnKind(ColPaisheDate), ColumnKind::Date);
    EXPECT_EQ(orderColumnKind(ColSubmitDate), ColumnKind::Date);
    EXPECT_EQ(orderColumnKind(ColDwid), ColumnKind::Integer);
    EXPECT_EQ(orderColumnKind(ColStageDays), ColumnKind::Integer);
    EXPECT_EQ(orderColumnKind(ColTel), ColumnKind::Text);
}

SD_INSTANTIATE_ENGINES(OrderListExportTest);
