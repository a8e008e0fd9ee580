#include "print/widgets/tfmchoisevardate.h"
#include "print/widgets/tfmprintsetup.h"
#include "print/widgets/tfmselectprint.h"
#include "scriptedprompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::print;

namespace {

TEST(TfmChoiseVarDate, OpensOnThisMonthAndThePresetsSetBothPickers)
{
    Period period;
    TfmChoiseVarDate dialog(period, nullptr, QDate(2011, 1, 15));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择时间段"));
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("本月"));
    EXPECT_EQ(dialog.dtBegin->date(), QDate(2011, 1, 1));
    EXPECT_EQ(dialog.dtEnd->date(), QDate(2011, 1, 15));

    dialog.ComboBox1->setCurrentIndex(2);
    dialog.ComboBox1Change(2); // "上月" in January
    EXPECT_EQ(dialog.dtBegin->date(), QDate(2010, 12, 1));
    EXPECT_EQ(dialog.dtEnd->date(), QDate(2010, 12, 31));
    // Editing a picker by hand leaves the list alone.
    dialog.dtBegin->setDate(QDate(2010, 12, 5));
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("上月"));
}

TEST(TfmChoiseVarDate, OkRefusesAStartAfterTheEndAndOtherwiseWritesThePeriod)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    test::ScriptedPrompter prompter;
    Period period;
    period.fromText = QStringLiteral("untouched");
    TfmChoiseVarDate dialog(period, nullptr, QDate(2010, 4, 7));
    dialog.show();
    dialog.dtBegin->setDate(QDate(2010, 4, 8));
    QTest::mouseClick(dialog.btOk, Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.front().text, QStringLiteral("结束日期不能小于开始日期"));
    EXPECT_EQ(prompter.messages.front().caption, QStringLiteral("错误"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(period.fromText, QStringLiteral("untouched"));

    dialog.dtBegin->setDate(QDate(2010, 4, 7)); // a start equal to the end is taken
    QTest::mouseClick(dialog.btOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(period.from, QDateTime(QDate(2010, 4, 7), QTime(0, 0)));
    EXPECT_EQ(period.to, QDateTime(QDate(2010, 4, 7), QTime(23, 59, 59)));
    EXPECT_TRUE(period.toText.endsWith(QStringLiteral(" 23:59:59")));
}

TEST(TfmChoiseVarDate, CancelLeavesTheBuffer)
{
    Period period;
    period.fromText = QStringLiteral("untouched");
    TfmChoiseVarDate dialog(period, nullptr, QDate(2010, 4, 7));
    dialog.show();
    QTest::mouseClick(dialog.btCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(period.fromText, QStringLiteral("untouched"));
}

TEST(TfmSelectPrint, OkNeedsAPrinterAndCopiesTheChosenName)
{
    QString chosen = QStringLiteral("untouched");
    {
        TfmSelectPrint none(chosen, {});
        EXPECT_FALSE(none.btOk->isEnabled());
        EXPECT_EQ(none.ComboBox2->count(), 0);
    }
    const QStringList printers{QStringLiteral("前台"), QStringLiteral("HP LaserJet"), QStringLiteral("PDF")};
    TfmSelectPrint dialog(chosen, printers);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择打印机"));
    ASSERT_EQ(dialog.ComboBox2->count(), 3);
    EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("前台"));
    EXPECT_TRUE(dialog.btOk->isEnabled());
    dialog.ComboBox2->setCurrentIndex(1);
    dialog.show();
    QTest::mouseClick(dialog.btOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(chosen, QStringLiteral("HP LaserJet"));
}

TEST(TfmPrintSetup, ListsAndCountsThePrinters)
{
    TfmPrintSetup empty({});
    EXPECT_EQ(empty.Memo->toPlainText(), QString());
    EXPECT_EQ(empty.StatusPanels.at(0)->text(), QStringLiteral("总共0台打印机"));
    EXPECT_EQ(empty.StatusPanels.at(1)->text(), QString());

    TfmPrintSetup three({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(three.Memo->toPlainText(), QStringLiteral("A\nB\nC"));
    EXPECT_EQ(three.StatusPanels.at(0)->text(), QStringLiteral("总共3台打印机"));
    EXPECT_EQ(three.size(), QSize(325, 88));
}

} // namespace
