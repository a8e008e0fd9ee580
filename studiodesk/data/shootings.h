#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"

#include <QDateTime>
#include <QList>

#include <optional>

// The booked shootings (t_orders.paishe_date), for the shoot calendar and the question
// that warns of a photographer booked twice.
namespace sd::data {

// The first `limit` orders whose shooting lies in [from, to), by shooting time and then
// number: dwid, paishe_date, cameraman_dwid, baby_name, price, folder_dwid, and the names
// joined to them, cameraman_name and folder_name (empty when the number names nobody).
RecordList shootingsBetween(Database &db, const QDateTime &from, const QDateTime &to, int limit);
// How many orders shoot in [from, to).
int shootingCountBetween(Database &db, const QDateTime &from, const QDateTime &to);
// The staff numbers that shoot an order in [from, to), in number order.
QList<int> photographersBetween(Database &db, const QDateTime &from, const QDateTime &to);

// The first shooting of `cameramanDwid` strictly between `from` and `to` other than
// order `exceptDwid`, with the columns of shootingsBetween; nullopt when there is none.
std::optional<Record> shootingOfCameramanBetween(Database &db, int cameramanDwid, const QDateTime &from,
                                                 const QDateTime &to, int exceptDwid);

} // namespace sd::data
