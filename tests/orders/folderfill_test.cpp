#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/orderresultset.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::orders;
using sd::test::dwids;
using sd::test::insertOrder;
using sd::test::newOrder;
using sd::test::stagedOrder;

namespace {

class FolderFillTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_now = db().serverNow();
    }

    // An order in `folder` whose stage began `days` days (and an hour) ago.
    int order(int status, int days, int folder = data::kNewOrderFolder)
    {
        QVariantMap v = stagedOrder(status, m_now.addDays(-days).addSecs(-3600));
        v.insert(QStringLiteral("folder_dwid"), folder);
        return newOrder(db(), v);
    }

    QDateTime m_now;
};

} // namespace

TEST_P(FolderFillTest, AFixedNodeListsModeOneThenModeTwo)
{
    const int design9 = order(30, 9);
    const int album20 = order(40, 20);
    const int design12 = order(38, 12);
    order(30, 1); // not overdue
    OrderResultSet orders(db());

    const FolderFill fill = fillFolderList(orders, FolderRef{kFixedNodeType, 4, QStringLiteral("超期")});
    EXPECT_TRUE(fill.listed);
    EXPECT_EQ(fill.remark, QStringLiteral("超期"));
    EXPECT_EQ(dwids(fill.rows), (QList<int>{design12, design9, album20}));
    EXPECT_EQ(fill.count, 3);
    EXPECT_EQ(fill.countText, QStringLiteral("总共记录数3条"));
    EXPECT_EQ(orders.folder(), 4);
    EXPECT_FALSE(orders.hasCurrent());
}

TEST_P(FolderFillTest, AFolderListsItsOrdersWhateverItsType)
{
    const int a = order(10, 0);
    const int b = order(10, 0);
    order(20, 0, 32);
    OrderResultSet orders(db());
    for (const int type : {kFolderType, kFolderType30}) {
        const FolderFill fill = fillFolderList(orders, FolderRef{type, data::kNewOrderFolder, QStringLiteral("新")});
        EXPECT_TRUE(fill.listed) << type;
        EXPECT_EQ(dwids(fill.rows), (QList<int>{a, b})) << type;
        EXPECT_EQ(fill.countText, QStringLiteral("总共记录数2条"));
    }
    EXPECT_EQ(orders.folder(), data::kNewOrderFolder);
}

TEST_P(FolderFillTest, OtherNodesListNothingAndKeepTheFolderParameter)
{
    order(10, 0);
    OrderResultSet orders(db());
    EXPECT_EQ(orders.folder(), std::nullopt);

    FolderFill fill = fillFolderList(orders, FolderRef{20, data::kNewOrderFolder, QStringLiteral("备注")});
    EXPECT_FALSE(fill.listed);
    EXPECT_TRUE(fill.rows.isEmpty());
    EXPECT_EQ(fill.remark, QStringLiteral("备注"));
    EXPECT_EQ(fill.countText, QString());
    EXPECT_EQ(orders.folder(), std::nullopt);

    fillFolderList(orders, FolderRef{kFolderType, 32, {}});
    fill = fillFolderList(orders, std::nullopt);
    EXPECT_FALSE(fill.listed);
    EXPECT_EQ(fill.remark, QString());
    EXPECT_EQ(orders.folder(), 32);
}

TEST_P(FolderFillTest, SumsAreExactToTheFen)
{
    // 32-bit floats lose fen on both: 0.10 and 0.20 are not binary fractions, and
    // 9999999.99 has more digits than a float holds.
    for (int i = 0; i < 60; ++i) {
        insertOrder(db(), {{QStringLiteral("folder_dwid"), data::kNewOrderFolder},
                           {QStringLiteral("jiage"), test::money(i % 2 ? "0.10" : "0.20")},
                           {QStringLiteral("income_jiage"), test::money("0.10")}});
    }
    for (int i = 0; i < 3; ++i) {
        insertOrder(db(), {{QStringLiteral("folder_dwid"), data::kNewOrderFolder},
                           {QStringLiteral("jiage"), test::money("9999999.99")}});
    }
    insertOrder(db(), {{QStringLiteral("folder_dwid"), 32}, {QStringLiteral("jiage"), test::money("5")}});
    db().execute(QStringLiteral("UPDATE t_orders SET income_jiage = NULL WHERE jiage = ?"),
                 {db().bind(data::ColumnType::Money, test::money("9999999.99"))});

    OrderResultSet orders(db());
    const FolderFill fill = fillFolderList(orders, FolderRef{kFolderType, data::kNewOrderFolder, {}});
    EXPECT_EQ(fill.count, 63);
    EXPECT_EQ(fill.jiageSum, Money::fromFen(3 * 999999999LL + 60 / 2 * 10 + 60 / 2 * 20));
    EXPECT_EQ(fill.incomeSum, Money::fromFen(600));
    EXPECT_EQ(fill.sumsText, QStringLiteral("总共金额数30000008.97元,其中实收金额为6.00元"));
}

TEST_P(FolderFillTest, OpenOrderByIdMakesTheOrderCurrent)
{
    const int id = order(10, 0);
    OrderResultSet orders(db());
    EXPECT_FALSE(orders.hasCurrent());
    EXPECT_TRUE(orders.current().isEmpty());

    ASSERT_TRUE(orders.openOrderById(id));
    EXPECT_EQ(orders.current().integer(u"dwid"), id);
    EXPECT_EQ(orders.folder(), std::nullopt); // the folder parameter stays NULL

    fillFolderList(orders, FolderRef{kFolderType, 32, {}});
    ASSERT_TRUE(orders.openOrderById(id));
    EXPECT_EQ(orders.folder(), 32);

    EXPECT_FALSE(orders.openOrderById(id + 1000));
    EXPECT_FALSE(orders.hasCurrent());
}

SD_INSTANTIATE_ENGINES(FolderFillTest);
