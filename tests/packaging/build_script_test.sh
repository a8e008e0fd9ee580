#!/usr/bin/env bash
# scripts/build.sh on a fresh computer installs what is missing before it builds, and the
# scripts that call it (test.sh, demo.sh) have that done once per run, not once per build.
# The real scripts of the sources in $1 run in a copy of the tree where install-deps.sh,
# the other scripts they call, cmake, ctest and the programs are stand-ins that only say
# that they ran. (Their bodies are single-quoted: they expand when they run.)
# shellcheck disable=SC2016
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/build/dbseed" "$tree/build/studiodesk" "$work/bin"
cp "$source/scripts/build.sh" "$source/scripts/test.sh" "$source/scripts/demo.sh" "$tree/scripts/"
stand_in() { # FILE BODY
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$1"
    chmod +x "$1"
}
log=$work/log
stand_in "$tree/scripts/install-deps.sh" 'echo install-deps >>"$SD_LOG"; exit "${SD_INSTALL_STATUS:-0}"'
stand_in "$tree/scripts/format-check.sh" 'echo format-check >>"$SD_LOG"'
# The real tidy.sh builds first, through build.sh.
stand_in "$tree/scripts/tidy.sh" 'echo tidy >>"$SD_LOG"; "$(dirname "$0")/build.sh"'
stand_in "$tree/scripts/fuzz.sh" 'echo fuzz >>"$SD_LOG"'
stand_in "$work/bin/cmake" 'echo "cmake $*" >>"$SD_LOG"'
stand_in "$work/bin/ctest" 'echo "ctest $*" >>"$SD_LOG"'
stand_in "$tree/build/dbseed/dbseed" 'echo dbseed >>"$SD_LOG"'
stand_in "$tree/build/studiodesk/studiodesk" 'echo studiodesk >>"$SD_LOG"'

first() { # WORD: the line of the log where WORD first stands, or 0
    grep -n -m1 "^$1" "$log" | cut -d: -f1 || echo 0
}

# script | what the caller's environment adds | its exit status | installs | builds at least
cases='
build.sh | - | 0 | 1 | 1
build.sh | STUDIODESK_DEPS_INSTALLED=1 | 0 | 0 | 1
build.sh | SD_INSTALL_STATUS=1 | 1 | 1 | 0
test.sh | - | 0 | 1 | 3
demo.sh | - | 0 | 1 | 1
'
while IFS='|' read -r script extra status installs builds; do
    script=$(xargs <<<"$script")
    [ -n "$script" ] || continue
    extra=$(xargs <<<"$extra")
    status=$(xargs <<<"$status")
    installs=$(xargs <<<"$installs")
    builds=$(xargs <<<"$builds")
    what="$script${extra:+ with $extra}"
    [ "$extra" = - ] && what=$script
    : >"$log"
    rm -rf "$work/demo"
    environment=(SD_LOG="$log" PATH="$work/bin:$PATH" DEMO_DIR="$work/demo")
    [ "$extra" = - ] || environment+=("$extra")
    got=0
    env -u STUDIODESK_DEPS_INSTALLED -u BUILD_DIR -u BUILD_TARGETS "${environment[@]}" \
        bash "$tree/scripts/$script" </dev/null >"$work/out" 2>&1 || got=$?
    [ "$got" -eq "$status" ] || fail "$what ended with $got, not $status: $(tail -3 "$work/out")"
    n=$(grep -c '^install-deps$' "$log" || true)
    [ "$n" -eq "$installs" ] || fail "$what installed $n times, not $installs"
    n=$(grep -c '^cmake --build' "$log" || true)
    [ "$n" -ge "$builds" ] || fail "$what built $n times, not at least $builds"
    # A failed installation stops the build: it would only fail later, less clearly.
    [ "$status" -eq 0 ] || ! grep -q '^cmake' "$log" || fail "$what configured or built after a failed installation"
    # What is missing is installed before anything needs it: the formatting check's
    # clang-format, the compilers of the first build.
    if [ "$installs" -gt 0 ]; then
        for step in cmake format-check; do
            at=$(first "$step")
            [ "$at" -eq 0 ] || [ "$at" -gt "$(first install-deps)" ] ||
                fail "$what ran $step before installing"
        done
    fi
done <<<"$cases"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "build script checks passed"
