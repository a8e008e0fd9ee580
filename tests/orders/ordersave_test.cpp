// The save of an edited order against the row it was read from, with a second connection
// to the same database as the other workstation.
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/ordereditrecord.h"
#include "studiodesk/orders/ordersave.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <functional>
#include <memory>

using namespace sd;
using namespace sd::orders;
using sd::test::amount;
using sd::test::money;
using Outcome = OrderPost::Outcome;

namespace {

class OrderSaveTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_other = openSecond();
    }

    // An order as both workstations read it; each case edits one of its own.
    void addOrder()
    {
        m_dwid = test::newOrder(db(), {{QStringLiteral("link_man"), QStringLiteral("王芳")},
                                       {QStringLiteral("tel"), QStringLiteral("111")},
                                       {QStringLiteral("address"), QStringLiteral("旧地址")},
                                       {QStringLiteral("baby_name"), QStringLiteral("小雨")},
                                       {QStringLiteral("remark"), QStringLiteral("旧要求")},
                                       {QStringLiteral("birthday"), data::wallClock(QDate(2023, 6, 1))},
                                       {QStringLiteral("jiage"), money("100.00")},
                                       {QStringLiteral("zhizuo_dwid"), 1}});
    }

    data::Record stored() { return *data::sp_order_select_id(db(), m_dwid); }
    // The other workstation reads the order and writes `values` into it.
    void writeElsewhere(const QVariantMap &values)
    {
        data::EditRow row = data::EditRow::edit(data::ordersTable(), *data::sp_order_select_id(*m_other, m_dwid));
        for (auto it = values.begin(); it != values.end(); ++it)
            row.set(it.key(), it.value());
        m_other->post(row);
    }
    void deleteElsewhere() { m_other->execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {m_dwid}); }
    int orderCount() { return db().select(QStringLiteral("SELECT count(*) AS n FROM t_orders")).front().integer(u"n"); }
    // The stored order holds each of `values`.
    void expectStored(const QVariantMap &values)
    {
        const data::Record now = stored();
        for (auto it = values.begin(); it != values.end(); ++it) {
            const QVariant v = now.value(it.key());
            if (it.value().metaType() == QMetaType::fromType<Money>())
                EXPECT_EQ(now.money(it.key()), it.value().value<Money>()) << it.key().toStdString();
            else
                EXPECT_EQ(v, it.value()) << it.key().toStdString();
        }
    }

    std::unique_ptr<data::Database> m_other;
    int m_dwid = 0;
};

struct SaveCase {
    const char *name;
    std::function<void(OrderEditRecord &)> mine; // what this editor changes
    QVariantMap theirs;                          // what the other workstation wrote meanwhile
    Outcome outcome;
    QStringList conflicts;
    QStringList theirChanges;
    QVariantMap storedAfter; // the order once the save returned
};

