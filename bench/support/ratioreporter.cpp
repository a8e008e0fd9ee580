#include "bench/support/ratioreporter.h"

#include <cstdio>

namespace sd::bench {

namespace {

double toMs(benchmark::TimeUnit unit)
{
    switch (unit) {
    case benchmark::kNanosecond:
        return 1e-6;
    case benchmark::kMicrosecond:
        return 1e-3;
    case benchmark::kMillisecond:
        return 1.0;
    case benchmark::kSecond:
        return 1e3;
    }
    return 1.0;
}

std::string amount(double v, const std::string &unit)
{
    char text[64];
    if (unit == "MB")
        std::snprintf(text, sizeof text, "%.1f MB", v / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, v < 10 ? "%.3f %s" : "%.1f %s", v, unit.c_str());
    return text;
}

} // namespace

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs) {
        if (r.error_occurred || r.run_type != Run::RT_Iteration)
            continue;
        Result &out = m_results[r.benchmark_name()];
        out.ms = r.GetAdjustedRealTime() * toMs(r.time_unit);
        for (const auto &[name, counter] : r.counters)
            out.counters[name] = counter.value;
    }
}

std::optional<double> RatioReporter::value(const Measure &m) const
{
    for (const auto &[name, result] : m_results) {
        const bool same = name == m.benchmark || name.rfind(m.benchmark + "/", 0) == 0;
        if (!same)
            continue;
        if (m.counter.empty())
            return result.ms;
        const auto it = result.counters.find(m.counter);
        if (it != result.counters.end())
            return it->second;
    }
    return std::nullopt;
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    struct Line {
        const RatioRow *row;
        double figure;
        double limit;
    };
    std::vector<Line> lines;
    for (const RatioRow &row : m_rows) {
        const auto f = value(row.figure);
        const auto l = value(row.limit);
        if (f && l && *l > 0)
            lines.push_back({&row, *f, *l});
    }
    if (lines.empty())
        return;
    // A figure under a floor means the floor is not the least the work can cost.
    const auto verdict = [](const Line &l, bool miss) -> const char * {
        if (!l.row->floor.empty() && l.figure < l.limit)
            return "BELOW FLOOR";
        if (l.row->atMost <= 0)
            return "";
        return miss ? "MISSED" : "ok";
    };
    std::printf("\n%-52s %-10s %-24s %12s %12s %7s %8s\n", "path", "engine", "floor", "figure", "limit", "ratio",
                "at most");
    for (const Line &l : lines) {
        const double ratio = l.figure / l.limit;
        const bool miss = l.row->atMost > 0 && ratio > l.row->atMost;
        m_misses += miss ? 1 : 0;
        char bound[16] = "-";
        if (l.row->atMost > 0)
            std::snprintf(bound, sizeof bound, "%.1f", l.row->atMost);
        std::printf("%-52s %-10s %-24s %12s %12s %6.2fx %8s %s\n", l.row->path.c_str(), l.row->engine.c_str(),
                    l.row->floor.empty() ? "-" : l.row->floor.c_str(), amount(l.figure, l.row->unit).c_str(),
                    amount(l.limit, l.row->unit).c_str(), ratio, bound, verdict(l, miss));
    }
    std::printf("\n| Path | Engine | Floor | Figure | Floor | Ratio | At most |\n|---|---|---|---:|---:|---:|---:|\n");
    for (const Line &l : lines) {
        char bound[16] = "–";
        if (l.row->atMost > 0)
            std::snprintf(bound, sizeof bound, "%.1f", l.row->atMost);
        std::printf("| %s | %s | %s | %s | %s | %.2f | %s |\n", l.row->path.c_str(), l.row->engine.c_str(),
                    l.row->floor.empty() ? "–" : ("`" + l.row->floor + "`").c_str(),
                    amount(l.figure, l.row->unit).c_str(), amount(l.limit, l.row->unit).c_str(), l.figure / l.limit,
                    bound);
    }
    std::fflush(stdout);
}

} // namespace sd::bench
