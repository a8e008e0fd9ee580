// Filling, sorting and scrolling an order list of 100,000 orders, each figure printed
// beside the floor of the same work measured in the same run, the least it can cost:
// the shown texts copied into one block per row, std::sort of the same plain keys in the
// same starting order, the page's texts drawn with one drawText per cell.
//
// Run: orderlist_bench [--benchmark_filter=...]. The same fill from a real database, on
// both engines, is studiodesk_bench's.

#include "dbseed/demodata.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/orders/orderresultset.h"
#include "studiodesk/orders/orderrow.h"
#include "studiodesk/orders/ordersort.h"
#include "studiodesk/orders/widgets/orderlists.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/localtimezone.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSet>

#include "bench/support/pairreporter.h"
#include "bench/support/plainkeys.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace sd;
using namespace sd::orders;

namespace {

constexpr int kOrders = 100000;

// ----- the synthetic orders ------------------------------------------------------------

struct Synthetic {
    data::RecordList records;
    StaffNames staff;
    QDateTime now;
    // Every hundredth order has its photo folder; the probe looks paths up here instead
    // of on the disk, so the figure is the list's own work.
    QSet<QString> photoFolders;
};

const Synthetic &synthetic()
{
    static const Synthetic data = [] {
        Synthetic s;
        s.now = QDateTime(QDate::currentDate(), QTime(QTime::currentTime().hour(), 0));
        dbseed::DemoContext context;
        context.now = s.now;
        const int statuses[] = {10, 20, 30, 30, 33, 36, 37, 38, 40, 50, 60};
        for (int i = 0; i < 11; ++i)
            context.folders.append({31 + i, statuses[i]});
        context.unitIds = {1, 2, 3, 4};
        context.sourceIds = {1, 2, 3, 4, 5, 6};
        data::RecordList staffRows;
        QStringList names;
        for (const data::Column &c : data::staffTable().columns)
            names.append(c.name);
        const auto staffColumns = std::make_shared<const data::Columns>(names, &data::staffTable());
        for (const dbseed::DemoStaff &st : dbseed::demoStaff()) {
            if (st.role == QLatin1String("designer"))
                context.designerIds.append(st.dwid);
            else if (st.role == QLatin1String("cameraman"))
                context.cameramanIds.append(st.dwid);
            else
                context.salesIds.append(st.dwid);
            QList<QVariant> v(staffColumns->size());
            v[staffColumns->indexOf(u"dwid")] = st.dwid;
            v[staffColumns->indexOf(u"name")] = st.name;
            staffRows.append(data::Record(staffColumns, v));
        }
        s.staff = StaffNames(staffRows);

        QStringList orderNames;
        for (const data::Column &c : data::ordersTable().columns)
            orderNames.append(c.name);
        const auto columns = std::make_shared<const data::Columns>(orderNames, &data::ordersTable());
        const QList<QVariantMap> orders = dbseed::generateDemoOrders(kOrders, 20061224, context);
        s.records.reserve(orders.size());
        int dwid = 0;
        for (const QVariantMap &o : orders) {
            QList<QVariant> values;
            values.reserve(columns->size());
            ++dwid;
            for (const QString &name : orderNames)
                values.append(name == QLatin1String("dwid") ? QVariant(dwid) : o.value(name));
            s.records.append(data::Record(columns, values));
            if (dwid % 100 == 0)
                s.photoFolders.insert(QStringLiteral("/photos/") + o.value(QStringLiteral("baby_name")).toString() +
                                      QLatin1Char('_') + QString::number(dwid));
        }
        return s;
    }();
    return data;
}

OrderRowBuilder makeBuilder()
{
    const Synthetic &s = synthetic();
    appConfig().picfilepath = QStringLiteral("/photos/");
    return OrderRowBuilder(s.staff, s.now, [&s](const QString &path) { return s.photoFolders.contains(path); });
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

// ----- (a) building the rows and filling the list --------------------------------------

void Fill_BuildRowsAndFillModel(benchmark::State &state)
{
    const Synthetic &s = synthetic();
    OrderListModel model(images());
    while (state.KeepRunning()) {
        OrderRowBuilder builder = makeBuilder();
        model.setRows(builder.build(s.records));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = model.rowCount();
}

void Fill_BuildRowsOnly(benchmark::State &state)
{
    const Synthetic &s = synthetic();
    while (state.KeepRunning()) {
        OrderRowBuilder builder = makeBuilder();
        std::vector<OrderRow> rows = builder.build(s.records);
        benchmark::DoNotOptimize(rows.data());
    }
}

// The list a user sees: the view lays the rows out and paints its first screen.
void Fill_IntoShownView(benchmark::State &state)
{
    const Synthetic &s = synthetic();
    SortState sortState;
    OrderListView view(sortState, images());
    view.resize(1000, 700);
    view.show();
    QCoreApplication::processEvents();
    while (state.KeepRunning()) {
        OrderRowBuilder builder = makeBuilder();
        view.orderModel().setRows(builder.build(s.records));
        view.viewport()->repaint();
        QCoreApplication::processEvents();
    }
}

// The texts the list shows, made once: what a fill must end up holding.
const std::vector<std::array<QString, kOrderColumnCount>> &shownTexts()
{
    static const std::vector<std::array<QString, kOrderColumnCount>> texts = [] {
        OrderRowBuilder builder = makeBuilder();
        const std::vector<OrderRow> rows = builder.build(synthetic().records);
        std::vector<std::array<QString, kOrderColumnCount>> out(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < kOrderColumnCount; ++c)
                out[r][c] = rows[r].texts.at(c);
        }
        return out;
    }();
    return texts;
}

// Floor: the sixteen shown texts of every row copied into one allocation per row, with
// nothing formatted or looked up; on as many threads as the fill makes rows with.
void Floor_CopyShownTexts(benchmark::State &state)
{
    const auto &texts = shownTexts();
    const std::size_t count = texts.size();
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::unique_ptr<char16_t[]>> rows(count);
    const auto copy = [&](std::size_t from, std::size_t to) {
        for (std::size_t r = from; r < to; ++r) {
            qsizetype total = 0;
            for (const QString &t : texts[r])
                total += t.size();
            auto block = std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(total));
            char16_t *out = block.get();
            for (const QString &t : texts[r])
                out = std::copy_n(t.utf16(), t.size(), out);
            rows[r] = std::move(block);
        }
    };
    const std::size_t stretch = (count + threads - 1) / threads;
    while (state.KeepRunning()) {
        std::vector<std::thread> workers;
        for (unsigned t = 1; t < threads; ++t)
            workers.emplace_back(copy, std::min(count, stretch * t), std::min(count, stretch * (t + 1)));
        copy(0, std::min(count, stretch));
        for (std::thread &w : workers)
            w.join();
        benchmark::DoNotOptimize(rows.data());
        state.PauseTiming();
        for (auto &row : rows)
            row.reset();
        state.ResumeTiming();
    }
}

// ----- (b) a header click ----------------------------------------------------------------

struct SortedView {
    SortState sortState;
    OrderListView view{sortState, images()};
    SortedView()
    {
        OrderRowBuilder builder = makeBuilder();
        view.orderModel().setRows(builder.build(synthetic().records));
        view.resize(1000, 700);
        view.show();
        QCoreApplication::processEvents();
    }
};

// Left for the process's end: its widgets must not outlive the application object in a
// static destructor.
SortedView &sortedView()
{
    static SortedView *v = new SortedView;
    return *v;
}

// Each click starts from the rows in telephone order, which is as good as random.
void headerClick(benchmark::State &state, int column)
{
    SortedView &v = sortedView();
    while (state.KeepRunning()) {
        state.PauseTiming();
        v.view.orderModel().sort(ColTel, Qt::AscendingOrder);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        v.view.sortByHeader(column);
        QCoreApplication::processEvents();
    }
}

// The first click on a text column after a fill also makes that column's sort keys.
void Sort_FirstClickAfterFillBabyName(benchmark::State &state)
{
    SortedView &v = sortedView();
    while (state.KeepRunning()) {
        state.PauseTiming();
        OrderRowBuilder builder = makeBuilder();
        v.view.orderModel().setRows(builder.build(synthetic().records));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        v.view.sortByHeader(ColBabyName);
        QCoreApplication::processEvents();
    }
}

void Sort_HeaderClickStageDays(benchmark::State &state)
{
    headerClick(state, ColStageDays);
}

void Sort_HeaderClickBabyName(benchmark::State &state)
{
    headerClick(state, ColBabyName);
}

void Sort_HeaderClickAddress(benchmark::State &state)
{
    headerClick(state, ColAddress);
}

// The rows in the telephone order every click starts from, as positions into the model.
std::vector<int> telephoneOrder()
{
    OrderListModel &model = sortedView().view.orderModel();
    model.sort(ColTel, Qt::AscendingOrder);
    std::vector<int> out;
    for (int p = 0; p < model.rowCount(); ++p)
        out.push_back(p);
    return out;
}

// Floor: std::sort of the stage days themselves, plain ints in the same starting order.
void Floor_SortPlainInts(benchmark::State &state)
{
    const OrderListModel &model = sortedView().view.orderModel();
    std::vector<int> source;
    for (const int p : telephoneOrder())
        source.push_back(model.orderRow(p).stageDays);
    while (state.KeepRunning()) {
        state.PauseTiming();
        std::vector<int> values = source;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

// Floor: std::sort of the column's GBK keys as plain keys (see PlainKey), no rows and
// no model, in the same starting order.
void floorSortKeys(benchmark::State &state, int column)
{
    const OrderListModel &model = sortedView().view.orderModel();
    std::vector<QByteArray> inOrder;
    for (const int p : telephoneOrder())
        inOrder.push_back(model.orderRow(p).keyOf(column).bytes());
    const sd::bench::PlainKeySet source = sd::bench::plainKeys(inOrder);
    while (state.KeepRunning()) {
        state.PauseTiming();
        std::vector<sd::bench::PlainKey> keys = source.keys;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}

void Floor_SortPlainKeysBabyName(benchmark::State &state)
{
    floorSortKeys(state, ColBabyName);
}

void Floor_SortPlainKeysAddress(benchmark::State &state)
{
    floorSortKeys(state, ColAddress);
}

// Floor of the first click: the key of each distinct text of the column made once, as
// every key is made (encoded and folded; a list repeats its names), then every row's key
// sorted as above.
void Floor_MakeAndSortKeysBabyName(benchmark::State &state)
{
    const OrderListModel &model = sortedView().view.orderModel();
    std::vector<QString> names;
    for (const int p : telephoneOrder())
        names.push_back(model.orderRow(p).texts.at(ColBabyName));
    while (state.KeepRunning()) {
        QHash<QString, std::size_t> distinct;
        std::vector<QByteArray> made;
        std::vector<std::size_t> of;
        of.reserve(names.size());
        for (const QString &n : names) {
            const auto it = distinct.constFind(n);
            if (it != distinct.cend()) {
                of.push_back(*it);
                continue;
            }
            distinct.insert(n, made.size());
            of.push_back(made.size());
            made.push_back(gbk::SortKey(n).bytes());
        }
        const sd::bench::PlainKeySet set = sd::bench::plainKeys(made);
        std::vector<sd::bench::PlainKey> keys;
        keys.reserve(of.size());
        for (const std::size_t i : of)
            keys.push_back(set.keys[i]);
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
        state.counters["distinct"] = static_cast<double>(made.size());
    }
}

// ----- scrolling ---------------------------------------------------------------------------

void scrollPages(benchmark::State &state, QTreeView &view)
{
    QScrollBar *bar = view.verticalScrollBar();
    int value = 0;
    while (state.KeepRunning()) {
        value = (value + bar->pageStep()) % std::max(1, bar->maximum());
        bar->setValue(value);
        view.viewport()->repaint();
    }
}

void Scroll_PageOfOrderList(benchmark::State &state)
{
    scrollPages(state, sortedView().view);
}

// Floor: the same pages' texts written onto an image of the viewport's size with the
// fewest drawing calls: the background filled once, one drawText per non-empty cell into
// its box, in the view's font; no view, no model, no colours, no icons.
void Floor_DrawPageTexts(benchmark::State &state)
{
    OrderListView &view = sortedView().view;
    const OrderListModel &model = view.orderModel();
    const QSize size = view.viewport()->size();
    const int rowHeight = std::max(1, view.sizeHintForRow(0));
    const int perPage = std::max(1, size.height() / rowHeight + 1);
    std::vector<int> lefts;
    std::vector<int> widths;
    for (int c = 0; c < kOrderColumnCount; ++c) {
        lefts.push_back(view.header()->sectionViewportPosition(c));
        widths.push_back(view.header()->sectionSize(c));
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    int first = 0;
    while (state.KeepRunning()) {
        first = (first + perPage) % std::max(1, model.rowCount() - perPage);
        QPainter painter(&image);
        painter.setFont(view.font());
        painter.fillRect(image.rect(), Qt::white);
        for (int r = 0; r < perPage && first + r < model.rowCount(); ++r) {
            const RowTexts &texts = model.orderRow(first + r).texts;
            for (std::size_t c = 0; c < kOrderColumnCount; ++c) {
                const QStringView text = texts.view(c);
                if (text.isEmpty())
                    continue;
                painter.drawText(QRect(lefts[c], r * rowHeight, widths[c], rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                 text.toString());
            }
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// ----- the figures beside their limits --------------------------------------------------

} // namespace

BENCHMARK(Fill_BuildRowsAndFillModel)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill_BuildRowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill_IntoShownView)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_CopyShownTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_HeaderClickStageDays)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_HeaderClickBabyName)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_HeaderClickAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_FirstClickAfterFillBabyName)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(Floor_SortPlainInts)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_SortPlainKeysBabyName)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_SortPlainKeysAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_MakeAndSortKeysBabyName)->Unit(benchmark::kMillisecond);
BENCHMARK(Scroll_PageOfOrderList)->Unit(benchmark::kMillisecond);
BENCHMARK(Floor_DrawPageTexts)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program does, so the figures are the program's.
    sd::settleLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    sd::bench::PairReporter reporter("figure (100,000 orders)",
                                     {
                                         {"Fill_BuildRowsAndFillModel", "Floor_CopyShownTexts"},
                                         {"Fill_BuildRowsOnly", "Floor_CopyShownTexts"},
                                         {"Fill_IntoShownView", "Floor_CopyShownTexts"},
                                         {"Sort_HeaderClickStageDays", "Floor_SortPlainInts"},
                                         {"Sort_HeaderClickBabyName", "Floor_SortPlainKeysBabyName"},
                                         {"Sort_FirstClickAfterFillBabyName", "Floor_MakeAndSortKeysBabyName"},
                                         {"Sort_HeaderClickAddress", "Floor_SortPlainKeysAddress"},
                                         {"Scroll_PageOfOrderList", "Floor_DrawPageTexts"},
                                     });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
