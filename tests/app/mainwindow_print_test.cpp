#include "common/widgets/filedialog.h"
#include "report/widgets/previewwindow.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/print/widgets/perioddialog.h"
#include "studiodesk/print/widgets/printerlistdialog.h"
#include "studiodesk/print/widgets/printeroutput.h"
#include "studiodesk/print/widgets/printerpickerdialog.h"
#include "studiodesk/print/widgets/turnoverchartdialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/pdftext.h"

#include "tests/support/testorders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace sd;
using sd::test::money;
using sd::test::newOrder;
using sd::test::onNextModal;

namespace {

// A PDF file's title is written as UTF-16 in its info dictionary, with the bytes that
// close or escape a string escaped.
bool pdfHasTitle(const QString &path, const QString &title)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QByteArray utf16;
    for (QChar c : title) {
        for (const int byte : {c.unicode() >> 8, c.unicode() & 0xFF}) {
            if (byte == '\\' || byte == '(' || byte == ')')
                utf16.append('\\');
            utf16.append(static_cast<char>(byte));
        }
    }
    return bytes.startsWith("%PDF") && bytes.contains(utf16);
}

class PrintCommandsTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        print::printerFactory() = [this](const QString &name) {
            m_asked.append(name);
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_out.filePath(QStringLiteral("sheet%1.pdf").arg(m_asked.size())));
            return printer;
        };
    }
    void TearDown() override
    {
        print::printerFactory() = m_realFactory;
        MainWindowFixture::TearDown();
    }
    int order(const QVariantMap &values) { return newOrder(db(), values); }

    QTemporaryDir m_out;
    QStringList m_asked;
    print::PrinterFactory m_realFactory = print::printerFactory();
};

TEST_P(PrintCommandsTest, WorkOrdersPrintOneSheetPerSelectedOrderLowestFirst)
{
    const int a = order({{QStringLiteral("baby_name"), QStringLiteral("甲")}});
    const int b = order({{QStringLiteral("baby_name"), QStringLiteral("乙")}});
    const int c = order({{QStringLiteral("baby_name"), QStringLiteral("丙")}});
    test::FakePrinters printers({QStringLiteral("前台"), QStringLiteral("HP")});
    openWindow();
    // The lower list, as a search would have filled it.
    orders::OrderResultSet found(db());
    orders::OrderRowBuilder rows(orders::StaffNames::load(db()), appState().serverNow);
    for (int dwid : {a, b, c}) {
        ASSERT_TRUE(found.openOrderById(dwid));
        orders::addOrderItem(searchList(), found, rows);
    }
    focusAndSelect(searchList());
    onNextModal([](QWidget *modal) {
        auto *chooser = qobject_cast<print::PrinterPickerDialog *>(modal);
        ASSERT_NE(chooser, nullptr);
        test::child<QComboBox>(*chooser, "ComboBox2")->setCurrentIndex(1);
        test::child<QPushButton>(*chooser, "btOk")->click();
    });
    trigger("ListMenu2GongZuoDan");

    EXPECT_EQ(m_asked, (QStringList{QStringLiteral("HP"), QStringLiteral("HP"), QStringLiteral("HP")}));
    const QList<int> expected{c, b, a};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(pdfHasTitle(m_out.filePath(QStringLiteral("sheet%1.pdf").arg(i + 1)),
                                QStringLiteral("摄影工作单 %1").arg(expected.at(i))))
            << i;
    }
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(PrintCommandsTest, WorkOrdersNeedAFocusedListAndAChosenOutput)
{
    order({});
    test::FakePrinters none;
    openWindow();
    showFolder(data::kNewOrderFolder);
    folderList().selectAll();
    tree().setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    trigger("ListMenu2GongZuoDan"); // the focus is on the tree: nothing opens
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Without a printer the chooser still offers the file and the preview; cancelled, it
    // prints nothing.
    focusAndSelect(folderList());
    bool okEnabled = false;
    QStringList entries;
    onNextModal([&](QWidget *modal) {
        auto *chooser = qobject_cast<print::PrinterPickerDialog *>(modal);
        ASSERT_NE(chooser, nullptr);
        okEnabled = test::child<QPushButton>(*chooser, "btOk")->isEnabled();
        auto *list = test::child<QComboBox>(*chooser, "ComboBox2");
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->itemText(i));
        test::child<QPushButton>(*chooser, "btCancel")->click();
    });
    trigger("ListMenu2GongZuoDan");
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(entries, (QStringList{QStringLiteral("PDF 文件..."), QStringLiteral("预览")}));
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Without a printer: the chooser's entry `entry` (from the top), then `then` answers what
// comes next.
void chooseOutput(int entry, std::function<void(QWidget *)> then)
{
    onNextModal([entry, then = std::move(then)](QWidget *modal) mutable {
        auto *chooser = qobject_cast<print::PrinterPickerDialog *>(modal);
        ASSERT_NE(chooser, nullptr) << modal->metaObject()->className();
        test::child<QComboBox>(*chooser, "ComboBox2")->setCurrentIndex(entry);
        onNextModal(std::move(then));
        test::child<QPushButton>(*chooser, "btOk")->click();
    });
}

