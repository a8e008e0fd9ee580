// The interactive paths of the client on a studio chain's million orders, each figure
// beside the limit of the same work measured in the same run (what the engine, the file
// system or Qt needs for it at the least), on SQLite and on PostgreSQL.
//
// Run: studiodesk_bench [--engine=sqlite|postgresql] [--benchmark_filter=...]. The first
// run makes the databases into the build folder (bench/data); later runs reuse them.

#include "bench/benches.h"
#include "bench/support/benchdata.h"

#include "studiodesk/core/localtimezone.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using sd::data::Engine;
    // As the program does, so the figures are the program's.
    sd::settleLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<Engine> engines{Engine::Sqlite, Engine::PostgreSql};
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--engine=sqlite") == 0)
            engines = {Engine::Sqlite};
        else if (std::strcmp(argv[i], "--engine=postgresql") == 0)
            engines = {Engine::PostgreSql};
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    QApplication app(count, args.data());
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));

    std::vector<sd::bench::RatioRow> rows;
    for (auto group : {sd::bench::registerListBenchmarks(engines), sd::bench::registerWindowBenchmarks(engines),
                       sd::bench::registerQueryBenchmarks(engines), sd::bench::registerCallListBenchmarks(engines),
                       sd::bench::registerCalendarBenchmarks(engines), sd::bench::registerReportBenchmarks(),
                       sd::bench::registerTripBenchmarks(engines)}) {
        rows.insert(rows.end(), group.begin(), group.end());
    }
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    sd::bench::RatioReporter reporter(rows);
    int status = 0;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "studiodesk_bench: %s\n", e.what());
        status = 2;
    }
    benchmark::Shutdown();
    sd::bench::closeBenchData();
    return status;
}
