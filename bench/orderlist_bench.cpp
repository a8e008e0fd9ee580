// Filling, sorting and scrolling an order list of 100,000 orders, each figure printed
// beside the bare limit of the same work measured in the same run: what copying or
// reading the same values, sorting the same keys, or painting the same rows from a
// model with nothing behind it costs.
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
#include <QHeaderView>
#include <QLocale>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSet>

#include "bench/support/pairreporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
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

// Limit: a deep copy of the same records into a new QList (every value copied once).
void Limit_CopyRecords(benchmark::State &state)
{
    const Synthetic &s = synthetic();
    while (state.KeepRunning()) {
        data::RecordList copy;
        copy.reserve(s.records.size());
        for (const data::Record &r : s.records) {
            QList<QVariant> values;
            values.reserve(r.values().size());
            for (const QVariant &v : r.values())
                values.append(v);
            copy.append(data::Record(r.sharedColumns(), std::move(values)));
        }
        benchmark::DoNotOptimize(copy.data());
    }
}

// Limit: taking the sixteen shown values out of every record, as they are, into a row
// of its own (no formatting, no lookups).
void Limit_ReadShownValues(benchmark::State &state)
{
    const Synthetic &s = synthetic();
    const data::Columns &columns = s.records.front().columns();
    const char *shown[] = {"dwid",   "baby_name",   "baby_sex", "birthday",    "paishe_date", "zhizuo_dwid",
                           "status", "link_man",    "tel",      "address",     "QQ",          "MSN",
                           "Email",  "submit_date", "remark",   "income_jiage"};
    std::vector<int> index;
    for (const char *n : shown)
        index.push_back(columns.indexOf(QString::fromLatin1(n)));
    while (state.KeepRunning()) {
        std::vector<std::array<QVariant, 16>> rows(static_cast<std::size_t>(s.records.size()));
        for (qsizetype r = 0; r < s.records.size(); ++r) {
            const QList<QVariant> &values = s.records.at(r).values();
            for (std::size_t c = 0; c < 16; ++c)
                rows[static_cast<std::size_t>(r)][c] = values.at(index[c]);
        }
        benchmark::DoNotOptimize(rows.data());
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

// Limit: std::sort of the same number of plain ints in random order.
void Limit_SortPlainInts(benchmark::State &state)
{
    std::vector<int> source(kOrders);
    QRandomGenerator random(7);
    for (int &v : source)
        v = static_cast<int>(random.bounded(400));
    while (state.KeepRunning()) {
        state.PauseTiming();
        std::vector<int> values = source;
        state.ResumeTiming();
        std::sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

// Limit: std::sort of the baby_name keys themselves (the byte arrays, no rows, no model).
void Limit_SortPlainKeys(benchmark::State &state)
{
    const Synthetic &s = synthetic();
    std::vector<QByteArray> source;
    for (const data::Record &r : s.records)
        source.push_back(gbk::SortKey(r.text(u"baby_name")).bytes());
    while (state.KeepRunning()) {
        state.PauseTiming();
        std::vector<QByteArray> keys = source;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}

// ----- scrolling ---------------------------------------------------------------------------

// The bare limit of painting: the same texts from a plain array, no colours, no icons.
class PlainTextModel final : public QAbstractTableModel {
public:
    explicit PlainTextModel(const OrderListModel &rows)
    {
        m_texts.reserve(static_cast<std::size_t>(rows.rowCount()));
        for (int r = 0; r < rows.rowCount(); ++r) {
            std::array<QString, kOrderColumnCount> &texts = m_texts.emplace_back();
            for (std::size_t c = 0; c < texts.size(); ++c)
                texts[c] = rows.orderRow(r).texts.at(c);
        }
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_texts.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : kOrderColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_texts[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    }

private:
    std::vector<std::array<QString, kOrderColumnCount>> m_texts;
};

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

void Limit_ScrollPageOfPlainTexts(benchmark::State &state)
{
    PlainTextModel model(sortedView().view.orderModel());
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setModel(&model);
    for (int c = 0; c < kOrderColumnCount; ++c)
        view.header()->resizeSection(c, orderColumnWidth(c));
    view.resize(1000, 700);
    view.show();
    QCoreApplication::processEvents();
    scrollPages(state, view);
}

// ----- the figures beside their limits --------------------------------------------------

} // namespace

BENCHMARK(Fill_BuildRowsAndFillModel)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill_BuildRowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(Fill_IntoShownView)->Unit(benchmark::kMillisecond);
BENCHMARK(Limit_CopyRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(Limit_ReadShownValues)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_HeaderClickStageDays)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_HeaderClickBabyName)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_HeaderClickAddress)->Unit(benchmark::kMillisecond);
BENCHMARK(Sort_FirstClickAfterFillBabyName)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(Limit_SortPlainInts)->Unit(benchmark::kMillisecond);
BENCHMARK(Limit_SortPlainKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(Scroll_PageOfOrderList)->Unit(benchmark::kMillisecond);
BENCHMARK(Limit_ScrollPageOfPlainTexts)->Unit(benchmark::kMillisecond);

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
                                         {"Fill_BuildRowsAndFillModel", "Limit_CopyRecords"},
                                         {"Fill_BuildRowsOnly", "Limit_ReadShownValues"},
                                         {"Fill_IntoShownView", "Limit_CopyRecords"},
                                         {"Sort_HeaderClickStageDays", "Limit_SortPlainInts"},
                                         {"Sort_HeaderClickBabyName", "Limit_SortPlainKeys"},
                                         {"Sort_FirstClickAfterFillBabyName", "Limit_SortPlainKeys"},
                                         {"Sort_HeaderClickAddress", "Limit_SortPlainKeys"},
                                         {"Scroll_PageOfOrderList", "Limit_ScrollPageOfPlainTexts"},
                                     });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
