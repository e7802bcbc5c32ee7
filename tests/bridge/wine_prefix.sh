#!/bin/sh
# The bridge tests' one Wine prefix, made fresh for each test run and removed
# after it: "crear DIR WINE64 WINESERVER" makes it with wineboot (the first
# start of a prefix takes about ten seconds), "borrar DIR ..." stops its
# wineserver and removes it.
set -eu
accion=$1 dir=$2 wine64=$3 wineserver=$4
export WINEPREFIX="$dir" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $accion in
crear)
    rm -rf "$dir"
    mkdir -p "$dir"
    timeout 240 "$wine64" wineboot -i </dev/null
    ;;
borrar)
    timeout 30 "$wineserver" -k 2>/dev/null || true
    rm -rf "$dir"
    ;;
esac
