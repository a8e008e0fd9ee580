#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything, runs every test
# suite and the clang-tidy check. The PostgreSQL suites start their own throw-away server;
# nothing else is needed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Installed once for the whole run: the three builds below (build.sh, tidy.sh's, the
# sanitizer build) need not look again.
export STUDIODESK_DEPS_INSTALLED=1
# Formatting first: it takes seconds, and a run should not build for long to fail on it.
"$root/scripts/format-check.sh"
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh"
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900

# clang-tidy's cheap checks over the programs' sources (scripts/tidy.sh without --quick runs
# every check of .clang-tidy over the tests too); a file is checked again only when it or
# what it includes changed since its last clean check.
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/tidy.sh" --quick

# Every fuzz harness for a few seconds on its committed seeds (clang and libFuzzer, a
# build of their own); scripts/fuzz.sh runs them longer.
BUILD_DIR=${FUZZ_BUILD_DIR:-$root/build-fuzz} bash "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-5}"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, built with
# clang: its instrumented builds take well under GCC's time, and the fuzz build uses it too.
san=${SAN_BUILD_DIR:-$root/build-san}
BUILD_DIR=$san BUILD_TYPE=Debug "$root/scripts/build.sh" -DSTUDIODESK_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
ctest --test-dir "$san" --output-on-failure --parallel "$(nproc)" --timeout 900
