#include "studiodesk/orders/widgets/orderpropertiesdialog.h"

#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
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

using namespace sd;
using namespace sd::orders;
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
        const auto *l = sheet.findChild<QLabel *>(QLatin1String(name));
        EXPECT_NE(l, nullptr) << name;
        return l ? l->text() : QString();
    }

    data::Record stored() { return *data::sp_order_select_id(db(), m_dwid); }

    test::GlobalsGuard m_globals;
    test::ScriptedPrompter m_prompter;
    data::Record m_order;
    int m_dwid = 0;
};

TEST_P(OrderPropertiesDialogTest, PagesShownFollowTheIncomeReportRight)
{
    const QStringList titles = {QStringLiteral("基本信息"),    QStringLiteral("宝宝信息"),
                                QStringLiteral("后期选片"),    QStringLiteral("订单状态"),
                                QStringLiteral("成本费用"),    QStringLiteral("设计评分标准"),
                                QStringLiteral("摄影评分标准")};
    const struct {
        std::uint32_t rights;
        QList<bool> visible;
    } cases[] = {
        {RightIncomeReport, {true, true, true, true, false, false, false}},
        {kAllRights & ~RightIncomeReport, {false, true, true, false, false, false, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rights);
        appState().rights = c.rights;
        OrderPropertiesDialog sheet(db(), m_dwid);
        show(sheet);
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("属性"));
        ASSERT_EQ(sheet.pcPropert->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i) {
            EXPECT_EQ(sheet.pcPropert->tabText(i), titles.at(i));
            EXPECT_EQ(sheet.pcPropert->isTabVisible(i), c.visible.at(i)) << i;
        }
        EXPECT_EQ(sheet.pcPropert->currentWidget(), c.visible.at(0) ? sheet.tsBase : sheet.tsBaby);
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

    // The child's name and birthday sit in flat read-only boxes, so they can be copied.
    for (QLineEdit *box : {sheet.edBabyName, sheet.edBirthday}) {
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_FALSE(box->hasFrame());
    }
    EXPECT_EQ(sheet.edBabyName->text(), QStringLiteral("小明"));
    EXPECT_EQ(sheet.edBirthday->text(), QStringLiteral("2023/4/5"));
    EXPECT_TRUE(sheet.edPaisheDate->isReadOnly());
    for (QPlainTextEdit *memo : {sheet.mmRemark, sheet.mmPhotoSel, sheet.mmModify}) {
        EXPECT_FALSE(memo->isReadOnly());
        EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }
    EXPECT_EQ(sheet.mmRemark->toPlainText(), QStringLiteral("原要求"));
    EXPECT_EQ(sheet.edDesignNumber->text(), QStringLiteral("0"));
    EXPECT_TRUE(sheet.btOk->isDefault());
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

        sheet.pcPropert->setCurrentWidget(sheet.tsPhotoSel);
        sheet.mmPhotoSel->setFocus();
        QTest::keyClicks(sheet.mmPhotoSel, QStringLiteral("12,15"));
        // Return is a new line in the box, not the default button.
        QTest::keyClick(sheet.mmPhotoSel, Qt::Key_Return);
        QTest::keyClicks(sheet.mmPhotoSel, QStringLiteral("20"));
        ASSERT_TRUE(sheet.isVisible());
        sheet.mmModify->setFocus();
        QTest::keyClicks(sheet.mmModify, QStringLiteral("tone down"));

        switch (c.close) {
        case Close::Ok:
            QTest::mouseClick(sheet.btOk, Qt::LeftButton);
            break;
        case Close::Cancel:
            QTest::mouseClick(sheet.btCancel, Qt::LeftButton);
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
    EXPECT_EQ(sheet.edBabyName->text(), QString());
    sheet.mmRemark->setFocus();
    QTest::keyClicks(sheet.mmRemark, QStringLiteral("new"));
    QTest::mouseClick(sheet.btOk, Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(data::sp_order_select_id(db(), missing));
    EXPECT_EQ(db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"), 1);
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
