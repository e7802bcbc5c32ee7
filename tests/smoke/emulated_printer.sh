#!/usr/bin/env bash
# The real program on the emulated printer, on a virtual display, driven by
# the keyboard alone: the paper switched off in "Impresora emulada", a sale
# refused for it (ST3 11); switched on again, the sale printed and seen in
# "Papel". Entries are reached with "Buscar función" (Ctrl+F). Screenshots of
# both windows go to the directory given.
# Run through tests/common/pantalla_virtual.sh, on a display of its own.
set -uo pipefail
export QT_QPA_PLATFORM=xcb
programa=$1 emulador=$2 capturas=$3

falla() { echo "FALLA: $*" >&2; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; exit 1; }
dir=$(mktemp -d /tmp/consola-emulada-XXXXXX)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/impresora" "$capturas"
cp "$programa" "$emulador" "$dir/"
ini="$dir/FISCALVE32.ini"
printf '[Sistema]\r\nPuerta=COM1\r\nPath=%s\r\nPais=Venezuela\r\nLog=1\r\nEmulMFD=1\r\n' "$dir/impresora" > "$ini"
papel="$dir/impresora/Papel.txt" log="$dir/impresora/FISCALVE32.log"
# The windows' places are the user's settings: a fresh set for this run.
export XDG_CONFIG_HOME="$dir/config"

"$dir/consola-fiscal" &
pid=$!
ventana() {  # waits for a window by its exact title and prints its id
    local id=
    for _ in $(seq 1 100); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
principal=$(ventana 'IF-40 TH Venezuela')
[ -n "$principal" ] || falla "la ventana principal no se abrió"
xdotool windowmove --sync "$principal" 0 0 windowfocus --sync "$principal"
sleep 0.5
alto=$(xdotool getwindowgeometry "$principal" | sed -n 's/.*Geometry: [0-9]*x//p')
menu=$((alto - 672))

# Finds the entry with Ctrl+F and picks it with Enter: the keyboard is then
# in its first slot.
elegir() {
    xdotool windowfocus --sync "$principal"
    xdotool key ctrl+f
    sleep 0.4
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 0.3
}
# And runs it with Enter.
ejecutar() {
    elegir "$1"
    xdotool key Return
    sleep 0.6
}
# Counts the pixels of a colour in a screenshot.
pixeles() { convert "$1" txt:- | grep -ci "$2"; }

# The paper off, from the switches' window and its mnemonic. Its shortcut is
# pressed while a slot of the main window has the keyboard, where a line edit
# keeps some Ctrl keys for itself.
elegir 'ModificaDescripcion'
xdotool key ctrl+i
emulada=$(ventana '^Impresora emulada$')
[ -n "$emulada" ] || falla "Ctrl+I no abrió la ventana Impresora emulada desde un parámetro"
xdotool windowmove --sync "$emulada" 40 40 windowraise "$emulada" windowfocus --sync "$emulada"
sleep 0.3
xdotool key alt+s
sleep 0.5
grep -q $'^Papel=agotado\r$' "$ini" || falla "Papel=agotado no quedó en FISCALVE32.ini"
grep -q 'FiscalVE_ReloadINIFile' "$log" || falla "no se recargó la configuración"

ejecutar 'VendeArticulo'
grep -q 'FiscalVE_VendeArticulo(.*ACK=21 ST1=128 .*ST3=11' "$log" || falla "la venta sin papel no se rechazó con ST3 11"
[ -s "$papel" ] && falla "la venta rechazada imprimió"
import -window "$principal" "$dir/rechazo.png" || falla "no se pudo capturar la ventana principal"
# lblNACK in red, and the ST3 memo (group box at 664,24; memo at 16,392) written on.
rojo=$(convert "$dir/rechazo.png" -crop 42x13+$((664 + 280))+$((menu + 24 + 40)) txt:- | grep -ci '#FF0000')
[ "${rojo:-0}" -gt 0 ] || falla "el indicador NACK no está en rojo"
tinta=$(convert "$dir/rechazo.png" -crop 280x20+$((664 + 18))+$((menu + 24 + 394)) txt:- | grep -c '#000000')
[ "${tinta:-0}" -gt 0 ] || falla "el memo ST3 no muestra el texto del rechazo"

# The paper on again, the paper window opened, the sale printed into it.
xdotool windowfocus --sync "$emulada"
xdotool key alt+n
sleep 0.5
grep -q $'^Papel=\r$' "$ini" || falla "Papel no volvió a la normalidad en FISCALVE32.ini"
xdotool windowfocus --sync "$principal"
xdotool key ctrl+p
hoja=$(ventana '^Papel$')
[ -n "$hoja" ] || falla "Ctrl+P no abrió la ventana Papel desde un parámetro"
xdotool windowmove --sync "$hoja" 700 0 windowsize --sync "$hoja" 560 780 windowraise "$hoja"
sleep 0.5
import -window "$hoja" "$dir/antes.png"
ejecutar 'VendeArticulo'
sleep 0.5
grep -q '001 123 Producto de Prueba' "$papel" || falla "el artículo no salió en Papel.txt"
xdotool windowraise "$hoja"
sleep 0.5
import -window "$hoja" "$dir/despues.png"
# The paper strip (RGB 255,253,238) is drawn only under printed lines.
antes=$(pixeles "$dir/antes.png" '#FFFDEE')
despues=$(pixeles "$dir/despues.png" '#FFFDEE')
[ "${antes:-0}" -eq 0 ] || falla "la ventana Papel mostraba papel antes de imprimir"
[ "${despues:-0}" -gt 1000 ] || falla "la línea vendida no apareció en la ventana Papel"

# The receipt closed and an X report, for the screenshots.
ejecutar 'IniciaCierreCupon'
ejecutar 'EfectuaFormaPago'
ejecutar 'FinalizarCierreCupon('
ejecutar 'LecturaX('
grep -q 'LECTURA X' "$papel" || falla "la lectura X no salió en el papel"
# Each window raised whole above the others for its picture.
capturar() {
    xdotool windowraise "$1" windowfocus --sync "$1"
    sleep 0.6
    import -window "$1" "$2" || falla "no se pudo capturar $2"
}
xdotool windowfocus --sync "$hoja"
xdotool key Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up
capturar "$hoja" "$capturas/papel.png"
capturar "$emulada" "$capturas/impresora_emulada.png"
kill "$pid"; wait "$pid" 2>/dev/null; pid=
echo "ok: sin papel la venta se rechaza (ST3 11); con papel se imprime y aparece en la ventana Papel"
