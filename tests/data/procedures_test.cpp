#include "studiodesk/data/procedures.h"
#include "studiodesk/data/statements.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::data;
using sd::test::dwids;
using sd::test::insertOrder;
using sd::test::newOrder;
using sd::test::stagedOrder;

namespace {

class ProceduresTest : public sd::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_now = db().serverNow();
    }

    // An order whose stage dates lie `days` days (and an hour more, so the count is
    // clear of the boundary) before the server clock.
    int order(int status, double days, const QString &name = {})
    {
        QVariantMap v = stagedOrder(status, m_now.addSecs(qint64(-days * 86400) - 3600));
        v.insert(QStringLiteral("baby_name"), name);
        return newOrder(db(), v);
    }

    QDateTime m_now;
};

} // namespace

TEST_P(ProceduresTest, FixedNodesSelectByStageAndAge)
{
    const int fresh = order(10, 0);
    const int shooting = order(20, 0);
    const int designOld = order(30, 9);
    const int designOlder = order(38, 12);
    const int designNew = order(33, 4);
    const int albumOld = order(40, 5);
    const int courierOld = order(50, 20);
    const int albumNew = order(40, 1);
    const int finishedRecent = order(60, 3);
    const int finishedOld = order(60, 45);

    EXPECT_EQ(dwids(sp_order_select_node(db(), FixedNode::Orders, 1)),
              (QList<int>{fresh, shooting, designOld, designOlder, designNew, albumOld, courierOld, albumNew}));
    EXPECT_EQ(dwids(sp_order_select_node(db(), FixedNode::Orders, 2)), QList<int>{finishedRecent});
    // Oldest first.
    EXPECT_EQ(dwids(sp_order_select_node(db(), FixedNode::Overdue, 1)), (QList<int>{designOlder, designOld}));
    EXPECT_EQ(dwids(sp_order_select_node(db(), FixedNode::Overdue, 2)), (QList<int>{courierOld, albumOld}));
    EXPECT_TRUE(sp_order_select_node(db(), FixedNode::Overdue, 3).isEmpty());
    Q_UNUSED(finishedOld)
}

// The database's count and sums are those of the rows the lists read, for a folder and for
// both halves of a fixed node together, amounts exact and an empty amount counting none;
// the row cursors read the same rows in the same order.
TEST_P(ProceduresTest, TotalsAndCursorsAgreeWithTheRowsTheListsRead)
{
    const auto withAmounts = [&](int status, double days, const char *jiage, const char *income) {
        const int dwid = order(status, days);
        db().execute(QStringLiteral("UPDATE t_orders SET jiage = ?, income_jiage = ? WHERE dwid = ?"),
                     {jiage ? db().bind(ColumnType::Money, test::money(jiage)) : QVariant(),
                      income ? db().bind(ColumnType::Money, test::money(income)) : QVariant(), dwid});
        return dwid;
    };
    withAmounts(30, 9, "0.10", "0.20");
    withAmounts(38, 12, "99999999999.99", nullptr);
    withAmounts(40, 6, nullptr, "1234.56");
    withAmounts(50, 20, "0.01", "0.02");
    withAmounts(30, 1, "7.00", "7.00"); // not overdue
    withAmounts(60, 3, "5.55", "5.55");

    const auto summed = [](const RecordList &rows) {
        OrderTotals t;
        t.count = static_cast<int>(rows.size());
        for (const Record &r : rows) {
            t.jiage += r.money(u"jiage");
            t.income += r.money(u"income_jiage");
        }
        return t;
    };
    const auto expectSame = [](const OrderTotals &a, const OrderTotals &b) {
        EXPECT_EQ(a.count, b.count);
        EXPECT_EQ(a.jiage, b.jiage);
        EXPECT_EQ(a.income, b.income);
        EXPECT_TRUE(a.sumsExact);
    };
    for (const FixedNode node : {FixedNode::Overdue, FixedNode::Orders}) {
        const RecordList rows = sp_order_select_node(db(), node, 1) + sp_order_select_node(db(), node, 2);
        expectSame(nodeTotals(db(), node), summed(rows));
        RecordList read;
        for (const int mode : {1, 2}) {
            const std::unique_ptr<RowCursor> cursor = openNodeOrders(db(), node, mode);
            ASSERT_NE(cursor, nullptr);
            while (!cursor->atEnd())
                read += cursor->next(1);
        }
        EXPECT_EQ(dwids(read), dwids(rows));
    }
    EXPECT_EQ(nodeTotals(db(), FixedNode::Overdue).count, 4);
    EXPECT_EQ(openNodeOrders(db(), FixedNode::Overdue, 3), nullptr);
    expectSame(folderTotals(db(), kNewOrderFolder), summed(sp_order_select_folder(db(), kNewOrderFolder)));
    EXPECT_EQ(dwids(openFolderOrders(db(), kNewOrderFolder)->next(0)),
              dwids(sp_order_select_folder(db(), kNewOrderFolder)));
    EXPECT_EQ(folderTotals(db(), 9999).count, 0);
    EXPECT_EQ(folderTotals(db(), 9999).jiage, Money());

    // An amount SQLite holds as a text of yuan (from elsewhere) is the rows' to add up.
    if (engine() == Engine::Sqlite) {
        db().execute(
            QStringLiteral("UPDATE t_orders SET jiage = '3.50' WHERE dwid = (SELECT min(dwid) FROM t_orders)"));
        EXPECT_FALSE(folderTotals(db(), kNewOrderFolder).sumsExact);
        EXPECT_EQ(folderTotals(db(), kNewOrderFolder).count, 6);
        EXPECT_FALSE(nodeTotals(db(), FixedNode::Orders).sumsExact);
        EXPECT_EQ(nodeTotals(db(), FixedNode::Orders).count, 6);
    }
}

