#include "common/widgets/filedialog.h"
#include "report/widgets/previewwindow.h"
#include "studiodesk/print/widgets/perioddialog.h"
#include "studiodesk/ui/tableexport.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/modal.h"
#include "tests/support/sheetfiles.h"

#include "tests/support/testorders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace sd;
using sd::test::money;
using sd::test::newOrder;
using sd::test::onNextModal;

namespace {

class ExportCommandsTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The progress window has a suite of its own; here it would come before the dialogs.
        ui::ExportProgressDialog::setDefaultShowAfterMs(std::numeric_limits<int>::max());
    }
    void TearDown() override
    {
        ui::ExportProgressDialog::setDefaultShowAfterMs(400);
        MainWindowFixture::TearDown();
    }

    // Answers the export's file dialog with `name` in the test's folder.
    static std::function<void(QWidget *)> saveAs(const QString &path)
    {
        return [path](QWidget *modal) {
            auto *dialog = qobject_cast<FileDialog *>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("导出"));
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
            dialog->accept();
        };
    }

    static QStringList csvLines(const QString &path)
    {
        QByteArray bytes = test::fileBytes(path);
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines.takeLast(), QString());
        return lines;
    }

    QTemporaryDir m_out;
};

} // namespace

TEST_P(ExportCommandsTest, TheListsPopUpExportsTheListInItsOrder)
{
    const int b = newOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("b")}});
    const int a = newOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("a")}});
    const int c = newOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("c")}});
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    list.sortByHeader(orders::ColBabyName); // descending: c b a
    focusAndSelect(list, {0});
    openOrderMenu();
    ASSERT_TRUE(action("ListMenu2Export").isEnabled());

    // Every row, not only the one selected, as CSV.
    const QString csv = m_out.filePath(QStringLiteral("新订单.csv"));
    onNextModal(saveAs(csv));
    trigger("ListMenu2Export");
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    const QStringList lines = csvLines(csv);
    ASSERT_EQ(lines.size(), 4);
    QStringList captions;
    for (int column = 0; column < orders::kOrderColumnCount; ++column)
        captions.append(orders::orderColumnCaption(column));
    EXPECT_EQ(lines.at(0), captions.join(QLatin1Char(',')));
    const QList<int> expected = {c, b, a};
    for (int r = 0; r < 3; ++r)
        EXPECT_TRUE(lines.at(r + 1).startsWith(QStringLiteral("%1,,").arg(expected.at(r))))
            << lines.at(r + 1).toStdString();

    // As XLSX: the captions on top, frozen, the order numbers as numbers.
    const QString xlsx = m_out.filePath(QStringLiteral("新订单.xlsx"));
    // The user clicks the list again (the offscreen platform does not give the main window
    // back its activation when a dialog closes).
    QApplication::setActiveWindow(&window());
    focusAndSelect(list, {0});
    openOrderMenu();
    onNextModal(saveAs(xlsx));
    trigger("ListMenu2Export");
    const test::Sheet sheet = test::readSheet(xlsx);
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A1")).value, QStringLiteral("订单编号"));
    EXPECT_EQ(sheet.frozenRows, 1);
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A2")).value, QString::number(c));
    EXPECT_TRUE(sheet.cells.value(QStringLiteral("A2")).type.isEmpty());
    EXPECT_EQ(sheet.cells.value(QStringLiteral("C4")).value, QStringLiteral("a"));

    // An empty list has nothing to export.
    list.orderModel().clear();
    QApplication::setActiveWindow(&window());
    focusAndSelect(list, {});
    openOrderMenu();
    EXPECT_FALSE(action("ListMenu2Export").isEnabled());
}

TEST_P(ExportCommandsTest, TheReportPreviewExportsTheReportsRowsWithItsTitleAndPeriod)
{
    const QDateTime shot(QDate::currentDate(), QTime(18, 0));
    const auto order = [&](const char *name, const char *jiage, const char *houqi, const char *income) {
        return newOrder(db(), {{QStringLiteral("status"), 30},
                               {QStringLiteral("paishe_date"), shot},
                               {QStringLiteral("baby_name"), QString::fromUtf8(name)},
                               {QStringLiteral("jiage"), money(jiage)},
                               {QStringLiteral("houqi"), money(houqi)},
                               {QStringLiteral("income_jiage"), money(income)}});
    };
    const int first = order("小明", "1000.1", "0.2", "1000.3");
    const int second = order("小红", "0", "0", "0");
    openWindow();
    const QString csv = m_out.filePath(QStringLiteral("营业额.csv"));
    bool exported = false;
    onNextModal([&](QWidget *modal) {
        auto *chooser = qobject_cast<print::PeriodDialog *>(modal);
        ASSERT_NE(chooser, nullptr);
        QTest::keyClick(test::child<QComboBox>(*chooser, "ComboBox1"), Qt::Key_Home); // today
        onNextModal([&](QWidget *preview) {
            auto *window = qobject_cast<report::PreviewWindow *>(preview);
            ASSERT_NE(window, nullptr);
            auto *button = test::child<QToolButton>(*window, "btExport");
            EXPECT_EQ(button->text(), QStringLiteral("导出表格"));
            EXPECT_TRUE(button->isEnabled());
            onNextModal(saveAs(csv));
            button->click();
            exported = true;
            window->close();
        });
        test::child<QPushButton>(*chooser, "btOk")->click();
    });
    trigger("MainMenuReportIncome");
    ASSERT_TRUE(exported);
    EXPECT_TRUE(m_prompter.messages.isEmpty());

    const QStringList lines = csvLines(csv);
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("Pebblet摄影营业额报表"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("时间:")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" 23:59:59")));
    EXPECT_EQ(lines.at(2), QStringLiteral("订单编号,宝宝姓名,拍摄日期,营业额(元),实收(元),后期(元),百分比(元)"));
    const QString day = shot.date().toString(QStringLiteral("yyyy-MM-dd"));
    // Exact amounts, whatever binary noise their sum would carry as floating point.
    EXPECT_EQ(lines.at(3), QStringLiteral("%1,小明,%2,1000.30,1000.30,0.20,0.02").arg(first).arg(day));
    EXPECT_EQ(lines.at(4), QStringLiteral("%1,小红,%2,0.00,0.00,0.00,-").arg(second).arg(day));
    EXPECT_EQ(lines.at(5), QStringLiteral("总计,,,1000.30,1000.30,0.20,0.02"));
}

SD_INSTANTIATE_ENGINES(ExportCommandsTest);
