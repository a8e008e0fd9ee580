// The turnover report of 20,000 orders to PDF, against drawing the same boxes with a
// QPainter on a QPdfWriter directly.

#include "bench/benches.h"
#include "bench/support/turnoversource.h"

#include "report/builder.h"
#include "report/render.h"
#include "report/textlayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <map>
#include <tuple>

namespace sd::bench {

namespace {

constexpr int kRows = 20000;

void toPdf(benchmark::State &state)
{
    const report::Template t = turnoverTemplate();
    QTemporaryDir dir;
    qsizetype pages = 0;
    for (auto _ : state) {
        SyntheticTurnover source(kRows);
        const auto doc = report::buildReport(t, &source);
        report::exportPdf(*doc, dir.filePath(QStringLiteral("turnover.pdf")));
        pages = doc->pages.size();
    }
    state.counters["pages"] = static_cast<double>(pages);
}

void drawSameBoxes(benchmark::State &state)
{
    SyntheticTurnover source(kRows);
    const auto doc = report::buildReport(turnoverTemplate(), &source);
    QTemporaryDir dir;
    for (auto _ : state) {
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        const QSizeF mm = doc->pages.first().size * (25.4 / 96.0);
        writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        const double scale = writer.resolution() / 96.0;
        painter.scale(scale, scale);
        std::map<std::tuple<double, bool, bool>, QFont> fonts;
        for (qsizetype p = 0; p < doc->pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            for (const report::Item &item : doc->pages[p].items) {
                if (item.kind == report::Item::Kind::Line) {
                    painter.drawLine(item.rect.topLeft(), item.rect.topRight());
                    continue;
                }
                if (item.kind != report::Item::Kind::Text)
                    continue;
                if (item.style.frame)
                    painter.drawRect(item.rect);
                if (item.text.isEmpty())
                    continue;
                const auto key = std::make_tuple(item.style.fontSize, item.style.bold, item.style.italic);
                auto font = fonts.find(key);
                if (font == fonts.end())
                    font = fonts.emplace(key, report::reportFont(item.style, writer.logicalDpiY())).first;
                painter.setFont(font->second);
                const int align = item.style.align == report::Align::Right
                                      ? Qt::AlignRight
                                      : (item.style.align == report::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft);
                painter.drawText(item.rect, align | Qt::AlignTop, item.text);
            }
        }
    }
    state.counters["pages"] = static_cast<double>(doc->pages.size());
}

} // namespace

std::vector<RatioRow> registerReportBenchmarks()
{
    benchmark::RegisterBenchmark("report/Turnover_ToPdf", toPdf)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("report/Limit_DrawSameBoxes", drawSameBoxes)->Unit(benchmark::kMillisecond);
    return {{"turnover report to PDF, 20,000 orders",
             "-",
             {"report/Turnover_ToPdf", ""},
             {"report/Limit_DrawSameBoxes", ""},
             3}};
}

} // namespace sd::bench
