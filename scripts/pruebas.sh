#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then the
# tests again under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
# The console's and the emulator's tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the random driver; the preset builds only
# the tests that look at memory (the smoke, install and package tests check
# programs and files). Its build runs beside the first
# test run, whose tests mostly wait on the disk, Wine and virtual displays.
cmake --preset asan >/dev/null
registro=$(mktemp /tmp/consola-asan-XXXXXX.log)
trap 'rm -f "$registro"' EXIT
echo "pruebas.sh: compilando build/asan mientras corren las pruebas (su salida, si falla)…"
cmake --build --preset asan >"$registro" 2>&1 &
asan=$!
estado=0
ctest --preset ci "$@" || estado=$?
if ! wait "$asan"; then
    cat "$registro"
    echo "pruebas.sh: la compilación de build/asan falló" >&2
    exit 1
fi
[ "$estado" = 0 ] || exit "$estado"
ctest --preset asan "$@"
