#pragma once

#include "bench/support/ratioreporter.h"

#include "studiodesk/data/connectionsettings.h"

#include <vector>

// Each group registers its benchmarks for the engines asked for and gives the rows of
// the figure/limit table they fill.
namespace sd::bench {

std::vector<RatioRow> registerListBenchmarks(const std::vector<data::Engine> &engines);
std::vector<RatioRow> registerWindowBenchmarks(const std::vector<data::Engine> &engines);
std::vector<RatioRow> registerQueryBenchmarks(const std::vector<data::Engine> &engines);
std::vector<RatioRow> registerCallListBenchmarks(const std::vector<data::Engine> &engines);
std::vector<RatioRow> registerCalendarBenchmarks(const std::vector<data::Engine> &engines);
std::vector<RatioRow> registerReportBenchmarks();
// PostgreSQL only: through a proxy that delays the bytes as a network does.
std::vector<RatioRow> registerTripBenchmarks(const std::vector<data::Engine> &engines);

} // namespace sd::bench
