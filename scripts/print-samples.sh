#!/usr/bin/env bash
# Writes the work order of a demo order and the five period reports of a demo database to
# PDF in build/samples/, and the first pages of the work order and the turnover report to
# docs/screenshots/work-order.png and turnover-report.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/dbseed/dbseed" --database "$work/pebbledb.db" --demo 300 --seed 7 --write-config "$work/Config.ini" >/dev/null
mkdir -p "$build/samples" "$root/docs/screenshots"
QT_QPA_PLATFORM=offscreen "$build/tools/print-samples" --config "$work/Config.ini" --out "$build/samples"
cp "$build/samples/work-order.png" "$build/samples/turnover-report.png" "$root/docs/screenshots/"
echo "PDF: $build/samples"
