#include "tests/print/studioreports.h"
#include "tests/support/testfiles.h"

#include <QFile>
#include <QTemporaryDir>

using namespace sd::print;
using namespace sd::print::test;
using namespace sd::report;
using namespace sd::report::test;
using sd::test::writeFile;

namespace {

struct ReportCase {
    const char *name;
    const char *caption;
    QStringList columns;
    QStringList headers;
};

QList<ReportCase> reportCases()
{
    const auto list = [](std::initializer_list<const char *> items) {
        QStringList out;
        for (const char *i : items)
            out.append(QString::fromUtf8(i));
        return out;
    };
    return {
        {"income", "Pebblet摄影营业额报表", incomeColumns(),
         list({"订单编号", "宝宝姓名", "拍摄日期", "营业额(元)", "实收(元)", "后期(元)", "百分比(元)"})},
        {"design", "Pebblet儿童摄影工资单", list({"account", "name", "ncount", "design_price", "design_number"}),
         list({"设计师姓名", "银行账号", "设计数量", "得分", "设计金额(元)"})},
        {"design2", "Pebblet儿童摄影工资单",
         list({"account", "name", "dwid", "baby_name", "baby_sex", "zhizuo_date", "design_number", "design_price"}),
         list({"订单编号", "宝宝姓名", "宝宝性别", "设计师", "制作日期", "得分", "制作金额(元)"})},
        {"sheying", "Pebblet摄影师工资单", list({"account", "name", "ncount", "cameraman_price"}),
         list({"摄影师", "银行账号", "拍摄数量", "工资(元)"})},
        {"sheying2", "Pebblet-摄影师工资单",
         list({"account", "name", "dwid", "baby_name", "baby_sex", "paishe_date", "cameraman_price"}),
         list({"订单编号", "宝宝姓名", "宝宝性别", "摄影师", "拍摄日期", "工资(元)"})},
    };
}

// Two rows whose every column holds something plausible for its name.
ListSource sampleRows(const QStringList &columns)
{
    QList<QVariantList> rows;
    for (int r = 1; r <= 2; ++r) {
        QVariantList row;
        for (const QString &c : columns) {
            if (c.endsWith(QLatin1String("_date")))
                row.append(QDateTime(QDate(2010, 4, r), QTime(10, 0)));
            else if (c.endsWith(QLatin1String("price")) || c == QLatin1String("jiage") || c == QLatin1String("houqi") ||
                     c.contains(QLatin1String("income")))
                row.append(money("150.50"));
            else if (c == QLatin1String("dwid") || c == QLatin1String("ncount") || c.endsWith(QLatin1String("number")))
                row.append(r * 3);
            else
                row.append(QStringLiteral("%1%2").arg(c).arg(r));
        }
        rows.append(row);
    }
    return ListSource(columns, rows);
}

TEST(Templates, TheFivePeriodReportsBuild)
{
    for (const ReportCase &c : reportCases()) {
        SCOPED_TRACE(c.name);
        Template t = builtIn(QString::fromLatin1(c.name));
        EXPECT_EQ(t.page().size.toSize(), QSize(794, 1123)); // A4 in 1/96 inch
        ASSERT_TRUE(t.setText(QStringLiteral("lbDate"), QStringLiteral("时间:2010-4-1到2010-4-30 23:59:59")));
        ListSource rows = sampleRows(c.columns);
        const Document doc = build(t, &rows);
        ASSERT_EQ(doc.pages.size(), 1);
        const Page &page = doc.pages[0];
        EXPECT_EQ(textOf(page, "lbCaption"), QString::fromUtf8(c.caption));
        for (qsizetype i = 0; i < c.headers.size(); ++i) {
            const Item *h = page.item(QStringLiteral("Header%1").arg(i + 1));
            ASSERT_NE(h, nullptr) << i;
            EXPECT_EQ(h->text, c.headers[i]);
            EXPECT_TRUE(h->style().frame && h->style().bold && h->style().fill == Fill::Grey);
        }
        EXPECT_EQ(itemsNamed(doc, QStringLiteral("Data1")).size(), 2);
        EXPECT_EQ(textOf(page, "Total1"), QStringLiteral("总计"));
        EXPECT_EQ(textOf(page, "lbPage"), QStringLiteral("第1页/共1页"));
        // As the templates stand, before the studio's particulars are written in: its labels
        // only, and no pictures.
        EXPECT_EQ(textOf(page, "Memo12"), QStringLiteral("联系地址：\n服务热线：    传    真："));
        EXPECT_EQ(textOf(page, "lbStudio"), QString());
        EXPECT_EQ(page.item(QStringLiteral("picBanner")), nullptr);
        EXPECT_EQ(page.item(QStringLiteral("picLogo")), nullptr);
    }
}

TEST(Templates, PositionsAndAttributes)
{
    const struct {
        const char *report;
        const char *object;
        QRectF rect;
        double fontSize;
    } cases[] = {
        {"workorder", "Memo1", {268, 88, 222, 34}, 22},       {"workorder", "Memo39", {204, 398, 470, 78}, 9},
        {"workorder", "Memo51", {84, 612, 590, 178}, 10},     {"workorder", "Memo52", {163, 624, 431, 22}, 12},
        {"workorder", "lbContract", {372, 808, 300, 96}, 10}, {"income", "lbCaption", {266, 208, 226, 22}, 16},
        {"income", "Data7", {596, 380, 118, 18}, 9},          {"income", "lbAverage", {48, 484, 376, 20}, 10},
        {"income", "Memo12", {344, 644, 372, 34}, 10},        {"design", "Total1", {46, 432, 561, 22}, 10},
        {"income", "lbStudio", {48, 644, 292, 34}, 10},       {"sheying2", "lbStudio", {48, 572, 292, 34}, 10},
        {"design", "Data3", {430, 380, 85, 22}, 11},          {"design2", "Total2", {511, 432, 96, 22}, 11},
        {"sheying", "lbPage", {52, 480, 216, 24}, 10},        {"sheying2", "Header5", {490, 332, 117, 22}, 10},
    };
    for (const auto &c : cases) {
        const Template t = builtIn(QString::fromLatin1(c.report));
        const ReportObject *o = t.object(QString::fromLatin1(c.object));
        ASSERT_NE(o, nullptr) << c.report << " " << c.object;
        EXPECT_EQ(o->rect, c.rect) << c.report << " " << c.object;
        EXPECT_EQ(o->style.fontSize, c.fontSize) << c.report << " " << c.object;
    }
    const Template income = builtIn(QStringLiteral("income"));
    EXPECT_EQ(income.object(QStringLiteral("Data4"))->format, DisplayFormat::Number2Comma);
    EXPECT_EQ(income.object(QStringLiteral("Data5"))->format, DisplayFormat::Number2Dot);
    EXPECT_EQ(income.object(QStringLiteral("Data3"))->format, DisplayFormat::LongDate);
    EXPECT_EQ(income.object(QStringLiteral("Data7"))->text.source(),
              QStringLiteral("[[OrdersQuery.\"houqi\"]* 100.0/ ([OrdersQuery.\"houqi\"]+ [OrdersQuery.\"jiage\"])]"));
    const Template order = builtIn(QStringLiteral("workorder"));
    EXPECT_EQ(order.object(QStringLiteral("lbContract"))->style.align, Align::Right);
    EXPECT_EQ(order.object(QStringLiteral("Memo4"))->style.marginX, 30);
    EXPECT_EQ(order.object(QStringLiteral("Memo43"))->style.marginY, 5);
    EXPECT_TRUE(order.object(QStringLiteral("Memo52"))->autoWidth);
    EXPECT_FALSE(order.object(QStringLiteral("Memo52"))->style.frame);
}

TEST(Templates, WorkOrderWithItsTexts)
{
    Template t = builtIn(QStringLiteral("workorder"));
    const struct {
        const char *object;
        const char *text;
    } values[] = {
        {"lbNum", "1024"},
        {"Memo5", "张三"},
        {"Memo15", "13800000000"},
        {"Memo28", "小明"},
        {"Memo48", "￥1280"},
        {"Memo50", "支付部分"},
        {"Memo52", "大写：壹佰元整  小写：￥100"},
        {"lbDate", "2010年4月7日"},
        {"lbContract", "名称:小石头\n地址:杭州\n电话:0571\n网址:https://stone.example/\n传真:0572"},
    };
    for (const auto &v : values)
        ASSERT_TRUE(t.setText(QString::fromLatin1(v.object), QString::fromUtf8(v.text))) << v.object;
    const Document doc = build(t, nullptr);
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &page = doc.pages[0];
    for (const auto &v : values)
        EXPECT_EQ(textOf(page, v.object), QString::fromUtf8(v.text)) << v.object;
    EXPECT_EQ(textOf(page, "Memo7"), QString());
    EXPECT_EQ(textOf(page, "Memo3"), QStringLiteral("家长联系方式"));
    // The whole sheet sits in one page header at its design positions.
    EXPECT_EQ(page.item(QStringLiteral("Memo43"))->rect, QRectF(84, 476, 590, 82));
    const QStringList opinion = page.item(QStringLiteral("Memo43"))->lines();
    ASSERT_EQ(opinion.size(), 5);
    EXPECT_TRUE(opinion[4].startsWith(QString(23, QLatin1Char(' ')) + QStringLiteral("用户签字或盖章：")));
    EXPECT_EQ(page.item(QStringLiteral("Memo51"))->lines().size(), 9);
    // Five lines fit, the fax among them.
    EXPECT_EQ(page.item(QStringLiteral("lbContract"))->lines().size(), 5);
}

TEST(Templates, AFolderReplacesBuiltInTemplatesButNotTheStudiosPictures)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile builtin(QStringLiteral(":/sd/print/templates/income.json"));
    ASSERT_TRUE(builtin.open(QIODevice::ReadOnly));
    QByteArray json = builtin.readAll();
    json.replace(QStringLiteral("Pebblet摄影营业额报表").toUtf8(), QStringLiteral("小石头营业额").toUtf8());
    writeFile(dir.filePath(QStringLiteral("income.json")), json);
    // Pictures lying beside the templates are no longer the studio's: its settings are.
    QImage stray(20, 10, QImage::Format_RGB32);
    stray.fill(Qt::red);
    ASSERT_TRUE(stray.save(dir.filePath(QStringLiteral("banner.png"))));
    writeFile(dir.filePath(QStringLiteral("logo.png")), "not a picture");
    Letterhead studio;
    studio.banner = QImage(30, 5, QImage::Format_RGB32);
    studio.banner.fill(Qt::blue);

