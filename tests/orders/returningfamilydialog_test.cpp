// The order editor's word on a returning family: a new order whose telephone or QQ was
// seen before says so on its first page and offers the family's contact and earlier orders.
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"
#include "tests/support/testorders.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace sd;
using namespace sd::orders;
using sd::test::child;

namespace {

class ReturningFamilyDialogTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        sd::test::useChineseLocale();
        appState().rights = kAllRights;
        const QDateTime day(QDate(2026, 5, 2), QTime(11, 0));
        m_older = order(day.addDays(-400), QStringLiteral("汤太太"), QStringLiteral("021-6123 4567"), {});
        m_newest = order(day, QStringLiteral("汤思远"), QStringLiteral("13812345678"), QStringLiteral("887766"));
    }
    void TearDown() override
    {
        m_dialog.reset();
        EngineTest::TearDown();
    }

    int order(const QDateTime &submitted, const QString &contact, const QString &tel, const QString &qq)
    {
        return sd::test::newOrder(db(), {{QStringLiteral("submit_date"), submitted},
                                         {QStringLiteral("link_man"), contact},
                                         {QStringLiteral("tel"), tel},
                                         {QStringLiteral("QQ"), qq},
                                         {QStringLiteral("MSN"), QStringLiteral("tang@msn.cn")},
                                         {QStringLiteral("Email"), QStringLiteral("tang@163.com")},
                                         {QStringLiteral("address"), QStringLiteral("上海市徐汇区漕溪北路88号")},
                                         {QStringLiteral("kuaidi_address"), QStringLiteral("公司前台")}});
    }
    OrderEditDialog &open(OrderEditRecord &record)
    {
        m_dialog = std::make_unique<OrderEditDialog>(db(), record, OrderEditDialog::StaffPicker{});
        m_dialog->show();
        return *m_dialog;
    }
    // Typed, then left as Tab leaves it.
    static void typeAndLeave(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        Q_EMIT edit->editingFinished();
    }
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(*m_dialog, name); }
    QLabel *hint() const { return child<QLabel>(*m_dialog, "lbReturning"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(*m_dialog, name); }

    sd::test::GlobalsGuard m_globals;
    sd::test::ScriptedPrompter m_prompter;
    std::unique_ptr<OrderEditDialog> m_dialog;
    int m_older = 0;
    int m_newest = 0;
};

} // namespace

