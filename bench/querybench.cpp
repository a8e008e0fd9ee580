// The tool bar's quick query on a million orders: by order number, and by part of a
// child's name.

#include "bench/benches.h"
#include "bench/support/benchdata.h"

#include "studiodesk/data/database.h"
#include "studiodesk/search/quickquery.h"

#include <QSqlQuery>

namespace sd::bench {

namespace {

using data::Engine;

std::string name(Engine engine, const char *what)
{
    return engineLabel(engine).toStdString() + "/" + what;
}

void quick(benchmark::State &state, Engine engine, const QString &text)
{
    data::Database &db = benchConnection(engine);
    std::size_t hits = search::runQuickQuery(db, text).hits.size();
    for (auto _ : state)
        hits = search::runQuickQuery(db, text).hits.size();
    state.counters["hits"] = static_cast<double>(hits);
}

void bare(benchmark::State &state, Engine engine, const QString &sql, const QVariant &param)
{
    QSqlDatabase raw = rawConnection(engine);
    int rows = bareRead(raw, sql, {param});
    for (auto _ : state)
        rows = bareRead(raw, sql, {param});
    state.counters["hits"] = rows;
}

} // namespace

std::vector<RatioRow> registerQueryBenchmarks(const std::vector<Engine> &engines)
{
    std::vector<RatioRow> rows;
    const QString partial = QString::fromUtf16(kPartialBabyName);
    for (const Engine e : engines) {
        const int middle = kMiddleOrder;
        benchmark::RegisterBenchmark(name(e, "Quick_ByNumber").c_str(), [e, middle](benchmark::State &s) {
            quick(s, e, QString::number(middle));
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name(e, "Limit_PrimaryKeyLookup").c_str(), [e, middle](benchmark::State &s) {
            bare(s, e, QStringLiteral("SELECT * FROM t_orders WHERE dwid = ?"), middle);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name(e, "Quick_ByChildName").c_str(), [e, partial](benchmark::State &s) {
            quick(s, e, partial);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name(e, "Limit_LikeScan").c_str(), [e, partial](benchmark::State &s) {
            bare(s, e, QStringLiteral("SELECT * FROM t_orders WHERE baby_name LIKE ?"),
                 QString(QLatin1Char('%') + partial + QLatin1Char('%')));
        })->Unit(benchmark::kMillisecond);
        const std::string label = engineLabel(e).toStdString();
        rows.push_back({"quick query by number, 1,000,000 orders",
                        label,
                        {name(e, "Quick_ByNumber"), ""},
                        {name(e, "Limit_PrimaryKeyLookup"), ""},
                        2});
        rows.push_back({"quick query by child's name, partial match",
                        label,
                        {name(e, "Quick_ByChildName"), ""},
                        {name(e, "Limit_LikeScan"), ""},
                        1.5});
    }
    return rows;
}

} // namespace sd::bench
