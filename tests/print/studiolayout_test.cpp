#include "tests/print/studioreports.h"

#include <cmath>

using namespace sd::print::test;
using namespace sd::report;
using namespace sd::report::test;

// The studio's layouts printed by the engine: where their boxes land and what their texts
// work out to.
namespace {

// The income report: bands of 18 from y 332, a page footer of 140 at the foot of the page.
int incomeRowsPerPage(const Template &t)
{
    const double footerTop = t.page().size.height() - 140;
    return static_cast<int>(std::floor((footerTop - 332 - 18) / 18));
}

TEST(StudioLayout, RepeatsTheColumnHeaderAndNumbersThePages)
{
    const Template t = builtIn(QStringLiteral("income"), studioWithPictures());
    const int perPage = incomeRowsPerPage(t);
    auto rows = incomeRows(perPage + 5);
    const Document doc = build(t, rows.get());
    ASSERT_EQ(doc.pages.size(), 2);

    for (qsizetype p = 0; p < 2; ++p) {
        const Page &page = doc.pages[p];
        const Item *header = page.item(QStringLiteral("Header1"));
        ASSERT_NE(header, nullptr) << p;
        EXPECT_EQ(header->text, QStringLiteral("订单编号"));
        EXPECT_EQ(header->rect, QRectF(46, 332, 68, 18));
        // The page header at its place, the page footer at the foot of the page.
        EXPECT_EQ(page.item(QStringLiteral("picBanner"))->rect, QRectF(47, 88, 664, 110));
        EXPECT_DOUBLE_EQ(page.item(QStringLiteral("lbPage"))->rect.top(), page.size.height() - 140);
        EXPECT_DOUBLE_EQ(page.item(QStringLiteral("picLogo"))->rect.top(), page.size.height() - 140 + 28);
    }
    EXPECT_EQ(textOf(doc.pages[0], "lbPage"), QStringLiteral("第1页/共2页"));
    EXPECT_EQ(textOf(doc.pages[1], "lbPage"), QStringLiteral("第2页/共2页"));
    EXPECT_EQ(textOf(doc.pages[1], "lbPrintDate"), QStringLiteral("打印日期:2010/4/7"));

    // Rows follow the header without gaps, in the query's order, each once.
    const QList<Item> ids = itemsNamed(doc, QStringLiteral("Data1"));
    ASSERT_EQ(ids.size(), perPage + 5);
    EXPECT_EQ(ids[0].rect.top(), 350);
    EXPECT_EQ(ids[perPage - 1].rect.top(), 350 + 18 * (perPage - 1));
    EXPECT_EQ(ids[perPage].rect.top(), 350);
    EXPECT_EQ(ids[perPage].text, QString::number(perPage + 1));
    // The data footer right below the last row, on the last page only.
    EXPECT_EQ(itemsNamed(doc, QStringLiteral("Total1")).size(), 1);
    EXPECT_EQ(doc.pages[1].item(QStringLiteral("Total1"))->rect.top(), 350 + 18 * 5);
    EXPECT_EQ(doc.pages[1].item(QStringLiteral("lbCount"))->rect.top(), 350 + 18 * 5 + 24);
}

TEST(StudioLayout, DataFooterMovesToANewPageWhenItDoesNotFit)
{
    const Template t = builtIn(QStringLiteral("income"));
    auto rows = incomeRows(incomeRowsPerPage(t));
    const Document doc = build(t, rows.get());
    ASSERT_EQ(doc.pages.size(), 2);
    const Page &second = doc.pages[1];
    EXPECT_EQ(second.item(QStringLiteral("Data1")), nullptr);
    ASSERT_NE(second.item(QStringLiteral("Header1")), nullptr);
    EXPECT_EQ(second.item(QStringLiteral("Total1"))->rect.top(), 350);
    EXPECT_EQ(textOf(doc.pages[0], "lbPage"), QStringLiteral("第1页/共2页"));
}

TEST(StudioLayout, TurnoverFiguresAndTotals)
{
    const Template t = builtIn(QStringLiteral("income"));
    ListSource rows(incomeColumns(), {incomeRow(1, "1000.5", "0", "1000.5"), incomeRow(2, "1000", "280", "100"),
                                      incomeRow(3, "0", "0", "0")});
    const Document doc = build(t, &rows);
    ASSERT_EQ(doc.pages.size(), 1);
    const QList<Item> turnover = itemsNamed(doc, QStringLiteral("Data4"));
    const QList<Item> received = itemsNamed(doc, QStringLiteral("Data5"));
    const QList<Item> after = itemsNamed(doc, QStringLiteral("Data6"));
    const QList<Item> share = itemsNamed(doc, QStringLiteral("Data7"));
    ASSERT_EQ(turnover.size(), 3);
    EXPECT_EQ(turnover[0].text, QStringLiteral("1000,5"));
    EXPECT_EQ(received[0].text, QStringLiteral("1000.5"));
    EXPECT_EQ(after[0].text, QStringLiteral("0"));
    EXPECT_EQ(share[0].text, QStringLiteral("0"));
    EXPECT_EQ(share[1].text, QStringLiteral("21.88")); // 280 of 1280
    EXPECT_EQ(share[2].text, QString());               // no turnover: no share
    EXPECT_EQ(itemsNamed(doc, QStringLiteral("Data3"))[0].text, QStringLiteral("2010年4月7日"));

    const Page &page = doc.pages[0];
    EXPECT_EQ(textOf(page, "Total1"), QStringLiteral("总计"));
    EXPECT_EQ(textOf(page, "Total3"), QStringLiteral("2280,5"));
    EXPECT_EQ(textOf(page, "Total4"), QStringLiteral("1100,5"));
    EXPECT_EQ(textOf(page, "Total5"), QStringLiteral("280"));
    EXPECT_EQ(textOf(page, "Total6"), QStringLiteral("10.94")); // the row without turnover is left out
    EXPECT_EQ(textOf(page, "lbCount"), QStringLiteral("总计数量：3"));
    EXPECT_EQ(textOf(page, "lbAverage"), QStringLiteral("套餐均价：760.166666666667"));
}

TEST(StudioLayout, ReportWithoutRows)
{
    const Template t = builtIn(QStringLiteral("income"));
    ListSource rows(incomeColumns(), {});
    const Document doc = build(t, &rows);
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &page = doc.pages[0];
    EXPECT_EQ(page.item(QStringLiteral("Data1")), nullptr);
    EXPECT_EQ(page.item(QStringLiteral("Header1"))->rect.top(), 332);
    EXPECT_EQ(page.item(QStringLiteral("Total1"))->rect.top(), 350);
    EXPECT_EQ(textOf(page, "Total3"), QStringLiteral("0"));
    EXPECT_EQ(textOf(page, "lbCount"), QStringLiteral("总计数量：0"));
    EXPECT_EQ(textOf(page, "lbAverage"), QStringLiteral("套餐均价：")); // 0 / 0
    EXPECT_EQ(textOf(page, "lbPage"), QStringLiteral("第1页/共1页"));
}

TEST(StudioLayout, AutoWidthFollowsTheText)
{
    Template t = builtIn(QStringLiteral("income"));
    ASSERT_TRUE(t.setText(QStringLiteral("lbDate"), QStringLiteral("时间:2010-4-1到2010-4-30 23:59:59")));
    ListSource rows(incomeColumns(), {});
    const Document doc = build(t, &rows);
    const Item *date = doc.pages[0].item(QStringLiteral("lbDate"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->rect.left(), 361);
    EXPECT_EQ(date->rect.top(), 236);
    EXPECT_EQ(date->rect.height(), 18);
    EXPECT_GT(date->rect.width(), 150);
    EXPECT_FALSE(date->clip());
    EXPECT_EQ(date->text, QStringLiteral("时间:2010-4-1到2010-4-30 23:59:59"));
}

TEST(StudioLayout, WordWrapIsCutAtTheFoot)
{
    Template t = builtIn(QStringLiteral("workorder"));
    QString remark;
    for (int i = 0; i < 40; ++i)
        remark += QStringLiteral("第%1条要求：室外拍摄，").arg(i + 1);
    ASSERT_TRUE(t.setText(QStringLiteral("Memo39"), remark));
    const Document doc = build(t, nullptr);
    const Item *memo = doc.pages[0].item(QStringLiteral("Memo39"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->rect, QRectF(204, 398, 470, 78)); // the box does not grow
    // Lines of 12 units every 14 from a margin of 3: five fit into 78.
    const QStringList lines = memo->lines();
    EXPECT_EQ(lines.size(), 5);
    EXPECT_TRUE(remark.startsWith(lines.join(QString()))) << memo->text.toStdString();
    EXPECT_TRUE(memo->clip());
}

TEST(StudioLayout, TextsSetByNamePrintAsTheyAre)
{
    Template t = builtIn(QStringLiteral("workorder"));
    EXPECT_TRUE(t.setText(QStringLiteral("lbNum"), QStringLiteral("1024")));
    EXPECT_TRUE(t.setText(QStringLiteral("Memo5"), QStringLiteral("[OrdersQuery.\"x\"] 张三")));
    EXPECT_FALSE(t.setText(QStringLiteral("NoSuchMemo"), QStringLiteral("x")));
    const Document doc = build(t, nullptr);
    EXPECT_EQ(textOf(doc.pages[0], "lbNum"), QStringLiteral("1024"));
    EXPECT_EQ(textOf(doc.pages[0], "Memo5"), QStringLiteral("[OrdersQuery.\"x\"] 张三"));
}

TEST(StudioLayout, MissingColumnIsABuildError)
{
    const Template t = builtIn(QStringLiteral("income"));
    QStringList columns = incomeColumns();
    columns.removeAll(QStringLiteral("houqi"));
    ListSource rows(columns, {});
    QString error;
    EXPECT_FALSE(buildReport(t, &rows, options(), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("houqi"))) << error.toStdString();
}

} // namespace
