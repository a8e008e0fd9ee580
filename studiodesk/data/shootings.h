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

// The ranges [bounds[i], bounds[i + 1]) that one statement below reads together, so that a
// month of the calendar costs a few round trips and not one per day.
//
// The first `perRange` orders of each range by shooting time and then number, with the
// columns of shootingsBetween, all ranges in one list (not in order across ranges).
RecordList firstShootingsOfRanges(Database &db, const QList<QDateTime> &bounds, int perRange);
// How many orders shoot in each range, counted up to `cap`: a range holding more gives
// `cap`, so that a busy day reads `cap` index entries and not all of its shootings.
QList<int> shootingCountsOfRanges(Database &db, const QList<QDateTime> &bounds, int cap);
// photographersBetween for each range [starts[i], ends[i]).
QList<QList<int>> photographersOfRanges(Database &db, const QList<QDateTime> &starts, const QList<QDateTime> &ends);

// The first shooting of `cameramanDwid` strictly between `from` and `to` other than
// order `exceptDwid` and other than one at any of the readings `notAt`, with the columns
// of shootingsBetween; nullopt when there is none.
std::optional<Record> shootingOfCameramanBetween(Database &db, int cameramanDwid, const QDateTime &from,
                                                 const QDateTime &to, int exceptDwid,
                                                 const QList<QDateTime> &notAt = {});

} // namespace sd::data