TEST_P(ProceduresTest, OrderNumbersOneAndTwoAreOrdersNotModes)
{
    db().execute(QStringLiteral("DELETE FROM t_orders"));
    const int first = order(10, 0);
    const int second = order(10, 0);
    const int third = order(10, 0);
    ASSERT_LE(first, 2); // a fresh database numbers its first orders 1, 2, ...
    const auto one = sp_order_select_id(db(), first);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->integer(u"dwid"), first);
    EXPECT_EQ(sp_order_select_id(db(), second)->integer(u"dwid"), second);
    EXPECT_FALSE(sp_order_select_id(db(), third + 100));
    EXPECT_TRUE(sp_order_select_folder(db(), 32).isEmpty());
}

TEST_P(ProceduresTest, FolderCanBeDeletedOnlyWhenEmpty)
{
    EditRow add = EditRow::append(folderTable());
    add.set(u"parent_dwid", 32);
    add.set(u"folder_name", QStringLiteral("子目录"));
    add.set(u"type", 30);
    const int child = db().post(add).integer(u"dwid");

    EXPECT_NE(sp_folder_can_delete(db(), 32), 0); // a live sub-folder
    EXPECT_EQ(sp_folder_can_delete(db(), child), 0);

    const int filed = insertOrder(db(), {{QStringLiteral("folder_dwid"), child}}).integer(u"dwid");
    EXPECT_NE(sp_folder_can_delete(db(), child), 0);
    db().execute(QStringLiteral("UPDATE t_orders SET folder_dwid = 31 WHERE dwid = ?"), {filed});
    EXPECT_EQ(sp_folder_can_delete(db(), child), 0);

    db().execute(QStringLiteral("UPDATE t_folder SET symbol = 10 WHERE dwid = ?"), {child});
    EXPECT_EQ(sp_folder_can_delete(db(), 32), 0); // only a deleted sub-folder is left
}

