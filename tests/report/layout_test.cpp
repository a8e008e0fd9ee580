#include "tests/report/reporttestutil.h"

#include "report/textlayout.h"

#include <cmath>

using namespace sd::report;
using namespace sd::report::test;

namespace {

Template inlineTemplate(const char *json)
{
    QString error;
    auto t = Template::fromJson(QByteArray(json), &error);
    EXPECT_TRUE(t.has_value()) << error.toStdString();
    return t ? *t : Template();
}

// The ledger: a column header of 20 at y 200, rows of 20, a page footer of 160 at the foot.
int ledgerRowsPerPage(const Template &t)
{
    const double footerTop = t.page().size.height() - 160;
    return static_cast<int>(std::floor((footerTop - 200 - 20) / 20));
}

TEST(Layout, RepeatsTheColumnHeaderAndNumbersThePages)
{
    const Template t = ledger();
    const int perPage = ledgerRowsPerPage(t);
    auto rows = ledgerRows(perPage + 5);
    const Document doc = build(t, rows.get());
    ASSERT_EQ(doc.pages.size(), 2);

    for (qsizetype p = 0; p < 2; ++p) {
        const Page &page = doc.pages[p];
        const Item *header = page.item(QStringLiteral("Header1"));
        ASSERT_NE(header, nullptr) << p;
        EXPECT_EQ(header->text, QStringLiteral("编号"));
        EXPECT_EQ(header->rect, QRectF(40, 200, 80, 20));
        // The page header at its place, the page footer at the foot of the page.
        EXPECT_EQ(page.item(QStringLiteral("picMark"))->rect, QRectF(40, 40, 200, 50));
        EXPECT_DOUBLE_EQ(page.item(QStringLiteral("Line1"))->rect.top(), page.size.height() - 160);
        EXPECT_DOUBLE_EQ(page.item(QStringLiteral("lbPage"))->rect.top(), page.size.height() - 160 + 4);
        EXPECT_DOUBLE_EQ(page.item(QStringLiteral("picSeal"))->rect.top(), page.size.height() - 160 + 30);
    }
    EXPECT_EQ(textOf(doc.pages[0], "lbPage"), QStringLiteral("第1页/共2页"));
    EXPECT_EQ(textOf(doc.pages[1], "lbPage"), QStringLiteral("第2页/共2页"));
    EXPECT_EQ(textOf(doc.pages[1], "lbPrintDate"), QStringLiteral("打印日期:2010/4/7"));

    // Rows follow the header without gaps, in the source's order, each once.
    const QList<Item> ids = itemsNamed(doc, QStringLiteral("Data1"));
    ASSERT_EQ(ids.size(), perPage + 5);
    EXPECT_EQ(ids[0].rect.top(), 220);
    EXPECT_EQ(ids[perPage - 1].rect.top(), 220 + 20 * (perPage - 1));
    EXPECT_EQ(ids[perPage].rect.top(), 220);
    EXPECT_EQ(ids[perPage].text, QString::number(perPage + 1));
    // The data footer right below the last row, on the last page only.
    EXPECT_EQ(itemsNamed(doc, QStringLiteral("Total1")).size(), 1);
    EXPECT_EQ(doc.pages[1].item(QStringLiteral("Total1"))->rect.top(), 220 + 20 * 5);
    EXPECT_EQ(doc.pages[1].item(QStringLiteral("lbCount"))->rect.top(), 220 + 20 * 5 + 24);
}

TEST(Layout, DataFooterMovesToANewPageWhenItDoesNotFit)
{
    const Template t = ledger();
    auto rows = ledgerRows(ledgerRowsPerPage(t));
    const Document doc = build(t, rows.get());
    ASSERT_EQ(doc.pages.size(), 2);
    const Page &second = doc.pages[1];
    EXPECT_EQ(second.item(QStringLiteral("Data1")), nullptr);
    ASSERT_NE(second.item(QStringLiteral("Header1")), nullptr);
    EXPECT_EQ(second.item(QStringLiteral("Total1"))->rect.top(), 220);
    EXPECT_EQ(textOf(doc.pages[0], "lbPage"), QStringLiteral("第1页/共2页"));
}

TEST(Layout, FiguresAndTotals)
{
    const Template t = ledger();
    ListSource rows(ledgerColumns(),
                    {ledgerRow(1, "1000.5", "0"), ledgerRow(2, "1280", "280"), ledgerRow(3, "0", "0")});
    const Document doc = build(t, &rows);
    ASSERT_EQ(doc.pages.size(), 1);
    const QList<Item> amount = itemsNamed(doc, QStringLiteral("Data4"));
    const QList<Item> share = itemsNamed(doc, QStringLiteral("Data5"));
    ASSERT_EQ(amount.size(), 3);
    EXPECT_EQ(amount[0].text, QStringLiteral("1000,5"));
    EXPECT_EQ(amount[1].text, QStringLiteral("1280"));
    EXPECT_EQ(share[0].text, QStringLiteral("0"));
    EXPECT_EQ(share[1].text, QStringLiteral("21.88")); // 280 of 1280
    EXPECT_EQ(share[2].text, QString());               // nothing to share: no share
    EXPECT_EQ(itemsNamed(doc, QStringLiteral("Data2"))[1].text, QStringLiteral("条目2"));
    EXPECT_EQ(itemsNamed(doc, QStringLiteral("Data3"))[0].text, QStringLiteral("2010年4月7日"));

    const Page &page = doc.pages[0];
    EXPECT_EQ(textOf(page, "Total1"), QStringLiteral("总计"));
    EXPECT_EQ(textOf(page, "Total4"), QStringLiteral("2280,5"));
    EXPECT_EQ(textOf(page, "Total5"), QStringLiteral("10.94")); // the row without a share is left out
    EXPECT_EQ(textOf(page, "lbCount"), QStringLiteral("数量：3"));
    EXPECT_EQ(textOf(page, "lbAverage"), QStringLiteral("均值：760.166666666667"));
}

TEST(Layout, ReportWithoutRows)
{
    const Template t = ledger();
    ListSource rows(ledgerColumns(), {});
    const Document doc = build(t, &rows);
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &page = doc.pages[0];
    EXPECT_EQ(page.item(QStringLiteral("Data1")), nullptr);
    EXPECT_EQ(page.item(QStringLiteral("Header1"))->rect.top(), 200);
    EXPECT_EQ(page.item(QStringLiteral("Total1"))->rect.top(), 220);
    EXPECT_EQ(textOf(page, "Total4"), QStringLiteral("0"));
    EXPECT_EQ(textOf(page, "lbCount"), QStringLiteral("数量：0"));
    EXPECT_EQ(textOf(page, "lbAverage"), QStringLiteral("均值：")); // 0 / 0
    EXPECT_EQ(textOf(page, "lbPage"), QStringLiteral("第1页/共1页"));
}

TEST(Layout, PicturesComeFromTheProviderTheTemplateWasReadWith)
{
    const Document doc = build(ledger(), ledgerRows(3).get());
    const Page &page = doc.pages[0];
    EXPECT_EQ(page.item(QStringLiteral("picMark"))->image().size(), QSize(200, 50));
    EXPECT_EQ(page.item(QStringLiteral("picSeal"))->image().size(), QSize(120, 40));
    EXPECT_EQ(page.item(QStringLiteral("picSeal"))->image().pixelColor(0, 0), QColor(Qt::red));
}

TEST(Layout, SumOfManyAmountsIsExactToTheCent)
{
    // A data band of 1 unit: 20,000 rows on a few pages, and a footer with the sums.
    const Template t = inlineTemplate(R"({
        "page": {"paper": "A4"}, "dataset": "Q",
        "bands": [{"kind": "data", "y": 0, "height": 1}, {"kind": "dataFooter", "y": 10, "height": 20}],
        "objects": [{"name": "sum", "x": 0, "y": 10, "w": 300, "h": 20, "text": "[SUM([Q.\"m\"])]"},
                    {"name": "avg", "x": 300, "y": 10, "w": 300, "h": 20, "text": "[AVG([Q.\"m\"])]",
                     "format": "number2dot"}]})");
    QList<QVariantList> list;
    std::int64_t fen = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t amount = 1 + (i * 7919) % 250000; // 0.01 to 2500.00
        fen += amount;
        list.append({QVariant::fromValue(*Decimal::fromUnits(amount, 2))});
    }
    ListSource rows({QStringLiteral("m")}, list);
    const Document doc = build(t, &rows);
    const Page &last = doc.pages.last();
    EXPECT_EQ(textOf(last, "sum"), Decimal::fromUnits(fen, 2)->toString());
    // The average in whole cents, rounded half up.
    EXPECT_EQ(textOf(last, "avg"), Decimal::fromUnits((fen + 10000) / 20000, 2)->toString());
}

