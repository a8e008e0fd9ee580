// The shoot calendar on a million orders: a week view that spans two months and the month
// view of that month, on the weeks where the data books the most, beside the same
// statements read bare.

#include "bench/benches.h"
#include "bench/support/benchdata.h"
#include "bench/support/floorread.h"

#include "studiodesk/data/database.h"
#include "studiodesk/data/shootings.h"
#include "studiodesk/data/wallclock.h"
#include "studiodesk/orders/shootcalendar.h"

#include <QStringList>

namespace sd::bench {

namespace {

using data::Engine;

std::string name(Engine engine, const char *what)
{
    return engineLabel(engine).toStdString() + "/" + what;
}

// The first day of the month before the last booked shooting: the data books most in the
// weeks before its newest shootings, and a day opening a month puts its week across two.
QDate busyDay(data::Database &db)
{
    const data::RecordList last =
        db.select(QStringLiteral("SELECT MAX(paishe_date) AS paishe_date FROM t_orders"), {}, &data::ordersTable());
    const QDate newest = last.front().date(u"paishe_date").value_or(QDateTime()).date();
    const QDate month = newest.addMonths(-1);
    return {month.year(), month.month(), 1};
}

void calendarWeek(benchmark::State &state, Engine engine)
{
    data::Database &db = benchConnection(engine);
    const QDate day = busyDay(db);
    const QList<QDate> week = orders::daysShown(day, orders::CalendarView::Week);
    orders::ShootingDays days = orders::readShootingDays(db, week, day);
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        days = orders::readShootingDays(db, week, day);
    int shootings = 0;
    for (const QDate d : week)
        shootings += days.count(d);
    state.counters["shootings"] = shootings;
    state.counters["photographers"] = days.photographers();
}

// The statements readShootingDays issues, as it issues them on this data (every day holds
// more than a list and than the photographers, so none is counted), read bare.
void bareWeek(benchmark::State &state, Engine engine)
{
    data::Database &db = benchConnection(engine);
    const QDate day = busyDay(db);
    const orders::CalendarRange range = orders::loadRange(day);
    const auto bound = [&db](QDate d) { return db.bind(data::ColumnType::Date, data::wallClock(d)); };
    const QString photographers =
        QStringLiteral("SELECT s.dwid FROM t_staff s\n"
                       "WHERE EXISTS (SELECT 1 FROM t_orders o WHERE o.cameraman_dwid = s.dwid\n"
                       "              AND o.paishe_date >= ? AND o.paishe_date < ?)\n"
                       "ORDER BY s.dwid");
    const QString listed =
        QStringLiteral("SELECT o.dwid, o.paishe_date, o.cameraman_dwid, o.baby_name, o.price, o.folder_dwid,\n"
                       "       COALESCE(s.name, '') AS cameraman_name, COALESCE(f.folder_name, '') AS folder_name\n"
                       "FROM t_orders o\n"
                       "LEFT JOIN t_staff s ON s.dwid = o.cameraman_dwid\n"
                       "LEFT JOIN t_folder f ON f.dwid = o.folder_dwid\n"
                       "WHERE o.paishe_date >= ? AND o.paishe_date < ?\n"
                       "ORDER BY o.paishe_date, o.dwid\n"
                       "LIMIT ?");
    const auto read = [&] {
        int rows = floorRead(engine, photographers, {bound(range.first), bound(range.last.addDays(1))});
        for (const QDate d : orders::daysShown(day, orders::CalendarView::Week)) {
            rows += floorRead(engine, listed, {bound(d), bound(d.addDays(1)), orders::kShootingsListedPerDay});
        }
        return rows;
    };
    int rows = read();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        rows = read();
    state.counters["rows"] = rows;
}

void calendarMonth(benchmark::State &state, Engine engine)
{
    data::Database &db = benchConnection(engine);
    const QDate day = busyDay(db);
    orders::ShootingDays days = orders::readShootingMonth(db, day);
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        days = orders::readShootingMonth(db, day);
    int shootings = 0;
    for (const QDate d : orders::daysShown(day, orders::CalendarView::Month))
        shootings += days.count(d);
    state.counters["shootings"] = shootings; // every day counted up to its bound
    state.counters["photographers"] = days.photographers();
}

// The three statements readShootingMonth issues, as it issues them on this data, read bare.
void bareMonth(benchmark::State &state, Engine engine)
{
    data::Database &db = benchConnection(engine);
    const QDate day = busyDay(db);
    const QList<QDate> days = orders::daysShown(day, orders::CalendarView::Month);
    const auto bound = [&db](QDate d) { return db.bind(data::ColumnType::Date, data::wallClock(d)); };
    QStringList photographers;
    QVariantList photographerParams;
    for (qsizetype w = 0; w < days.size(); w += 7) {
        const orders::CalendarRange range = orders::loadRange(days.at(w));
        photographers.append(QStringLiteral("SELECT %1 AS i, s.dwid FROM t_staff s\n"
                                            "WHERE EXISTS (SELECT 1 FROM t_orders o WHERE o.cameraman_dwid = s.dwid\n"
                                            "              AND o.paishe_date >= ? AND o.paishe_date < ?)")
                                 .arg(w / 7));
        photographerParams << bound(range.first) << bound(range.last.addDays(1));
    }
    QStringList counts;
    QStringList listed;
    QVariantList countParams;
    QVariantList listedParams;
    // The photographers of this data are fewer than a day view lists, so that bounds the count.
    const int cap = orders::kShootingsListedPerDay + 1;
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QDate d = days.at(i);
        counts.append(QStringLiteral("SELECT %1 AS i, COUNT(*) AS n FROM (SELECT 1 AS one FROM t_orders\n"
                                     "WHERE paishe_date >= ? AND paishe_date < ? LIMIT ?) AS c%1")
                          .arg(i));
        countParams << bound(d) << bound(d.addDays(1)) << cap;
        listed.append(
            QStringLiteral("SELECT * FROM (SELECT o.dwid, o.paishe_date, o.cameraman_dwid, o.baby_name, o.price, "
                           "o.folder_dwid,\n"
                           "       COALESCE(s.name, '') AS cameraman_name, COALESCE(f.folder_name, '') AS "
                           "folder_name\n"
                           "FROM t_orders o\n"
                           "LEFT JOIN t_staff s ON s.dwid = o.cameraman_dwid\n"
                           "LEFT JOIN t_folder f ON f.dwid = o.folder_dwid\n"
                           "WHERE o.paishe_date >= ? AND o.paishe_date < ?\n"
                           "ORDER BY o.paishe_date, o.dwid LIMIT ?) AS r%1")
                .arg(i));
        listedParams << bound(d) << bound(d.addDays(1)) << orders::kShootingsListedPerMonthDay;
    }
    const QString unionAll = QStringLiteral("\nUNION ALL\n");
    const QString photographerSql = photographers.join(unionAll) + QStringLiteral("\nORDER BY 1, 2");
    const QString countSql = counts.join(unionAll);
    const QString listedSql = listed.join(unionAll);
    const auto read = [&] {
        return floorRead(engine, photographerSql, photographerParams) + floorRead(engine, countSql, countParams) +
               floorRead(engine, listedSql, listedParams);
    };
    int rows = read();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        rows = read();
    state.counters["rows"] = rows;
}

} // namespace