TEST_P(ProceduresTest, QuickQueryMatchesNumberNameAndNamedColumns)
{
    const int a = insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("王小明")},
                                     {QStringLiteral("tel"), QStringLiteral("021-5551234")},
                                     {QStringLiteral("link_man"), QStringLiteral("Wang Li")}})
                      .integer(u"dwid");
    const int b = insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("小明明")},
                                     {QStringLiteral("remark"), QStringLiteral("50%_off")}})
                      .integer(u"dwid");
    const int c = insertOrder(db(), {{QStringLiteral("baby_name"), QStringLiteral("李雷")},
                                     {QStringLiteral("remark"), QStringLiteral("50a off")}})
                      .integer(u"dwid");

    const struct {
        const char *p1;
        QString p2;
        QList<int> expected;
    } cases[] = {
        {"bh", QString::number(a), {a}},
        {"BH", QString::number(b), {b}},
        {"bh", QStringLiteral("1024a"), {}},
        {"bh", QStringLiteral("999999"), {}},
        {"baby_name", QStringLiteral("小明"), {a, b}},
        {"baby_name", QString(), {a, b, c}},
        {"tel", QStringLiteral("5551234"), {a}},
        {"电话", QStringLiteral("5551234"), {a}},
        {"联系人", QStringLiteral("wang"), {a}}, // ASCII letters ignore case
        {"remark", QStringLiteral("50%_"), {b}}, // % and _ are plain characters
        {"remark", QStringLiteral("_"), {b}},
        {"nosuchcolumn", QStringLiteral("x"), {}},
        {"dwid) OR (1=1", QStringLiteral("x"), {}},
        {"baby_name", QStringLiteral("' OR '1'='1"), {}},
    };
    for (const auto &t : cases) {
        EXPECT_EQ(dwids(sp_query_quick(db(), QString::fromUtf8(t.p1), t.p2)), t.expected)
            << t.p1 << " = " << t.p2.toStdString();
    }
}

// The overdue node's statements and the folders' count and sums reach the indexes made for
// them (the overdue ones are partial: a condition that differs in the least from the one
// they were made on would leave them unused, and the node would read a fifth of the table
// to list its first screen). PostgreSQL is kept from scanning the table, which it would do
// for a table this small; SQLite has no statistics here, as in a studio's file.
TEST_P(ProceduresTest, TheListsStatementsReadTheIndexesMadeForThem)
{
    order(30, 9);
    order(40, 9);
    const bool sqlite = engine() == Engine::Sqlite;
    if (!sqlite) {
        db().execute(QStringLiteral("SET enable_seqscan = off"));
        db().execute(QStringLiteral("SET enable_bitmapscan = off"));
        db().execute(QStringLiteral("ANALYZE t_orders"));
    }
    const auto plan = [&](const QString &sql, const QVariantList &params) {
        QStringList lines;
        for (const Record &r :
             db().select((sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql, params))
            lines.append(r.value(sqlite ? u"detail" : u"QUERY PLAN").toString());
        return lines.join(QLatin1Char('\n'));
    };
    const Dialect &d = db().dialect();
    const struct {
        QString sql;
        QVariantList params;
        QStringList indexes;
    } cases[] = {
        {nodeStatement(d, FixedNode::Overdue, 1), {}, {QStringLiteral("ix_orders_late_design")}},
        {nodeStatement(d, FixedNode::Overdue, 2), {}, {QStringLiteral("ix_orders_late_album")}},
        {nodeTotalsStatement(d, FixedNode::Overdue),
         {},
         {QStringLiteral("ix_orders_late_design"), QStringLiteral("ix_orders_late_album")}},
        {folderTotalsStatement(engine()), {kNewOrderFolder}, {QStringLiteral("ix_orders_folder_sums")}},
        // Which of its two indexes PostgreSQL takes for a table this small is its costs' to say.
        {nodeTotalsStatement(d, FixedNode::Orders),
         {},
         sqlite ? QStringList{QStringLiteral("ix_orders_status_sums"), QStringLiteral("ix_orders_finish_sums")}
                : QStringList{}},
    };
    for (const auto &c : cases) {
        const QString shown = plan(c.sql, c.params);
        for (const QString &index : c.indexes)
            EXPECT_TRUE(shown.contains(index)) << c.sql.toStdString() << "\n" << shown.toStdString();
        // Nothing of the table is read for a count and sums: the amounts are in the index.
        if (c.sql.startsWith(QStringLiteral("SELECT count")) || c.sql.startsWith(QStringLiteral("SELECT CAST"))) {
            EXPECT_TRUE(shown.contains(sqlite ? QStringLiteral("COVERING INDEX") : QStringLiteral("Index Only Scan")))
                << shown.toStdString();
        }
    }
}

SD_INSTANTIATE_ENGINES(ProceduresTest);
