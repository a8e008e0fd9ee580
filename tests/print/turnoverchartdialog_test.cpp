#include "common/widgets/filedialog.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/print/turnoverchartdraw.h"
#include "studiodesk/print/widgets/printeroutput.h"
#include "studiodesk/print/widgets/printerpickerdialog.h"
#include "studiodesk/print/widgets/turnoverchartdialog.h"
#include "tests/support/enginefixture.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/pdftext.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace sd;
using namespace sd::print;
using sd::test::child;
using sd::test::money;
using sd::test::onNextModal;

namespace {

const QDate kToday(2026, 1, 20);

class TurnoverChartDialogTest : public sd::test::EngineTest {
protected:
    void TearDown() override
    {
        m_dialog.reset();
        print::printerFactory() = m_realFactory;
        EngineTest::TearDown();
    }
    void shot(QDate day, const char *jiage, const char *income)
    {
        sd::test::newOrder(db(), {{QStringLiteral("paishe_date"), data::wallClock(day, QTime(15, 0))},
                                  {QStringLiteral("status"), 30},
                                  {QStringLiteral("jiage"), money(jiage)},
                                  {QStringLiteral("houqi"), money("0")},
                                  {QStringLiteral("income_jiage"), money(income)}});
    }
    TurnoverChartDialog &open()
    {
        m_dialog = std::make_unique<TurnoverChartDialog>(db(), kToday, nullptr);
        m_dialog->show();
        return *m_dialog;
    }
    QDateEdit *start() const { return child<QDateEdit>(*m_dialog, "dtBeginMonth"); }
    QDateEdit *end() const { return child<QDateEdit>(*m_dialog, "dtEndMonth"); }
    QString total(const char *name) const { return child<QLabel>(*m_dialog, name)->text(); }
    // Answers the next save dialog with `path`, typed without its suffix.
    static void saveAs(const QString &path, const QString &filter)
    {
        onNextModal([path, filter](QWidget *modal) {
            auto *dialog = qobject_cast<FileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(dialog->nameFilters(), QStringList{filter});
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            dialog->accept();
        });
    }