TEST_P(OrderSaveTest, ASaveAfterAnotherWorkstationsWriteMergesOrReportsTheFieldsBothChanged)
{
    const QDateTime june2 = data::wallClock(QDate(2023, 6, 2));
    const QDateTime june3 = data::wallClock(QDate(2023, 6, 3));
    const SaveCase cases[] = {
        {"DifferentFieldsMerge",
         [](OrderEditRecord &r) { r.tel = QStringLiteral("222"); },
         {{QStringLiteral("address"), QStringLiteral("新地址")}},
         Outcome::Saved,
         {},
         {},
         {{QStringLiteral("tel"), QStringLiteral("222")}, {QStringLiteral("address"), QStringLiteral("新地址")}}},
        // Nothing of this editor is written, not even the field only it changed.
        {"SameFieldConflicts",
         [](OrderEditRecord &r) {
             r.tel = QStringLiteral("222");
             r.baby_name = QStringLiteral("小明");
         },
         {{QStringLiteral("tel"), QStringLiteral("333")}, {QStringLiteral("address"), QStringLiteral("新地址")}},
         Outcome::Conflict,
         {QStringLiteral("tel")},
         {QStringLiteral("address")},
         {{QStringLiteral("tel"), QStringLiteral("333")},
          {QStringLiteral("baby_name"), QStringLiteral("小雨")},
          {QStringLiteral("address"), QStringLiteral("新地址")}}},
        {"EveryKindOfColumnConflicts",
         [&](OrderEditRecord &r) {
             r.remark = QStringLiteral("这里的要求");
             r.birthday = june2;
             r.jiage = amount("120.00");
             r.zhizuo_dwid = 3;
         },
         {{QStringLiteral("remark"), QStringLiteral("那边的要求")},
          {QStringLiteral("birthday"), june3},
          {QStringLiteral("jiage"), money("130.00")},
          {QStringLiteral("zhizuo_dwid"), 2}},
         Outcome::Conflict,
         {QStringLiteral("remark"), QStringLiteral("birthday"), QStringLiteral("jiage"), QStringLiteral("zhizuo_dwid")},
         {},
         {{QStringLiteral("remark"), QStringLiteral("那边的要求")},
          {QStringLiteral("birthday"), june3},
          {QStringLiteral("jiage"), money("130.00")},
          {QStringLiteral("zhizuo_dwid"), 2}}},
        // Both typed the same number: nothing to decide, and the rest of the edit is saved.
        {"SameFieldSameValueSaves",
         [](OrderEditRecord &r) {
             r.tel = QStringLiteral("333");
             r.baby_name = QStringLiteral("小明");
         },
         {{QStringLiteral("tel"), QStringLiteral("333")}, {QStringLiteral("address"), QStringLiteral("新地址")}},
         Outcome::Saved,
         {},
         {},
         {{QStringLiteral("tel"), QStringLiteral("333")},
          {QStringLiteral("baby_name"), QStringLiteral("小明")},
          {QStringLiteral("address"), QStringLiteral("新地址")}}},
        // A move elsewhere touches no column of the editor.
        {"AMoveElsewhereStays",
         [](OrderEditRecord &r) { r.tel = QStringLiteral("222"); },
         {{QStringLiteral("folder_dwid"), 32}, {QStringLiteral("status"), 20}},
         Outcome::Saved,
         {},
         {},
         {{QStringLiteral("tel"), QStringLiteral("222")},
          {QStringLiteral("folder_dwid"), 32},
          {QStringLiteral("status"), 20}}},
        // OK without a change reads the order as the other workstation left it.
        {"NoChangeReadsTheirRow",
         [](OrderEditRecord &) {},
         {{QStringLiteral("tel"), QStringLiteral("333")}},
         Outcome::Saved,
         {},
         {},
         {{QStringLiteral("tel"), QStringLiteral("333")}}},
    };
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        addOrder();
        const data::Record read = stored();
        OrderSave save(db(), read);
        OrderEditRecord record = editRecordFromOrder(read);
        c.mine(record);
        writeElsewhere(c.theirs);
        const data::Record afterTheirs = stored();

        const OrderSave::Result result = save.save(record);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.conflicts, c.conflicts);
        EXPECT_EQ(result.theirChanges, c.theirChanges);
        expectStored(c.storedAfter);
        // What the editor shows from now on is the row the database holds.
        EXPECT_EQ(result.row.values(), stored().values());
        EXPECT_EQ(save.base().values(), stored().values());
        if (c.outcome == Outcome::Conflict) {
            EXPECT_EQ(stored().values(), afterTheirs.values());
            EXPECT_EQ(result.theirs, editRecordFromOrder(afterTheirs));
            // The editor keeps every field it changed, and takes the others from the row.
            OrderEditRecord merged = result.theirs;
            c.mine(merged);
            EXPECT_EQ(result.merged, merged);
        }
    }
}

