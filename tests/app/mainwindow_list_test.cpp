#include "studiodesk/orders/widgets/orderlists.h"
#include "tests/app/mainwindowfixture.h"

#include "tests/support/testorders.h"

#include <QTest>

using namespace sd;
using sd::test::money;
using sd::test::newOrder;

namespace {

class ListCommandsTest : public test::MainWindowFixture {
protected:
    int order(int status, const char *jiage, const char *houqi, const char *income)
    {
        return newOrder(db(), {{QStringLiteral("status"), status},
                               {QStringLiteral("jiage"), money(jiage)},
                               {QStringLiteral("houqi"), money(houqi)},
                               {QStringLiteral("income_jiage"), money(income)}});
    }
    int iconOf(orders::OrderListView &list, int dwid)
    {
        return list.orderModel().orderRow(list.orderModel().positionOf(dwid)).icon;
    }
};

TEST_P(ListCommandsTest, PaymentSkipsFinalOrdersWithoutTheRightAndSetsTheCommandsIcon)
{
    const int a = order(40, "300", "50", "0");
    const int finished = order(60, "200", "0", "0");
    const int b = order(20, "80", "20", "0");
    appState().rights = kAllRights & ~RightModifyFinal;
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    ASSERT_EQ(list.model()->rowCount(), 3);
    focusAndSelect(list);

    m_prompter.answers = {false};
    trigger("MainMenu0003"); // "全部付清" from the main menu
    EXPECT_EQ(stored(a).money(u"income_jiage"), Money());

    m_prompter.answers = {true};
    trigger("MainMenu0003");
    ASSERT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(m_prompter.questions.back().text, QStringLiteral("确认要改变状态吗?"));
    EXPECT_EQ(stored(a).money(u"income_jiage"), Money::fromYuan(350));
    EXPECT_EQ(stored(b).money(u"income_jiage"), Money::fromYuan(100));
    EXPECT_EQ(stored(finished).money(u"income_jiage"), Money());
    EXPECT_EQ(iconOf(list, a), stages::kIconPaid);
    EXPECT_EQ(iconOf(list, finished), stages::kIconUnpaid);
    EXPECT_TRUE(m_prompter.messages.isEmpty());

    // The deposit shows its own icon until the next fill, which lets paymentIcon decide.
    m_prompter.answers = {true};
    trigger("ListMenu2DingJin");
    EXPECT_EQ(iconOf(list, b), stages::kIconNone);
    showFolder(32);
    showFolder(data::kNewOrderFolder);
    EXPECT_EQ(iconOf(list, b), stages::kIconPaid);
}

TEST_P(ListCommandsTest, ClearingSearchRowsLeavesTheFolderListAndTheDatabase)
{
    const int a = order(30, "1", "0", "0");
    const int b = order(30, "2", "0", "0");
    openWindow();
    showFolder(data::kNewOrderFolder);
    // The lower list holds what a search found; put both orders there.
    orders::OrderResultSet found(db());
    orders::OrderRowBuilder rows(orders::StaffNames::load(db()), appState().serverNow);
    orders::OrderListView &lower = searchList();
    for (int dwid : {a, b}) {
        ASSERT_TRUE(found.openOrderById(dwid));
        orders::addOrderItem(lower, found, rows);
    }
    focusAndSelect(lower, {1});

    m_prompter.answers = {true};
    trigger("ListMenu2Clear");
    EXPECT_EQ(m_prompter.questions.back().text, QStringLiteral("确认清除这些被选中的记录吗?"));
    ASSERT_EQ(lower.model()->rowCount(), 1);
    EXPECT_EQ(lower.orderModel().dwidAt(0), a);
    EXPECT_EQ(folderList().model()->rowCount(), 2);
    EXPECT_EQ(stored(b).integer(u"folder_dwid"), data::kNewOrderFolder);
}

TEST_P(ListCommandsTest, CommandsDoNothingWithoutAFocusedList)
{
    order(30, "1", "0", "0");
    openWindow();
    showFolder(data::kNewOrderFolder);
    orders::OrderListView &list = folderList();
    list.selectAll();
    tree().setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    for (const char *command : {"ListMenu2Clear", "ListMenu2All", "ListMenu2SelectAll"})
        trigger(command);
    list.clearSelection();
    trigger("ListMenu2SelectAll");
    EXPECT_TRUE(m_prompter.questions.isEmpty());
    EXPECT_EQ(list.selectionModel()->selectedRows().size(), 0);
    EXPECT_EQ(list.model()->rowCount(), 1);
}

SD_INSTANTIATE_ENGINES(ListCommandsTest);

} // namespace
