// Filling an order list with the 100,000 orders of one folder, with the photo column off
// and on, sorting it by a text column, and the memory it then holds.

#include "bench/benches.h"
#include "bench/support/benchdata.h"
#include "bench/support/floorread.h"
#include "bench/support/plainkeys.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/procedures.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/photopath.h"
#include "studiodesk/orders/widgets/orderlistfeed.h"
#include "studiodesk/orders/widgets/orderlists.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmap>
#include <QSqlQuery>

#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sd::bench {

namespace {

using data::Engine;
using namespace sd::orders;

// Long enough for several runs of the slowest figure, so one stray pause weighs little.
constexpr double kMinSeconds = 3.0;
// As the list's rows are made: by three threads, a stretch of 100 rows at a time.
constexpr unsigned kStatThreads = 3;
constexpr std::size_t kStatStretch = 100;

const QString kFolderSql = QStringLiteral("SELECT * FROM t_orders\nWHERE folder_dwid = ?\nORDER BY dwid");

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

std::string name(Engine engine, const char *what)
{
    return engineLabel(engine).toStdString() + "/" + what;
}

// The fill the main window does when a folder is selected: the rows read through the data
// layer, made into list rows and handed to the list in one insertion.
// `firstScreen`: only what the window shows at once, the first screen with the count and
// sums; else the rest brought in as well, as the feed brings it.
void fill(benchmark::State &state, Engine engine, bool photos, bool firstScreen = false)
{
    const BenchDatabase &bench = benchDatabase(engine);
    data::Database &db = benchConnection(engine);
    SortState sortState;
    OrderListView view(sortState, images());
    OrderResultSet orders(db);
    OrderRowBuilder builder(StaffNames::load(db), db.serverNow());
    appConfig().picfilepath = photos ? bench.photoRoot : QStringLiteral("null");
    int count = 0;
    int withFolder = 0;
    OrderListFeed feed(view, builder);
    const auto run = [&] {
        FolderFill filled = fillOrderList(view, orders, builder, FolderRef{kFolderType, bench.fillFolder, {}});
        if (!firstScreen) {
            feed.start(filled);
            feed.finish();
        }
        return view.orderModel().rowCount();
    };
    // Once untimed, as every figure and limit here: caches, pages and the engine warmed alike.
    run();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        count = run();
    }
    state.counters["bound"] = 100;
    for (int r = 0; photos && r < view.orderModel().rowCount(); ++r)
        withFolder += view.orderModel().orderRow(r).texts.at(ColPhotoFolder).isEmpty() ? 0 : 1;
    state.counters["rows"] = count;
    if (photos)
        state.counters["with_folder"] = withFolder;
    appConfig().picfilepath = QStringLiteral("null");
}

// The stat() calls of the photo column on as many threads as the list makes its rows with,
// each handed the paths of a stretch of 100 rows while the next is read: the least the
// probe costs beside the read when the read itself runs on one thread.
class StatThreads final {
public:
    explicit StatThreads(unsigned threads)
    {
        for (unsigned t = 0; t < threads; ++t)
            m_workers.emplace_back([this] { work(); });
    }
    ~StatThreads() { finish(); }
    StatThreads(const StatThreads &) = delete;
    StatThreads &operator=(const StatThreads &) = delete;

    void add(std::vector<std::string> paths)
    {
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            m_waiting.push_back(std::move(paths));
        }
        m_added.notify_one();
    }
    // Waits for every path's stat(); the number of those that are folders.
    int finish()
    {
        {
            const std::lock_guard<std::mutex> lock(m_guard);
            m_closed = true;
        }
        m_added.notify_all();
        for (std::thread &w : m_workers)
            w.join();
        m_workers.clear();
        return m_present.load();
    }

private:
    void work()
    {
        for (;;) {
            std::vector<std::string> paths;
            {
                std::unique_lock<std::mutex> lock(m_guard);
                m_added.wait(lock, [this] { return !m_waiting.empty() || m_closed; });
                if (m_waiting.empty())
                    return;
                paths = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            int present = 0;
            for (const std::string &path : paths) {
                struct stat st {};
                if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    ++present;
            }
            m_present += present;
        }
    }

    std::mutex m_guard;
    std::condition_variable m_added;
    std::deque<std::vector<std::string>> m_waiting;
    bool m_closed = false;
    std::atomic<int> m_present{0};
    std::vector<std::thread> m_workers;
};

