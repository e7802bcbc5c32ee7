#!/usr/bin/env bash
# The Wine prefix of one test run, in a temporary directory: made once
# (wineboot takes some ten seconds) for every test that runs the DLL, with
# its server kept for the run so that each program starts at once, and
# removed, server and all, at the end. The prefix's path goes into FILE.
#   wine_prefix.sh crear|borrar FILE WINE64
set -euo pipefail
accion=$1 archivo=$2 wine=$3
servidor=$(dirname "$wine")/wineserver
case "$accion" in
  crear)
    prefijo=$(mktemp -d "${TMPDIR:-/tmp}/consola-wine.XXXXXX")
    printf '%s\n' "$prefijo" > "$archivo"
    export WINEPREFIX="$prefijo" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY
    # No display: nothing here draws a window, and Wine must not look for one.
    timeout 240 "$wine" wineboot --init >/dev/null 2>&1
    timeout 60 "$servidor" -w </dev/null >/dev/null 2>&1
    # Kept for ten minutes after its last program, at most, should the
    # clean-up never run; detached from this script's output, which the
    # test runner waits on.
    "$servidor" -p600 </dev/null >/dev/null 2>&1
    ;;
  borrar)
    prefijo=$(cat "$archivo" 2>/dev/null || true)
    rm -f "$archivo"
    case "$prefijo" in "${TMPDIR:-/tmp}"/consola-wine.*) ;; *) exit 0 ;; esac
    [ -d "$prefijo" ] || exit 0
    WINEPREFIX="$prefijo" timeout 60 "$servidor" -k </dev/null >/dev/null 2>&1 || true
    rm -rf "$prefijo"
    ;;
  *)
    echo "uso: $0 crear|borrar ARCHIVO WINE64" >&2
    exit 2
    ;;
esac
