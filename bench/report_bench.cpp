// Building and exporting a turnover report of 20,000 orders, each figure printed beside the
// least the same work can cost, measured in the same run: the source's rows handed out and
// nothing else done with them, and the same pages' content written to a PDF with the fewest
// drawing calls (bench/support/plainpdf.h). Beside them, wrapping a text of 40,000
// characters without a blank in a narrow box, against laying out the lines it wraps to, each
// on its own. After the table, the heap the build holds at its peak beside the heap of its
// 20,000 rows held at once.
//
// Run: report_bench [--benchmark_filter=...]

#include "bench/support/pairreporter.h"
#include "bench/support/plainpdf.h"
#include "bench/support/turnoversource.h"
#include "report/builder.h"
#include "report/decimal.h"
#include "report/render.h"
#include "report/textlayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

using namespace sd::report;

namespace {

constexpr int kRows = 20000;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Orders made one at a time, as a forward-only query hands them out.
class SyntheticOrders final : public DataSource {
public:
    QStringList columns() const override { return m_rows.columns(); }
    bool next(QVariantList &row) override { return m_rows.next(row); }

private:
    sd::bench::SyntheticTurnover m_rows{kRows};
};

Template turnoverTemplate()
{
    return sd::bench::turnoverTemplate();
}

// The rows as the source makes them, each handed over and dropped: no build reads less.
void Limit_ReadSourceRows(benchmark::State &state)
{
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        SyntheticOrders source;
        QVariantList row;
        while (source.next(row))
            benchmark::DoNotOptimize(row.constData());
    }
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = peakMegabytes();
}

void Build_Turnover(benchmark::State &state)
{
    const Template t = turnoverTemplate();
    qsizetype pages = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        SyntheticOrders source;
        const auto doc = buildReport(t, &source);
        pages = doc->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak_MB"] = peakMegabytes();
}

void Limit_PdfFewestCalls(benchmark::State &state)
{
    SyntheticOrders probe;
    const auto doc = buildReport(turnoverTemplate(), &probe);
    QTemporaryDir dir;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        sd::bench::PlainPdf::write(*doc, dir.filePath(QStringLiteral("plain.pdf")));
    state.counters["pages"] = static_cast<double>(doc->pages.size());
    state.counters["peak_MB"] = peakMegabytes();
}

void Export_TurnoverPdf(benchmark::State &state)
{
    SyntheticOrders source;
    const auto doc = buildReport(turnoverTemplate(), &source);
    QTemporaryDir dir;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        exportPdf(*doc, dir.filePath(QStringLiteral("turnover.pdf")));
    state.counters["pages"] = static_cast<double>(doc->pages.size());
    state.counters["peak_MB"] = peakMegabytes();
}

// A long number pasted into a note: nowhere to break it but anywhere.
const QString kLongText = QStringLiteral("0123456789").repeated(4000);
const QRectF kNarrowBox(0, 0, 60, 1e7);

void Limit_LayOutTheWrappedLines(benchmark::State &state)
{
    const TextStyle style;
    const QStringList lines = layoutText(kLongText, kNarrowBox, style, true, false).lines;
    const QFont font = reportFont(style, 96);
    QImage device(1, 1, QImage::Format_ARGB32);
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        for (const QString &line : lines) {
            QTextLayout layout(line, font, &device);
            layout.beginLayout();
            layout.createLine().setLineWidth(kNarrowBox.width());
            layout.endLayout();
        }
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}

void Wrap_LongTextInANarrowBox(benchmark::State &state)
{
    const TextStyle style;
    qsizetype lines = 0;
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): Google Benchmark's loop
        lines = layoutText(kLongText, kNarrowBox, style, true, false).lines.size();
    state.counters["lines"] = static_cast<double>(lines);
}

// Small blocks from the heap and large ones mapped on their own.
double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The most heap the build holds beyond what was in use before it, looked at every 100 rows
// and once it is done, against the heap of the same rows all held at once.
void printMemory()
{
    malloc_trim(0);
    double rowsHeld = 0;
    {
        const double before = heapMegabytes();
        SyntheticOrders source;
        QList<QVariantList> rows;
        QVariantList row;
        while (source.next(row))
            rows.append(row);
        rowsHeld = heapMegabytes() - before;
    }
    malloc_trim(0);
    const double before = heapMegabytes();
    double peak = 0;
    BuildOptions options;
    options.progress = [&](std::int64_t, std::int64_t) {
        peak = std::max(peak, heapMegabytes() - before);
        return true;
    };
    {
        SyntheticOrders source;
        const auto doc = buildReport(turnoverTemplate(), &source, options);
        peak = std::max(peak, heapMegabytes() - before);
    }
    std::printf("%-34s %10.1f   %-30s %10.1f %6.1fx   at most 3x (MB)\n", "report heap, peak of the build", peak,
                "the 20,000 rows held", rowsHeld, peak / rowsHeld);
}

} // namespace

// The limits first: the peak memory each figure shows then includes only what came before.
BENCHMARK(Limit_ReadSourceRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(Build_Turnover)->Unit(benchmark::kMicrosecond);
BENCHMARK(Limit_PdfFewestCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(Export_TurnoverPdf)->Unit(benchmark::kMicrosecond);
BENCHMARK(Limit_LayOutTheWrappedLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(Wrap_LongTextInANarrowBox)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    sd::bench::PairReporter reporter("figure (20,000 orders)",
                                     {
                                         {"Build_Turnover", "Limit_ReadSourceRows", 3},
                                         {"Export_TurnoverPdf", "Limit_PdfFewestCalls", 10},
                                         {"Wrap_LongTextInANarrowBox", "Limit_LayOutTheWrappedLines"},
                                     },
                                     [] {
                                         printMemory();
                                         std::printf("peak memory of the run: %.1f MB\n", peakMegabytes());
                                     });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
