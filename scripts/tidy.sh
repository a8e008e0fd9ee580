#!/usr/bin/env bash
# Runs clang-tidy, with the repository's .clang-tidy, over every tracked C++ source that the
# build compiles (and so over the project's headers those include), a file per process,
# as many at once as there are cores. Fails, with the warnings, on any warning in a file
# of ours; what Qt's, the system's or the generated headers give is not ours to fix.
#
# Builds into build/ (or $BUILD_DIR) first: the compile database, and the moc and
# resource files the sources include, come from the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh"
database=$build/compile_commands.json
[ -f "$database" ] || {
  echo "no $database: configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
  exit 1
}

cd "$root"
# Tracked sources that the build compiles; the others (fuzz and benchmark programs in a
# build without them) have no compile command to be checked with.
mapfile -t compiled < <(sed -n 's/^ *"file": *"\(.*\)",\{0,1\}$/\1/p' "$database" | sort -u)
mapfile -t sources < <(git ls-files -- '*.cpp' | sed "s|^|$root/|" | sort -u |
  comm -12 - <(printf '%s\n' "${compiled[@]}"))
[ ${#sources[@]} -gt 0 ] || {
  echo "no tracked source in $database" >&2
  exit 1
}

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
echo "clang-tidy: ${#sources[@]} files, $(nproc) at a time"
started=$SECONDS
# clang-tidy's own exit code is not used: it fails on a compiler error only, and the
# warnings are what this check is about.
printf '%s\0' "${sources[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c 'clang-tidy -p "$1" --quiet "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1 || true' \
    _ "$build" {} "$logs"

echo "clang-tidy: checked in $((SECONDS - started)) s"

# A finding is a line "FILE:LINE:COL: warning|error: ..." about a tracked file; the same
# header finding comes once from every source that includes it.
mapfile -t tracked < <(git ls-files -- '*.cpp' '*.h' | sed "s|^|$root/|")
findings=$(cat "$logs"/*.log | grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error):' |
  grep -F -f <(printf '%s:\n' "${tracked[@]}") | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings" | sed "s|^$root/||"
  echo "clang-tidy: $(echo "$findings" | wc -l) findings in $(echo "$findings" | cut -d: -f1 | sort -u | wc -l) files"
  exit 1
fi
echo "clang-tidy: no findings"
