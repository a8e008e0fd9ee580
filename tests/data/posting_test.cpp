#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

using namespace sd;
using namespace sd::data;
using sd::test::insertOrder;

namespace {

class PostingTest : public sd::test::EngineTest {
protected:
    Record fetch(Database &on, int id)
    {
        const auto r = sp_order_select_id(on, id);
        EXPECT_TRUE(r);
        return r.value_or(Record());
    }

    static DatabaseError::Kind postError(Database &on, const EditRow &row)
    {
        try {
            on.post(row);
        } catch (const DatabaseError &e) {
            return e.kind();
        }
        ADD_FAILURE() << "the post went through";
        return DatabaseError::Kind::Statement;
    }
};

} // namespace

TEST_P(PostingTest, OnlyChangedColumnsAreWritten)
{
    const int id = insertOrder(db(), {{QStringLiteral("link_man"), QStringLiteral("张三")},
                                      {QStringLiteral("tel"), QStringLiteral("1")}})
                       .integer(u"dwid");
    EditRow row = EditRow::edit(ordersTable(), fetch(db(), id));
    row.set(u"link_man", QStringLiteral("张三")); // the value it already has: no change
    EXPECT_FALSE(row.hasChanges());
    row.set(u"tel", QStringLiteral("2"));
    row.set(u"paishe_date", QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    row.set(u"jiage", test::money("899.00"));
    ASSERT_EQ(row.changes().size(), 3);
    const Record after = db().post(row);
    EXPECT_EQ(after.text(u"tel"), QStringLiteral("2"));
    EXPECT_EQ(after.money(u"jiage").fen(), 89900);
    EXPECT_EQ(fetch(db(), id).values(), after.values());

    // Setting a column to NULL, and checking against a NULL as read, both work.
    EditRow clear = EditRow::edit(ordersTable(), after);
    clear.set(u"paishe_date", QVariant());
    clear.set(u"birthday", QDateTime(QDate(2024, 1, 2), QTime(0, 0))); // was NULL
    const Record cleared = db().post(clear);
    EXPECT_FALSE(cleared.date(u"paishe_date"));
    EXPECT_TRUE(cleared.date(u"birthday"));
}

TEST_P(PostingTest, ConflictingChangesFromTwoWorkstations)
{
    const int id = insertOrder(db(), {{QStringLiteral("link_man"), QStringLiteral("张三")},
                                      {QStringLiteral("tel"), QStringLiteral("111")},
                                      {QStringLiteral("jiage"), test::money("100.00")}})
                       .integer(u"dwid");
    auto other = openSecond();
    EditRow mine = EditRow::edit(ordersTable(), fetch(db(), id));
    EditRow theirs = EditRow::edit(ordersTable(), fetch(*other, id));
    EditRow theirsTel = theirs;

    mine.set(u"link_man", QStringLiteral("李四"));
    mine.set(u"jiage", test::money("120.00"));
    db().post(mine);

    // The same column changed meanwhile: refused, and nothing of it is written.
    theirs.set(u"link_man", QStringLiteral("王五"));
    theirs.set(u"remark", QStringLiteral("不应保存"));
    EXPECT_EQ(postError(*other, theirs), DatabaseError::Kind::Conflict);
    Record now = fetch(db(), id);
    EXPECT_EQ(now.text(u"link_man"), QStringLiteral("李四"));
    EXPECT_EQ(now.text(u"remark"), QString());

    // A different column: both changes survive.
    theirsTel.set(u"tel", QStringLiteral("222"));
    other->post(theirsTel);
    now = fetch(db(), id);
    EXPECT_EQ(now.text(u"link_man"), QStringLiteral("李四"));
    EXPECT_EQ(now.money(u"jiage").fen(), 12000);
    EXPECT_EQ(now.text(u"tel"), QStringLiteral("222"));

    // A row deleted elsewhere cannot be posted.
    EditRow stale = EditRow::edit(ordersTable(), now);
    other->execute(QStringLiteral("DELETE FROM t_orders WHERE dwid = ?"), {id});
    stale.set(u"tel", QStringLiteral("333"));
    EXPECT_EQ(postError(db(), stale), DatabaseError::Kind::Conflict);
    EXPECT_FALSE(sp_order_select_id(db(), id));
}

TEST_P(PostingTest, TextsLongerThanTheColumnAreRefusedWithNothingWritten)
{
    const QString fits = QString(25, QChar(0x5B9D));    // 25 × 宝 = 50 GBK bytes
    const QString tooLong = QString(26, QChar(0x5B9D)); // 52 bytes
    const int id = insertOrder(db(), {{QStringLiteral("link_man"), fits}}).integer(u"dwid");
    EXPECT_EQ(fetch(db(), id).text(u"link_man"), fits);

    EditRow row = EditRow::edit(ordersTable(), fetch(db(), id));
    row.set(u"tel", QStringLiteral("12345"));
    row.set(u"link_man", tooLong);
    try {
        db().post(row);
        ADD_FAILURE() << "a 52-byte contact was stored";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.kind(), DatabaseError::Kind::TooLong);
        EXPECT_TRUE(e.message().contains(QStringLiteral("联系人"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("50"))) << e.message().toStdString();
    }
    EXPECT_EQ(fetch(db(), id).text(u"tel"), QString());

    const int before = int(db().select(QStringLiteral("SELECT dwid FROM t_orders")).size());
    EditRow add = EditRow::append(ordersTable());
    add.set(u"remark", QString(301, QLatin1Char('x')));
    EXPECT_EQ(postError(db(), add), DatabaseError::Kind::TooLong);
    EXPECT_EQ(int(db().select(QStringLiteral("SELECT dwid FROM t_orders")).size()), before);
}

SD_INSTANTIATE_ENGINES(PostingTest);
