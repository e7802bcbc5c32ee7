#!/usr/bin/env bash
# Every test that needs a display starts one of its own through
# tests/common/pantalla_virtual.sh, which lets Xvfb pick a free number: two
# started at once get two displays, each answers, and the command's exit
# status comes back; a display in use keeps taking clients while other
# servers start and look for their number. No test picks a number by probing
# (xvfb-run -a), which races with every other server on the machine.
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

# A program that starts on a display just as another server starts once
# failed to connect (the server, resetting after its last client, lost its
# socket to the newcomer's search): clients connect again and again to one
# display while rounds of three others start and stop.
"$pantalla" sh -c '
    fallos=0 veces=0
    while [ ! -e "$0/fin" ] && [ "$veces" -lt 2000 ]; do
        veces=$((veces + 1))
        xdpyinfo >/dev/null 2>&1 || fallos=$((fallos + 1))
    done
    echo "$fallos de $veces" > "$0/conexiones"' "$dir" &
cliente=$!
for _ in $(seq 1 12); do
    for i in 1 2 3; do "$pantalla" xdpyinfo >/dev/null 2>&1 & done
    wait $(jobs -p | grep -vx "$cliente")
done
touch "$dir/fin"
wait "$cliente"
[ -s "$dir/conexiones" ] || falla "el cliente de la pantalla en uso no terminó"
case $(cat "$dir/conexiones") in
    "0 de "*) ;;
    *) falla "conexiones rechazadas por la pantalla en uso mientras arrancaban otras: $(cat "$dir/conexiones")" ;;
esac

usos=$(grep -rln --exclude=pantallas.sh -e 'xvfb-run' "$raiz/tests")
[ -z "$usos" ] || falla "pruebas que aún usan xvfb-run: $usos"
echo "ok: tres pantallas a la vez, cada una con su número; la que está en uso no rechazó a nadie ($(cat "$dir/conexiones"))"
