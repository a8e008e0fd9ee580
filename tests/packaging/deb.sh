# shellcheck shell=bash
# Sourced by the package suites. make_deb BUILD OUT makes the .deb of the build folder BUILD
# into the folder OUT, as `cmake --build BUILD --target package` does, and sets $deb to it;
# when cpack fails it prints cpack's log and ends the suite.
make_deb() {
    local build=$1 out=$2
    if ! cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake" >"$out.log" 2>&1; then
        cat "$out.log" >&2
        echo "FAILED: cpack did not make the package" >&2
        exit 1
    fi
    local debs=("$out"/studiodesk_*.deb)
    deb=${debs[0]}
    if [ ! -f "$deb" ]; then
        echo "FAILED: no studiodesk_*.deb in $out" >&2
        exit 1
    fi
}
