#!/usr/bin/env bash
# Runs clang-tidy, with the repository's .clang-tidy, over the tracked C++ sources that the
# build compiles (and so over the project's headers those include), a file per process,
# as many at once as there are cores. Fails, with the warnings, on any warning in a file
# of ours; what Qt's, the system's or the generated headers give is not ours to fix.
#
#   scripts/tidy.sh          every compiled source, every check of .clang-tidy
#   scripts/tidy.sh --quick  the sources of the programs and tools (not tests, benchmarks, fuzzers),
#                            with the few checks that cost little beyond parsing (naming,
#                            use after move, dangling views, needless copies): what the
#                            test command runs
#
# clang-tidy takes seconds per file, so a file whose check came out clean is remembered
# (in $SD_TIDY_CACHE, by default ~/.cache/studiodesk-tidy) under a key made of the
# checker's version, the checks, the file's compile command and the contents of every file
# it reads; it is checked again only when one of those changes.
#
# Builds into build/ (or $BUILD_DIR) first: the compile database, the dependency lists
# and the moc and resource files the sources include come from the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
quick=0
if [ "${1:-}" = --quick ]; then quick=1; fi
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
scope=(-- '*.cpp')
checks=()
if [ $quick -eq 1 ]; then
  scope=(-- 'common/*.cpp' 'report/*.cpp' 'studiodesk/*.cpp' 'dbseed/*.cpp' 'setup/*.cpp' 'tools/*.cpp')
  # The checks that catch what the compiler's warnings do not, and cost little beyond
  # reading the file: the naming convention, moved-from and dangling use, copies.
  checks=('--checks=-*,readability-identifier-naming,bugprone-use-after-move,bugprone-dangling-handle,bugprone-infinite-loop,bugprone-unused-raii,modernize-use-override,performance-unnecessary-copy-initialization,performance-for-range-copy,performance-unnecessary-value-param,cppcoreguidelines-slicing,misc-redundant-expression')
fi
mapfile -t sources < <(git ls-files "${scope[@]}" | sed "s|^|$root/|" | sort -u |
  comm -12 - <(printf '%s\n' "${compiled[@]}"))
[ ${#sources[@]} -gt 0 ] || {
  echo "no tracked source in $database" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cache=${SD_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/studiodesk-tidy}
mkdir -p "$cache" "$work/deps" "$work/logs"
# What every key shares. Paths inside the tree are written relative to it, so that
# another clone of the same sources finds the same keys.
{
  clang-tidy --version
  cat .clang-tidy
  printf '%s\n' "${checks[@]}"
} >"$work/common"
# The files each object was compiled from, as the build recorded them.
ninja -C "$build" -t deps | awk -v dir="$work/deps" '
  /^[^ ].*: #deps/ { sub(/: #deps.*/, ""); gsub(/\//, "_"); out = dir "/" $0; printf "" > out; next }
  /^    / { sub(/^    /, ""); print >> out }'

check_one() {
  local src=$1 root=$2 build=$3 database=$4 work=$5 cache=$6
  shift 6
  local name command object deps key
  name=$(echo "${src#"$root"/}" | tr / _)
  command=$(grep -F -- "-c $src\"" "$database" | head -n1)
  object=$(echo "$command" | sed -n 's/.* -o \([^ ]*\) .*/\1/p' | tr / _)
  deps=$work/deps/$object
  # A source the dependency list does not know (not built yet) is always checked.
  if [ -n "$object" ] && [ -s "$deps" ]; then
    local dep inside=() outside=()
    while IFS= read -r dep; do
      case $dep in /*) ;; *) dep=$build/$dep ;; esac
      case $dep in
        "$root"/*) inside+=("${dep#"$root"/}") ;;
        *) outside+=("$dep") ;;
      esac
    done <"$deps"
    key=$({
      cat "$work/common"
      echo "${command//$root/@}"
      (cd "$root" && sha256sum -- "${inside[@]}")
      stat -c '%n %s %Y' -- "${outside[@]}"
    } | sha256sum | cut -c1-40)
    if [ -e "$cache/$key" ]; then
      touch "$cache/$key"
      : >"$work/logs/$name.hit"
      return 0
    fi
    echo "$key" >"$work/logs/$name.key"
  fi
  # clang-tidy's own exit code is not used: it fails on a compiler error only, and the
  # warnings are what this check is about.
  clang-tidy -p "$build" --quiet "$@" "$src" >"$work/logs/$name.log" 2>&1 || true
}
export -f check_one

echo "clang-tidy: ${#sources[@]} files, $(nproc) at a time"
started=$SECONDS
printf '%s\0' "${sources[@]}" |
  xargs -0 -P "$(nproc)" -I{} bash -c 'check_one "$@"' _ {} "$root" "$build" "$database" "$work" "$cache" "${checks[@]}"
hits=$(find "$work/logs" -name '*.hit' | wc -l)
echo "clang-tidy: checked in $((SECONDS - started)) s ($hits files unchanged since a clean check)"

# A finding is a line "FILE:LINE:COL: warning|error: ..." about a tracked file; the same
# header finding comes once from every source that includes it.
mapfile -t tracked < <(git ls-files -- '*.cpp' '*.h' | sed "s|^|$root/|")
found() { grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error):' "$@" | grep -F -f <(printf '%s:\n' "${tracked[@]}"); }
# Clean files are remembered; one with a finding is checked again next time.
for log in "$work"/logs/*.log; do
  [ -e "$log" ] || continue
  keyfile=${log%.log}.key
  if [ -e "$keyfile" ] && ! found "$log" >/dev/null; then touch "$cache/$(cat "$keyfile")"; fi
done
# Keys not used for a month belong to sources long changed.
find "$cache" -type f -mtime +30 -delete 2>/dev/null || true

findings=$(cat /dev/null "$work"/logs/*.log 2>/dev/null | found | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings" | sed "s|^$root/||"
  echo "clang-tidy: $(echo "$findings" | wc -l) findings in $(echo "$findings" | cut -d: -f1 | sort -u | wc -l) files"
  exit 1
fi
echo "clang-tidy: no findings"