    QString error;
    const auto income = loadTemplate(QStringLiteral("income"), QDir(dir.path()), studio, &error);
    ASSERT_TRUE(income.has_value()) << error.toStdString();
    EXPECT_EQ(income->object(QStringLiteral("lbCaption"))->text.source(), QStringLiteral("小石头营业额"));
    EXPECT_EQ(income->object(QStringLiteral("picBanner"))->picture.size(), QSize(30, 5));
    EXPECT_TRUE(income->object(QStringLiteral("picLogo"))->picture.isNull());
    // The others stay built in.
    const auto design = loadTemplate(QStringLiteral("design"), QDir(dir.path()), studio, &error);
    ASSERT_TRUE(design.has_value()) << error.toStdString();
    EXPECT_EQ(design->object(QStringLiteral("lbCaption"))->text.source(), QStringLiteral("Pebblet儿童摄影工资单"));

    writeFile(dir.filePath(QStringLiteral("design.json")), "{ \"page\": ");
    EXPECT_FALSE(loadTemplate(QStringLiteral("design"), QDir(dir.path()), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("design.json"))) << error.toStdString();
}

TEST(Templates, EveryBuiltInTemplateLoads)
{
    const QStringList names = builtInTemplateNames();
    EXPECT_EQ(names.size(), 6);
    for (const QString &name : names) {
        QString error;
        EXPECT_TRUE(loadTemplate(name, QDir(QStringLiteral("/nonexistent")), &error).has_value())
            << name.toStdString() << ": " << error.toStdString();
    }
}

TEST(Templates, NamesOutsideTheSetFailToLoad)
{
    QString error;
    EXPECT_FALSE(loadTemplate(QStringLiteral("nosuch"), QDir(), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("nosuch"))) << error.toStdString();
    EXPECT_FALSE(loadTemplate(QStringLiteral("../income"), QDir(), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("no template name")));
}

} // namespace
