#!/usr/bin/env bash
# Checks that every tracked C++ source is as clang-format, with the repository's
# .clang-format, writes it; fails with the list of those that are not. `clang-format -i FILE`
# formats one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || {
  echo "clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
}
# clang-format reports each file that it would change as "FILE:LINE:COL: error: ...", and
# goes on with the other files.
unformatted=$(git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 clang-format --style=file --dry-run -Werror 2>&1 >/dev/null |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u || true)
if [ -n "$unformatted" ]; then
  echo "Not formatted (clang-format -i FILE formats one):"
  echo "$unformatted" | sed 's/^/  /'
  exit 1
fi
echo "clang-format: every tracked source is formatted"
