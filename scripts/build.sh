#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR): everything, or only the targets named
# in $BUILD_TARGETS. First it installs the Debian packages that are missing
# (scripts/install-deps.sh), so that it builds on a fresh computer too. A script that has
# installed them already sets STUDIODESK_DEPS_INSTALLED=1 for the builds it runs (test.sh
# does: its formatting check comes before any build), and they are not checked again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
if [ "${STUDIODESK_DEPS_INSTALLED:-}" != 1 ]; then
  "$root/scripts/install-deps.sh"
fi
# ccache (installed with the rest) makes a build in a fresh clone of an already built tree quick.
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
# The compile database is for scripts/tidy.sh.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  "${launcher[@]}" "$@" >/dev/null
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "$(nproc)" "${targets[@]}"
