#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sd::bench {

// Google Benchmark's console output, then a table of each figure beside the limit it is
// measured against, in milliseconds, with their ratio. Runs are matched by name prefix.
class PairReporter final : public benchmark::ConsoleReporter {
public:
    struct Pair {
        const char *figure;
        const char *limit;
        double bound = 0; // the ratio the figure must stay within; 0: none
    };
    using Pairs = std::vector<Pair>;

    PairReporter(std::string title, Pairs pairs, std::function<void()> after = {})
        : m_title(std::move(title)), m_pairs(std::move(pairs)), m_after(std::move(after))
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (!r.error_occurred)
                m_ms[r.benchmark_name()] = r.GetAdjustedRealTime() * toMs(r.time_unit);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %10s   %-30s %10s %7s   %s\n", m_title.c_str(), "ms", "limit", "ms", "ratio", "bound");
        for (const Pair &p : m_pairs) {
            const auto f = find(p.figure);
            const auto l = find(p.limit);
            if (!f || !l)
                continue;
            std::printf("%-34s %10.2f   %-30s %10.2f %6.1fx", p.figure, *f, p.limit, *l, *f / *l);
            if (p.bound > 0)
                std::printf("   at most %gx\n", p.bound);
            else
                std::printf("   -\n");
        }
        if (m_after)
            m_after();
    }

private:
    static double toMs(benchmark::TimeUnit unit)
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
    std::optional<double> find(const std::string &prefix) const
    {
        for (const auto &[name, ms] : m_ms) {
            if (name.rfind(prefix, 0) == 0)
                return ms;
        }
        return std::nullopt;
    }

    std::string m_title;
    Pairs m_pairs;
    std::function<void()> m_after;
    std::map<std::string, double> m_ms;
};

} // namespace sd::bench
