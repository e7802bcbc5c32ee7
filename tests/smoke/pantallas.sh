#!/usr/bin/env bash
# Every test that needs a display starts one of its own through
# tests/common/pantalla_virtual.sh, which lets Xvfb pick a free number: two
# started at once get two displays, each answers, and the command's exit
# status comes back. No test picks a number by probing (xvfb-run -a), which
# races with every other server on the machine.
#   pantallas.sh RAIZ
set -uo pipefail
raiz=$1
pantalla=$raiz/tests/common/pantalla_virtual.sh
falla() { echo "FALLA: $*" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/pantallas-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

for i in 1 2 3; do
    "$pantalla" sh -c 'xdpyinfo >/dev/null && echo "$DISPLAY" > "$0" && exit 7' "$dir/$i" &
    pids[i]=$!
done
for i in 1 2 3; do
    wait "${pids[i]}"
    estado=$?
    [ "$estado" = 7 ] || falla "pantalla $i: estado de salida $estado, se esperaba el de la orden (7)"
done
numeros=$(cat "$dir"/1 "$dir"/2 "$dir"/3 | sort -u | wc -l)
[ "$numeros" = 3 ] || falla "tres pantallas a la vez no tuvieron tres números: $(cat "$dir"/*)"

usos=$(grep -rln --exclude=pantallas.sh -e 'xvfb-run' "$raiz/tests")
[ -z "$usos" ] || falla "pruebas que aún usan xvfb-run: $usos"
echo "ok: tres pantallas a la vez, cada una con su número"