TEST_P(OrderSaveTest, SavingAgainAfterAConflictWritesTheFieldsOverTheRowAsStoredNow)
{
    struct RetryCase {
        const char *name;
        bool takeTheirs; // the user took the other workstation's value of the field both changed
        QString tel;     // stored in the end
    };
    const RetryCase cases[] = {
        {"KeepsMine", false, QStringLiteral("222")},
        {"TakesTheirs", true, QStringLiteral("444")},
    };
    for (const RetryCase &c : cases) {
        SCOPED_TRACE(c.name);
        addOrder();
        OrderSave save(db(), stored());
        OrderEditRecord record = editRecordFromOrder(stored());
        record.tel = QStringLiteral("222");
        record.baby_name = QStringLiteral("小明");
        writeElsewhere({{QStringLiteral("tel"), QStringLiteral("333")}});
        ASSERT_EQ(save.save(record).outcome, Outcome::Conflict);

        // The other workstation writes again, the same field and one this editor left alone:
        // the second OK meets a conflict of its own, with the newer value.
        writeElsewhere(
            {{QStringLiteral("tel"), QStringLiteral("444")}, {QStringLiteral("address"), QStringLiteral("新地址")}});
        const OrderSave::Result second = save.save(record);
        ASSERT_EQ(second.outcome, Outcome::Conflict);
        EXPECT_EQ(second.conflicts, QStringList{QStringLiteral("tel")});
        EXPECT_EQ(second.theirs.tel, QStringLiteral("444"));
        EXPECT_EQ(second.theirChanges, QStringList{QStringLiteral("address")});
        EXPECT_EQ(second.merged.address, QStringLiteral("新地址"));

        OrderEditRecord again = second.merged;
        if (c.takeTheirs)
            copyEditedColumn(second.theirs, again, u"tel");
        const OrderSave::Result third = save.save(again);
        ASSERT_EQ(third.outcome, Outcome::Saved);
        expectStored({{QStringLiteral("tel"), c.tel},
                      {QStringLiteral("baby_name"), QStringLiteral("小明")},
                      {QStringLiteral("address"), QStringLiteral("新地址")}});
        EXPECT_EQ(third.row.values(), stored().values());
    }
}

TEST_P(OrderSaveTest, AnOrderDeletedElsewhereIsReportedAndNeverCreated)
{
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        addOrder();
        OrderSave save(db(), stored());
        OrderEditRecord record = editRecordFromOrder(stored());
        if (changed)
            record.tel = QStringLiteral("222");
        const int count = orderCount();
        deleteElsewhere();

        for (int attempt = 0; attempt < 2; ++attempt) {
            const OrderSave::Result result = save.save(record);
            EXPECT_EQ(result.outcome, Outcome::Deleted) << attempt;
            EXPECT_TRUE(result.row.isEmpty());
            EXPECT_TRUE(save.deleted());
        }
        EXPECT_EQ(orderCount(), count - 1);
        EXPECT_FALSE(data::sp_order_select_id(db(), m_dwid));
    }
}

TEST_P(OrderSaveTest, OtherDatabaseErrorsAreNoOutcome)
{
    addOrder();
    OrderSave save(db(), stored());
    OrderEditRecord record = editRecordFromOrder(stored());
    record.baby_name = QString(26, QChar(0x5B9D)); // 52 GBK bytes in a column of 50
    writeElsewhere({{QStringLiteral("baby_name"), QStringLiteral("小明")}});
    try {
        save.save(record);
        ADD_FAILURE() << "a text too long was saved";
    } catch (const data::DatabaseError &e) {
        EXPECT_EQ(e.kind(), data::DatabaseError::Kind::TooLong);
    }
    EXPECT_EQ(stored().text(u"baby_name"), QStringLiteral("小明"));

    // A lost connection, too, goes to the error handler as before.
    db().close();
    record.baby_name = QStringLiteral("小雨");
    try {
        save.save(record);
        ADD_FAILURE() << "a save without a connection succeeded";
    } catch (const data::DatabaseError &e) {
        EXPECT_TRUE(e.isConnectionLost());
    }
}

SD_INSTANTIATE_ENGINES(OrderSaveTest);

} // namespace
