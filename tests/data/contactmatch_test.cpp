#include "studiodesk/data/contactmatch.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <QDateTime>

using namespace sd;
using namespace sd::data;
using sd::test::dwids;
using sd::test::newOrder;

namespace {

class ContactMatchTest : public sd::test::EngineTest {
protected:
    int order(const QString &tel, const QString &qq, const QDateTime &submitted)
    {
        return newOrder(db(), {{QStringLiteral("tel"), tel},
                               {QStringLiteral("QQ"), qq},
                               {QStringLiteral("submit_date"), submitted},
                               {QStringLiteral("link_man"), QStringLiteral("汤思远")}});
    }
};

struct KeyCase {
    const char16_t *written;
    const char16_t *key;
};

// The forms people write numbers in, each with what is left of it to compare.
constexpr KeyCase kKeys[] = {
    {u"021-6123 4567", u"02161234567"},
    {u" 138 1234-5678 ", u"13812345678"},
    {u"021\u30006123\uFF0D4567", u"02161234567"}, // full-width space and hyphen
    {u"--  --", u""},
    {u"(021)61234567", u"(021)61234567"}, // brackets are not separators
    {u"138_1234", u"138_1234"},
    {u"王 芳-家", u"王芳家"},
};

} // namespace

TEST_P(ContactMatchTest, TheDatabaseExpressionTakesOutWhatTheKeyTakesOut)
{
    for (const KeyCase &c : kKeys) {
        const QString written = QString::fromUtf16(c.written);
        EXPECT_EQ(contactKey(written), QString::fromUtf16(c.key)) << written.toStdString();
        const RecordList rows =
            db().select(QStringLiteral("SELECT %1 AS k").arg(contactKeyExpression(u"?")), {written});
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.front().text(u"k"), QString::fromUtf16(c.key)) << written.toStdString();
    }
}

TEST_P(ContactMatchTest, NumbersMatchWhateverSpacesAndDashesTheyWereWrittenWith)
{
    const QDateTime day(QDate(2026, 5, 2), QTime(10, 0));
    const int landline = order(QStringLiteral("021-6123 4567"), {}, day.addDays(-300));
    const int sameLandline = order(QStringLiteral("02161234567"), {}, day);
    const int byQq = order(QStringLiteral("13900000000"), QStringLiteral("8877 66"), day.addDays(-10));
    order(QStringLiteral("021-6123 4568"), QStringLiteral("887767"), day.addDays(-5)); // neither
    order({}, {}, day.addDays(-1));                                                    // no numbers at all

    EXPECT_EQ(dwids(ordersByContactKey(db(), contactKey(u"021 6123-4567"), {})), (QList<int>{sameLandline, landline}));
    EXPECT_EQ(dwids(ordersByContactKey(db(), {}, contactKey(u"887766"))), QList<int>{byQq});
    // Either number finds the family, newest first, each order once.
    EXPECT_EQ(dwids(ordersByContactKey(db(), contactKey(u"02161234567"), contactKey(u"887766"))),
              (QList<int>{sameLandline, byQq, landline}));
    // An empty key never finds the orders that have no number.
    EXPECT_TRUE(ordersByContactKey(db(), {}, {}).isEmpty());
    EXPECT_EQ(dwids(ordersByContactKey(db(), contactKey(u"887766"), {})), QList<int>{});
}

TEST_P(ContactMatchTest, OrdersOfTheSameSecondComeHigherNumberFirstWithTheirContactColumns)
{
    const QDateTime day(QDate(2026, 5, 2), QTime(10, 0));
    const int first = order(QStringLiteral("13812345678"), {}, day);
    const int second = order(QStringLiteral("138-1234-5678"), {}, day);
    const RecordList rows = ordersByContactKey(db(), QStringLiteral("13812345678"), {});
    EXPECT_EQ(dwids(rows), (QList<int>{second, first}));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.front().date(u"submit_date"), day);
    EXPECT_EQ(rows.front().text(u"link_man"), QStringLiteral("汤思远"));
    EXPECT_EQ(rows.front().text(u"tel"), QStringLiteral("138-1234-5678"));
}

TEST_P(ContactMatchTest, TheLookupReadsTheIndexOfItsOwnExpression)
{
    // Without the index each lookup reads every order: the plan must name it.
    const QString lookup =
        QStringLiteral("SELECT dwid FROM t_orders WHERE %1 = '13812345678'").arg(contactKeyExpression(u"tel"));
    QString plan;
    if (engine() == Engine::Sqlite) {
        for (const Record &r : db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + lookup))
            plan += r.text(u"detail") + QLatin1Char('\n');
    } else {
        // A table this small is read whole when the planner may; forbidding that shows
        // whether the index can serve the lookup at all. EXPLAIN cannot be prepared, so a
        // function of the session runs it.
        db().execute(QStringLiteral("SET enable_seqscan = off"));
        db().execute(QStringLiteral("CREATE FUNCTION pg_temp.sd_plan(q text) RETURNS SETOF text LANGUAGE plpgsql"
                                    " AS $$ BEGIN RETURN QUERY EXECUTE 'EXPLAIN ' || q; END $$"));
        for (const Record &r : db().select(QStringLiteral("SELECT * FROM pg_temp.sd_plan(?) AS p"), {lookup}))
            plan += r.text(u"p") + QLatin1Char('\n');
        db().execute(QStringLiteral("RESET enable_seqscan"));
    }
    EXPECT_TRUE(plan.contains(QStringLiteral("ix_orders_tel_key"))) << plan.toStdString();
}

SD_INSTANTIATE_ENGINES(ContactMatchTest);
