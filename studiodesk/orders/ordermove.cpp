#include "studiodesk/orders/ordermove.h"

#include "studiodesk/core/rights.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/data/wallclock.h"

#include <unordered_map>

namespace sd::orders {

namespace {

using stages::DateField;

// Each stage date with its column, in one place so that reading and writing agree.
struct DateColumn {
    DateField field;
    std::optional<QDateTime> stages::StageDates::*member;
    const char16_t *column;
};

constexpr DateColumn kDateColumns[] = {
    {DateField::Paishe, &stages::StageDates::paishe, u"paishe_date"},
    {DateField::Zhizuo, &stages::StageDates::zhizuo, u"zhizuo_date"},
    {DateField::Zhizuo2, &stages::StageDates::zhizuo2, u"zhizuo_date2"},
    {DateField::Xiangce, &stages::StageDates::xiangce, u"xiangce_date"},
    {DateField::Xiangce2, &stages::StageDates::xiangce2, u"xiangce_date2"},
    {DateField::Kuaidi, &stages::StageDates::kuaidi, u"kuaidi_date"},
    {DateField::Finish, &stages::StageDates::finish, u"finish_date"},
};

stages::StageDates stageDatesOf(const data::Record &order)
{
    stages::StageDates dates;
    for (const DateColumn &c : kDateColumns)
        dates.*c.member = order.date(c.column);
    return dates;
}

// What moving one order did: the row as stored when it moved, whether the user was asked
// for the shooting date on the way, and whether the database refused the post.
struct MoveOutcome {
    std::optional<data::Record> stored;
    bool asked = false;
    bool refused = false;
};

// The move of `order` as read just before: the rules, the stamps, the question and the post.
MoveOutcome moveRecord(data::Database &db, const data::Record &order, const MoveTarget &folder, const AppState &state,
                       const AskShootingDate &askShootingDate)
{
    MoveOutcome outcome;
    const int status = order.integer(u"status");
    if (!allows(Guard::MoveFinalOrder, state, status))
        return outcome;

    data::EditRow row = data::EditRow::edit(data::ordersTable(), order);
    row.set(u"folder_dwid", folder.dwid);
    stages::StageDates dates = stageDatesOf(order);
    const stages::StageEntry entry = stages::enterStatus(status, folder.status, dates, state.serverNow);
    if (entry.entered) {
        row.set(u"status", folder.status);
        for (const DateColumn &c : kDateColumns) {
            if (entry.stamped.testFlag(c.field))
                row.set(c.column, *(dates.*c.member));
        }
        if (entry.askShootingDate && askShootingDate) {
            outcome.asked = true;
            if (const std::optional<ShootingAnswer> answer = askShootingDate(); answer && answer->day.isValid())
                row.set(u"paishe_date",
                        data::wallClock(answer->day, answer->time.isValid() ? answer->time : QTime(0, 0)));
        }
    }

    try {
        outcome.stored = db.post(row);
    } catch (const data::DatabaseError &) {
        outcome.refused = true;
    }
    return outcome;
}

} // namespace

bool moveOrderToFolder(OrderResultSet &orders, int dwid, const MoveTarget &folder, const AppState &state,
                       const AskShootingDate &askShootingDate)
{
    if (!orders.openOrderById(dwid))
        return false;
    const data::Record order = orders.current();
    return moveRecord(orders.database(), order, folder, state, askShootingDate).stored.has_value();
}

QList<bool> moveOrdersToFolder(OrderResultSet &orders, const QList<int> &dwids, const MoveTarget &folder,
                               const AppState &state, const AskShootingDate &askShootingDate, const MoveDone &done)
{
    QList<bool> moved;
    moved.reserve(dwids.size());
    std::unordered_map<int, data::Record> rows;
    const auto read = [&](qsizetype from) {
        rows.clear();
        for (data::Record &order : data::sp_order_select_ids(orders.database(), dwids.mid(from)))
            rows.emplace(order.integer(u"dwid"), std::move(order));
    };
    bool stale = true;
    for (qsizetype i = 0; i < dwids.size(); ++i) {
        if (stale)
            read(i);
        stale = false;
        const int dwid = dwids.at(i);
        // As openOrderById leaves it: on the order, or on none when it no longer exists.
        orders.close();
        const auto found = rows.find(dwid);
        if (found == rows.end()) {
            moved.append(false);
            if (done)
                done(i, false);
            continue;
        }
        orders.replaceCurrent(found->second);
        MoveOutcome outcome = moveRecord(orders.database(), found->second, folder, state, askShootingDate);
        moved.append(outcome.stored.has_value());
        if (outcome.stored) {
            // The same order further down the list is then read as it now stands.
            found->second = std::move(*outcome.stored);
        }
        stale = outcome.asked || outcome.refused;
        if (done)
            done(i, moved.back());
    }
    return moved;
}

} // namespace sd::orders
