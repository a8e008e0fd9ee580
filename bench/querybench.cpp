// The tool bar's quick query on a million orders: by order number, and by part of a
// child's name; and the order editor's lookup of a returning family by its telephone.

#include "bench/benches.h"
#include "bench/support/benchdata.h"
#include "bench/support/floorread.h"

#include "studiodesk/data/contactmatch.h"
#include "studiodesk/data/database.h"
#include "studiodesk/orders/returningfamily.h"
#include "studiodesk/search/quickquery.h"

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
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        hits = search::runQuickQuery(db, text).hits.size();
    state.counters["hits"] = static_cast<double>(hits);
}

// The statement through the engine's C API, every value of every row read.
void bare(benchmark::State &state, Engine engine, const QString &sql, const QVariant &param)
{
    int rows = floorRead(engine, sql, {param});
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        rows = floorRead(engine, sql, {param});
    state.counters["hits"] = rows;
}

// The telephone of the middle order as a user types it, with a space after the prefix and
// in the middle (a landline's dash stays). Bench data made before the lookup's indexes
// existed gets them here, as dbseed makes them.
QString typedTelephone(Engine engine)
{
    data::Database &db = benchConnection(engine);
    for (const char16_t *column : {u"tel", u"QQ"}) {
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_orders_%1_key ON t_orders ((%2))")
                       .arg(QString::fromUtf16(column).toLower(), data::contactKeyExpression(column)));
    }
    const QString tel =
        db.select(QStringLiteral("SELECT tel FROM t_orders WHERE dwid = ?"), {kMiddleOrder}).front().text(u"tel");
    return tel.left(3) + QLatin1Char(' ') + tel.mid(3, 4) + QLatin1Char(' ') + tel.mid(7);
}

void family(benchmark::State &state, Engine engine)
{
    const QString typed = typedTelephone(engine);
    data::Database &db = benchConnection(engine);
    std::size_t found = orders::ReturningFamily::find(db, typed, {})->orderNumbers().size();
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        found = orders::ReturningFamily::find(db, typed, {})->orderNumbers().size();
    state.counters["hits"] = static_cast<double>(found);
}

void familyBare(benchmark::State &state, Engine engine)
{
    const QString key = data::contactKey(typedTelephone(engine));
    const QString sql = QStringLiteral("SELECT dwid, submit_date, link_man, tel, address, QQ, MSN, Email, baby_name"
                                       " FROM t_orders WHERE %1 = ?")
                            .arg(data::contactKeyExpression(u"tel"));
    bare(state, engine, sql, key);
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
        benchmark::RegisterBenchmark(name(e, "Floor_PrimaryKeyLookup").c_str(), [e, middle](benchmark::State &s) {
            bare(s, e, QStringLiteral("SELECT * FROM t_orders WHERE dwid = ?"), middle);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name(e, "Quick_ByChildName").c_str(), [e, partial](benchmark::State &s) {
            quick(s, e, partial);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name(e, "Floor_LikeScan").c_str(), [e, partial](benchmark::State &s) {
            // The statement sp_query_quick issues: the scan is most of the figure, so the
            // floor is that statement to the letter.
            bare(s, e, QStringLiteral("SELECT * FROM t_orders\nWHERE baby_name LIKE ? ESCAPE '\\'\nORDER BY dwid"),
                 QString(QLatin1Char('%') + partial + QLatin1Char('%')));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name(e, "Family_ByTelephone").c_str(), [e](benchmark::State &s) {
            family(s, e);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(name(e, "Floor_TelephoneKeyLookup").c_str(), [e](benchmark::State &s) {
            familyBare(s, e);
        })->Unit(benchmark::kMicrosecond);
        const std::string label = engineLabel(e).toStdString();
        rows.push_back({"quick query by number, 1,000,000 orders",
                        label,
                        {name(e, "Quick_ByNumber"), ""},
                        {name(e, "Floor_PrimaryKeyLookup"), ""},
                        2,
                        "ms",
                        floorCode(e)});
        rows.push_back({"quick query by child's name, partial match",
                        label,
                        {name(e, "Quick_ByChildName"), ""},
                        {name(e, "Floor_LikeScan"), ""},
                        1.5,
                        "ms",
                        floorCode(e)});
        rows.push_back({"returning family by telephone, 1,000,000 orders",
                        label,
                        {name(e, "Family_ByTelephone"), ""},
                        {name(e, "Floor_TelephoneKeyLookup"), ""},
                        2,
                        "ms",
                        floorCode(e)});
    }
    return rows;
}

} // namespace sd::bench
