#!/usr/bin/env bash
# Sets up a demo studio in demo/ (Config.ini and a SQLite database full of orders) and
# starts studiodesk there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# build.sh installs what is missing first. The two programs only: the tests are test.sh's
# to build.
BUILD_TARGETS="studiodesk dbseed" "$root/scripts/build.sh"

demo=${DEMO_DIR:-$root/demo}
mkdir -p "$demo"
cd "$demo"
if [ ! -f pebbledb.db ]; then
  "$root/build/dbseed/dbseed" --database pebbledb.db --demo "${DEMO_ORDERS:-300}" --write-config Config.ini
fi
cat <<MSG

Demo studio in $demo
Log in with staff number 1 (or 3) and an empty password; set real passwords in
工具 → 人员管理 (the staff table). To start again from scratch, delete $demo.

MSG
exec "$root/build/studiodesk/studiodesk" "$@"
