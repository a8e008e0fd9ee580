// The commands of the client over a network to the shared server: the main window ready,
// a folder's list filled and ten orders moved, on PostgreSQL through a proxy on loopback
// that holds each direction's bytes for half a round trip. Each figure comes with the
// statements the command sent (the data layer's count) and the exchanges the wire saw,
// and beside the floor a network leaves the command at the least: its statements times
// the round trip, plus the same command without delay.

#include "bench/benches.h"
#include "bench/support/benchdata.h"
#include "bench/support/delayproxy.h"

#include "studiodesk/app/mainwindow.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/rights.h"
#include "studiodesk/data/database.h"
#include "studiodesk/orders/ordermove.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/widgets/orderlistfeed.h"
#include "studiodesk/orders/widgets/orderlists.h"
#include "studiodesk/orders/widgets/orderlistview.h"

#include <QApplication>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace sd::bench {

namespace {

using data::Engine;

// The round trips measured: none (the undelayed figure the floors add to), a busy studio
// network, a branch over a VPN.
constexpr int kRoundTripsMs[] = {0, 5, 30};

// The undelayed time of each command, for the floors of the delayed runs after it.
std::map<std::string, double> &undelayedMs()
{
    static std::map<std::string, double> times;
    return times;
}

std::string name(const char *what, int delayMs)
{
    return "postgresql/Trips_" + std::string(what) + "/" + std::to_string(delayMs) + "ms";
}

// A connection of its own to the bench database through a proxy of the given round trip.
struct DelayedConnection {
    explicit DelayedConnection(int delayMs)
    {
        const data::ConnectionSettings &direct = benchDatabase(Engine::PostgreSql).settings;
        proxy = std::make_unique<DelayProxy>(direct.host.toStdString(), direct.port,
                                             std::chrono::microseconds(delayMs * 1000 / 2));
        data::ConnectionSettings settings = direct;
        settings.port = proxy->port();
        db = std::make_unique<data::Database>(QStringLiteral("bench-delayed-%1").arg(delayMs));
        db->open(settings);
    }
    ~DelayedConnection() { db.reset(); }
    DelayedConnection(const DelayedConnection &) = delete;
    DelayedConnection &operator=(const DelayedConnection &) = delete;