TEST(Layout, PageCountInARowTextKeepsTheRowsOwnValues)
{
    // Texts that wait for the page count still print the value of their own row.
    const Template t = inlineTemplate(R"({
        "page": {"paper": "A5"}, "dataset": "Q",
        "bands": [{"kind": "data", "y": 0, "height": 300}],
        "objects": [{"name": "cell", "x": 0, "y": 0, "w": 300, "h": 20, "text": "[Q.\"n\"] of [TOTALPAGES]"}]})");
    ListSource rows({QStringLiteral("n")}, {{1}, {2}, {3}, {4}});
    const Document doc = build(t, &rows);
    ASSERT_EQ(doc.pages.size(), 2);
    const QList<Item> cells = itemsNamed(doc, QStringLiteral("cell"));
    ASSERT_EQ(cells.size(), 4);
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_EQ(cells[i].text, QStringLiteral("%1 of 2").arg(i + 1));
}

TEST(Layout, AutoWidthFollowsTheText)
{
    Template t = ledger();
    ASSERT_TRUE(t.setText(QStringLiteral("lbWhen"), QStringLiteral("时间:2010-4-1到2010-4-30 23:59:59")));
    ListSource rows(ledgerColumns(), {});
    const Document doc = build(t, &rows);
    const Item *when = doc.pages[0].item(QStringLiteral("lbWhen"));
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->rect.left(), 260);
    EXPECT_EQ(when->rect.top(), 72);
    EXPECT_EQ(when->rect.height(), 18);
    EXPECT_GT(when->rect.width(), 150);
    EXPECT_FALSE(when->clip());
    EXPECT_EQ(when->text, QStringLiteral("时间:2010-4-1到2010-4-30 23:59:59"));

    // Wider text, wider box: the width is measured, not fixed.
    const LaidOutText shortText = layoutText(QStringLiteral("时间"), QRectF(361, 236, 36, 18), {}, true, true);
    const LaidOutText longText = layoutText(QStringLiteral("时间时间"), QRectF(361, 236, 36, 18), {}, true, true);
    EXPECT_GT(longText.rect.width(), shortText.rect.width());
    EXPECT_EQ(longText.rect.left(), 361);
}

