#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/data/wallclock.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::data;
using sd::test::dwids;
using sd::test::insertOrder;

namespace {

class RowsTest : public sd::test::EngineTest {};

} // namespace

TEST_P(RowsTest, ARowOfNullsReadsAsEmptyTextZeroAndNoDate)
{
    const int id = insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("小明")}}).integer(u"dwid");
    sd::test::nullEveryColumn(db(), id);

    const auto order = sp_order_select_id(db(), id);
    ASSERT_TRUE(order);
    for (const Column &c : ordersTable().columns) {
        if (c.type == ColumnType::Identity)
            continue;
        const QString n = c.name;
        EXPECT_TRUE(order->isNull(n)) << n.toStdString();
        EXPECT_EQ(order->text(n), QString()) << n.toStdString();
        EXPECT_EQ(order->integer(n), 0) << n.toStdString();
        EXPECT_EQ(order->money(n), Money()) << n.toStdString();
        EXPECT_FALSE(order->date(n)) << n.toStdString();
    }
    // A folder full of such rows lists too.
    EXPECT_EQ(sp_order_select_node(db(), FixedNode::Orders, 1).size(), 0); // NULL status is no stage
    EXPECT_EQ(sp_order_select_folder(db(), 0).size(), 0);
}

TEST_P(RowsTest, ColumnsAreFoundWithoutRegardToCase)
{
    const Record r = insertOrder(
        db(), {{QStringLiteral("qq"), QStringLiteral("12345")}, {QStringLiteral("EMAIL"), QStringLiteral("a@b.cn")}});
    EXPECT_EQ(r.text(u"QQ"), QStringLiteral("12345"));
    EXPECT_EQ(r.text(u"Email"), QStringLiteral("a@b.cn"));
    EXPECT_EQ(r.text(u"email"), QStringLiteral("a@b.cn"));
    EXPECT_THROW(r.text(u"no_such_column"), DatabaseError);
}

TEST_P(RowsTest, ValuesRoundTripExactly)
{
    const QDateTime shoot = wallClock(QDate(2026, 3, 7), QTime(10, 30, 15));
    const QDateTime midnight = wallClock(QDate(2019, 12, 31));
    const QString awkward = QStringLiteral("O'Neil \"小\" ; -- \\ %_ 宝贝");
    const Record stored = insertOrder(db(), {
                                                {QStringLiteral("link_man"), awkward},
                                                {QStringLiteral("paishe_date"), shoot},
                                                {QStringLiteral("birthday"), midnight},
                                                {QStringLiteral("jiage"), test::money("1234567890123.45")},
                                                {QStringLiteral("houqi"), test::money("-0.05")},
                                                {QStringLiteral("income_jiage"), test::money("0.10")},
                                                {QStringLiteral("zhizuo_count"), -7},
                                            });
    const auto order = sp_order_select_id(db(), stored.integer(u"dwid"));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->text(u"link_man"), awkward);
    EXPECT_EQ(order->date(u"paishe_date"), shoot);
    EXPECT_EQ(order->date(u"birthday"), midnight);
    EXPECT_EQ(order->money(u"jiage").fen(), 123456789012345);
    EXPECT_EQ(order->money(u"houqi").fen(), -5);
    EXPECT_EQ(order->text(u"income_jiage"), QStringLiteral("0.10"));
    EXPECT_EQ(order->integer(u"zhizuo_count"), -7);
}

TEST_P(RowsTest, SumsOfMoneyAreExactToTheFen)
{
    // 0.10 and 0.20 are the classic amounts that a float sum gets wrong.
    db().beginTransaction();
    for (int i = 0; i < 1000; ++i)
        insertOrder(db(), {{QStringLiteral("jiage"), test::money(i % 2 ? "0.10" : "0.20")}});
    db().commit();
    const RecordList sum = db().select(QStringLiteral("SELECT sum(jiage) AS total FROM t_orders"));
    ASSERT_EQ(sum.size(), 1);
    const QVariant total = db().dialect().fromSql(ColumnType::Money, sum.front().value(u"total"));
    EXPECT_EQ(total.value<Money>().fen(), 15000);
}

