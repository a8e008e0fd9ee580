#include "studiodesk/orders/ordermove.h"

#include "studiodesk/core/rights.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/data/wallclock.h"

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

} // namespace

bool moveOrderToFolder(OrderResultSet &orders, int dwid, const MoveTarget &folder, const AppState &state,
                       const AskShootingDate &askShootingDate)
{
    if (!orders.openOrderById(dwid))
        return false;
    const data::Record order = orders.current();
    const int status = order.integer(u"status");
    if (!allows(Guard::MoveFinalOrder, state, status))
        return false;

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
            if (const std::optional<ShootingAnswer> answer = askShootingDate(); answer && answer->day.isValid())
                row.set(u"paishe_date",
                        data::wallClock(answer->day, answer->time.isValid() ? answer->time : QTime(0, 0)));
        }
    }

    try {
        orders.database().post(row);
    } catch (const data::DatabaseError &) {
        return false;
    }
    return true;
}

} // namespace sd::orders
