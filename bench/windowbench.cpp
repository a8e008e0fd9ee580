// The main window made and ready on a million orders in 2,000 folders: the folder tree
// loaded and sorted, the overdue node added and its orders listed; and the largest fixed
// node's first screen.

#include "bench/benches.h"
#include "bench/support/benchdata.h"
#include "bench/support/floorread.h"

#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/stages.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/orders/widgets/orderlistview.h"

#include <QApplication>

#include <memory>

namespace sd::bench {

namespace {

using data::Engine;

std::string name(Engine engine, const char *what)
{
    return engineLabel(engine).toStdString() + "/" + what;
}

// `complete`: and the overdue list's rows that follow its first screen all in.
void windowReady(benchmark::State &state, Engine engine, bool complete)
{
    data::Database &db = benchConnection(engine);
    appState().serverNow = db.serverNow();
    appConfig().picfilepath = QStringLiteral("null");
    int listed = 0;
    {
        MainWindow warm(db); // untimed, as the limit's first run
        warm.loadContents();
    }
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        auto window = std::make_unique<MainWindow>(db);
        window->loadContents();
        window->show();
        QApplication::processEvents();
        auto *list = window->findChild<orders::OrderListView *>(QStringLiteral("MyListView1"));
        if (complete)
            list->completeRows();
        listed = list->orderModel().rowCount();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["overdue_rows"] = listed;
    state.counters["bound"] = 1000;
}

// The largest list a user can choose, the fixed node "订单管理" (every unfinished order and
// those finished in the last 30 days; on the bench data 737,774 of the million): its first
// screen with its count and sums, as the window shows them on a click.
void ordersNodeFirstScreen(benchmark::State &state, Engine engine)
{
    data::Database &db = benchConnection(engine);
    orders::SortState sortState;
    orders::OrderListView view(sortState, {});
    orders::OrderResultSet orders(db);
    orders::OrderRowBuilder builder(orders::StaffNames::load(db), db.serverNow());
    appConfig().picfilepath = QStringLiteral("null");
    const orders::FolderRef node{orders::kFixedNodeType, static_cast<int>(data::FixedNode::Orders), {}};
    int count = 0;
    orders::fillOrderList(view, orders, builder, node);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        const orders::FolderFill filled = orders::fillOrderList(view, orders, builder, node);
        count = filled.count;
    }
    state.counters["orders"] = count;
    state.counters["bound"] = 100;
}

// The statements the window issues, read through the engine's C API: the staff twice (the
// window's row builder, and the fill again), every live folder, the overdue node's count
// and sums, its two halves.
void windowQueries(benchmark::State &state, Engine engine)
{
    const data::Dialect dialect(engine);
    const QString staff = QStringLiteral("SELECT * FROM t_staff");
    const QString tree = QStringLiteral("SELECT * FROM t_folder\nWHERE symbol = 0\nORDER BY parent_dwid, dwid");
    const QString design = data::nodeStatement(dialect, data::FixedNode::Overdue, 1);
    const QString album = data::nodeStatement(dialect, data::FixedNode::Overdue, 2);
    const QString totals = data::nodeTotalsStatement(dialect, data::FixedNode::Overdue);
    int overdue = 0;
    floorRead(engine, design);
    floorRead(engine, album);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        floorRead(engine, staff);
        floorRead(engine, tree);
        floorRead(engine, staff);
        floorRead(engine, totals);
        overdue = floorRead(engine, design) + floorRead(engine, album);
    }
    state.counters["overdue_rows"] = overdue;
    state.counters["queries"] = 6;
}

} // namespace

std::vector<RatioRow> registerWindowBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    for (const Engine e : engines) {
        benchmark::RegisterBenchmark(name(e, "Window_Ready").c_str(),
                                     [e](benchmark::State &s) { windowReady(s, e, false); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(6.0);
        benchmark::RegisterBenchmark(name(e, "Window_Complete").c_str(),
                                     [e](benchmark::State &s) { windowReady(s, e, true); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(6.0);
        benchmark::RegisterBenchmark(name(e, "Floor_WindowQueries").c_str(),
                                     [e](benchmark::State &s) { windowQueries(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(6.0);
        benchmark::RegisterBenchmark(name(e, "Node_OrdersFirstScreen").c_str(),
                                     [e](benchmark::State &s) { ordersNodeFirstScreen(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0);
        rows.push_back({"the node 订单管理 selected (737,774 orders): first screen, count and sums",
                        engineLabel(e).toStdString(),
                        {name(e, "Node_OrdersFirstScreen"), ""},
                        {name(e, "Node_OrdersFirstScreen"), "bound"},
                        1,
                        "ms",
                        "100 ms"});
        rows.push_back({"main window usable (tree, the overdue list's first screen), 1,000,000 orders",
                        engineLabel(e).toStdString(),
                        {name(e, "Window_Ready"), ""},
                        {name(e, "Window_Ready"), "bound"},
                        1,
                        "ms",
                        "1 s"});
        rows.push_back({"main window complete (every overdue row in), 1,000,000 orders, 2,000 folders",
                        engineLabel(e).toStdString(),
                        {name(e, "Window_Complete"), ""},
                        {name(e, "Floor_WindowQueries"), ""},
                        1.5,
                        "ms",
                        floorCode(e)});
    }
    return rows;
}

} // namespace sd::bench