TEST_P(ReturningFamilyDialogTest, ANewOrdersTelephoneOrQqNamesTheFamilyOnTheFirstPage)
{
    struct Case {
        const char *field;
        const char *typed;
        const char16_t *hint;
        QList<int> (*orders)(int older, int newest);
    };
    const Case cases[] = {
        {"edTel", "021 6123-4567", u"老客户: 1 个订单, 最近 2025/3/28 汤太太",
         [](int older, int) { return QList<int>{older}; }},
        {"edQQ", "8877-66", u"老客户: 1 个订单, 最近 2026/5/2 汤思远",
         [](int, int newest) { return QList<int>{newest}; }},
        {"edTel", "13900001111", u"", nullptr},
        {"edTel", "1234", u"", nullptr}, // too short to tell a family
    };
    for (const Case &c : cases) {
        OrderEditRecord record = newOrderRecord(QDate::currentDate());
        open(record);
        QSignalSpy wanted(m_dialog.get(), &OrderEditDialog::earlierOrdersWanted);
        EXPECT_TRUE(hint()->text().isEmpty());
        EXPECT_FALSE(button("btFillContact")->isVisible());
        typeAndLeave(edit(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(hint()->text(), QString::fromUtf16(c.hint)) << c.typed;
        EXPECT_EQ(button("btFillContact")->isVisible(), c.orders != nullptr) << c.typed;
        EXPECT_EQ(button("btEarlierOrders")->isVisible(), c.orders != nullptr) << c.typed;
        if (!c.orders)
            continue;
        button("btEarlierOrders")->click();
        ASSERT_EQ(wanted.size(), 1) << c.typed;
        EXPECT_EQ(wanted.front().front().value<QList<int>>(), c.orders(m_older, m_newest)) << c.typed;
    }
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_P(ReturningFamilyDialogTest, BothNumbersFindTheWholeFamilyAndTheHintFollowsTheNumbers)
{
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    open(record);
    typeAndLeave(edit("edTel"), QStringLiteral("02161234567"));
    typeAndLeave(edit("edQQ"), QStringLiteral("887766"));
    EXPECT_EQ(hint()->text(), QStringLiteral("老客户: 2 个订单, 最近 2026/5/2 汤思远"));
    QSignalSpy wanted(m_dialog.get(), &OrderEditDialog::earlierOrdersWanted);
    button("btEarlierOrders")->click();
    ASSERT_EQ(wanted.size(), 1);
    EXPECT_EQ(wanted.front().front().value<QList<int>>(), (QList<int>{m_newest, m_older}));

    // Numbers of nobody the studio knows take the hint away again.
    typeAndLeave(edit("edTel"), QStringLiteral("13900001111"));
    typeAndLeave(edit("edQQ"), QString());
    EXPECT_TRUE(hint()->text().isEmpty());
    EXPECT_FALSE(button("btEarlierOrders")->isVisible());
}

TEST_P(ReturningFamilyDialogTest, FillingTakesTheNewestContactIntoTheFieldsAndOnlyOkTakesThemOver)
{
    OrderEditRecord record = newOrderRecord(QDate::currentDate());
    open(record);
    edit("edLinkMan")->setText(QStringLiteral("前台写的"));
    edit("edBabyName")->setText(QStringLiteral("汤圆"));
    edit("edKuaidiAddress")->setText(QStringLiteral("自取"));
    typeAndLeave(edit("edTel"), QStringLiteral("021-61234567"));
    typeAndLeave(edit("edQQ"), QStringLiteral("887766"));
    button("btFillContact")->click();

    EXPECT_EQ(edit("edLinkMan")->text(), QStringLiteral("汤思远"));
    EXPECT_EQ(edit("edTel")->text(), QStringLiteral("13812345678"));
    EXPECT_EQ(edit("edQQ")->text(), QStringLiteral("887766"));
    EXPECT_EQ(edit("edMSN")->text(), QStringLiteral("tang@msn.cn"));
    EXPECT_EQ(edit("edEmail")->text(), QStringLiteral("tang@163.com"));
    EXPECT_EQ(edit("edAddress")->text(), QStringLiteral("上海市徐汇区漕溪北路88号"));
    // Not contact fields: the child and where this order goes are this order's own.
    EXPECT_EQ(edit("edBabyName")->text(), QStringLiteral("汤圆"));
    EXPECT_EQ(edit("edKuaidiAddress")->text(), QStringLiteral("自取"));
    // The record the command posts is untouched until OK.
    EXPECT_EQ(record, newOrderRecord(QDate::currentDate()));

    child<QPushButton>(*m_dialog, "btOk")->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(record.link_man, QStringLiteral("汤思远"));
    EXPECT_EQ(record.tel, QStringLiteral("13812345678"));
    EXPECT_EQ(record.address, QStringLiteral("上海市徐汇区漕溪北路88号"));
    EXPECT_EQ(record.kuaidi_address, QStringLiteral("自取"));
}

TEST_P(ReturningFamilyDialogTest, AChangeOfAnExistingOrderIsNotLookedUp)
{
    OrderEditRecord record = editRecordFromOrder(sd::test::orderRecord(
        {{QStringLiteral("dwid"), m_older}, {QStringLiteral("tel"), QStringLiteral("021-6123 4567")}}));
    open(record);
    typeAndLeave(edit("edQQ"), QStringLiteral("887766"));
    typeAndLeave(edit("edTel"), QStringLiteral("13812345678"));
    // Not even the row: the page of a change looks as it always did.
    EXPECT_EQ(m_dialog->findChild<QLabel *>(QStringLiteral("lbReturning")), nullptr);
    EXPECT_EQ(m_dialog->findChild<QPushButton *>(QStringLiteral("btFillContact")), nullptr);
    EXPECT_EQ(m_dialog->findChild<QPushButton *>(QStringLiteral("btEarlierOrders")), nullptr);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

SD_INSTANTIATE_ENGINES(ReturningFamilyDialogTest);
