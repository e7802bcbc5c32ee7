#!/bin/sh
# The test run's one Wine prefix, for every test that runs Windows code:
# "crear DIR WINE64 WINESERVER" makes it fresh with wineboot (the first start
# of a prefix takes some ten seconds) and keeps its server for the run, so
# that each Windows program starts at once; "borrar DIR ..." stops the server
# and removes the prefix.
set -eu
accion=$1 dir=$2 wine64=$3 wineserver=$4
export WINEPREFIX="$dir" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Nothing here draws a window: Wine must not look for a display.
unset DISPLAY
case $accion in
crear)
    rm -rf "$dir"
    mkdir -p "$dir"
    timeout 240 "$wine64" wineboot -i </dev/null >/dev/null 2>&1
    timeout 60 "$wineserver" -w </dev/null >/dev/null 2>&1 || true
    # Kept for ten minutes after its last program at most, should the clean-up
    # never run; detached from this script's output, which the test runner
    # waits on.
    "$wineserver" -p600 </dev/null >/dev/null 2>&1
    ;;
borrar)
    timeout 30 "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
*)
    echo "uso: $0 crear|borrar DIR WINE64 WINESERVER" >&2
    exit 2
    ;;
esac
