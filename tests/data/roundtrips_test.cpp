#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/procedures.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <QList>

#include <functional>

using namespace sd;
using namespace sd::data;
using sd::test::dwids;
using sd::test::newOrder;

namespace {

class RoundTripTest : public sd::test::EngineTest {
protected:
    // The statements `act` sent, whether or not it threw.
    std::uint64_t tripsOf(const std::function<void()> &act)
    {
        const std::uint64_t before = db().roundTrips();
        try {
            act();
        } catch (const DatabaseError &) {
        }
        return db().roundTrips() - before;
    }
};

TEST_P(RoundTripTest, EveryStatementSentCountsOneAndNothingElseCounts)
{
    const int order = newOrder(db(), {{QStringLiteral("status"), 10}});
    const Record before = *sp_order_select_id(db(), order);
    const Record spare = *sp_order_select_id(db(), newOrder(db(), {}));
    struct Case {
        const char *what;
        std::function<void()> act;
        std::uint64_t trips;
    };
    const Case cases[] = {
        {"a select", [&] { db().select(QStringLiteral("SELECT dwid FROM t_orders")); }, 1},
        {"an execute with parameters",
         [&] {
             db().execute(QStringLiteral("UPDATE t_orders SET tel = ? WHERE dwid = ?"), {QStringLiteral("1"), order});
         },
         1},
        {"an execute without", [&] { db().execute(QStringLiteral("UPDATE t_orders SET tel = NULL")); }, 1},
        {"a statement the engine refuses", [&] { db().select(QStringLiteral("SELECT nothing FROM nowhere")); }, 1},
        {"the server's clock", [&] { db().serverNow(); }, 1},
        {"a post of a change",
         [&] {
             EditRow row = EditRow::edit(ordersTable(), before);
             row.set(u"tel", QStringLiteral("2"));
             db().post(row);
         },
         1},
        {"a post of a new row", [&] { newOrder(db(), {}); }, 1},
        {"a post without a change: nothing to send", [&] { db().post(EditRow::edit(ordersTable(), before)); }, 0},
        {"a post of a text too long: refused before sending",
         [&] {
             EditRow row = EditRow::edit(ordersTable(), before);
             row.set(u"tel", QString(200, QLatin1Char('9')));
             db().post(row);
         },
         0},
        {"a removal", [&] { db().remove(ordersTable(), spare); }, 1},
        {"a transaction",
         [&] {
             db().beginTransaction();
             db().execute(QStringLiteral("UPDATE t_orders SET tel = NULL"));
             db().commit();
         },
         3},
        {"a transaction given up",
         [&] {
             db().beginTransaction();
             db().rollback();
         },
         2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tripsOf(c.act), c.trips) << c.what;

    // A closed connection sends nothing.
    db().close();
    EXPECT_EQ(tripsOf([&] { db().select(QStringLiteral("SELECT 1")); }), 0u);
}

TEST_P(RoundTripTest, ManyOrdersAreReadInOneStatementWhateverTheirNumber)
{
    QList<int> all;
    for (int i = 0; i < 300; ++i)
        all.append(newOrder(db(), {}));
    const int gone = all.at(1);
    ASSERT_TRUE(db().remove(ordersTable(), *sp_order_select_id(db(), gone)));

    struct Case {
        const char *what;
        QList<int> asked;
        QList<int> found;
    };
    const Case cases[] = {
        {"none", {}, {}},
        {"three, one of them gone, out of order, one twice",
         {all.at(5), gone, all.at(0), all.at(5)},
         {all.at(0), all.at(5)}},
        {"three hundred, newest first", QList<int>(all.rbegin(), all.rend()), all.mid(0, 1) + all.mid(2)},
    };
    for (const Case &c : cases) {
        RecordList rows;
        const std::uint64_t trips = tripsOf([&] { rows = sp_order_select_ids(db(), c.asked); });
        EXPECT_EQ(trips, c.asked.isEmpty() ? 0u : 1u) << c.what;
        EXPECT_EQ(dwids(rows), c.found) << c.what;
    }
    // The rows are whole orders, typed as a single order's read has them.
    const RecordList some = sp_order_select_ids(db(), {all.at(7)});
    ASSERT_EQ(some.size(), 1);
    EXPECT_EQ(some.front().values(), sp_order_select_id(db(), all.at(7))->values());
}

SD_INSTANTIATE_ENGINES(RoundTripTest);

} // namespace
