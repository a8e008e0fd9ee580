#include "studiodesk/orders/orderpayments.h"

#include "studiodesk/core/rights.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/schema.h"

namespace sd::orders {

PaymentStep setOrderPayment(OrderResultSet &orders, int dwid, stages::PaymentCommand command, const AppState &state)
{
    if (!orders.openOrderById(dwid))
        return {PaymentStep::Outcome::Vanished, stages::kIconNone};
    const data::Record &order = orders.current();
    if (!allows(Guard::PaymentFinalOrder, state, order.integer(u"status")))
        return {PaymentStep::Outcome::Refused, stages::kIconNone};
    const stages::PaymentResult result = stages::applyPayment(command, order.money(u"jiage"), order.money(u"houqi"));
    data::EditRow row = data::EditRow::edit(data::ordersTable(), order);
    row.set(u"income_jiage", QVariant::fromValue(result.incomeJiage));
    orders.database().post(row);
    return {PaymentStep::Outcome::Changed, result.icon};
}

} // namespace sd::orders
