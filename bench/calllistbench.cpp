// The call list (生日提醒) on a million orders: its orders chosen, and the node's list
// filled, beside the bare statements that choose them.

#include "bench/benches.h"
#include "bench/support/benchdata.h"

#include "dbseed/schemabuilder.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/milestones.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/widgets/orderlists.h"

#include <QPixmap>
#include <QSqlQuery>
#include <QStringList>

namespace sd::bench {

namespace {

using data::Engine;
using namespace sd::orders;

constexpr double kMinSeconds = 3.0;
constexpr int kDays = 14;

std::string name(Engine engine, const char *what)
{
    return engineLabel(engine).toStdString() + "/" + what;
}

// Bench data made before the call list's indexes existed gets them here, once, with the
// statistics its planner needs: the data is made once and kept across versions.
data::Database &connection(Engine engine)
{
    static bool ready[2] = {false, false};
    data::Database &db = benchConnection(engine);
    bool &done = ready[engine == Engine::Sqlite ? 0 : 1];
    if (!done) {
        const QString count = QStringLiteral("SELECT count(*) AS n FROM %1 WHERE %2 IN ('ix_orders_birthday', "
                                             "'ix_orders_child')");
        const data::RecordList found =
            db.select(engine == Engine::Sqlite ? count.arg(QStringLiteral("sqlite_master"), QStringLiteral("name"))
                                               : count.arg(QStringLiteral("pg_indexes"), QStringLiteral("indexname")));
        if (found.front().value(u"n").toInt() < 2) {
            dbseed::createMissingIndexes(db);
            db.execute(QStringLiteral("ANALYZE t_orders"));
        }
        done = true;
    }
    return db;
}

QDate today(Engine engine)
{
    return connection(engine).serverNow().date();
}

void select(benchmark::State &state, Engine engine)
{
    data::Database &db = connection(engine);
    const QDate day = today(engine);
    qsizetype rows = selectCallList(db, day, kDays).orders.size();
    for (auto _ : state)
        rows = selectCallList(db, day, kDays).orders.size();
    state.counters["rows"] = static_cast<double>(rows);
}

void fill(benchmark::State &state, Engine engine)
{
    data::Database &db = connection(engine);
    SortState sortState;
    QList<QIcon> images;
    for (int i = 0; i < 23; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor::fromHsv(i * 15, 160, 220));
        images.append(QIcon(p));
    }
    OrderListView view(sortState, images);
    OrderResultSet orders(db);
    OrderRowBuilder builder(StaffNames::load(db), db.serverNow());
    appConfig().picfilepath = QStringLiteral("null");
    appConfig().birthday_days = kDays;
    const FolderRef node{kFixedNodeType, static_cast<int>(data::FixedNode::CallList), {}};
    int count = fillOrderList(view, orders, builder, node).count;
    for (auto _ : state)
        count = fillOrderList(view, orders, builder, node).count;
    state.counters["rows"] = count;
}

// The two statements the data layer issues, bare: the earliest birthday, and the orders
// born in the ranges that are their child's newest.
void bare(benchmark::State &state, Engine engine)
{
    QSqlDatabase raw = rawConnection(engine);
    const data::Dialect dialect(engine);
    const QDate day = today(engine);
    const QString earliestSql = QStringLiteral("SELECT min(birthday) AS birthday FROM t_orders");
    const auto run = [&] {
        QDate earliest;
        bareRead(raw, earliestSql, {}, [&](QSqlQuery &q) {
            earliest = dialect.fromSql(data::ColumnType::Date, q.value(0)).toDateTime().date();
        });
        QStringList days;
        QVariantList params;
        for (const data::DayRange &r : birthdaysWithMilestone(day, kDays, earliest)) {
            days.append(QStringLiteral("(o.birthday >= ? AND o.birthday < ?)"));
            params << dialect.toSql(data::ColumnType::Date, r.first)
                   << dialect.toSql(data::ColumnType::Date, r.last.addDays(1));
        }
        return bareRead(
            raw,
            QStringLiteral("SELECT * FROM t_orders WHERE dwid IN (\nSELECT o.dwid FROM t_orders o WHERE (%1)\n"
                           "AND NOT EXISTS (SELECT 1 FROM t_orders n WHERE o.baby_name <> '' AND o.tel <> ''"
                           " AND n.baby_name = o.baby_name AND n.tel = o.tel AND n.dwid > o.dwid))\n"
                           "ORDER BY dwid")
                .arg(days.join(QStringLiteral(" OR "))),
            params);
    };
    int rows = run();
    for (auto _ : state)
        rows = run();
    state.counters["rows"] = rows;
}

} // namespace

std::vector<RatioRow> registerCallListBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    for (const Engine e : engines) {
        benchmark::RegisterBenchmark(name(e, "CallList_Select").c_str(), [e](benchmark::State &s) { select(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        benchmark::RegisterBenchmark(name(e, "CallList_Fill").c_str(), [e](benchmark::State &s) { fill(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        benchmark::RegisterBenchmark(name(e, "Limit_CallListStatements").c_str(),
                                     [e](benchmark::State &s) { bare(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        const std::string label = engineLabel(e).toStdString();
        rows.push_back({"call list, 14 days, 1,000,000 orders: the orders chosen",
                        label,
                        {name(e, "CallList_Select"), ""},
                        {name(e, "Limit_CallListStatements"), ""},
                        1.5});
        rows.push_back({"the same listed in the node (rows made, list filled)",
                        label,
                        {name(e, "CallList_Fill"), ""},
                        {name(e, "Limit_CallListStatements"), ""},
                        2});
    }
    return rows;
}

} // namespace sd::bench
