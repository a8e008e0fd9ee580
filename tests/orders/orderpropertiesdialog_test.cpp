#include "studiodesk/orders/widgets/orderpropertiesdialog.h"

#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"

#include "tests/support/testorders.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace sd;
using namespace sd::orders;
using sd::test::child;
using sd::test::insertOrder;

namespace {

class OrderPropertiesDialogTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        test::useChineseLocale();
        EngineTest::SetUp();
        appState() = AppState{7, RightIncomeReport, QDateTime(QDate(2026, 3, 20), QTime(9, 0))};
        m_order = insertOrder(db(), {{QStringLiteral("status"), 60},
                                     {QStringLiteral("baby_name"), QStringLiteral("小明")},
                                     {QStringLiteral("birthday"), QDateTime(QDate(2023, 4, 5), QTime(0, 0))},
                                     {QStringLiteral("jiage"), test::money("800")},
                                     {QStringLiteral("houqi"), test::money("150.50")},
                                     {QStringLiteral("zhizuo_dwid"), 1},
                                     {QStringLiteral("zhizuo_date"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                                     {QStringLiteral("zhizuo_date2"), QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                                     {QStringLiteral("xiangce_date2"), QDateTime(QDate(2026, 3, 11), QTime(0, 0))},
                                     {QStringLiteral("remark"), QStringLiteral("原要求")},
                                     {QStringLiteral("design_number"), QVariant()}});
        m_dwid = m_order.integer(u"dwid");
    }

    static void show(OrderPropertiesDialog &sheet)
    {
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    }

    static QString label(const OrderPropertiesDialog &sheet, const char *name)
    {
        return child<QLabel>(sheet, name)->text();
    }
    static QLineEdit *lineEdit(const OrderPropertiesDialog &sheet, const char *name)
    {
        return child<QLineEdit>(sheet, name);
    }
    static QPlainTextEdit *memo(const OrderPropertiesDialog &sheet, const char *name)
    {
        return child<QPlainTextEdit>(sheet, name);
    }

    data::Record stored() { return *data::sp_order_select_id(db(), m_dwid); }

    test::GlobalsGuard m_globals;
    test::ScriptedPrompter m_prompter;
    data::Record m_order;
    int m_dwid = 0;
};

TEST_P(OrderPropertiesDialogTest, PagesShownFollowTheIncomeReportRight)
{
    // The pages in their order; the cost and score pages are never shown.
    const char *const pages[] = {"tsBase", "tsBaby",        "tsPhotoSel",   "tsStatus",
                                 "tsCost", "tsDesignScore", "tsCameraScore"};
    const struct {
        std::uint32_t rights;
        QList<bool> visible;
        const char *current;
    } cases[] = {
        {RightIncomeReport, {true, true, true, true, false, false, false}, "tsBase"},
        {kAllRights & ~RightIncomeReport, {false, true, true, false, false, false, false}, "tsBaby"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rights);
        appState().rights = c.rights;
        OrderPropertiesDialog sheet(db(), m_dwid);
        show(sheet);
        QTabWidget *tabs = child<QTabWidget>(sheet, "pcPropert");
        ASSERT_EQ(tabs->count(), std::ssize(pages));
        for (int i = 0; i < tabs->count(); ++i) {
            EXPECT_EQ(tabs->indexOf(child<QWidget>(sheet, pages[i])), i) << pages[i];
            EXPECT_EQ(tabs->isTabVisible(i), c.visible.at(i)) << pages[i];
        }
        EXPECT_EQ(tabs->currentWidget(), child<QWidget>(sheet, c.current));
    }
}

TEST_P(OrderPropertiesDialogTest, ShowsTheOrderInItsControls)
{
    OrderPropertiesDialog sheet(db(), m_dwid);
    show(sheet);
    for (const char *name : {"lbBaseDwid", "lbBabyDwid", "lbPhotoSelDwid", "lbStatusDwid", "lbCostDwid",
                             "lbDesignScoreDwid", "lbCameraScoreDwid"})
        EXPECT_EQ(label(sheet, name), QString::number(m_dwid)) << name;
    EXPECT_EQ(label(sheet, "lbJiage"), QStringLiteral("950.50"));
    EXPECT_EQ(label(sheet, "lbDesigner"), QStringLiteral("店长"));
    EXPECT_EQ(label(sheet, "lbDesignCycle"), QStringLiteral("10"));
    EXPECT_EQ(label(sheet, "lbStatusName"), QStringLiteral("已完成"));

    // The child's name, birthday and shooting day sit in read-only boxes, so they can be copied.
    for (const char *name : {"edBabyName", "edBirthday", "edPaisheDate"})
        EXPECT_TRUE(lineEdit(sheet, name)->isReadOnly()) << name;
    EXPECT_EQ(lineEdit(sheet, "edBabyName")->text(), QStringLiteral("小明"));
    EXPECT_EQ(lineEdit(sheet, "edBirthday")->text(), QStringLiteral("2023/4/5"));
    for (const char *name : {"mmRemark", "mmPhotoSel", "mmModify"})
        EXPECT_FALSE(memo(sheet, name)->isReadOnly()) << name;
    EXPECT_EQ(memo(sheet, "mmRemark")->toPlainText(), QStringLiteral("原要求"));
    EXPECT_EQ(lineEdit(sheet, "edDesignNumber")->text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QPushButton>(sheet, "btOk")->isDefault());
}

TEST_P(OrderPropertiesDialogTest, TypedTextsAreSavedOnlyByOkWithTheRight)
{
    enum class Close { Ok, Cancel, Escape };
    const struct {
        const char *name;
        std::uint32_t rights;
        Close close;
        bool written;
    } cases[] = {
        // A finished order: bit 1 alone lets the texts through.
        {"OkWithBit1", RightIncomeReport, Close::Ok, true},
        {"OkWithoutBit1", kAllRights & ~RightIncomeReport, Close::Ok, false},
        {"Cancel", RightIncomeReport, Close::Cancel, false},
        {"Escape", RightIncomeReport, Close::Escape, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const data::Record before = stored();
        appState().rights = c.rights;
        OrderPropertiesDialog sheet(db(), m_dwid);
        show(sheet);

        child<QTabWidget>(sheet, "pcPropert")->setCurrentWidget(child<QWidget>(sheet, "tsPhotoSel"));
        memo(sheet, "mmPhotoSel")->setFocus();
        QTest::keyClicks(memo(sheet, "mmPhotoSel"), QStringLiteral("12,15"));
        // Return is a new line in the box, not the default button.
        QTest::keyClick(memo(sheet, "mmPhotoSel"), Qt::Key_Return);
        QTest::keyClicks(memo(sheet, "mmPhotoSel"), QStringLiteral("20"));
        ASSERT_TRUE(sheet.isVisible());
        memo(sheet, "mmModify")->setFocus();
        QTest::keyClicks(memo(sheet, "mmModify"), QStringLiteral("tone down"));

        switch (c.close) {
        case Close::Ok:
            QTest::mouseClick(child<QPushButton>(sheet, "btOk"), Qt::LeftButton);
            break;
        case Close::Cancel:
            QTest::mouseClick(child<QPushButton>(sheet, "btCancel"), Qt::LeftButton);
            break;
        case Close::Escape:
            QTest::keyClick(&sheet, Qt::Key_Escape);
            break;
        }
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(sheet.result(), c.close == Close::Ok ? QDialog::Accepted : QDialog::Rejected);

        const data::Record after = stored();
        if (c.written) {
            EXPECT_EQ(after.text(u"photo_sel"), QStringLiteral("12,15\n20"));
            EXPECT_EQ(after.text(u"modify"), QStringLiteral("tone down"));
            EXPECT_EQ(after.text(u"remark"), QStringLiteral("原要求"));
            EXPECT_EQ(after.integer(u"design_number"), 0);
            EXPECT_FALSE(after.isNull(u"design_number"));
            // Put the order back for the next case.
            db().execute(QStringLiteral("UPDATE t_orders SET photo_sel = NULL, modify = NULL, design_number = NULL "
                                        "WHERE dwid = ?"),
                         {m_dwid});
        } else {
            EXPECT_EQ(after.values(), before.values());
        }
        EXPECT_TRUE(m_prompter.messages.isEmpty());
    }
}

TEST_P(OrderPropertiesDialogTest, OkOnAnOrderThatIsGoneCreatesNothing)
{
    const int missing = m_dwid + 50;
    appState().rights = kAllRights;
    OrderPropertiesDialog sheet(db(), missing);
    show(sheet);
    EXPECT_EQ(label(sheet, "lbBaseDwid"), QString());
    EXPECT_EQ(lineEdit(sheet, "edBabyName")->text(), QString());
    memo(sheet, "mmRemark")->setFocus();
    QTest::keyClicks(memo(sheet, "mmRemark"), QStringLiteral("new"));
    QTest::mouseClick(child<QPushButton>(sheet, "btOk"), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(data::sp_order_select_id(db(), missing));
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 1);
}

TEST_P(OrderPropertiesDialogTest, AConflictKeepsTheTypedTextsAndShowsTheOtherOnes)
{
    for (const bool takeTheirs : {false, true}) {
        SCOPED_TRACE(takeTheirs ? "TakesTheirs" : "KeepsMine");
        db().execute(QStringLiteral("UPDATE t_orders SET remark = ?, modify = NULL WHERE dwid = ?"),
                     {QStringLiteral("原要求"), m_dwid});
        m_prompter.messages.clear();
        OrderPropertiesDialog sheet(db(), m_dwid);
        show(sheet);
        memo(sheet, "mmRemark")->setPlainText(QStringLiteral("这里的要求"));
        const std::unique_ptr<data::Database> other = openSecond(QStringLiteral("other"));
        other->execute(QStringLiteral("UPDATE t_orders SET remark = ?, modify = ? WHERE dwid = ?"),
                       {QStringLiteral("那边的要求"), QStringLiteral("那边的意见"), m_dwid});
        QTest::mouseClick(child<QPushButton>(sheet, "btOk"), Qt::LeftButton);

        ASSERT_TRUE(sheet.isVisible());
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("保存冲突"));
        EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("其它要求")));
        EXPECT_EQ(memo(sheet, "mmRemark")->toPlainText(), QStringLiteral("这里的要求"));
        EXPECT_EQ(child<QTabWidget>(sheet, "pcPropert")->currentWidget(), child<QWidget>(sheet, "tsBaby"));
        EXPECT_TRUE(child<QLabel>(sheet, "mmRemarkTheirs")->isVisible());
        EXPECT_EQ(label(sheet, "mmRemarkTheirs"), QStringLiteral("其他电脑: 那边的要求"));
        // The box left alone shows what the other workstation wrote.
        EXPECT_EQ(memo(sheet, "mmModify")->toPlainText(), QStringLiteral("那边的意见"));
        EXPECT_TRUE(child<QLabel>(sheet, "mmModifyTheirs")->isHidden());
        EXPECT_EQ(stored().text(u"remark"), QStringLiteral("那边的要求"));

        if (takeTheirs) {
            QTest::mouseClick(child<QPushButton>(sheet, "btTheirs"), Qt::LeftButton);
            EXPECT_EQ(memo(sheet, "mmRemark")->toPlainText(), QStringLiteral("那边的要求"));
        }
        QTest::mouseClick(child<QPushButton>(sheet, "btOk"), Qt::LeftButton);
        EXPECT_EQ(sheet.result(), QDialog::Accepted);
        EXPECT_EQ(m_prompter.messages.size(), 1);
        EXPECT_EQ(stored().text(u"remark"), takeTheirs ? QStringLiteral("那边的要求") : QStringLiteral("这里的要求"));
        EXPECT_EQ(stored().text(u"modify"), QStringLiteral("那边的意见"));
    }
}

