#!/usr/bin/env bash
# The real program's history spool ($TMPDIR/consola-fiscal-sesion-*.jsonl)
# goes with it: on SIGTERM and on SIGINT it is removed as the console ends
# by the signal; one left by a console killed outright (SIGKILL) goes when
# the next console starts. Offscreen: no display is needed.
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
spools() { find "$TMPDIR" -maxdepth 1 -name 'consola-fiscal-sesion-*.jsonl' | sort; }
# Starts a console and waits (15 s at most) until its own spool is there;
# SIGINT as a terminal gives it, not ignored as for a background job.
arrancar() {
    local antes
    antes=$(spools)
    env --default-signal=INT "$programa" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 150); do
        propio=$(comm -13 <(echo "$antes") <(spools) | head -n 1)
        [ -n "$propio" ] && return 0
        kill -0 "$pid" 2>/dev/null || falla "la consola terminó al arrancar"
        sleep 0.1
    done
    falla "la consola no hizo su spool"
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

for s in TERM INT; do
    arrancar
    senal "$s"
    [ "$estado" = $((128 + $(kill -l "$s"))) ] || falla "SIG$s: estado de salida $estado"
    [ -z "$(spools)" ] || falla "SIG$s dejó $(spools)"
done

arrancar
muerto=$propio
senal KILL
[ -e "$muerto" ] || falla "SIGKILL no dejó el spool; la prueba no prueba nada"
arrancar
[ -e "$muerto" ] && falla "el spool de la consola muerta sigue ahí: $muerto"
senal TERM
[ -z "$(spools)" ] || falla "quedó $(spools)"
echo "ok: el spool se va con SIGTERM y SIGINT, y el de una consola matada al arrancar la siguiente"
