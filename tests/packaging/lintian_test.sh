#!/usr/bin/env bash
# Builds the .deb from the build folder $1 and holds it to Debian's rules with lintian: any
# error or warning fails. The info and pedantic tags are printed too, for the reader, and
# do not fail. A tag that a package made by CPack cannot avoid may be overridden in the
# package's lintian-overrides (usr/share/lintian/overrides/studiodesk) only with a comment
# above it saying why.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v lintian >/dev/null || {
    echo "FAILED: lintian is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
}
# shellcheck source=tests/packaging/deb.sh
. "$(dirname "$0")/deb.sh"
make_deb "$build" "$work/out"

status=0
lintian --fail-on error,warning --display-info --pedantic --show-overrides "$deb" >"$work/lintian.log" 2>&1 ||
    status=$?
cat "$work/lintian.log"
# lintian ends with 2 for a tag of --fail-on and 1 when it could not check at all; either
# fails, and so does an error or warning that the exit status somehow missed.
if [ "$status" -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.log"; then
    echo "FAILED: lintian (exit $status) on $(basename "$deb")" >&2
    exit 1
fi

overrides=$work/overrides
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/lintian/overrides/studiodesk >"$overrides" 2>/dev/null ||
    : >"$overrides"
# A comment covers the overrides that follow it up to the next empty line.
uncommented=$(awk '/^#/ { said = 1; next } /^[[:space:]]*$/ { said = 0; next } !said' "$overrides")
if [ -n "$uncommented" ]; then
    echo "FAILED: lintian overrides without a comment saying why: $uncommented" >&2
    exit 1
fi
echo "lintian: nothing to say against $(basename "$deb")"