std::vector<RatioRow> registerCalendarBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    for (const Engine e : engines) {
        benchmark::RegisterBenchmark(name(e, "Calendar_Week").c_str(), [e](benchmark::State &s) {
            calendarWeek(s, e);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name(e, "Limit_CalendarStatements").c_str(), [e](benchmark::State &s) {
            bareWeek(s, e);
        })->Unit(benchmark::kMillisecond);
        rows.push_back({"shoot calendar, a week across two months, 1,000,000 orders",
                        engineLabel(e).toStdString(),
                        {name(e, "Calendar_Week"), ""},
                        {name(e, "Limit_CalendarStatements"), ""},
                        1.5,
                        "ms",
                        floorCode(e)});
        benchmark::RegisterBenchmark(name(e, "Calendar_Month").c_str(), [e](benchmark::State &s) {
            calendarMonth(s, e);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name(e, "Limit_CalendarMonthStatements").c_str(), [e](benchmark::State &s) {
            bareMonth(s, e);
        })->Unit(benchmark::kMillisecond);
        rows.push_back({"shoot calendar, the month view of that month, 1,000,000 orders",
                        engineLabel(e).toStdString(),
                        {name(e, "Calendar_Month"), ""},
                        {name(e, "Limit_CalendarMonthStatements"), ""},
                        1.5,
                        "ms",
                        floorCode(e)});
    }
    return rows;
}

} // namespace sd::bench