TEST_P(RowsTest, InsertedOrdersGetNumbersAndDefaultsAtOnce)
{
    const QDateTime before = db().serverNow();
    const Record a = insertOrder(db(), {{QStringLiteral("folder_dwid"), kNewOrderFolder}});
    const int id = a.integer(u"dwid");
    EXPECT_GT(id, 0);
    EXPECT_EQ(a.integer(u"status"), kNewOrderStatus);
    EXPECT_EQ(a.money(u"jiage"), Money());
    EXPECT_FALSE(a.isNull(u"income_jiage"));
    ASSERT_TRUE(a.date(u"submit_date"));
    EXPECT_LE(std::abs(a.date(u"submit_date")->secsTo(before)), 5);
    EXPECT_TRUE(a.isNull(u"paishe_date"));

    const auto fetched = sp_order_select_id(db(), id);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->values(), a.values());
    EXPECT_EQ(dwids(sp_order_select_folder(db(), kNewOrderFolder)), QList<int>{id});

    // A deleted newest number is never handed out again.
    db().execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {id});
    EXPECT_GT(insertOrder(db(), {}).integer(u"dwid"), id);
    EXPECT_FALSE(sp_order_select_id(db(), id));
}

TEST_P(RowsTest, FolderStatementsListLiveFoldersInNumberOrder)
{
    const QList<int> top = dwids(foldersByParent(db(), 3));
    ASSERT_FALSE(top.isEmpty());
    EXPECT_TRUE(top.contains(kNewOrderFolder));
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end()));

    // A folder inserted without symbol and area is live; its number continues the template's.
    EditRow add = EditRow::append(folderTable());
    add.set(u"parent_dwid", kNewOrderFolder);
    add.set(u"folder_name", QStringLiteral("新建文件夹1"));
    add.set(u"type", 30);
    add.set(u"status", 10);
    const Record added = db().post(add);
    EXPECT_GT(added.integer(u"dwid"), top.last());
    EXPECT_EQ(added.integer(u"symbol"), 0);
    EXPECT_EQ(dwids(foldersByParent(db(), kNewOrderFolder)), QList<int>{added.integer(u"dwid")});

    // Deleting marks the row; orders filed in it stay where they are.
    const int order = insertOrder(db(), {{QStringLiteral("folder_dwid"), added.integer(u"dwid")}}).integer(u"dwid");
    EditRow del = EditRow::edit(folderTable(), *folderById(db(), added.integer(u"dwid")));
    del.set(u"symbol", 10);
    db().post(del);
    EXPECT_TRUE(foldersByParent(db(), kNewOrderFolder).isEmpty());
    EXPECT_TRUE(folderById(db(), added.integer(u"dwid")));
    EXPECT_EQ(sp_order_select_id(db(), order)->integer(u"folder_dwid"), added.integer(u"dwid"));
    EXPECT_FALSE(folderById(db(), 999999));
}

TEST_P(RowsTest, StaffAndCodeTables)
{
    EXPECT_EQ(dwids(staffOrdered(db())), (QList<int>{1, 3}));
    ASSERT_TRUE(staffById(db(), 3));
    EXPECT_FALSE(staffById(db(), 2));
    EXPECT_EQ(allStaff(db()).size(), 2);

    // Staff numbers are typed in, and two rows can never share one.
    EditRow dup = EditRow::append(staffTable());
    dup.set(u"dwid", 3);
    dup.set(u"name", QStringLiteral("重复"));
    try {
        db().post(dup);
        ADD_FAILURE() << "a second staff 3 was stored";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::Statement) << e.message().toStdString();
    }
    EXPECT_EQ(staffById(db(), 3)->text(u"name"), QStringLiteral("系统管理员"));

    const QList<int> unitIds = dwids(units(db()));
    EXPECT_FALSE(unitIds.isEmpty());
    EXPECT_TRUE(std::is_sorted(unitIds.begin(), unitIds.end()));
    EXPECT_FALSE(sources(db()).isEmpty());
    const RecordList codes = statuses(db());
    QList<int> codeIds = dwids(codes);
    std::sort(codeIds.begin(), codeIds.end());
    EXPECT_EQ(codeIds, (QList<int>{10, 20, 30, 33, 36, 37, 38, 40, 50, 60}));
    EXPECT_TRUE(subOrders(db(), 0).isEmpty());
}

SD_INSTANTIATE_ENGINES(RowsTest);
