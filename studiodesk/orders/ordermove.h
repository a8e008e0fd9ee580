#pragma once

#include "studiodesk/core/appconfig.h"
#include "studiodesk/orders/orderresultset.h"

#include <QDate>
#include <QList>
#include <QTime>

#include <functional>
#include <optional>

// Moving one order into a folder of the tree: the folder, the status code and the stage
// dates that entering the code stamps, in one post.
namespace sd::orders {

// The folder an order is dropped on: its number and the status code its orders take.
struct MoveTarget {
    int dwid = 0;
    int status = 0;
};

// The shooting the user gives a move: its day and, when chosen, its time of day.
struct ShootingAnswer {
    // A day alone is a shooting without a time: 00:00 of that day.
    // NOLINTNEXTLINE(google-explicit-constructor): a day alone is written as a plain QDate
    ShootingAnswer(QDate d, QTime t = QTime(0, 0)) : day(d), time(t) {}
    QDate day;
    QTime time; // 00:00 (or invalid): no time
};

// Asks the user for the shooting date of an order entering the shooting stage without
// one; nullopt when the user cancels. An empty function counts as cancelled.
using AskShootingDate = std::function<std::optional<ShootingAnswer>()>;

// Fetches the order again by its number (openOrderById, so `orders` is left on it), files
// it in `folder` and, when that changes its status, stamps what the new code stamps with
// state.serverNow, asking for the shooting date where the stage rules say so (the answer
// is stored as that day at its time, at midnight when it has none). False without any change when the order no longer
// exists, when it is final and state.rights lack RightModifyFinal, or when the post fails:
// a database error there (another workstation changed or deleted the order meanwhile, the
// connection broke) is swallowed, since a move reports only which orders stayed put.
bool moveOrderToFolder(OrderResultSet &orders, int dwid, const MoveTarget &folder, const AppState &state,
                       const AskShootingDate &askShootingDate);

// The same for several orders, in the order of `dwids`, with the same rules, stamps,
// question and refusals as moveOrderToFolder one after the other; gives for each whether
// it moved. The orders are read in one statement and each is then posted, so the move
// costs one round trip per order and one more, whatever their number. The rows still to
// move are read again after a question, since the user may have taken long enough for
// another workstation to change them, and after a refused post. While an order's question
// is open `orders` is left on that order, and afterwards on the last one, as
// moveOrderToFolder would leave it. `done` hears of each order as soon as it moved or
// stayed, with its place in `dwids`.
using MoveDone = std::function<void(qsizetype index, bool moved)>;
QList<bool> moveOrdersToFolder(OrderResultSet &orders, const QList<int> &dwids, const MoveTarget &folder,
                               const AppState &state, const AskShootingDate &askShootingDate,
                               const MoveDone &done = {});

} // namespace sd::orders
