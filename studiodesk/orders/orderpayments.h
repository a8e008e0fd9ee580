#pragma once

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/orders/orderresultset.h"

// The three payment commands of the order lists, one order at a time.
namespace sd::orders {

struct PaymentStep {
    enum class Outcome {
        Changed,  // income_jiage posted; the row takes `icon`
        Vanished, // the order no longer exists: skipped
        Refused,  // a final order and the user may not change it: skipped, no message
    };
    Outcome outcome = Outcome::Vanished;
    int icon = stages::kIconNone;
};

// Fetches the order again by its number (so the amounts are the database's, not the
// list's) and writes what `command` makes of its income_jiage. A database error on the
// post is not caught: it ends the command, and the orders already posted stay changed.
PaymentStep setOrderPayment(OrderResultSet &orders, int dwid, stages::PaymentCommand command, const AppState &state);

} // namespace sd::orders
