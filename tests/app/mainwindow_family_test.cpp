// "新增客户" for a family the studio knows: the editor's 显示以前的订单 fills the main
// window's lower list with the family's earlier orders, as the find dialog fills it, and
// nothing is posted unless the editor's OK is pressed.
#include "studiodesk/orders/widgets/ordereditdialog.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/support/findchild.h"
#include "tests/support/modal.h"
#include "tests/support/testorders.h"

#include <QLineEdit>
#include <QPushButton>

using namespace sd;
using sd::test::child;
using sd::test::onNextModal;

namespace {

class ReturningFamilyWindowTest : public test::MainWindowFixture {
protected:
    int order(const QString &tel, const QDateTime &submitted)
    {
        return test::newOrder(db(), {{QStringLiteral("tel"), tel},
                                     {QStringLiteral("link_man"), QStringLiteral("汤思远")},
                                     {QStringLiteral("submit_date"), submitted}});
    }
    // Opens the new-order editor, types `tel`, leaves the field and presses the button
    // that shows the earlier orders, then `close` ("btOk" or "btCancel").
    void enterAndShowEarlier(const QString &tel, const char *close)
    {
        onNextModal([tel, close](QWidget *modal) {
            auto *editor = qobject_cast<orders::OrderEditDialog *>(modal);
            ASSERT_NE(editor, nullptr);
            auto *phone = child<QLineEdit>(*editor, "edTel");
            phone->setText(tel);
            Q_EMIT phone->editingFinished();
            child<QPushButton>(*editor, "btEarlierOrders")->click();
            child<QPushButton>(*editor, close)->click();
        });
        trigger("ListMenu2New");
    }
    QList<int> lowerList()
    {
        QList<int> out;
        for (int i = 0; i < searchList().orderModel().rowCount(); ++i)
            out.append(searchList().orderModel().dwidAt(i));
        return out;
    }
    int orderCount() { return db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"); }
};

} // namespace

TEST_P(ReturningFamilyWindowTest, TheEarlierOrdersReachTheLowerListAndTheUserDecidesWhatItKeeps)
{
    const QDateTime day(QDate(2026, 5, 2), QTime(10, 0));
    const int older = order(QStringLiteral("021-6123 4567"), day.addYears(-2));
    const int newer = order(QStringLiteral("02161234567"), day);
    const int stranger = order(QStringLiteral("13900001111"), day);
    openWindow();
    const int before = orderCount();

    // Cancelled: the list shows the family, newest first, and no order was added.
    enterAndShowEarlier(QStringLiteral("021 6123-4567"), "btCancel");
    EXPECT_EQ(lowerList(), (QList<int>{newer, older}));
    EXPECT_EQ(orderCount(), before);
    EXPECT_TRUE(m_prompter.messages.isEmpty());

    // With rows in the list the user is asked first: No keeps them and adds the family's.
    m_prompter.answers.push_back(false);
    enterAndShowEarlier(QStringLiteral("13900001111"), "btCancel");
    EXPECT_EQ(lowerList(), (QList<int>{newer, older, stranger}));
    // Yes clears the list first.
    m_prompter.answers.push_back(true);
    enterAndShowEarlier(QStringLiteral("02161234567"), "btCancel");
    EXPECT_EQ(lowerList(), (QList<int>{newer, older}));
    EXPECT_EQ(m_prompter.questions.size(), 2);
    EXPECT_EQ(orderCount(), before);
}

SD_INSTANTIATE_ENGINES(ReturningFamilyWindowTest);
