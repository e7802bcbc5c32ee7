#!/usr/bin/env bash
# The real program on a real (virtual) display: it opens its window on a
# complete library, and on a library that lacks a function it says which and
# exits with status 1.
# Run through tests/common/pantalla_virtual.sh, on a display of its own.
set -uo pipefail
# The virtual display, whatever platform the caller's environment names.
export QT_QPA_PLATFORM=xcb
programa=$1 completa=$2 incompleta=$3 captura=$4

errores=
falla() {
    echo "FALLA: $*" >&2
    [ -z "$errores" ] || rm -f "$errores"
    exit 1
}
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
posicion=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p')
import -window "$id" "$captura" || falla "no se pudo tomar la captura"
kill -0 $pid 2>/dev/null || falla "el programa terminó solo"
kill $pid; wait $pid 2>/dev/null
ancho=${geometria%x*}
[ "$ancho" = 1017 ] || falla "ancho de la ventana $geometria, se esperaba 1017"
# Centred on the 1280x800 screen, with no window manager to place it.
alto=${geometria#*x}
esperada="$(((1280 - ancho) / 2)),$(((800 - alto) / 2))"
[ "$posicion" = "$esperada" ] || falla "ventana en $posicion, se esperaba centrada en $esperada"

# Removed by hand, not by a trap: the watchdog's subshell below would
# inherit it, and run it when it is killed.
errores=$(mktemp "${TMPDIR:-/tmp}/consola-errores-XXXXXX")
CONSOLA_FISCAL_LIBRERIA=$incompleta "$programa" 2>"$errores" &
pid=$!
id=$(ventana '^consola-fiscal$') || { kill $pid 2>/dev/null; falla "no apareció la caja de error"; }
# The box may map before it takes keys: press Enter until it goes, at most 15 s.
for _ in $(seq 1 30); do
    kill -0 $pid 2>/dev/null || break
    xdotool windowfocus --sync "$id" key Return 2>/dev/null
    sleep 0.5
done
( sleep 15; kill $pid 2>/dev/null ) &
vigia=$!
wait $pid
estado=$?
kill $vigia 2>/dev/null
[ "$estado" = 1 ] || falla "estado de salida $estado, se esperaba 1"
# The box's words reach the standard error too, where a terminal or a log keeps them.
grep -q "^consola-fiscal: La librería .* no exporta la función FiscalVE_" "$errores" ||
    falla "la salida de errores no dice qué falta: $(cat "$errores")"
rm -f "$errores"
echo "ok: ventana $geometria, librería incompleta rechazada con estado 1"
