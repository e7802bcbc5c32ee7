#!/bin/sh
# The run command builds what the console runs and nothing else: a dry run
# of the targets that scripts/ejecutar.sh names, in a build tree, compiles
# the console, the emulated printer and fiscalve, and no test, benchmark or
# Windows part.
#   run_command_targets.sh SOURCE_TREE BUILD_TREE
set -eu
raiz=$1 arbol=$2
objetivos=$(sed -n 's/^cmake --build --preset [a-z]* --target \(.*\)$/\1/p' "$raiz/scripts/ejecutar.sh")
[ -n "$objetivos" ] || { echo "FALLA: scripts/ejecutar.sh no nombra lo que compila" >&2; exit 1; }
# -B: every step as if nothing were built yet; -n: only said, never run.
# shellcheck disable=SC2086
ordenes=$(cmake --build "$arbol" --target $objetivos -- -n -B 2>&1)
falla=0
# A source compiled alone names itself; a unity build's batch, its target.
for hace in "console/ui/main.cpp consola-fiscal.dir/" "emulator/api/ FiscalVE32.dir/" "console/cli/main.cpp fiscalve.dir/"; do
    fuente=${hace% *} lote=${hace#* }
    printf '%s\n' "$ordenes" | grep -q -e "$fuente" -e "$lote" || { echo "FALLA: no compila $fuente" >&2; falla=1; }
done
for sobra in "$raiz/tests/" "$raiz/bench/" "$arbol/tests/" "$arbol/bench/" windows32 windows64; do
    if printf '%s\n' "$ordenes" | grep -q -- "$sobra"; then
        echo "FALLA: también compila $sobra:" >&2
        printf '%s\n' "$ordenes" | grep -- "$sobra" | grep -o '[^ ]*\.c\(pp\|xx\)\?$' | head -5 >&2
        falla=1
    fi
done
[ "$falla" = 0 ] && echo "ejecutar.sh compila $objetivos, sin pruebas"
exit "$falla"
