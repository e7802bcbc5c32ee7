#!/usr/bin/env bash
# The program as the README's run command lays it out (the program, the
# emulated printer and FISCALVE32.ini side by side), on a virtual display,
# driven by keyboard and mouse: a receipt opened, sold, subtotalled, paid and
# closed with the tree's default samples.
# Run through tests/common/pantalla_virtual.sh, on a display of its own.
set -uo pipefail
. "$(dirname "$0")/../common/sale_keys.sh"
# The virtual display, whatever platform the caller's environment names.
export QT_QPA_PLATFORM=xcb
programa=$1 emulador=$2 captura=$3 historial=${4:-}

falla() { echo "FALLA: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
dir=$(mktemp -d /tmp/consola-venta-XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/impresora"
cp "$programa" "$emulador" "$dir/"
printf '[Sistema]\r\nPuerta=COM1\r\nPath=%s\r\nPais=Venezuela\r\nLog=1\r\nEmulMFD=1\r\n' "$dir/impresora" > "$dir/FISCALVE32.ini"

"$dir/consola-fiscal" &
pid=$!
for _ in $(seq 1 150); do
    id=$(xdotool search --name 'IF-40 TH Venezuela' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "${id:-}" ] || falla "la ventana principal no se abrió"
vender_recibo "$id"
alto=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: [0-9]*x//p')
menu=$((alto - 672))
import -window "$id" "$captura" || falla "no se pudo tomar la captura"

# The history of the sale, opened from the menu "Ver" with its shortcut.
xdotool key ctrl+h
hid=
for _ in $(seq 1 50); do
    hid=$(xdotool search --name '^Historial de llamadas$' 2>/dev/null | head -n 1)
    [ -n "$hid" ] && break
    sleep 0.1
done
[ -n "$hid" ] || falla "la ventana del historial no se abrió"
xdotool windowmove --sync "$hid" 40 40 windowsize --sync "$hid" 980 560
sleep 0.5
if [ -n "$historial" ]; then import -window "$hid" "$historial" || falla "no se pudo capturar el historial"; fi
kill "$pid"; wait "$pid" 2>/dev/null; pid=

log="$dir/impresora/FISCALVE32.log"
[ -f "$log" ] || falla "el emulador no escribió su registro"
for f in AbreComprobanteDeVentaEx VendeArticulo IniciaCierreCupon EfectuaFormaPago FinalizarCierreCupon; do
    grep -q "FiscalVE_$f" "$log" || falla "no se llamó FiscalVE_$f"
done
grep -q "Gracias, vuelve siempre!" "$dir/impresora/Papel.txt" || falla "el comprobante no salió en el papel"
# lblACK (group box at 664,24; the label at 280,24 in it) painted green.
verde=$(convert "$captura" -crop 41x13+$((664 + 280))+$((menu + 24 + 24)) txt:- | grep -ci '#008000')
[ "${verde:-0}" -gt 0 ] || falla "el indicador ACK no está en verde"
echo "ok: comprobante vendido y cerrado desde el árbol; ACK en verde"
