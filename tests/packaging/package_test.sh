#!/usr/bin/env bash
# Builds the .deb from the build folder $1 (of the sources in $2) and checks it from
# outside: its declared dependencies, where its files go, its menu entries, its
# documentation, and that the programs work from the places the package puts them
# (unpacked into a temporary root; nothing is installed).
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=tests/packaging/deb.sh
. "$(dirname "$0")/deb.sh"
make_deb "$build" "$work/out"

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

# What Debian's rules ask of the documentation that lintian (lintian_test.sh) cannot see.
doc=$root/usr/share/doc/studiodesk
# The changelog's latest entry is the version packaged: a new version needs its entry.
version=$(dpkg-deb --field "$deb" Version)
zcat "$doc/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
[ "$logged" = "$version" ] || fail "the changelog's latest entry is $logged, the package is $version"
# The copyright file grants what LICENSE grants, to the same holders.
holders=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -Fxq "Copyright: $holders" "$doc/copyright" || fail "the copyright file does not name $holders"
sed '1,/^Copyright (c) /d' "$source/LICENSE" | sed '/./,$!d' >"$work/license"
# The stand-alone License paragraph, its lines without their indent, "." for an empty one.
awk -v RS= '/^License: MIT\n/ { n = split($0, line, "\n"); for (i = 2; i <= n; i++) {
        text = substr(line[i], 2); print (text == ".") ? "" : text } }' "$doc/copyright" >"$work/granted"
cmp -s "$work/license" "$work/granted" ||
    fail "the copyright file's terms differ from LICENSE: $(diff "$work/license" "$work/granted" | head -5)"

# Every program has its manual page, in English and in Chinese, and the pages name every
# option and environment variable that the program itself names.
page_source() {
    zcat "$1" | sed 's/\\-/-/g'
}
documents() { # PAGE WORD
    grep -Eq -- "$2([^A-Za-z0-9_-]|$)" <<<"$(page_source "$1")"
}
for program in "$root"/usr/bin/*; do
    name=$(basename "$program")
    for page in "$root/usr/share/man/man1/$name.1.gz" "$root/usr/share/man/zh_CN/man1/$name.1.gz"; do
        [ -f "$page" ] || fail "$name has no manual page ${page#"$root"}"
    done
done
dbseed_names=$("$root/usr/bin/dbseed" --help | grep -oE -- '(^ +(-[a-z], )?--[a-z-]+)|STUDIODESK_[A-Z_]+' |
    grep -oE -- '--[a-z-]+|STUDIODESK_[A-Z_]+' | sort -u)
start_names=$( (grep -oE '^#   studiodesk-start +--[a-z-]+' "$root/usr/bin/studiodesk-start" |
    grep -oE -- '--[a-z-]+'; grep -oE 'STUDIODESK_[A-Z_]+' "$root/usr/bin/studiodesk-start") | sort -u)
[ "$(wc -w <<<"$dbseed_names")" -gt 10 ] || fail "dbseed --help names only: $dbseed_names"
[ "$(wc -w <<<"$start_names")" -gt 3 ] || fail "studiodesk-start names only: $start_names"
for language in "" zh_CN/; do
    for word in $dbseed_names; do
        documents "$root/usr/share/man/${language}man1/dbseed.1.gz" "$word" ||
            fail "${language}dbseed.1 does not document $word"
    done
    for word in $start_names; do
        documents "$root/usr/share/man/${language}man1/studiodesk-start.1.gz" "$word" ||
            fail "${language}studiodesk-start.1 does not document $word"
    done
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

# A Config.ini planted as a link in a studio folder is taken, never written through; a new
# studio folder is its owner's alone.
planted=$work/planted-home
mkdir -p "$planted/studiodesk"
ln -s "$work/planted-config" "$planted/studiodesk/Config.ini"
if HOME=$planted "$root/usr/bin/studiodesk-start" --new-database </dev/null >/dev/null 2>&1; then
    fail "--new-database went on beside a Config.ini that is a link"
fi
[ ! -e "$work/planted-config" ] || fail "--new-database wrote through a planted Config.ini link"
[ "$(stat -c %a "$home/studiodesk")" = 700 ] || fail "the studio folder is $(stat -c %a "$home/studiodesk"), not 700"
[ "$(stat -c %a "$home/studiodesk/Config.ini")" = 600 ] || fail "Config.ini is not 600"

# dbseed finds the template in ../share/studiodesk and makes and backs up a database.
(
    mkdir -p "$work/studio" && cd "$work/studio"
    "$root/usr/bin/dbseed" --database pebbledb.db --demo 5 >/dev/null &&
        "$root/usr/bin/dbseed" --database pebbledb.db --backup studio.bak >/dev/null &&
        "$root/usr/bin/dbseed" --database copy.db --restore studio.bak >/dev/null
) || fail "the installed dbseed"

# postinst makes the installation's key once, into $DPKG_ROOT, never through a link and
# never over an existing key. getent and chgrp are stand-ins, so that the computer's own
# groups stay as they are; the stand-in chgrp records the group it was asked for.
dpkg-deb -e "$deb" "$work/control"
[ -x "$work/control/postinst" ] || fail "the package has no executable postinst"
stubs=$work/stubs
mkdir -p "$stubs"
printf '#!/bin/sh\nexit 0\n' >"$stubs/getent"
printf '#!/bin/sh\necho "$1" >>"%s/chgrp.log"\n' "$work" >"$stubs/chgrp"
chmod +x "$stubs/getent" "$stubs/chgrp"
post() { # ROOT
    DPKG_ROOT=$1 PATH=$stubs:$PATH sh "$work/control/postinst" configure
}
key=$work/target/etc/studiodesk/credential.key
post "$work/target" || fail "postinst configure failed"
grep -Eqx '[0-9a-f]{32}' "$key" 2>/dev/null || fail "postinst made no key of 32 hex digits: $(cat "$key" 2>&1)"
[ "$(stat -c %a "$key")" = 640 ] || fail "the key's rights are $(stat -c %a "$key"), not 640"
grep -qx studio "$work/chgrp.log" || fail "postinst did not give the key to the group studio"
before=$(cat "$key")
post "$work/target" || fail "postinst configure failed the second time"
[ "$(cat "$key")" = "$before" ] || fail "postinst replaced an existing key"
[ "$(find "$work/target/etc/studiodesk" -type f | wc -l)" -eq 1 ] || fail "postinst left files beside the key"
mkdir -p "$work/planted/etc/studiodesk"
ln -s "$work/planted-target" "$work/planted/etc/studiodesk/credential.key"
post "$work/planted" || fail "postinst configure failed beside a planted link"
[ ! -e "$work/planted-target" ] || fail "postinst wrote the key through a link"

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
