#include "studiodesk/core/printers.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/unreadable.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/workorderoutput.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace sd;
using namespace sd::print;
using sd::test::pdfPageCount;
using sd::test::pdfText;

namespace {

using Kind = SheetOutput::Kind;

// A workstation whose printers change while the command runs.
class ChangingPrinters final : public Printers {
public:
    explicit ChangingPrinters(QStringList names) : m_names(std::move(names)) { setPrinters(this); }
    ~ChangingPrinters() override { setPrinters(nullptr); }
    ChangingPrinters(const ChangingPrinters &) = delete;
    ChangingPrinters &operator=(const ChangingPrinters &) = delete;

    QStringList names() const override { return m_names; }
    QString defaultName() const override { return {}; }
    QStringList m_names;
};

// Records what the command hands to the windows; the file dialog answers `pdfAnswer`.
class RecordingDevices final : public SheetDevices {
public:
    struct Printed {
        int dwid;
        QString printer;
        qsizetype pages;
        bool operator==(const Printed &) const = default;
    };

    QString choosePdfFile() override
    {
        ++pdfQuestions;
        return pdfAnswer;
    }
    bool printSheet(const report::Document &sheet, int dwid, const QString &printer, QString *error) override
    {
        printed.append({dwid, printer, sheet.pages.size()});
        if (dwid == failingOrder) {
            *error = QStringLiteral("the printer is out of paper");
            return false;
        }
        return true;
    }
    void preview(const report::Document &sheets) override { previews.append(sheets); }

    QString pdfAnswer;
    int pdfQuestions = 0;
    int failingOrder = -1;
    QList<Printed> printed;
    QList<report::Document> previews;
};

data::Record order(int dwid, const QString &baby)
{
    QStringList names;
    for (const data::Column &c : data::ordersTable().columns)
        names.append(c.name);
    auto columns = std::make_shared<const data::Columns>(names, &data::ordersTable());
    QList<QVariant> row;
    for (const QString &name : names) {
        if (name == QLatin1String("dwid"))
            row.append(dwid);
        else if (name == QLatin1String("baby_name"))
            row.append(baby);
        else
            row.append(QVariant());
    }
    return data::Record(columns, row);
}

// The real sheets of orders 1 to 3 (2 no longer exists), and which orders were asked for.
struct Orders {
    QList<int> asked;
    SheetBuilder builder()
    {
        return [this](int dwid, QString *error) -> std::optional<report::Document> {
            asked.append(dwid);
            if (dwid == 2)
                return std::nullopt;
            const QString baby = dwid == 1 ? QStringLiteral("小虎") : QStringLiteral("日月");
            return buildWorkOrder(order(dwid, baby), AppConfig::defaults(), QDate(2010, 4, 7),
                                  QDir(QStringLiteral("/nonexistent")), error);
        };
    }
};

// An order whose amount cannot be read stops the command with the refusal as its message:
// no sheet of it is shown, and none of the others are shown without it.
TEST(SendWorkOrders, AnAmountThatCannotBeReadStopsTheCommandWithAMessage)
{
    ChangingPrinters installed({QStringLiteral("前台")});
    for (const Kind kind : {Kind::Preview, Kind::Printer}) {
        RecordingDevices devices;
        const SheetBuilder build = [](int dwid, QString *error) {
            data::Record sheetOrder = order(dwid, QStringLiteral("小虎"));
            if (dwid == 7)
                sheetOrder.setValue(u"income_jiage", QVariant::fromValue(data::Unreadable{QStringLiteral("12.345")}));
            return buildWorkOrder(sheetOrder, AppConfig::defaults(), QDate(2010, 4, 7),
                                  QDir(QStringLiteral("/nonexistent")), error);
        };
        QString error;
        EXPECT_FALSE(sendWorkOrders({kind, QStringLiteral("前台")}, {1, 7, 3}, build, devices, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("订单 7 的实收价格 (12.345)"))) << error.toStdString();
        EXPECT_TRUE(devices.previews.isEmpty());
        // A printer has taken the sheets before the refused one, each its own job, and no other.
        const QList<RecordingDevices::Printed> printed =
            kind == Kind::Printer ? QList<RecordingDevices::Printed>{{1, QStringLiteral("前台"), 1}}
                                  : QList<RecordingDevices::Printed>{};
        EXPECT_EQ(devices.printed, printed);
    }
}

TEST(SheetOutputs, ThePrintersInTheirOrderThenAPdfFileAndThePreview)
{
    const struct {
        QStringList printers;
        QStringList captions;
    } cases[] = {
        {{}, {QStringLiteral("PDF 文件..."), QStringLiteral("预览")}},
        {{QStringLiteral("前台"), QStringLiteral("HP")},
         {QStringLiteral("前台"), QStringLiteral("HP"), QStringLiteral("PDF 文件..."), QStringLiteral("预览")}},
        // A printer named like an entry of ours is a printer all the same.
        {{QStringLiteral("预览")}, {QStringLiteral("预览"), QStringLiteral("PDF 文件..."), QStringLiteral("预览")}},
    };
    for (const auto &c : cases) {
        const QList<SheetOutput> outputs = sheetOutputs(c.printers);
        QStringList captions;
        for (const SheetOutput &o : outputs)
            captions.append(o.caption());
        EXPECT_EQ(captions, c.captions);
        ASSERT_EQ(outputs.size(), c.printers.size() + 2);
        for (qsizetype i = 0; i < c.printers.size(); ++i)
            EXPECT_EQ(outputs[i], (SheetOutput{Kind::Printer, c.printers[i]}));
        EXPECT_EQ(outputs[outputs.size() - 2].kind, Kind::PdfFile);
        EXPECT_EQ(outputs.back().kind, Kind::Preview);
    }
}

TEST(SendWorkOrders, APrinterTakesEachSheetAsItsOwnJobTheDefaultOnceItIsGone)
{
    ChangingPrinters installed({QStringLiteral("前台"), QStringLiteral("HP")});
    RecordingDevices devices;
    Orders orders;
    const SheetBuilder build = orders.builder();
    // The chosen printer goes away after the first sheet.
    const SheetBuilder building = [&](int dwid, QString *error) {
        if (dwid == 1)
            installed.m_names = {QStringLiteral("前台")};
        return build(dwid, error);
    };
    QString error;
    EXPECT_TRUE(sendWorkOrders({Kind::Printer, QStringLiteral("HP")}, {3, 2, 1}, building, devices, &error))
        << error.toStdString();
    EXPECT_EQ(devices.printed, (QList<RecordingDevices::Printed>{{3, QStringLiteral("HP"), 1}, {1, QString(), 1}}));
    EXPECT_EQ(devices.pdfQuestions, 0);
    EXPECT_TRUE(devices.previews.isEmpty());

    // A failing printer stops the run: the sheets before it stay printed, none is built after.
    devices.printed.clear();
    devices.failingOrder = 3;
    orders.asked.clear();
    EXPECT_FALSE(sendWorkOrders({Kind::Printer, QStringLiteral("前台")}, {3, 1}, build, devices, &error));
    EXPECT_EQ(error, QStringLiteral("the printer is out of paper"));
    EXPECT_EQ(orders.asked, QList<int>{3});
}

TEST(SendWorkOrders, APdfFileHoldsEverySheetAsAPageWithItsTexts)
{
    ChangingPrinters none({});
    QTemporaryDir dir;
    RecordingDevices devices;
    devices.pdfAnswer = dir.filePath(QStringLiteral("工作单")); // typed without a suffix
    Orders orders;
    QString error;
    ASSERT_TRUE(sendWorkOrders({Kind::PdfFile, {}}, {3, 2, 1}, orders.builder(), devices, &error))
        << error.toStdString();
    EXPECT_EQ(devices.pdfQuestions, 1);
    EXPECT_TRUE(devices.printed.isEmpty());
    const QString path = dir.filePath(QStringLiteral("工作单.pdf"));
    ASSERT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("工作单.pdf")});
    ASSERT_EQ(pdfPageCount(path), 2);
    // In the order they were sent, each page with its own order's texts.
    const QString first = pdfText(path, 1);
    const QString second = pdfText(path, 2);
    EXPECT_TRUE(first.contains(QStringLiteral("日月"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("编号: 3"))) << first.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("小虎"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("日月")));
    EXPECT_TRUE(second.contains(QStringLiteral("儿童摄影工作单")));

    // A name with a suffix of its own keeps it.
    devices.pdfAnswer = dir.filePath(QStringLiteral("四月.bak"));
    ASSERT_TRUE(sendWorkOrders({Kind::PdfFile, {}}, {1}, orders.builder(), devices, &error));
    EXPECT_EQ(pdfPageCount(dir.filePath(QStringLiteral("四月.bak"))), 1);
}

