#include "studiodesk/core/rights.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/ordermove.h"
#include "tests/orders/ordertestutil.h"
#include "tests/support/enginefixture.h"
#include "tests/support/testorders.h"

#include <QDebug>
#include <QTime>

#include <optional>
#include <utility>

using namespace sd;
using namespace sd::orders;
using sd::test::newOrder;

namespace {

// Template folders and their codes.
constexpr MoveTarget kShooting{32, 20};
constexpr MoveTarget kFirstDesign{34, 30};
constexpr MoveTarget kRedesign{35, 33};
constexpr MoveTarget kDesignDone{38, 38};
constexpr MoveTarget kAlbum{39, 40};
constexpr MoveTarget kCourier{40, 50};
constexpr MoveTarget kFinished{41, 60};

// Moving several orders at once against moving them one after the other.
class OrderMovesTest : public sd::test::EngineTest {
protected:
    const QDateTime m_old = data::wallClock(QDate(2020, 3, 4), QTime(5, 6, 7));
    const QDateTime m_startUp = data::wallClock(QDate(2021, 7, 8), QTime(9, 10, 11));
    const AppState m_user{7, kAllRights & ~RightModifyFinal, m_startUp};

    int order(int status, QVariantMap more = {})
    {
        more.insert(QStringLiteral("status"), status);
        return newOrder(db(), more);
    }
    data::Record stored(int dwid) { return *data::sp_order_select_id(db(), dwid); }
    // Every column but the number and the moment it was made, readable in a failure.
    static QStringList contents(const data::Record &r)
    {
        QStringList out;
        const QStringList names = r.columns().names();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i) == QStringLiteral("dwid") || names.at(i) == QStringLiteral("submit_date"))
                continue;
            QString value;
            QDebug(&value) << r.values().at(i);
            out.append(names.at(i) + QLatin1Char('=') + value);
        }
        return out;
    }
    // Orders of many codes, some with stage dates, one of them final, one deleted: their
    // numbers as a drag would list them, the first one twice.
    QList<int> mixedOrders()
    {
        QList<int> dwids;
        for (const int status : {10, 20, 30, 33, 38, 40, 50, 60, 59}) {
            dwids.append(order(status));
            dwids.append(order(status, {{QStringLiteral("paishe_date"), m_old},
                                        {QStringLiteral("zhizuo_date"), m_old},
                                        {QStringLiteral("xiangce_date2"), m_old}}));
        }
        const int gone = order(10);
        db().remove(data::ordersTable(), stored(gone));
        dwids.insert(3, gone);
        dwids.append(dwids.front());
        return dwids;
    }
};

TEST_P(OrderMovesTest, ManyOrdersMoveExactlyAsEachMovedOnItsOwn)
{
    for (const MoveTarget &folder : {kShooting, kFirstDesign, kRedesign, kDesignDone, kAlbum, kCourier, kFinished}) {
        const QList<int> alone = mixedOrders();
        const QList<int> together = mixedOrders();
        // The same answers in the same turn: a day, then a cancel, then a day of no date.
        const auto answers = [](int &turn) {
            return [&turn]() -> std::optional<QDate> {
                switch (turn++ % 3) {
                case 0:
                    return QDate(2024, 2, 29);
                case 1:
                    return std::nullopt;
                default:
                    return QDate();
                }
            };
        };
        int aloneTurn = 0;
        int togetherTurn = 0;
        OrderResultSet aloneOrders(db());
        QList<bool> aloneMoved;
        for (const int dwid : alone)
            aloneMoved.append(moveOrderToFolder(aloneOrders, dwid, folder, m_user, answers(aloneTurn)));

        OrderResultSet orders(db());
        QList<std::pair<qsizetype, bool>> heard;
        const QList<bool> moved =
            moveOrdersToFolder(orders, together, folder, m_user, answers(togetherTurn), [&](qsizetype i, bool m) {
                heard.append({i, m});
            });

        const int code = folder.status;
        EXPECT_EQ(moved, aloneMoved) << code;
        EXPECT_EQ(togetherTurn, aloneTurn) << code;
        ASSERT_EQ(heard.size(), moved.size()) << code;
        for (qsizetype i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard.at(i).first, i) << code;
            EXPECT_EQ(heard.at(i).second, moved.at(i)) << code;
        }
        for (qsizetype i = 0; i < alone.size(); ++i) {
            const std::optional<data::Record> a = data::sp_order_select_id(db(), alone.at(i));
            const std::optional<data::Record> t = data::sp_order_select_id(db(), together.at(i));
            ASSERT_EQ(a.has_value(), t.has_value()) << code << " #" << i;
            if (a) {
                EXPECT_EQ(contents(*t), contents(*a)) << code << " #" << i;
            }
        }
        // Left on the last order as it was read, as a move one at a time leaves it.
        ASSERT_EQ(orders.hasCurrent(), aloneOrders.hasCurrent()) << code;
        EXPECT_EQ(orders.current().integer(u"dwid"), together.back()) << code;
        EXPECT_EQ(contents(orders.current()), contents(aloneOrders.current())) << code;
    }
}

TEST_P(OrderMovesTest, AMoveSendsOneStatementPerOrderAndOneMoreWhateverTheirNumber)
{
    for (const int count : {4, 40}) {
        QList<int> dwids;
        for (int i = 0; i < count; ++i)
            dwids.append(order(i % 4 == 0 ? 60 : 30 + i % 9));
        const std::uint64_t before = db().roundTrips();
        OrderResultSet orders(db());
        const QList<bool> moved = moveOrdersToFolder(orders, dwids, kDesignDone, m_user, {});
        const std::uint64_t trips = db().roundTrips() - before;
        EXPECT_LE(trips, static_cast<std::uint64_t>(count + 3)) << count;
        EXPECT_EQ(moved.count(true), count - count / 4) << count;
        for (qsizetype i = 0; i < dwids.size(); ++i)
            EXPECT_EQ(stored(dwids.at(i)).integer(u"folder_dwid"),
                      moved.at(i) ? kDesignDone.dwid : data::kNewOrderFolder);
    }
}

TEST_P(OrderMovesTest, WhatAnotherWorkstationDidDuringAQuestionIsSeenByTheOrdersAfterIt)
{
    std::unique_ptr<data::Database> second = openSecond();
    const int asked = order(10);
    const int datedMeanwhile = order(10);
    const int gone = order(10);
    const QDate day(2024, 5, 1);
    int questions = 0;
    const AskShootingDate ask = [&]() -> std::optional<QDate> {
        if (questions++ == 0) {
            data::EditRow row =
                data::EditRow::edit(data::ordersTable(), *data::sp_order_select_id(*second, datedMeanwhile));
            row.set(u"paishe_date", m_old);
            second->post(row);
            second->remove(data::ordersTable(), *data::sp_order_select_id(*second, gone));
        }
        return day;
    };
    OrderResultSet orders(db());
    const QList<bool> moved = moveOrdersToFolder(orders, {asked, datedMeanwhile, gone}, kShooting, m_user, ask);
    // The order dated elsewhere is not asked about, and moves with that date.
    EXPECT_EQ(moved, (QList<bool>{true, true, false}));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(stored(asked).date(u"paishe_date"), data::wallClock(day));
    EXPECT_EQ(stored(datedMeanwhile).date(u"paishe_date"), m_old);
    EXPECT_EQ(stored(datedMeanwhile).integer(u"folder_dwid"), kShooting.dwid);
    EXPECT_FALSE(orders.hasCurrent());
}

SD_INSTANTIATE_ENGINES(OrderMovesTest);

} // namespace
