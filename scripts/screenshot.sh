#!/usr/bin/env bash
# Renders the main window on a demo database into docs/screenshots/main-window.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
mkdir -p "$root/docs/screenshots"
QT_QPA_PLATFORM=offscreen SD_SCREENSHOT="$root/docs/screenshots/main-window.png" \
  "$root/build/tests/core/startup_test" --gtest_filter='Screenshot.*'