TEST(SendWorkOrders, ACancelledFileDialogWritesAndPrintsNothing)
{
    ChangingPrinters installed({QStringLiteral("HP")});
    // Where a file without a name would land.
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    RecordingDevices devices;
    Orders orders;
    EXPECT_TRUE(sendWorkOrders({Kind::PdfFile, {}}, {3, 1}, orders.builder(), devices));
    ASSERT_TRUE(QDir::setCurrent(before));
    EXPECT_EQ(devices.pdfQuestions, 1);
    EXPECT_TRUE(devices.printed.isEmpty());
    EXPECT_TRUE(devices.previews.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(SendWorkOrders, ThePreviewHoldsEverySheet)
{
    RecordingDevices devices;
    Orders orders;
    EXPECT_TRUE(sendWorkOrders({Kind::Preview, {}}, {1, 2, 3}, orders.builder(), devices));
    ASSERT_EQ(devices.previews.size(), 1);
    const report::Document &shown = devices.previews.front();
    ASSERT_EQ(shown.pages.size(), 2);
    EXPECT_EQ(shown.pages[0].item(QStringLiteral("Memo28"))->text, QStringLiteral("小虎"));
    EXPECT_EQ(shown.pages[1].item(QStringLiteral("Memo28"))->text, QStringLiteral("日月"));
    EXPECT_EQ(devices.pdfQuestions, 0);
    EXPECT_TRUE(devices.printed.isEmpty());
}

TEST(SendWorkOrders, WithNoSheetNothingIsAskedOrShown)
{
    for (const Kind kind : {Kind::Printer, Kind::PdfFile, Kind::Preview}) {
        RecordingDevices devices;
        Orders orders;
        EXPECT_TRUE(sendWorkOrders({kind, QStringLiteral("HP")}, {2, 2}, orders.builder(), devices));
        EXPECT_EQ(orders.asked, (QList<int>{2, 2}));
        EXPECT_EQ(devices.pdfQuestions, 0);
        EXPECT_TRUE(devices.printed.isEmpty());
        EXPECT_TRUE(devices.previews.isEmpty());
    }
    // A sheet that cannot be built stops the run with its reason.
    RecordingDevices devices;
    QString error;
    const SheetBuilder broken = [](int, QString *why) -> std::optional<report::Document> {
        *why = QStringLiteral("there is no report template \"workorder\"");
        return std::nullopt;
    };
    EXPECT_FALSE(sendWorkOrders({Kind::Preview, {}}, {1}, broken, devices, &error));
    EXPECT_EQ(error, QStringLiteral("there is no report template \"workorder\""));
    EXPECT_TRUE(devices.previews.isEmpty());
}

} // namespace
