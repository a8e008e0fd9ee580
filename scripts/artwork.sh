#!/usr/bin/env bash
# Writes every picture the client draws (list images, tool icons, program icon, splash,
# login, a numbered contact sheet) into docs/artwork, for looking at them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
BUILD_TARGETS=artwork-export "$root/scripts/build.sh"
QT_QPA_PLATFORM=offscreen "${BUILD_DIR:-$root/build}/tools/artwork-export" "$root/docs/artwork"