    std::unique_ptr<TurnoverChartDialog> m_dialog;
    test::ScriptedPrompter m_prompter;
    QTemporaryDir m_dir;
    print::PrinterFactory m_realFactory = print::printerFactory();
};

TEST_P(TurnoverChartDialogTest, OpensOnTheLastTwelveMonthsWithTheirTotalsBeside)
{
    shot(QDate(2025, 1, 31), "999", "999"); // the thirteenth month back
    shot(QDate(2025, 2, 1), "1200.50", "1000");
    shot(QDate(2026, 1, 31), "800", "300.25"); // later this month
    open();
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("营业统计"));
    EXPECT_EQ(start()->date(), QDate(2025, 2, 1));
    EXPECT_EQ(end()->date(), QDate(2026, 1, 1));
    EXPECT_EQ(start()->text(), QStringLiteral("2025/2"));
    EXPECT_EQ(m_dialog->series().months.size(), 12);
    EXPECT_EQ(total("lbTotalTurnover"), QStringLiteral("2,000.50 元"));
    EXPECT_EQ(total("lbTotalReceived"), QStringLiteral("1,300.25 元"));
    EXPECT_EQ(child<QLabel>(*m_dialog, "lbTurnoverCaption")->text(), QStringLiteral("总营业额"));
    EXPECT_EQ(child<QLabel>(*m_dialog, "lbReceivedCaption")->text(), QStringLiteral("总实收"));
    // The totals stand to the right of the chart.
    const QWidget *chart = child<QWidget>(*m_dialog, "pbChart");
    EXPECT_GE(child<QLabel>(*m_dialog, "lbTotalTurnover")->x(), chart->geometry().right());
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(TurnoverChartDialogTest, EitherPickerReadsTheRangeAgainAndDragsTheOtherAlong)
{
    shot(QDate(2024, 6, 10), "100", "10");
    shot(QDate(2024, 8, 10), "200", "20");
    open();
    EXPECT_EQ(total("lbTotalTurnover"), QStringLiteral("0.00 元"));

    start()->setDate(QDate(2024, 6, 17)); // any day stands for its month
    EXPECT_EQ(m_dialog->range(), (MonthRange{QDate(2024, 6, 1), QDate(2026, 1, 1)}));
    EXPECT_EQ(m_dialog->series().months.size(), 20);
    EXPECT_EQ(total("lbTotalTurnover"), QStringLiteral("300.00 元"));

    end()->setDate(QDate(2024, 7, 1));
    EXPECT_EQ(total("lbTotalTurnover"), QStringLiteral("100.00 元"));
    EXPECT_EQ(total("lbTotalReceived"), QStringLiteral("10.00 元"));
    // A start past the end takes the end along, an end before the start the start.
    start()->setDate(QDate(2024, 8, 1));
    EXPECT_EQ(m_dialog->range(), (MonthRange{QDate(2024, 8, 1), QDate(2024, 8, 1)}));
    EXPECT_EQ(end()->date(), QDate(2024, 8, 1));
    EXPECT_EQ(total("lbTotalTurnover"), QStringLiteral("200.00 元"));
    end()->setDate(QDate(2024, 5, 1));
    EXPECT_EQ(m_dialog->range(), (MonthRange{QDate(2024, 5, 1), QDate(2024, 5, 1)}));
    EXPECT_EQ(start()->date(), QDate(2024, 5, 1));
    EXPECT_EQ(total("lbTotalTurnover"), QStringLiteral("0.00 元"));

    // An order written meanwhile shows on the next reading; 最近12个月 comes back.
    shot(QDate(2025, 12, 24), "50", "50");
    child<QPushButton>(*m_dialog, "btLastTwelveMonths")->click();
    EXPECT_EQ(m_dialog->range(), lastTwelveMonths(kToday));
    EXPECT_EQ(start()->date(), QDate(2025, 2, 1));
    EXPECT_EQ(total("lbTotalTurnover"), QStringLiteral("50.00 元"));
}

TEST_P(TurnoverChartDialogTest, ThePdfAndThePngAreWrittenWhereTheUserSays)
{
    shot(QDate(2025, 10, 3), "4321", "1234");
    open();

    saveAs(m_dir.filePath(QStringLiteral("统计")), QStringLiteral("PDF 文件 (*.pdf)"));
    child<QPushButton>(*m_dialog, "btExportPdf")->click();
    const QString pdf = m_dir.filePath(QStringLiteral("统计.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(test::pdfPageCount(pdf), 1);
    EXPECT_TRUE(test::withoutBlanks(test::pdfText(pdf)).contains(QStringLiteral("总营业额4,321.00元")));

    saveAs(m_dir.filePath(QStringLiteral("统计图")), QStringLiteral("PNG 图片 (*.png)"));
    child<QPushButton>(*m_dialog, "btExportPng")->click();
    const QImage png(m_dir.filePath(QStringLiteral("统计图.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_GT(png.width(), png.height());

    // A file that cannot be written says so, and the window stays.
    saveAs(m_dir.filePath(QStringLiteral("没有的文件夹/统计")), QStringLiteral("PNG 图片 (*.png)"));
    child<QPushButton>(*m_dialog, "btExportPng")->click();
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_TRUE(m_prompter.messages.front().text.startsWith(QStringLiteral("无法写入")));
    EXPECT_EQ(m_prompter.messages.front().icon, MessageIcon::Error);
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_P(TurnoverChartDialogTest, PrintingGoesToTheChosenPrinterAndWithoutOneSaysWhatToDo)
{
    shot(QDate(2025, 10, 3), "4321", "1234");
    QStringList asked;
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    print::printerFactory() = [&](const QString &name) {
        asked.append(name);
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        return printer;
    };
    open();
    {
        test::FakePrinters none;
        child<QPushButton>(*m_dialog, "btPrint")->click();
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(m_prompter.messages.front().text,
                  QStringLiteral("没有安装打印机。请先安装打印机,或导出PDF后再打印。"));
        EXPECT_TRUE(asked.isEmpty());
    }

    test::FakePrinters printers({QStringLiteral("前台"), QStringLiteral("HP")});
    QStringList entries;
    onNextModal([&](QWidget *modal) {
        auto *chooser = qobject_cast<PrinterPickerDialog *>(modal);
        ASSERT_NE(chooser, nullptr) << modal->metaObject()->className();
        auto *list = child<QComboBox>(*chooser, "ComboBox2");
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->itemText(i));
        list->setCurrentIndex(1);
        child<QPushButton>(*chooser, "btOk")->click();
    });
    child<QPushButton>(*m_dialog, "btPrint")->click();
    // Only the printers: the files have buttons of their own.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("前台"), QStringLiteral("HP")}));
    EXPECT_EQ(asked, QStringList{QStringLiteral("HP")});
    EXPECT_EQ(test::pdfPageCount(printed), 1);
    const QString text = test::withoutBlanks(test::pdfText(printed));
    EXPECT_TRUE(text.contains(QStringLiteral("营业统计2025/2到2026/1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("总实收1,234.00元"))) << text.toStdString();
    EXPECT_EQ(m_prompter.messages.size(), 1);
}

SD_INSTANTIATE_ENGINES(TurnoverChartDialogTest);

} // namespace
