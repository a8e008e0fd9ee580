#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/ordermove.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"

#include "tests/support/testorders.h"

#include <QStringList>
#include <QTime>

#include <optional>

using namespace sd;
using namespace sd::orders;
using sd::test::newOrder;

namespace {

const QStringList kDateColumns{QStringLiteral("paishe_date"),   QStringLiteral("zhizuo_date"),
                               QStringLiteral("zhizuo_date2"),  QStringLiteral("xiangce_date"),
                               QStringLiteral("xiangce_date2"), QStringLiteral("kuaidi_date"),
                               QStringLiteral("finish_date")};

// Template folders and their codes.
constexpr MoveTarget kShooting{32, 20};
constexpr MoveTarget kFirstDesign{34, 30};
constexpr MoveTarget kRedesign{35, 33};
constexpr MoveTarget kChoosing{36, 36};
constexpr MoveTarget kDesignDone{38, 38};
constexpr MoveTarget kAlbum{39, 40};
constexpr MoveTarget kCourier{40, 50};
constexpr MoveTarget kFinished{41, 60};

class OrderMoveTest : public sd::test::EngineTest {
protected:
    // A date long before the run and a start-up clock far from the engine's, so that a
    // stamp taken from anywhere else than AppState shows.
    const QDateTime m_old = data::wallClock(QDate(2020, 3, 4), QTime(5, 6, 7));
    const QDateTime m_startUp = data::wallClock(QDate(2021, 7, 8), QTime(9, 10, 11));

    int order(int status, QVariantMap more = {})
    {
        more.insert(QStringLiteral("status"), status);
        return newOrder(db(), more);
    }
    data::Record stored(int dwid) { return *data::sp_order_select_id(db(), dwid); }
    AppState user(std::uint32_t rights = 0) const { return AppState{7, rights, m_startUp}; }

