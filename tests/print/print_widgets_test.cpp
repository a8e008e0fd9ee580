#include "studiodesk/data/money.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/print/reportbuild.h"
#include "studiodesk/print/widgets/perioddialog.h"
#include "studiodesk/print/widgets/printerlistdialog.h"
#include "studiodesk/print/widgets/printerpickerdialog.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace sd;
using namespace sd::print;

namespace {

// The user picks the entry `index` of the period list with the keyboard, as the list's
// own key handling does it: each step is a choice of its own.
void choosePeriodKind(QComboBox &kinds, int index)
{
    QTest::keyClick(&kinds, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(&kinds, Qt::Key_Down);
    ASSERT_EQ(kinds.currentIndex(), index);
}

// The texts of the status bar's panels, left to right.
QStringList panelTexts(const QDialog &dialog)
{
    QStringList texts;
    for (const QLabel *panel :
         test::child<QStatusBar>(dialog, "StatusBar")->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        texts.append(panel->text());
    return texts;
}

TEST(PeriodDialog, OpensOnThisMonthAndThePresetsSetBothPickers)
{
    Period period;
    PeriodDialog dialog(period, nullptr, QDate(2011, 1, 15));
    auto *kinds = test::child<QComboBox>(dialog, "ComboBox1");
    auto *begin = test::child<QDateEdit>(dialog, "dtBegin");
    auto *end = test::child<QDateEdit>(dialog, "dtEnd");
    EXPECT_EQ(kinds->currentText(), QStringLiteral("本月"));
    EXPECT_EQ(begin->date(), QDate(2011, 1, 1));
    EXPECT_EQ(end->date(), QDate(2011, 1, 15));

    choosePeriodKind(*kinds, 2); // "上月" in January
    EXPECT_EQ(begin->date(), QDate(2010, 12, 1));
    EXPECT_EQ(end->date(), QDate(2010, 12, 31));
    // Editing a picker by hand leaves the list alone.
    begin->setDate(QDate(2010, 12, 5));
    EXPECT_EQ(kinds->currentText(), QStringLiteral("上月"));
}

TEST(PeriodDialog, OkRefusesAStartAfterTheEndAndOtherwiseWritesThePeriod)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    test::ScriptedPrompter prompter;
    Period period;
    period.fromText = QStringLiteral("untouched");
    PeriodDialog dialog(period, nullptr, QDate(2010, 4, 7));
    dialog.show();
    auto *begin = test::child<QDateEdit>(dialog, "dtBegin");
    begin->setDate(QDate(2010, 4, 8));
    QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.front().text, QStringLiteral("结束日期不能小于开始日期"));
    EXPECT_EQ(prompter.messages.front().caption, QStringLiteral("错误"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(period.fromText, QStringLiteral("untouched"));

    begin->setDate(QDate(2010, 4, 7)); // a start equal to the end is taken
    QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(period.from, data::wallClock(QDate(2010, 4, 7)));
    EXPECT_EQ(period.to, data::wallClock(QDate(2010, 4, 7), QTime(23, 59, 59)));
    EXPECT_TRUE(period.toText.endsWith(QStringLiteral(" 23:59:59")));
}

TEST(PeriodDialog, CancelLeavesTheBuffer)
{
    Period period;
    period.fromText = QStringLiteral("untouched");
    PeriodDialog dialog(period, nullptr, QDate(2010, 4, 7));
    dialog.show();
    QTest::mouseClick(test::child<QPushButton>(dialog, "btCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(period.fromText, QStringLiteral("untouched"));
}

// The entries a user can choose in the list, top to bottom (the line between them is none).
QStringList choosable(const QComboBox &list)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        if (!list.itemData(i, Qt::AccessibleDescriptionRole).toString().contains(QLatin1String("separator")))
            entries.append(list.itemText(i));
    }
    return entries;
}

TEST(PrinterPickerDialog, WithoutAPrinterThePdfFileAndThePreviewRemain)
{
    SheetOutput chosen{SheetOutput::Kind::Printer, QStringLiteral("untouched")};
    PrinterPickerDialog dialog(chosen, sheetOutputs({}));
    auto *list = test::child<QComboBox>(dialog, "ComboBox2");
    auto *ok = test::child<QPushButton>(dialog, "btOk");
    EXPECT_EQ(choosable(*list), (QStringList{QStringLiteral("PDF 文件..."), QStringLiteral("预览")}));
    EXPECT_EQ(list->count(), 2) << "no line above the first entry";
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_TRUE(ok->isEnabled());
    dialog.show();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(chosen, (SheetOutput{SheetOutput::Kind::Preview, {}}));
}

TEST(PrinterPickerDialog, OkCopiesTheChosenEntryByItsPlaceNotItsText)
{
    // The second printer is named like the preview entry.
    const QList<SheetOutput> outputs = sheetOutputs({QStringLiteral("前台"), QStringLiteral("预览")});
    const struct {
        int downs; // from the first entry, as the keyboard moves
        SheetOutput chosen;
    } cases[] = {
        {0, {SheetOutput::Kind::Printer, QStringLiteral("前台")}},
        {1, {SheetOutput::Kind::Printer, QStringLiteral("预览")}},
        {2, {SheetOutput::Kind::PdfFile, {}}},
        {3, {SheetOutput::Kind::Preview, {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.downs);
        SheetOutput chosen;
        PrinterPickerDialog dialog(chosen, outputs);
        auto *list = test::child<QComboBox>(dialog, "ComboBox2");
        EXPECT_EQ(choosable(*list), (QStringList{QStringLiteral("前台"), QStringLiteral("预览"),
                                                 QStringLiteral("PDF 文件..."), QStringLiteral("预览")}));
        EXPECT_EQ(list->currentText(), QStringLiteral("前台"));
        dialog.show();
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::mouseClick(test::child<QPushButton>(dialog, "btOk"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(chosen, c.chosen);
    }
    // Cancel leaves the buffer.
    SheetOutput chosen{SheetOutput::Kind::Printer, QStringLiteral("untouched")};
    PrinterPickerDialog dialog(chosen, outputs);
    dialog.show();
    QTest::mouseClick(test::child<QPushButton>(dialog, "btCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(chosen.printer, QStringLiteral("untouched"));
}

TEST(PrinterListDialog, ListsAndCountsThePrinters)
{
    PrinterListDialog empty({});
    EXPECT_EQ(test::child<QPlainTextEdit>(empty, "Memo")->toPlainText(), QString());
    EXPECT_EQ(panelTexts(empty), (QStringList{QStringLiteral("总共0台打印机"), QString()}));

    PrinterListDialog three({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(test::child<QPlainTextEdit>(three, "Memo")->toPlainText(), QStringLiteral("A\nB\nC"));
    EXPECT_EQ(panelTexts(three).value(0), QStringLiteral("总共3台打印机"));
}

} // namespace

namespace {

sd::data::Record turnoverRow(int dwid, const char *jiage, const char *houqi)
{
    static const auto columns = std::make_shared<const sd::data::Columns>(
        QStringList{QStringLiteral("dwid"), QStringLiteral("baby_name"), QStringLiteral("paishe_date"),
                    QStringLiteral("jiage"), QStringLiteral("houqi"), QStringLiteral("income_jiage")},
        nullptr);
    const auto m = [](const char *t) { return QVariant::fromValue(*sd::Money::parse(QString::fromLatin1(t))); };
    return sd::data::Record(columns, {dwid, QStringLiteral("宝宝"), QDateTime(QDate(2010, 4, 2), QTime(9, 0)), m(jiage),
                                      m(houqi), m(jiage)});
}

QStringList pageTexts(const sd::report::Document &doc)
{
    QStringList texts;
    for (const sd::report::Page &page : doc.pages) {
        for (const sd::report::Item &item : page.items)
            texts.append(item.text);
    }
    return texts;
}

TEST(PeriodReport, AnOrderWithoutTurnoverAndAnEmptyPeriodPrintADash)
{
    const Period april = periodOf({{2010, 4, 1}, {2010, 4, 30}});
    const QDir noOverrides(QStringLiteral("/nonexistent"));
    QString error;
    const auto pages = buildPeriodReport(sd::data::RecordList{turnoverRow(1, "0", "0"), turnoverRow(2, "100", "300")},
                                         Report::Income, april, noOverrides, &error);
    ASSERT_TRUE(pages) << error.toStdString();
    const QStringList texts = pageTexts(*pages);
    EXPECT_TRUE(texts.contains(QStringLiteral("-")));  // 0 * 100.0 / 0
    EXPECT_TRUE(texts.contains(QStringLiteral("75"))); // 300 of 400; the average leaves the dash out
    EXPECT_TRUE(texts.contains(QStringLiteral("套餐均价：200")));
    EXPECT_TRUE(texts.contains(periodLine(april)));

    const auto empty = buildPeriodReport(sd::data::RecordList{}, Report::Income, april, noOverrides, &error);
    ASSERT_TRUE(empty) << error.toStdString();
    EXPECT_TRUE(pageTexts(*empty).contains(QStringLiteral("套餐均价：-")));
    EXPECT_TRUE(pageTexts(*empty).contains(QStringLiteral("总计数量：0")));
}

} // namespace
