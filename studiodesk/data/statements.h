#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"

#include <QDate>
#include <QList>

#include <optional>

// The statements the client issues, one function each, so no window writes SQL.
namespace sd::data {

// Live sub-folders of one parent, in number order (the tree sorts them itself).
// Every live folder (symbol 0), by parent and then by number: the whole tree in one
// statement.
RecordList liveFolders(Database &db);
RecordList foldersByParent(Database &db, int parentDwid);
// One folder row, to edit it; nullopt when it does not exist.
std::optional<Record> folderById(Database &db, int dwid);

RecordList allStaff(Database &db);
RecordList staffOrdered(Database &db);
std::optional<Record> staffById(Database &db, int dwid);

// The code tables, whole; `ordered` gives number order for the editor's choices.
RecordList units(Database &db, bool ordered = true);
RecordList sources(Database &db, bool ordered = true);
RecordList statuses(Database &db);

RecordList subOrders(Database &db, int orderDwid);

// Days from `first` to `last`, both included.
struct DayRange {
    QDate first;
    QDate last;

    friend bool operator==(const DayRange &, const DayRange &) = default;
};

// The earliest birthday of any order; an invalid date when no order has one.
QDate earliestBirthday(Database &db);
// The orders born on a day of `ranges` that are their child's newest order, a child
// being the same name and telephone (an order with an empty name or telephone stands
// for itself), in number order; only those numbered above `afterDwid`, and at most
// `limit` of them unless it is 0. Used with ix_orders_born and ix_orders_child.
RecordList newestOrdersBornIn(Database &db, const QList<DayRange> &ranges, int afterDwid = 0, int limit = 0);

} // namespace sd::data
