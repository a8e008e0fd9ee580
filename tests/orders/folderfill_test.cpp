#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "tests/orders/ordertestutil.h"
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

// The rows of a long folder after its first screen, made on several threads while the
// cursor reads on, are the rows made one order at a time; the records that come back with
// them are the folder's own, in order.
TEST_P(FolderFillTest, RowsMadeFromAPieceOnThreadsAreThoseMadeOneByOne)
{
    const int staff = data::allStaff(db()).front().integer(u"dwid");
    const QDateTime start(QDate(2023, 3, 1), QTime(9, 0));
    db().beginTransaction();
    for (int i = 0; i < kFirstScreenRows + 1500; ++i) {
        QVariantMap v = stagedOrder(i % 2 ? 30 : 40, m_now.addDays(-(i % 40)));
        v.insert(QStringLiteral("folder_dwid"), data::kNewOrderFolder);
        v.insert(QStringLiteral("baby_name"), i % 9 ? QStringLiteral("宝宝%1").arg(i % 50) : QString());
        v.insert(QStringLiteral("submit_date"), start.addSecs(i * 3671));
        v.insert(QStringLiteral("jiage"), test::money(i % 3 ? "100" : "0"));
        if (i % 4)
            v.insert(QStringLiteral("zhizuo_dwid"), staff);
        newOrder(db(), v);
    }
    db().commit();
    const data::RecordList whole = data::sp_order_select_folder(db(), data::kNewOrderFolder);
    const auto photos = [](const QString &path) { return path.endsWith(QLatin1Char('3')); };
    const test::GlobalsGuard globals;
    appConfig().picfilepath = QStringLiteral("/photos");
    OrderRowBuilder oneByOne(StaffNames::load(db()), m_now, photos);
    OrderRowBuilder onThreads(StaffNames::load(db()), m_now, photos);

    const data::RecordList rest = whole.sliced(kFirstScreenRows);
    // Read a stretch at a time and made while the next is read, with and without the
    // records, and as one batch.
    for (const int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        CursorRows rows({[this] { return data::openFolderOrders(db(), data::kNewOrderFolder); }});
        EXPECT_EQ(dwids(rows.take(kFirstScreenRows)), dwids(whole.first(kFirstScreenRows)));
        OrderRowBuilder::Stream stream(onThreads, way != 1);
        int parts = 0;
        if (way == 2) {
            stream.add(rows.takeBatch(CursorRows::kPieceRows));
            parts = 1;
        } else {
            ASSERT_TRUE(rows.nextInParts([&](data::RowBatch part) {
                ++parts;
                stream.add(std::move(part));
            }));
            EXPECT_GT(parts, 2);
        }
        EXPECT_TRUE(rows.atEnd());
        data::RecordList records;
        const std::vector<OrderRow> made = stream.finish(&records);
        ASSERT_EQ(made.size(), std::size_t(rest.size()));
        if (way == 1) {
            EXPECT_TRUE(records.isEmpty());
        } else {
            ASSERT_EQ(records.size(), rest.size());
            for (qsizetype i = 0; i < records.size(); ++i)
                ASSERT_EQ(records.at(i).values(), rest.at(i).values()) << i;
        }
        for (std::size_t i = 0; i < made.size(); ++i) {
            const OrderRow alone = oneByOne.build(rest.at(static_cast<qsizetype>(i)));
            const OrderRow &row = made[i];
            EXPECT_EQ(row.dwid, alone.dwid);
            EXPECT_EQ(row.stageDays, alone.stageDays);
            EXPECT_EQ(row.icon, alone.icon);
            EXPECT_EQ(QStringList(row.texts.begin(), row.texts.end()),
                      QStringList(alone.texts.begin(), alone.texts.end()))
                << i;
            EXPECT_EQ(row.keyOf(ColDesigner).bytes(), alone.keyOf(ColDesigner).bytes()) << i;
        }
    }
}

// A batch whose rows lack a column the list needs fails where its rows are finished, on
// the thread that asks, whichever thread made them; the stream is then done.
TEST_P(FolderFillTest, AStreamTellsTheFailureOfAnyOfItsBatches)
{
    OrderRowBuilder builder(StaffNames::load(db()), m_now, [](const QString &) { return false; });
    for (int i = 0; i < 30; ++i)
        order(10, 0);
    const auto columns = std::make_shared<const data::Columns>(
        QStringList{QStringLiteral("dwid"), QStringLiteral("status")}, &data::ordersTable());
    for (const int failing : {0, 3}) {
        SCOPED_TRACE(failing);
        OrderRowBuilder::Stream stream(builder, false);
        for (int b = 0; b < 5; ++b) {
            data::RowBatch batch;
            if (b == failing)
                batch.append(data::RecordList{data::Record(columns, {1, 30})});
            else
                batch.append(data::sp_order_select_folder(db(), data::kNewOrderFolder));
            stream.add(std::move(batch));
        }
        EXPECT_THROW(stream.finish(), data::DatabaseError);
    }
    // Dropped unfinished: the batches under way are waited for, nothing is left running.
    {
        OrderRowBuilder::Stream stream(builder, true);
        for (int b = 0; b < 5; ++b) {
            data::RowBatch batch;
            batch.append(data::sp_order_select_folder(db(), data::kNewOrderFolder));
            stream.add(std::move(batch));
        }
    }
    OrderRowBuilder::Stream stream(builder, false);
    data::RowBatch batch;
    batch.append(data::sp_order_select_folder(db(), data::kNewOrderFolder));
    stream.add(std::move(batch));
    EXPECT_EQ(stream.finish().size(), std::size_t(30));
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