TEST_P(PrintCommandsTest, WithoutAPrinterWorkOrdersGoToAPdfFileOrThePreview)
{
    const int a = order({{QStringLiteral("baby_name"), QStringLiteral("小虎")}});
    const int b = order({{QStringLiteral("baby_name"), QStringLiteral("日月")}});
    test::FakePrinters none;
    openWindow();
    showFolder(data::kNewOrderFolder);
    focusAndSelect(folderList());
    ASSERT_EQ(folderList().selectedPositions().size(), 2);

    // The file: asked with our save dialog, a name typed without its suffix.
    QTemporaryDir dir;
    chooseOutput(0, [&](QWidget *modal) {
        auto *dialog = qobject_cast<FileDialog *>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("PDF 文件 (*.pdf)")});
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(dir.filePath(QStringLiteral("工作单")));
        dialog->accept();
    });
    trigger("ListMenu2GongZuoDan");
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    const QString pdf = dir.filePath(QStringLiteral("工作单.pdf"));
    ASSERT_EQ(test::pdfPageCount(pdf), 2);
    // The lowest-listed order first, as a printer would get them.
    const int lowest = folderList().orderModel().dwidAt(1);
    ASSERT_TRUE(lowest == a || lowest == b);
    const QString first = test::pdfText(pdf, 1);
    const QString second = test::pdfText(pdf, 2);
    EXPECT_TRUE(first.contains(lowest == a ? QStringLiteral("小虎") : QStringLiteral("日月"))) << first.toStdString();
    EXPECT_TRUE(second.contains(lowest == a ? QStringLiteral("日月") : QStringLiteral("小虎"))) << second.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("儿童摄影工作单")));

    // The preview, holding both sheets. The user clicks the list again (the offscreen
    // platform does not give the main window back its activation when a dialog closes).
    QApplication::setActiveWindow(&window());
    focusAndSelect(folderList());
    QStringList babies;
    chooseOutput(1, [&](QWidget *modal) {
        auto *preview = qobject_cast<report::PreviewWindow *>(modal);
        ASSERT_NE(preview, nullptr) << modal->metaObject()->className();
        for (const report::Page &page : preview->document().pages)
            babies.append(page.item(QStringLiteral("Memo28"))->text);
        preview->close();
    });
    trigger("ListMenu2GongZuoDan");
    EXPECT_EQ(babies.size(), 2);
    EXPECT_EQ(QSet<QString>(babies.begin(), babies.end()),
              (QSet<QString>{QStringLiteral("小虎"), QStringLiteral("日月")}));

    // A cancelled file dialog writes and prints nothing.
    QApplication::setActiveWindow(&window());
    focusAndSelect(folderList());
    QTemporaryDir empty;
    chooseOutput(0, [&](QWidget *modal) {
        auto *dialog = qobject_cast<FileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(empty.filePath(QStringLiteral("x")));
        dialog->reject();
    });
    trigger("ListMenu2GongZuoDan");
    EXPECT_TRUE(QDir(empty.path()).isEmpty());
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(PrintCommandsTest, TurnoverReportAsksItsRightThenThePeriodThenPreviews)
{
    const QDateTime shot(QDate::currentDate(), QTime(18, 0));
    order({{QStringLiteral("status"), 30},
           {QStringLiteral("paishe_date"), shot},
           {QStringLiteral("baby_name"), QStringLiteral("小明")},
           {QStringLiteral("jiage"), money("1000.5")},
           {QStringLiteral("houqi"), money("0")},
           {QStringLiteral("income_jiage"), money("1000.5")}});
    appState().rights = RightIncomeReport;
    openWindow();
    trigger("MainMenuReportIncome");
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().text, QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系"));

    appState().rights = RightDeleteFolder;
    QStringList texts;
    onNextModal([&](QWidget *modal) {
        auto *chooser = qobject_cast<print::PeriodDialog *>(modal);
        ASSERT_NE(chooser, nullptr);
        QTest::keyClick(test::child<QComboBox>(*chooser, "ComboBox1"), Qt::Key_Home); // today
        onNextModal([&](QWidget *preview) {
            auto *window = qobject_cast<report::PreviewWindow *>(preview);
            ASSERT_NE(window, nullptr);
            for (const report::Item &item : window->document().pages.front().items)
                texts.append(item.text);
            window->close();
        });
        test::child<QPushButton>(*chooser, "btOk")->click();
    });
    trigger("MainMenuReportIncome");
    EXPECT_TRUE(texts.contains(QStringLiteral("小明")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1000,5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("1000.5")));
    EXPECT_TRUE(texts.contains(QStringLiteral("第1页/共1页")));
    const auto line = std::find_if(texts.begin(), texts.end(),
                                   [](const QString &t) { return t.startsWith(QStringLiteral("时间:")); });
    ASSERT_NE(line, texts.end());
    EXPECT_TRUE(line->endsWith(QStringLiteral(" 23:59:59")));
}

