#!/usr/bin/env bash
# Renders the README's pictures of the main window, the call list, the order editor, a report preview,
# a returning family's new order, the shoot calendar, a list's export, the automatic backup
# and the turnover chart on a demo database into docs/screenshots (main-window.png,
# order-editor.png, report-preview.png, returning-family.png, shoot-calendar.png,
# export.png, automatic-backup.png, turnover-chart.png). The work order and the turnover report come
# from print-samples.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TARGETS="screenshots dbseed" "$root/scripts/build.sh"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$root/build}/tools/screenshots" "$root/docs/screenshots"
