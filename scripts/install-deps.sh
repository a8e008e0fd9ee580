#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing studiodesk need.
# Only what is missing is installed; as a normal user apt runs through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  qt6-translations-l10n
  libsodium-dev libpq-dev libxlsxwriter-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  postgresql openssl
  fonts-noto-cjk
  sqlite3 libsqlite3-dev
  clang libclang-rt-14-dev llvm-14 clang-format clang-tidy
  desktop-file-utils file lintian
  ccache
  xvfb xdotool
  poppler-utils
  unzip
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
