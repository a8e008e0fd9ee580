// The turnover report of 20,000 orders built and exported to PDF, against the same rows
// handed out and the same pages written with the fewest drawing calls.

#include "bench/benches.h"
#include "bench/support/plainpdf.h"
#include "bench/support/turnoversource.h"

#include "report/builder.h"
#include "report/render.h"

#include <QTemporaryDir>

namespace sd::bench {

namespace {

constexpr int kRows = 20000;

void toPdf(benchmark::State &state)
{
    const report::Template t = turnoverTemplate();
    QTemporaryDir dir;
    qsizetype pages = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        SyntheticTurnover source(kRows);
        const auto doc = report::buildReport(t, &source);
        report::exportPdf(*doc, dir.filePath(QStringLiteral("turnover.pdf")));
        pages = doc->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}

// The least the same work can cost: the same rows handed out by the source and dropped,
// and the pages the build made written with the fewest drawing calls (PlainPdf).
void fewestCalls(benchmark::State &state)
{
    SyntheticTurnover probe(kRows);
    const auto doc = report::buildReport(turnoverTemplate(), &probe);
    QTemporaryDir dir;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        SyntheticTurnover source(kRows);
        QVariantList row;
        while (source.next(row))
            benchmark::DoNotOptimize(row.constData());
        PlainPdf::write(*doc, dir.filePath(QStringLiteral("plain.pdf")));
    }
    state.counters["pages"] = static_cast<double>(doc->pages.size());
}

} // namespace

std::vector<RatioRow> registerReportBenchmarks()
{
    benchmark::RegisterBenchmark("report/Turnover_ToPdf", toPdf)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("report/Limit_RowsAndFewestCalls", fewestCalls)->Unit(benchmark::kMillisecond);
    return {{"turnover report to PDF, 20,000 orders",
             "-",
             {"report/Turnover_ToPdf", ""},
             {"report/Limit_RowsAndFewestCalls", ""},
             3}};
}

} // namespace sd::bench
