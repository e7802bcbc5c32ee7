#!/usr/bin/env bash
# The real program on a real (virtual) display: it opens its window on a
# complete library, and on a library that lacks a function it says which and
# exits with status 1. Run under xvfb-run.
set -uo pipefail
programa=$1 completa=$2 incompleta=$3 captura=$4

falla() { echo "FALLA: $*" >&2; exit 1; }
ventana() { # waits up to 15 s for a window whose name matches $1
    for _ in $(seq 1 150); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

CONSOLA_FISCAL_LIBRERIA=$completa "$programa" &
pid=$!
id=$(ventana 'IF-40 TH Venezuela') || { kill $pid 2>/dev/null; falla "la ventana principal no se abrió"; }
sleep 1
geometria=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
import -window "$id" "$captura" || falla "no se pudo tomar la captura"
kill -0 $pid 2>/dev/null || falla "el programa terminó solo"
kill $pid; wait $pid 2>/dev/null
ancho=${geometria%x*}
[ "$ancho" = 1017 ] || falla "ancho de la ventana $geometria, se esperaba 1017"

CONSOLA_FISCAL_LIBRERIA=$incompleta "$programa" &
pid=$!
id=$(ventana '^consola-fiscal$') || { kill $pid 2>/dev/null; falla "no apareció la caja de error"; }
xdotool windowfocus --sync "$id" key Return
( sleep 15; kill $pid 2>/dev/null ) &
vigia=$!
wait $pid
estado=$?
kill $vigia 2>/dev/null
[ "$estado" = 1 ] || falla "estado de salida $estado, se esperaba 1"
echo "ok: ventana $geometria, librería incompleta rechazada con estado 1"