// The same rows through the engine's own C API, every value read; with the photo column
// one stat() per row of the path the list probes, made of the bytes the engine hands out,
// on the threads the list makes its rows with (StatThreads).
void floorFill(benchmark::State &state, Engine engine, bool photos)
{
    const BenchDatabase &bench = benchDatabase(engine);
    const QByteArray root = QFile::encodeName(bench.photoRoot);
    int count = 0;
    int present = 0;
    std::unique_ptr<StatThreads> stats;
    std::vector<std::string> stretch;
    // dwid and baby_name are the first and 14th columns of t_orders.
    const auto probe = [&](const FloorRow &row) {
        const std::string_view name = row.text(13);
        const std::string_view dwid = row.text(0);
        std::string &path = stretch.emplace_back(root.constData(), static_cast<std::size_t>(root.size()));
        path.append(name).append(1, '_').append(dwid);
        if (stretch.size() == kStatStretch) {
            stats->add(std::move(stretch));
            stretch = {};
            stretch.reserve(kStatStretch);
        }
    };
    const std::function<void(const FloorRow &)> perRow =
        photos ? std::function<void(const FloorRow &)>(probe) : nullptr;
    const auto run = [&] {
        if (photos)
            stats = std::make_unique<StatThreads>(kStatThreads);
        const int rows = floorRead(engine, kFolderSql, {bench.fillFolder}, perRow);
        if (photos) {
            stats->add(std::move(stretch));
            stretch = {};
            present = stats->finish();
        }
        return rows;
    };
    run();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        count = run();
    state.counters["rows"] = count;
    if (photos)
        state.counters["with_folder"] = present;
}

// The read through QSqlQuery on a plain connection, as the limit was measured before the
// data layer read through the engines' C APIs: shown beside the floor, no target.
void qsqlFill(benchmark::State &state, Engine engine)
{
    const BenchDatabase &bench = benchDatabase(engine);
    QSqlDatabase raw = rawConnection(engine);
    int count = bareRead(raw, kFolderSql, {bench.fillFolder});
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        count = bareRead(raw, kFolderSql, {bench.fillFolder});
    state.counters["rows"] = count;
}

// ----- a header click -------------------------------------------------------------------

struct FilledList {
    SortState sortState;
    OrderListView view{sortState, images()};
    std::vector<QByteArray> nameKeys;
    FilledList()
    {
        data::Database &db = benchConnection(Engine::Sqlite);
        OrderResultSet orders(db);
        OrderRowBuilder builder(StaffNames::load(db), db.serverNow());
        appConfig().picfilepath = QStringLiteral("null");
        // Every row in: the fill lists a first screen and leaves the rest to the feed.
        FolderFill filled =
            fillOrderList(view, orders, builder, FolderRef{kFolderType, benchDatabase(Engine::Sqlite).fillFolder, {}});
        OrderListFeed feed(view, builder);
        feed.start(filled);
        feed.finish();
        for (int r = 0; r < view.orderModel().rowCount(); ++r)
            nameKeys.push_back(gbk::SortKey(view.orderModel().orderRow(r).texts.at(ColBabyName)).bytes());
        view.resize(1000, 700);
        view.show();
        QCoreApplication::processEvents();
        // The keys of a column are made by its first click; the figure is every later one.
        view.sortByHeader(ColBabyName);
        view.sortByHeader(ColAddress);
        QCoreApplication::processEvents();
    }
};

// Made on first use and left for the process's end: its widgets must not outlive the
// application object in a static destructor.
FilledList &filledList()
{
    static FilledList *list = new FilledList;
    return *list;
}

// Each click starts from the rows in telephone order, which is as good as random.
void headerClick(benchmark::State &state, int column)
{
    FilledList &list = filledList();
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        state.PauseTiming();
        list.view.orderModel().sort(ColTel, Qt::AscendingOrder);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        list.view.sortByHeader(column);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = list.view.orderModel().rowCount();
}

