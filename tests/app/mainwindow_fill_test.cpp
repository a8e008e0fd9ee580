// A folder or a fixed node longer than a screen: its first screen, its count and its sums
// at once, the rest while the window answers, and whatever needs the whole list gets it.
#include "tests/app/mainwindowfixture.h"

#include "studiodesk/data/procedures.h"
#include "tests/support/testorders.h"

#include <QHeaderView>
#include <QTest>

using namespace sd;
using sd::test::newOrder;

namespace {

class FillWindowTest : public test::MainWindowFixture {
protected:
    static QList<int> shown(orders::OrderListView &list)
    {
        QList<int> out;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            out.append(list.orderModel().dwidAt(r));
        return out;
    }
};

TEST_P(FillWindowTest, ALongFolderShowsItsCountAndSumsAtOnceAndTheRestAfter)
{
    const int total = orders::kFirstScreenRows * 2 + 17;
    db().beginTransaction();
    for (int i = 0; i < total; ++i)
        newOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("孩子%1").arg(i, 3, 10, QLatin1Char('0'))},
                        {QStringLiteral("jiage"), test::money("100.10")},
                        {QStringLiteral("income_jiage"), test::money("0.01")}});
    db().commit();
    const QList<int> whole = test::dwids(data::sp_order_select_folder(db(), data::kNewOrderFolder));
    openWindow();
    orders::OrderListView &list = folderList();

    showFolder(data::kNewOrderFolder);
    EXPECT_EQ(list.model()->rowCount(), orders::kFirstScreenRows);
    // The status bar has the whole folder's count and sums from the first moment.
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("总共记录数%1条").arg(total));
    EXPECT_EQ(statusPanel(1).text(), orders::orderSumsText(Money::fromFen(10010LL * total), Money::fromFen(total)));
    QTRY_COMPARE(list.model()->rowCount(), total);
    EXPECT_EQ(shown(list), whole);
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("总共记录数%1条").arg(total));

    // A header click while the rest is coming sorts the whole folder.
    showFolder(33);
    showFolder(data::kNewOrderFolder);
    ASSERT_LT(list.model()->rowCount(), total);
    clickHeader(list, orders::ColBabyName);
    ASSERT_EQ(list.model()->rowCount(), total);
    EXPECT_TRUE(sortedByChildNumber(list, total));

    // Select-all while it is coming selects every row of the folder.
    showFolder(33);
    showFolder(data::kNewOrderFolder);
    list.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    trigger("ListMenu2SelectAll");
    EXPECT_EQ(list.selectedPositions().size(), total);
}

// The overdue node lists its design half and then its album and courier half, oldest
// first in each, however the pieces fall across the two.
TEST_P(FillWindowTest, TheOverdueNodeComesInItsTwoHalvesInOrder)
{
    const QDateTime now = db().serverNow();
    db().beginTransaction();
    for (int i = 0; i < orders::kFirstScreenRows + 30; ++i) {
        newOrder(db(), test::stagedOrder(30, now.addDays(-6 - i % 40).addSecs(-3600)));
        newOrder(db(), test::stagedOrder(40, now.addDays(-6 - i % 30).addSecs(-3600)));
    }
    db().commit();
    const QList<int> whole = test::dwids(data::sp_order_select_node(db(), data::FixedNode::Overdue, 1) +
                                         data::sp_order_select_node(db(), data::FixedNode::Overdue, 2));
    openWindow(); // lists the overdue orders
    orders::OrderListView &list = folderList();
    EXPECT_EQ(statusPanel(0).text(), QStringLiteral("总共记录数%1条").arg(whole.size()));
    QTRY_COMPARE(list.model()->rowCount(), whole.size());
    EXPECT_EQ(shown(list), whole);
}

} // namespace

SD_INSTANTIATE_ENGINES(FillWindowTest);
