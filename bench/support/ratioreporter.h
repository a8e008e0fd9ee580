#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sd::bench {

// One figure of a run: a benchmark's real time per iteration (ms), or one of its counters.
struct Measure {
    std::string benchmark; // the name it was registered with (a prefix is enough)
    std::string counter;   // empty: the time
};

struct RatioRow {
    std::string path;   // what the user does
    std::string engine; // "sqlite", "postgresql", or "-" for work that reads no database
    Measure figure;
    Measure limit;
    double atMost = 0; // the ratio the figure must stay within; 0: shown, no target
    std::string unit = "ms";
    // The code the limit is measured with, the least the same work can cost
    // ("sqlite3_step", "std::sort", ...); empty: not named.
    std::string floor = {};
};

// The console output as usual, then one table: each figure beside the limit it is
// measured against in the same run, their ratio, and whether it stays within its bound.
// The same table follows in Markdown, ready for docs/PERFORMANCE.md.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioRow> rows) : m_rows(std::move(rows)) {}

    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

    // Rows whose figure and limit were both measured and whose ratio exceeds its bound.
    int misses() const { return m_misses; }

private:
    struct Result {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    std::optional<double> value(const Measure &m) const;

    std::vector<RatioRow> m_rows;
    std::map<std::string, Result> m_results;
    int m_misses = 0;
};

} // namespace sd::bench
