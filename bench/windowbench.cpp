// The main window made and ready on a million orders in 2,000 folders: the folder tree
// loaded and sorted, the overdue node added and its orders listed.

#include "bench/benches.h"
#include "bench/support/benchdata.h"
#include "bench/support/floorread.h"

#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/dialect.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/data/stages.h"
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

void windowReady(benchmark::State &state, Engine engine)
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
        listed = window->findChild<orders::OrderListView *>(QStringLiteral("MyListView1"))->orderModel().rowCount();
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["overdue_rows"] = listed;
}

QString codes(std::initializer_list<stages::Stage> wanted)
{
    QStringList out;
    for (int code : stages::kActedOnCodes) {
        if (std::find(wanted.begin(), wanted.end(), stages::stageOf(code)) != wanted.end())
            out.append(QString::number(code));
    }
    return QLatin1Char('(') + out.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The statements the window issues, read through the engine's C API: the staff twice (the window's row builder, and
// the fill again), the live sub-folders of every folder of the tree, the overdue node's
// two halves.
void windowQueries(benchmark::State &state, Engine engine)
{
    const data::Dialect dialect(engine);
    std::vector<int> parents{3};
    floorRead(engine, QStringLiteral("SELECT dwid FROM t_folder WHERE symbol = 0"), {}, [&](const FloorRow &row) {
        parents.push_back(QByteArray(row.text(0).data(), static_cast<qsizetype>(row.text(0).size())).toInt());
    });
    const QString staff = QStringLiteral("SELECT * FROM t_staff");
    const QString level = QStringLiteral("SELECT * FROM t_folder\nWHERE symbol = 0 AND parent_dwid = ?\nORDER BY dwid");
    const QString design =
        QStringLiteral("SELECT * FROM t_orders\nWHERE status IN %1 AND zhizuo_date2 <= %2\nORDER BY zhizuo_date2, dwid")
            .arg(codes({stages::Stage::Design}), dialect.nowMinusDays(data::kOverdueDays));
    const QString album =
        QStringLiteral(
            "SELECT * FROM t_orders\nWHERE status IN %1 AND xiangce_date2 <= %2\nORDER BY xiangce_date2, dwid")
            .arg(codes({stages::Stage::Album, stages::Stage::Courier}), dialect.nowMinusDays(data::kOverdueDays));
    int overdue = 0;
    floorRead(engine, design);
    floorRead(engine, album);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        floorRead(engine, staff);
        for (const int p : parents)
            floorRead(engine, level, {p});
        floorRead(engine, staff);
        overdue = floorRead(engine, design) + floorRead(engine, album);
    }
    state.counters["overdue_rows"] = overdue;
    state.counters["queries"] = static_cast<double>(parents.size() + 4);
}

} // namespace

std::vector<RatioRow> registerWindowBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    for (const Engine e : engines) {
        benchmark::RegisterBenchmark(name(e, "Window_Ready").c_str(), [e](benchmark::State &s) { windowReady(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(6.0);
        benchmark::RegisterBenchmark(name(e, "Floor_WindowQueries").c_str(),
                                     [e](benchmark::State &s) { windowQueries(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(6.0);
        rows.push_back({"main window ready, 1,000,000 orders, 2,000 folders",
                        engineLabel(e).toStdString(),
                        {name(e, "Window_Ready"), ""},
                        {name(e, "Floor_WindowQueries"), ""},
                        2,
                        "ms",
                        floorCode(e)});
    }
    return rows;
}

} // namespace sd::bench