TEST(Layout, WordWrapIsCutAtTheFoot)
{
    Template t = ledger();
    QString note;
    for (int i = 0; i < 40; ++i)
        note += QStringLiteral("第%1条说明：按月结算，").arg(i + 1);
    ASSERT_TRUE(t.setText(QStringLiteral("lbNote"), note));
    const Document doc = build(t, nullptr);
    const Item *box = doc.pages[0].item(QStringLiteral("lbNote"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect, QRectF(40, 100, 400, 50)); // the box does not grow
    // Lines of 12 units every 14 from a margin of 3: three fit into 50.
    const QStringList lines = box->lines();
    EXPECT_EQ(lines.size(), 3);
    EXPECT_TRUE(note.startsWith(lines.join(QString()))) << box->text.toStdString();
    EXPECT_TRUE(box->clip());
}

TEST(Layout, TextsSetByNamePrintAsTheyAre)
{
    Template t = ledger();
    EXPECT_TRUE(t.setText(QStringLiteral("lbTitle"), QStringLiteral("1024")));
    EXPECT_TRUE(t.setText(QStringLiteral("lbNote"), QStringLiteral("[Q.\"x\"] 张三")));
    EXPECT_FALSE(t.setText(QStringLiteral("NoSuchBox"), QStringLiteral("x")));
    EXPECT_FALSE(t.setText(QStringLiteral("picMark"), QStringLiteral("x"))); // no text box
    const Document doc = build(t, nullptr);
    EXPECT_EQ(textOf(doc.pages[0], "lbTitle"), QStringLiteral("1024"));
    EXPECT_EQ(textOf(doc.pages[0], "lbNote"), QStringLiteral("[Q.\"x\"] 张三"));
}

TEST(Layout, MissingColumnIsABuildError)
{
    const Template t = ledger();
    QStringList columns = ledgerColumns();
    columns.removeAll(QStringLiteral("part"));
    ListSource rows(columns, {});
    QString error;
    EXPECT_FALSE(buildReport(t, &rows, options(), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("part"))) << error.toStdString();
}

} // namespace
