#!/usr/bin/env bash
# The real program leaves no history spool ($TMPDIR/consola-fiscal-sesion-*)
# behind, whether it ends by SIGTERM, SIGINT or SIGKILL, and at its start it
# removes the one that a console killed outright left with a name (this
# test plants it). Offscreen: no display is needed.
#   spools.sh PROGRAMA LIBRERIA
set -uo pipefail
programa=$1 libreria=$2

dir=$(mktemp -d "${TMPDIR:-/tmp}/consola-spools-XXXXXX") || exit 1
pid=
terminar() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap terminar EXIT
falla() { echo "FALLA: $*" >&2; exit 1; }

export TMPDIR=$dir/tmp XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/datos
export QT_QPA_PLATFORM=offscreen CONSOLA_FISCAL_LIBRERIA=$libreria
mkdir -p "$TMPDIR"
spools() { find "$TMPDIR" -maxdepth 1 -name 'consola-fiscal-sesion-*' | sort; }
# Plants the spool of a console killed outright (a named one that no
# console holds), starts a console (SIGINT as a terminal gives it, not
# ignored as for a background job) and waits, 15 s at most, until the
# planted spool is gone: the console's history is made.
arrancar() {
    local huerfano=$TMPDIR/consola-fiscal-sesion-AbC123.jsonl
    echo '{"v":1}' >"$huerfano"
    env --default-signal=INT "$programa" >"$dir/salida" 2>&1 &
    pid=$!
    for _ in $(seq 1 150); do
        [ -e "$huerfano" ] || return 0
        kill -0 "$pid" 2>/dev/null || falla "la consola terminó al arrancar: $(cat "$dir/salida")"
        sleep 0.1
    done
    falla "el spool de una consola muerta sigue ahí: $huerfano"
}
# Sends the signal and waits (15 s at most) for the console to end by it.
senal() {
    kill -"$1" "$pid"
    for _ in $(seq 1 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && falla "la consola no terminó con SIG$1"
    wait "$pid"
    estado=$?
    pid=
}

for s in TERM INT KILL; do
    arrancar
    senal "$s"
    [ "$estado" = $((128 + $(kill -l "$s"))) ] || falla "SIG$s: estado de salida $estado"
    [ -z "$(spools)" ] || falla "SIG$s dejó $(spools)"
done
echo "ok: ningún spool queda tras SIGTERM, SIGINT ni SIGKILL, y el de una consola muerta se quita al arrancar"
