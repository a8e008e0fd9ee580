#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs them: every interactive path of the client on a
# million generated orders, each figure printed beside its limit measured in the same
# run, on SQLite and on PostgreSQL, then the list and report micro-benchmarks.
#
# The first run generates the databases into $BUILD_DIR/bench/data (a SQLite file and a
# PostgreSQL cluster, a minute or two each) and later runs reuse them. Arguments go to
# studiodesk_bench, e.g. --engine=sqlite or --benchmark_filter=Fill.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTUDIODESK_BENCH=ON -DSTUDIODESK_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target studiodesk_bench orderlist_bench report_bench
cd "$build/bench"
./studiodesk_bench "$@"
if [ $# -eq 0 ]; then
  ./orderlist_bench
  ./report_bench
fi
