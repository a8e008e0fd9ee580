#!/usr/bin/env bash
# Builds the .deb from the build folder $1 and checks it from outside: its declared
# dependencies, where its files go, its menu entries, and that the programs work from the
# places the package puts them (unpacked into a temporary root; nothing is installed).
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

if ! cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack did not make the package"
    exit 1
fi
debs=("$work"/out/studiodesk_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { fail "no studiodesk_*.deb in $work/out"; exit 1; }

# What the programs load at run time besides the libraries they link.
depends=$(dpkg-deb --field "$deb" Depends)
for need in libqt6sql6-sqlite libqt6sql6-psql qt6-qpa-plugins qt6-translations-l10n libqt6printsupport6 \
            fonts-noto-cjk libsodium23 libqt6widgets6; do
    grep -Eq "(^|, )$need( |,|$)" <<<"$depends" || fail "Depends lacks $need: $depends"
done

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/studiodesk ./usr/bin/dbseed ./usr/bin/studiodesk-start \
            ./usr/share/studiodesk/pebbledb.bak \
            ./usr/share/applications/studiodesk.desktop ./usr/share/applications/studiodesk-database.desktop \
            ./usr/share/icons/hicolor/48x48/apps/studiodesk.png ./usr/share/icons/hicolor/256x256/apps/studiodesk.png \
            "./usr/share/doc/studiodesk/软件安装及使用说明.doc"; do
    grep -Fxq "$path" <<<"$contents" || fail "the package lacks $path"
done
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
grep -q '_test$' <<<"$contents" && fail "test programs in the package"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
for entry in "$root"/usr/share/applications/*.desktop; do
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "$entry: no icon $icon"
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$root/usr/bin/$program" ] || fail "$entry: $program is not in /usr/bin"
done

# The start script makes the studio folder and the database in it, where the client then finds it.
home=$work/home
mkdir -p "$home"
if ! HOME=$home "$root/usr/bin/studiodesk-start" --new-database </dev/null >"$work/new.log" 2>&1; then
    cat "$work/new.log" >&2
    fail "studiodesk-start --new-database"
fi
[ -f "$home/studiodesk/pebbledb.db" ] || fail "no database in ~/studiodesk"
HOME=$home "$root/usr/bin/studiodesk-start" --check >"$work/check.log" 2>&1 || {
    cat "$work/check.log" >&2
    fail "the client does not reach the database of the studio folder"
}
# A second time it leaves the studio's settings alone.
if HOME=$home "$root/usr/bin/studiodesk-start" --new-database </dev/null >/dev/null 2>&1; then
    fail "--new-database replaced an existing Config.ini"
fi

# dbseed finds the template in ../share/studiodesk and makes and backs up a database.
(
    mkdir -p "$work/studio" && cd "$work/studio"
    "$root/usr/bin/dbseed" --database pebbledb.db --demo 5 >/dev/null &&
        "$root/usr/bin/dbseed" --database pebbledb.db --backup studio.bak >/dev/null &&
        "$root/usr/bin/dbseed" --database copy.db --restore studio.bak >/dev/null
) || fail "the installed dbseed"

# apt resolves the dependencies (simulated: nothing is installed).
if ! apt-get install -s "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    fail "apt-get cannot install the package"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed: $(basename "$deb")"