// std::sort of the column's GBK keys as plain keys (see PlainKey), in the same telephone
// order the clicks start from: the least a sort by those keys can cost.
void sortKeys(benchmark::State &state)
{
    const FilledList &list = filledList();
    std::vector<std::pair<QString, std::size_t>> byTel;
    const OrderListModel &model = list.view.orderModel();
    for (int r = 0; r < model.rowCount(); ++r)
        byTel.emplace_back(model.orderRow(r).texts.at(ColTel), static_cast<std::size_t>(r));
    std::stable_sort(byTel.begin(), byTel.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<QByteArray> inOrder;
    inOrder.reserve(byTel.size());
    for (const auto &p : byTel)
        inOrder.push_back(list.nameKeys[p.second]);
    const PlainKeySet source = plainKeys(inOrder);
    std::vector<PlainKey> keys;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        state.PauseTiming();
        keys = source.keys;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.counters["rows"] = static_cast<double>(keys.size());
}

// ----- memory ---------------------------------------------------------------------------

// Small blocks from the heap, large ones mapped on their own: both.
std::size_t heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// What the list's rows hold once the rows read from the database are gone, against the
// UTF-16 bytes of the texts the list shows.
void listMemory(benchmark::State &state)
{
    data::Database &db = benchConnection(Engine::Sqlite);
    appConfig().picfilepath = QStringLiteral("null");
    double held = 0;
    double texts = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        auto model = std::make_unique<OrderListModel>(images());
        {
            data::RecordList records = data::sp_order_select_folder(db, benchDatabase(Engine::Sqlite).fillFolder);
            OrderRowBuilder builder(StaffNames::load(db), db.serverNow());
            // In stretches short enough to be made on this thread: the heap figures below
            // cover this thread's arena only, and the rows are the same either way.
            std::vector<OrderRow> rows;
            rows.reserve(static_cast<std::size_t>(records.size()));
            constexpr qsizetype kStretch = 10000;
            for (qsizetype from = 0; from < records.size(); from += kStretch) {
                for (OrderRow &row : builder.build(records.mid(from, kStretch)))
                    rows.push_back(std::move(row));
            }
            model->setRows(std::move(rows));
        }
        const std::size_t withRows = heapInUse();
        texts = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            const OrderRow &row = model->orderRow(r);
            for (std::size_t c = 0; c < kOrderColumnCount; ++c)
                texts += static_cast<double>(row.texts.view(c).size()) * 2;
        }
        model.reset();
        const std::size_t without = heapInUse();
        held = static_cast<double>(withRows) - static_cast<double>(without);
    }
    state.counters["list_bytes"] = held;
    state.counters["text_bytes"] = texts;
}

} // namespace

std::vector<RatioRow> registerListBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    for (const Engine e : engines) {
        const std::string label = engineLabel(e).toStdString();
        benchmark::RegisterBenchmark(name(e, "Fill_FolderList").c_str(),
                                     [e](benchmark::State &s) { fill(s, e, false); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        benchmark::RegisterBenchmark(name(e, "Fill_FirstScreen").c_str(),
                                     [e](benchmark::State &s) { fill(s, e, false, true); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        benchmark::RegisterBenchmark(name(e, "Floor_Read").c_str(),
                                     [e](benchmark::State &s) { floorFill(s, e, false); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        benchmark::RegisterBenchmark(name(e, "Fill_FolderListPhotos").c_str(),
                                     [e](benchmark::State &s) { fill(s, e, true); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        benchmark::RegisterBenchmark(name(e, "Floor_ReadPlusStat").c_str(),
                                     [e](benchmark::State &s) { floorFill(s, e, true); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        benchmark::RegisterBenchmark(name(e, "Info_QSqlQueryRead").c_str(),
                                     [e](benchmark::State &s) { qsqlFill(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(kMinSeconds);
        const std::string floor = floorCode(e);
        rows.push_back({"a folder of 100,000 orders selected: first screen, count and sums",
                        label,
                        {name(e, "Fill_FirstScreen"), ""},
                        {name(e, "Fill_FirstScreen"), "bound"},
                        1,
                        "ms",
                        "100 ms"});
        rows.push_back({"fill a folder list, 100,000 orders, photo column off (every row in)",
                        label,
                        {name(e, "Fill_FolderList"), ""},
                        {name(e, "Floor_Read"), ""},
                        1.5,
                        "ms",
                        floor});
        rows.push_back({"the same with the photo column on",
                        label,
                        {name(e, "Fill_FolderListPhotos"), ""},
                        {name(e, "Floor_ReadPlusStat"), ""},
                        1.3,
                        "ms",
                        floor + " + stat"});
        rows.push_back({"(info) the same read through QSqlQuery, beside the floor",
                        label,
                        {name(e, "Info_QSqlQueryRead"), ""},
                        {name(e, "Floor_Read"), ""},
                        0,
                        "ms",
                        floor});
    }
    benchmark::RegisterBenchmark("list/Sort_HeaderClickBabyName", [](benchmark::State &s) {
        headerClick(s, ColBabyName);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/Floor_SortPlainKeys", sortKeys)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("list/Memory", listMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
    rows.push_back({"sort a list by a text column (child's name), 100,000 rows",
                    "-",
                    {"list/Sort_HeaderClickBabyName", ""},
                    {"list/Floor_SortPlainKeys", ""},
                    2,
                    "ms",
                    "std::sort"});
    rows.push_back({"list memory, 100,000 rows",
                    "-",
                    {"list/Memory", "list_bytes"},
                    {"list/Memory", "text_bytes"},
                    1.5,
                    "MB",
                    "UTF-16 bytes"});
    return rows;
}

} // namespace sd::bench