TEST_P(PrintCommandsTest, TheTurnoverChartAsksTheReportsRightThenShowsThisYearsMonths)
{
    order({{QStringLiteral("status"), 30},
           {QStringLiteral("paishe_date"), QDateTime(QDate::currentDate(), QTime(9, 0))},
           {QStringLiteral("jiage"), money("1000.5")},
           {QStringLiteral("houqi"), money("20")},
           {QStringLiteral("income_jiage"), money("500")}});
    // The turnover report's own refusal, for the bit the report asks and not the one its
    // name suggests.
    appState().rights = RightIncomeReport;
    openWindow();
    trigger("MainMenuTurnoverChart");
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().text, QStringLiteral("没有足够的权限,如果问题依然存在,请与管理员联系"));
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("警告"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    appState().rights = RightDeleteFolder;
    std::optional<print::MonthRange> range;
    QString total;
    onNextModal([&](QWidget *modal) {
        auto *chart = qobject_cast<print::TurnoverChartDialog *>(modal);
        ASSERT_NE(chart, nullptr) << modal->metaObject()->className();
        range = chart->range();
        total = test::child<QLabel>(*chart, "lbTotalTurnover")->text();
        chart->close();
    });
    trigger("MainMenuTurnoverChart");
    EXPECT_EQ(range, print::lastTwelveMonths(QDate::currentDate()));
    EXPECT_EQ(total, QStringLiteral("1,020.50 元"));
    EXPECT_EQ(m_prompter.messages.size(), 1);
}

TEST_P(PrintCommandsTest, ThePrinterListCountsThePrinters)
{
    test::FakePrinters printers({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    openWindow();
    QString count;
    onNextModal([&](QWidget *modal) {
        auto *list = qobject_cast<print::PrinterListDialog *>(modal);
        ASSERT_NE(list, nullptr);
        count = test::child<QStatusBar>(*list, "StatusBar")->findChild<QLabel *>()->text();
        list->close();
    });
    trigger("MainMenuPrintSetting");
    EXPECT_EQ(count, QStringLiteral("总共3台打印机"));
}

SD_INSTANTIATE_ENGINES(PrintCommandsTest);

} // namespace