    static AskShootingDate never()
    {
        return [] {
            ADD_FAILURE() << "the shooting date was asked";
            return std::optional<QDate>();
        };
    }
};

TEST_P(OrderMoveTest, FilesTheOrderAndStampsWhatItsNewCodeStamps)
{
    struct Case {
        const char *what;
        int status;
        MoveTarget folder;
        QStringList oldDates; // set to m_old before the move, the others NULL
        QStringList stamped;  // expected at the start-up clock afterwards
    };
    const Case cases[] = {
        {"same code: only the folder changes", 30, kFirstDesign, {QStringLiteral("zhizuo_date")}, {}},
        {"30 to 33: the last design date again, the first one kept",
         30,
         kRedesign,
         {QStringLiteral("zhizuo_date"), QStringLiteral("zhizuo_date2")},
         {QStringLiteral("zhizuo_date2")}},
        {"a design code that stamps nothing", 30, kChoosing, {}, {}},
        {"into the album stage", 38, kAlbum, {}, {QStringLiteral("xiangce_date"), QStringLiteral("xiangce_date2")}},
        {"into the courier stage", 40, kCourier, {QStringLiteral("xiangce_date2")}, {QStringLiteral("kuaidi_date")}},
        {"finished: every missing date",
         10,
         kFinished,
         {},
         {QStringLiteral("paishe_date"), QStringLiteral("zhizuo_date"), QStringLiteral("xiangce_date"),
          QStringLiteral("finish_date")}},
        {"finished: dates already set stay",
         50,
         kFinished,
         {QStringLiteral("paishe_date"), QStringLiteral("xiangce_date"), QStringLiteral("xiangce_date2"),
          QStringLiteral("kuaidi_date")},
         {QStringLiteral("zhizuo_date"), QStringLiteral("finish_date")}},
    };
    OrderResultSet orders(db());
    // One start-up state for all of them: every order moved in a run carries the same stamp.
    const AppState state = user();
    for (const Case &c : cases) {
        QVariantMap dates;
        for (const QString &column : c.oldDates)
            dates.insert(column, m_old);
        const int dwid = order(c.status, dates);

        ASSERT_TRUE(moveOrderToFolder(orders, dwid, c.folder, state, never())) << c.what;
        const data::Record after = stored(dwid);
        EXPECT_EQ(after.integer(u"folder_dwid"), c.folder.dwid) << c.what;
        EXPECT_EQ(after.integer(u"status"), c.folder.status) << c.what;
        for (const QString &column : kDateColumns) {
            std::optional<QDateTime> expected;
            if (c.stamped.contains(column))
                expected = m_startUp;
            else if (c.oldDates.contains(column))
                expected = m_old;
            EXPECT_EQ(after.date(column), expected) << c.what << ": " << column.toStdString();
        }
    }
}

TEST_P(OrderMoveTest, AsksTheShootingDateOnlyWhenEnteringShootingWithoutOne)
{
    struct Case {
        const char *what;
        int status;
        bool hasShootingDate;
        bool asked;
        std::optional<ShootingAnswer> answer; // nullopt: the user cancels
        std::optional<QDateTime> expected;
    };
    const QDate leapDay(2024, 2, 29);
    const Case cases[] = {
        {"answered: that day at midnight", 10, false, true, leapDay, data::wallClock(leapDay)},
        {"answered with a time: that day at that time", 10, false, true, ShootingAnswer(leapDay, QTime(15, 30)),
         data::wallClock(leapDay, QTime(15, 30))},
        {"cancelled: still moved, the date stays NULL", 10, false, true, std::nullopt, std::nullopt},
        {"a shooting date already set", 10, true, false, leapDay, m_old},
        {"already in the shooting stage", 20, false, false, leapDay, std::nullopt},
    };
    OrderResultSet orders(db());
    for (const Case &c : cases) {
        QVariantMap dates;
        if (c.hasShootingDate)
            dates.insert(QStringLiteral("paishe_date"), m_old);
        const int dwid = order(c.status, dates);
        int asked = 0;
        const AskShootingDate ask = [&] {
            ++asked;
            return c.answer;
        };

        ASSERT_TRUE(moveOrderToFolder(orders, dwid, kShooting, user(), ask)) << c.what;
        EXPECT_EQ(asked, c.asked ? 1 : 0) << c.what;
        const data::Record after = stored(dwid);
        EXPECT_EQ(after.integer(u"folder_dwid"), kShooting.dwid) << c.what;
        EXPECT_EQ(after.integer(u"status"), kShooting.status) << c.what;
        EXPECT_EQ(after.date(u"paishe_date"), c.expected) << c.what;
    }
}

TEST_P(OrderMoveTest, FinalOrdersMoveOnlyWithTheRightToModifyThem)
{
    struct Case {
        int status;
        std::uint32_t rights;
        bool moves;
    };
    const Case cases[] = {
        {60, kAllRights & ~RightModifyFinal, false},
        {75, 0, false},
        {60, RightModifyFinal, true},
        {59, 0, true},
    };
    OrderResultSet orders(db());
    for (const Case &c : cases) {
        const int dwid = order(c.status);
        EXPECT_EQ(moveOrderToFolder(orders, dwid, kDesignDone, user(c.rights), never()), c.moves) << c.status;
        const data::Record after = stored(dwid);
        EXPECT_EQ(after.integer(u"folder_dwid"), c.moves ? kDesignDone.dwid : data::kNewOrderFolder) << c.status;
        EXPECT_EQ(after.integer(u"status"), c.moves ? kDesignDone.status : c.status) << c.status;
        EXPECT_FALSE(after.date(u"zhizuo_date").has_value()) << c.status;
    }
}

TEST_P(OrderMoveTest, AnOrderThatNoLongerExistsFails)
{
    OrderResultSet orders(db());
    const int dwid = order(10);
    ASSERT_TRUE(db().remove(data::ordersTable(), stored(dwid)));
    EXPECT_FALSE(moveOrderToFolder(orders, dwid, kShooting, user(), never()));
    EXPECT_FALSE(orders.hasCurrent());
}

TEST_P(OrderMoveTest, APostRefusedBecauseAnotherWorkstationChangedTheOrderFailsQuietly)
{
    // The date question is the moment between fetch and post; the other workstation acts
    // while it is open.
    std::unique_ptr<data::Database> second = openSecond();
    const auto setShootingDate = [&](int dwid) {
        data::EditRow row = data::EditRow::edit(data::ordersTable(), *data::sp_order_select_id(*second, dwid));
        row.set(u"paishe_date", m_old);
        second->post(row);
    };
    const auto remove = [&](int dwid) {
        second->remove(data::ordersTable(), *data::sp_order_select_id(*second, dwid));
    };
    struct Case {
        const char *what;
        std::function<void(int)> meanwhile;
        bool remains;
    };
    const Case cases[] = {
        {"the shooting date was entered elsewhere", setShootingDate, true},
        {"the order was deleted", remove, false},
    };
    OrderResultSet orders(db());
    for (const Case &c : cases) {
        const int dwid = order(10);
        const AskShootingDate ask = [&] {
            c.meanwhile(dwid);
            return std::optional<QDate>(QDate(2024, 5, 1));
        };
        bool moved = true;
        EXPECT_NO_THROW(moved = moveOrderToFolder(orders, dwid, kShooting, user(), ask)) << c.what;
        EXPECT_FALSE(moved) << c.what;
        const std::optional<data::Record> after = data::sp_order_select_id(db(), dwid);
        ASSERT_EQ(after.has_value(), c.remains) << c.what;
        if (!after)
            continue;
        // The other workstation's change stands and the move wrote nothing.
        EXPECT_EQ(after->integer(u"folder_dwid"), data::kNewOrderFolder) << c.what;
        EXPECT_EQ(after->integer(u"status"), 10) << c.what;
        EXPECT_EQ(after->date(u"paishe_date"), m_old) << c.what;
    }
}

SD_INSTANTIATE_ENGINES(OrderMoveTest);

} // namespace
