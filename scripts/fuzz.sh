#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for a while on its seed corpus.
#
#   bash scripts/fuzz.sh [SECONDS] [NAME...]
#
# SECONDS per harness (default 60); NAMEs from fuzz/ (inifile credential capitals
# quickquery expression template docfile; default all). New inputs go to $BUILD_DIR/corpus/NAME,
# so the committed seeds in fuzz/corpus/NAME stay as they are; a crash, leak or sanitizer
# report stops that harness, leaves the input in $BUILD_DIR/artifacts/NAME and fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift || true
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=(inifile credential capitals quickquery expression template docfile)
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DSTUDIODESK_FUZZ=ON -DSTUDIODESK_WIDGETS=OFF -DSTUDIODESK_TESTS=OFF >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/cmake/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
status=0
for name in "${names[@]}"; do
  work="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$name: ${seconds}s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$root/fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1; then
    status=1
    tail -n 60 "$build/fuzz-$name.log"
    echo "fuzz_$name FAILED; input kept in $artifacts"
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$name.log" || true
  fi
done
exit $status
