// Building and exporting a turnover report of 20,000 orders, each figure printed beside a
// limit measured in the same run: the bare loop over the same source rows (every value
// read and converted, nothing laid out), and a PDF of the same number of pages holding one
// line of text each. Beside them, wrapping a text of 40,000 characters without a blank in
// a narrow box, against laying out the lines it wraps to, each on its own. Peak memory (ru_maxrss) is printed after
// every figure; the source makes its rows as they are asked for, so what the report holds is what the figure shows.
//
// Run: report_bench [--benchmark_filter=...]

#include "bench/support/pairreporter.h"
#include "bench/support/turnoversource.h"
#include "report/builder.h"
#include "report/decimal.h"
#include "report/render.h"
#include "report/textlayout.h"
#include "report/value.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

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

void Limit_ReadSourceRows(benchmark::State &state)
{
    for (auto _ : state) {
        SyntheticOrders source;
        QVariantList row;
        while (source.next(row)) {
            for (const QVariant &v : row)
                benchmark::DoNotOptimize(Value::fromVariant(v));
        }
    }
    state.counters["rows"] = kRows;
    state.counters["peak_MB"] = peakMegabytes();
}

void Build_Turnover(benchmark::State &state)
{
    const Template t = turnoverTemplate();
    qsizetype pages = 0;
    for (auto _ : state) {
        SyntheticOrders source;
        const auto doc = buildReport(t, &source);
        pages = doc->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak_MB"] = peakMegabytes();
}

void Limit_PdfOfPlainPages(benchmark::State &state)
{
    SyntheticOrders probe;
    const auto doc = buildReport(turnoverTemplate(), &probe);
    const qsizetype pages = doc->pages.size();
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        QPainter painter(&writer);
        for (qsizetype p = 0; p < pages; ++p) {
            if (p > 0)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("第%1页").arg(p + 1));
        }
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["peak_MB"] = peakMegabytes();
}

void Export_TurnoverPdf(benchmark::State &state)
{
    SyntheticOrders source;
    const auto doc = buildReport(turnoverTemplate(), &source);
    QTemporaryDir dir;
    for (auto _ : state)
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
    for (auto _ : state) {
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
    for (auto _ : state)
        lines = layoutText(kLongText, kNarrowBox, style, true, false).lines.size();
    state.counters["lines"] = static_cast<double>(lines);
}

} // namespace

// The limits first: the peak memory each figure shows then includes only what came before.
BENCHMARK(Limit_ReadSourceRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(Build_Turnover)->Unit(benchmark::kMicrosecond);
BENCHMARK(Limit_PdfOfPlainPages)->Unit(benchmark::kMicrosecond);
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
                                         {"Build_Turnover", "Limit_ReadSourceRows"},
                                         {"Export_TurnoverPdf", "Limit_PdfOfPlainPages"},
                                         {"Wrap_LongTextInANarrowBox", "Limit_LayOutTheWrappedLines"},
                                     },
                                     [] { std::printf("peak memory of the run: %.1f MB\n", peakMegabytes()); });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
