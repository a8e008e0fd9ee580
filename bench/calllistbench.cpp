// The call list (生日提醒) on a million orders: its orders chosen, and the node's list
// filled, beside the bare statements that choose them.

#include "bench/benches.h"
#include "bench/support/benchdata.h"
#include "bench/support/floorread.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/milestones.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/widgets/orderlistfeed.h"
#include "studiodesk/orders/widgets/orderlists.h"

#include <QPixmap>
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

QDate today(Engine engine)
{
    return benchConnection(engine).serverNow().date();
}

void select(benchmark::State &state, Engine engine)
{
    data::Database &db = benchConnection(engine);
    const QDate day = today(engine);
    qsizetype rows = selectCallList(db, day, kDays).orders.size();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        rows = selectCallList(db, day, kDays).orders.size();
    state.counters["rows"] = static_cast<double>(rows);
}

QList<QIcon> listImages()
{
    QList<QIcon> images;
    for (int i = 0; i < 23; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor::fromHsv(i * 15, 160, 220));
        images.append(QIcon(p));
    }
    return images;
}

// The node selected: its first screen listed, with the count and sums of those rows.
// `whole`: and the rest brought in as the feed brings it, all of it.
void fill(benchmark::State &state, Engine engine, bool whole)
{
    data::Database &db = benchConnection(engine);
    SortState sortState;
    OrderListView view(sortState, listImages());
    OrderResultSet orders(db);
    OrderRowBuilder builder(StaffNames::load(db), db.serverNow());
    OrderListFeed feed(view, builder);
    appConfig().picfilepath = QStringLiteral("null");
    appConfig().birthday_days = kDays;
    const FolderRef node{kFixedNodeType, static_cast<int>(data::FixedNode::CallList), {}};
    const auto run = [&] {
        FolderFill first = fillOrderList(view, orders, builder, node);
        if (!whole)
            return first.count;
        feed.start(first);
        feed.finish();
        return view.orderModel().rowCount();
    };
    int count = run();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        count = run();
    state.counters["rows"] = count;
    state.counters["bound"] = 100;
}

// The statements the data layer issues, bare: the earliest birthday, and the orders born
// in the ranges that are their child's newest; for the first screen only those of the
// first milestone day and as many as it shows.
void bare(benchmark::State &state, Engine engine, bool firstScreen)
{
    const data::Dialect dialect(engine);
    const QDate day = today(engine);
    const QString earliestSql = QStringLiteral("SELECT min(birthday) AS birthday FROM t_orders");
    const auto run = [&] {
        QDate earliest;
        floorRead(engine, earliestSql, {}, [&](const FloorRow &row) {
            const std::string_view text = row.text(0);
            const QString stored = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            earliest = dialect.fromSql(data::ColumnType::Date, stored).toDateTime().date();
        });
        QStringList days;
        QVariantList params;
        for (const data::DayRange &r : birthdaysWithMilestone(day, firstScreen ? 0 : kDays, earliest)) {
            days.append(QStringLiteral("(o.birthday >= ? AND o.birthday < ?)"));
            params << dialect.toSql(data::ColumnType::Date, r.first)
                   << dialect.toSql(data::ColumnType::Date, r.last.addDays(1));
        }
        params << 0;
        if (firstScreen)
            params << kCallListFirstRows;
        return floorRead(
            engine,
            QStringLiteral("SELECT * FROM t_orders WHERE dwid IN (\nSELECT o.dwid FROM t_orders o WHERE (%1)\n"
                           "AND o.dwid > ?\n"
                           "AND NOT EXISTS (SELECT 1 FROM t_orders n WHERE o.baby_name <> '' AND o.tel <> ''"
                           " AND n.baby_name = o.baby_name AND n.tel = o.tel AND n.dwid > o.dwid)%2)\n"
                           "ORDER BY dwid")
                .arg(days.join(QStringLiteral(" OR ")),
                     firstScreen ? QStringLiteral("\nORDER BY o.dwid + 0 LIMIT ?") : QString()),
            params);
    };
    int rows = run();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        rows = run();
    state.counters["rows"] = rows;
}

} // namespace

std::vector<RatioRow> registerCallListBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    for (const Engine e : engines) {
        const auto add = [&](const char *what, auto run) {
            benchmark::RegisterBenchmark(name(e, what).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(kMinSeconds);
        };
        add("CallList_Select", [e](benchmark::State &s) { select(s, e); });
        add("CallList_FirstScreen", [e](benchmark::State &s) { fill(s, e, false); });
        add("CallList_Fill", [e](benchmark::State &s) { fill(s, e, true); });
        add("Limit_CallListFirstStatements", [e](benchmark::State &s) { bare(s, e, true); });
        add("Limit_CallListStatements", [e](benchmark::State &s) { bare(s, e, false); });
        const std::string label = engineLabel(e).toStdString();
        rows.push_back({"call list, 14 days, 1,000,000 orders: the node's first screen listed",
                        label,
                        {name(e, "CallList_FirstScreen"), ""},
                        {name(e, "Limit_CallListFirstStatements"), ""},
                        2,
                        "ms",
                        floorCode(e)});
        rows.push_back({"the same beside the 100 ms it must come up in",
                        label,
                        {name(e, "CallList_FirstScreen"), ""},
                        {name(e, "CallList_FirstScreen"), "bound"},
                        1});
        rows.push_back({"the whole list chosen (every child, in one statement)",
                        label,
                        {name(e, "CallList_Select"), ""},
                        {name(e, "Limit_CallListStatements"), ""},
                        1.5,
                        "ms",
                        floorCode(e)});
        // The feed reads a day or a few at a time so that the window answers between its
        // pieces; each piece is a statement of its own, which on PostgreSQL costs most.
        rows.push_back({"the whole list in the node, as the feed brings it",
                        label,
                        {name(e, "CallList_Fill"), ""},
                        {name(e, "Limit_CallListStatements"), ""},
                        2.5,
                        "ms",
                        floorCode(e)});
    }
    return rows;
}

} // namespace sd::bench