    std::unique_ptr<DelayProxy> proxy;
    std::unique_ptr<data::Database> db;
};

// Times `command` once per iteration (what `between` does is not timed) and sets the
// counters: the statements and exchanges per command, and the floor where the undelayed
// figure is known.
template<typename Command, typename Between>
void measure(benchmark::State &state, const char *what, int delayMs, DelayedConnection &link, Command &&command,
             Between &&between)
{
    std::uint64_t statements = 0;
    std::uint64_t exchanges = 0;
    double seconds = 0;
    int runs = 0;
    // Once untimed without delay, so that the floors add a warm figure; with a delay the
    // run without it has warmed the server already.
    if (delayMs == 0) {
        command();
        between();
    }
    for (auto _ : state) {
        const std::uint64_t sentBefore = link.db->roundTrips();
        const std::uint64_t wireBefore = link.proxy->exchanges();
        const auto start = std::chrono::steady_clock::now();
        command();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        statements += link.db->roundTrips() - sentBefore;
        exchanges += link.proxy->exchanges() - wireBefore;
        ++runs;
        state.PauseTiming();
        between();
        state.ResumeTiming();
    }
    const double perRun = runs > 0 ? 1.0 / runs : 0;
    const double ms = seconds * 1000 * perRun;
    state.counters["round_trips"] = static_cast<double>(statements) * perRun;
    state.counters["exchanges"] = static_cast<double>(exchanges) * perRun;
    if (delayMs == 0) {
        undelayedMs()[what] = ms;
    } else if (const auto it = undelayedMs().find(what); it != undelayedMs().end()) {
        state.counters["floor_ms"] = static_cast<double>(statements) * perRun * delayMs + it->second;
        state.counters["wire_floor_ms"] = static_cast<double>(exchanges) * perRun * delayMs + it->second;
    }
}

QList<QIcon> images()
{
    QList<QIcon> list;
    for (int i = 0; i < 23; ++i) {
        QPixmap p(16, 16);
        p.fill(QColor::fromHsv(i * 15, 160, 220));
        list.append(QIcon(p));
    }
    return list;
}

void windowReady(benchmark::State &state, int delayMs)
{
    DelayedConnection link(delayMs);
    appState().serverNow = link.db->serverNow();
    appConfig().picfilepath = QStringLiteral("null");
    std::unique_ptr<MainWindow> window;
    measure(
        state, "WindowReady", delayMs, link,
        [&] {
            window = std::make_unique<MainWindow>(*link.db);
            window->loadContents();
            window->show();
            QApplication::processEvents();
        },
        [&] {
            window.reset();
            QApplication::processEvents();
        });
}

// `complete`: every row in, not only the first screen with the count and sums.
void folderFill(benchmark::State &state, int delayMs, bool complete)
{
    DelayedConnection link(delayMs);
    const BenchDatabase &bench = benchDatabase(Engine::PostgreSql);
    orders::SortState sortState;
    orders::OrderListView view(sortState, images());
    orders::OrderResultSet orders(*link.db);
    orders::OrderRowBuilder builder(orders::StaffNames::load(*link.db), link.db->serverNow());
    appConfig().picfilepath = QStringLiteral("null");
    const orders::FolderRef folder{orders::kFolderType, bench.fillFolder, {}};
    orders::OrderListFeed feed(view, builder);
    measure(
        state, complete ? "FolderFillAll" : "FolderFill", delayMs, link,
        [&] {
            orders::FolderFill filled = orders::fillOrderList(view, orders, builder, folder);
            if (complete) {
                feed.start(filled);
                feed.finish();
            }
        },
        [] {});
}

void folderFirstScreen(benchmark::State &state, int delayMs)
{
    folderFill(state, delayMs, false);
}

void folderFillAll(benchmark::State &state, int delayMs)
{
    folderFill(state, delayMs, true);
}

// Ten orders of a folder moved to another folder of the same code, so that only the folder
// changes and moving them back (untimed) leaves the bench data as it was; `oneByOne` moves
// them as the drop did before, each order read and posted on its own.
void moveTen(benchmark::State &state, int delayMs, bool oneByOne)
{
    DelayedConnection link(delayMs);
    data::Database &db = *link.db;
    const data::RecordList pair = db.select(
        QStringLiteral("SELECT f.dwid AS here, g.dwid AS there, f.status AS code FROM t_folder f\n"
                       "JOIN t_folder g ON g.status = f.status AND g.dwid <> f.dwid AND g.symbol = 0\n"
                       " AND g.type IN (10, 30)\n"
                       "WHERE f.symbol = 0 AND f.type IN (10, 30) AND f.dwid <> ? AND f.status < 60\n"
                       " AND (SELECT count(*) FROM t_orders o WHERE o.folder_dwid = f.dwid AND o.status = f.status)"
                       " >= 10\n"
                       "ORDER BY f.dwid, g.dwid LIMIT 1"),
        {benchDatabase(Engine::PostgreSql).fillFolder});
    if (pair.isEmpty())
        throw std::runtime_error("no two folders of one code with ten orders of it");
    const orders::MoveTarget here{pair.front().value(u"here").toInt(), pair.front().value(u"code").toInt()};
    const orders::MoveTarget there{pair.front().value(u"there").toInt(), here.status};
    QList<int> dwids;
    for (const data::Record &r :
         db.select(QStringLiteral("SELECT dwid FROM t_orders WHERE folder_dwid = ? AND status = ? ORDER BY dwid "
                                  "LIMIT 10"),
                   {here.dwid, here.status}))
        dwids.append(r.value(u"dwid").toInt());
    orders::OrderResultSet orders(db);
    const AppState user{1, kAllRights, db.serverNow()};
    int moved = 0;
    measure(
        state, oneByOne ? "MoveTenOneByOne" : "MoveTen", delayMs, link,
        [&] {
            moved = 0;
            if (!oneByOne) {
                moved = static_cast<int>(orders::moveOrdersToFolder(orders, dwids, there, user, {}).count(true));
                return;
            }
            for (const int dwid : dwids)
                moved += orders::moveOrderToFolder(orders, dwid, there, user, {}) ? 1 : 0;
        },
        [&] { orders::moveOrdersToFolder(orders, dwids, here, user, {}); });
    state.counters["moved"] = moved;
}

void moveTenTogether(benchmark::State &state, int delayMs)
{
    moveTen(state, delayMs, false);
}

void moveTenOneByOne(benchmark::State &state, int delayMs)
{
    moveTen(state, delayMs, true);
}

} // namespace

std::vector<RatioRow> registerTripBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    if (std::find(engines.begin(), engines.end(), Engine::PostgreSql) == engines.end())
        return rows;
    struct Command {
        const char *what;
        const char *path;
        void (*run)(benchmark::State &, int);
        int iterations;        // undelayed
        int delayedIterations; // at 5 and 30 ms
    };
    const Command commands[] = {
        {"WindowReady", "main window ready over a network", windowReady, 2, 1},
        {"FolderFill", "a folder of 100,000 orders selected over a network: first screen, count and sums",
         folderFirstScreen, 5, 3},
        {"FolderFillAll", "fill a folder list over a network, 100,000 orders, every row in", folderFillAll, 5, 3},
        {"MoveTen", "move 10 orders onto a folder over a network", moveTenTogether, 20, 10},
        {"MoveTenOneByOne", "the same, each order read and posted on its own (as before)", moveTenOneByOne, 20, 10},
    };
    for (const Command &c : commands) {
        for (const int delayMs : kRoundTripsMs) {
            const auto run = c.run;
            benchmark::RegisterBenchmark(name(c.what, delayMs).c_str(),
                                         [run, delayMs](benchmark::State &s) { run(s, delayMs); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(delayMs == 0 ? c.iterations : c.delayedIterations)
                ->UseRealTime();
            if (delayMs == 0)
                continue;
            rows.push_back({std::string(c.path) + ", " + std::to_string(delayMs) + " ms round trip",
                            "postgresql",
                            {name(c.what, delayMs), ""},
                            {name(c.what, delayMs), "floor_ms"},
                            0});
        }
    }
    return rows;
}

} // namespace sd::bench