TEST_P(OrderPropertiesDialogTest, AnOrderDeletedWhileOpenIsSaidSoAndOkNoLongerSaves)
{
    OrderPropertiesDialog sheet(db(), m_dwid);
    show(sheet);
    memo(sheet, "mmRemark")->setPlainText(QStringLiteral("这里的要求"));
    ASSERT_TRUE(db().remove(data::ordersTable(), m_order));
    QTest::mouseClick(child<QPushButton>(sheet, "btOk"), Qt::LeftButton);
    ASSERT_TRUE(sheet.isVisible());
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("订单已删除"));
    EXPECT_FALSE(child<QPushButton>(sheet, "btOk")->isEnabled());
    EXPECT_EQ(memo(sheet, "mmRemark")->toPlainText(), QStringLiteral("这里的要求"));
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 0);
}

SD_INSTANTIATE_ENGINES(OrderPropertiesDialogTest);

// The command of the lists' pop-up menu, on the real main window.
class PropertCommandTest : public test::MainWindowFixture {
protected:
    // Runs the command; the dwid shown by the sheet it opened, or nullopt when none opened.
    std::optional<int> openedFor()
    {
        std::optional<int> shown;
        QTimer::singleShot(0, &window(), [this, &shown] {
            if (auto *sheet = qobject_cast<OrderPropertiesDialog *>(QApplication::activeModalWidget())) {
                shown = sheet->sheet().orderDwid();
                EXPECT_EQ(sheet->parentWidget(), &window());
                sheet->reject();
            }
        });
        trigger("ListMenu2Propert");
        QApplication::processEvents();
        return shown;
    }
};

TEST_P(PropertCommandTest, OpensTheSheetOfTheFirstSelectedRowOfTheFocusedList)
{
    int dwids[3];
    for (int &d : dwids)
        d = insertOrder(db(), {{QStringLiteral("folder_dwid"), data::kNewOrderFolder},
                               {QStringLiteral("remark"), QStringLiteral("备注")}})
                .integer(u"dwid");
    // No right is needed to open it.
    appState().rights = 0;
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(list.model()->rowCount(), 3);

    focusAndSelect(list, {2, 1});
    EXPECT_EQ(openedFor(), list.orderModel().dwidAt(1));

    list.clearSelection();
    EXPECT_EQ(openedFor(), std::nullopt);

    focusAndSelect(list, {0});
    tree().setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(openedFor(), std::nullopt);
}

SD_INSTANTIATE_ENGINES(PropertCommandTest);

} // namespace
