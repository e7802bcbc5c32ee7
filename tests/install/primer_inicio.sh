#!/usr/bin/env bash
# An installed console (a staged install, or a package's extracted tree) on a
# virtual display, for a user whose home is empty: it writes the user's
# FISCALVE32.ini, says where once, and sells a receipt at once on the emulated
# printer, whose files land in the user's data directory.
# Run through tests/common/pantalla_virtual.sh, on a display of its own.
#   primer_inicio.sh RAIZ LIBDIR [CAPTURA]
# RAIZ holds usr/; LIBDIR is the library directory below usr/; CAPTURA, when
# given, receives a picture of the notice.
set -uo pipefail
. "$(dirname "$0")/../common/sale_keys.sh"
# The virtual display, whatever platform the caller's environment names.
export QT_QPA_PLATFORM=xcb
raiz=$1 libdir=$2 captura=${3:-}

pid=
falla() { echo "FALLA: $*" >&2; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }
ventana() { # waits up to 15 s for a shown window whose name matches $1
    for _ in $(seq 1 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

casa=$(mktemp -d /tmp/consola-casa-XXXXXX)
trap 'rm -rf "$casa"' EXIT
export HOME=$casa
unset XDG_CONFIG_HOME XDG_DATA_HOME WINDIR FISCALVE32_INI CONSOLA_FISCAL_LIBRERIA
# Only the runtime package's file, libFiscalVE32.so.1, may be there.
export LD_LIBRARY_PATH=$raiz/usr/$libdir
config=$casa/.config/fiscalve32/FISCALVE32.ini
impresora=$casa/.local/share/fiscalve32/impresora

"$raiz/usr/bin/consola-fiscal" &
pid=$!
caja=$(ventana '^consola-fiscal$') || falla "no apareció el aviso del primer inicio"
[ -f "$config" ] || falla "no se creó $config"
grep -qx "Path=$impresora" "$config" || falla "el Path de $config no es $impresora: $(cat "$config")"
grep -qx "EmulMFD=1" "$config" || falla "la impresora emulada no está activada en $config"
[ -d "$impresora" ] || falla "no se creó el directorio $impresora"
sleep 0.5
if [ -n "$captura" ]; then import -window "$caja" "$captura" || falla "no se pudo capturar el aviso"; fi
# The box may map before it takes keys: press Enter until it goes, at most 15 s.
for _ in $(seq 1 30); do
    xdotool search --onlyvisible --name '^consola-fiscal$' >/dev/null 2>&1 || break
    xdotool windowfocus --sync "$caja" key Return 2>/dev/null
    sleep 0.5
done
xdotool search --onlyvisible --name '^consola-fiscal$' >/dev/null 2>&1 && falla "el aviso no se cerró"
# A box of that title that ends the program was the error of a library not loaded.
sleep 0.5
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    estado=$? pid=
    falla "la consola terminó con estado $estado tras la caja (¿no cargó la librería?)"
fi

id=$(ventana 'IF-40 TH Venezuela') || falla "la ventana principal no se abrió"
vender_recibo "$id"
kill -0 "$pid" 2>/dev/null || falla "la consola terminó sola"
kill "$pid"; wait "$pid" 2>/dev/null; pid=

log=$impresora/FISCALVE32.log
[ -f "$log" ] || falla "el emulador no escribió su registro en $impresora"
for f in AbreComprobanteDeVentaEx VendeArticulo IniciaCierreCupon EfectuaFormaPago FinalizarCierreCupon; do
    grep -q "FiscalVE_$f" "$log" || falla "no se llamó FiscalVE_$f"
done
grep -q "Gracias, vuelve siempre!" "$impresora/Papel.txt" || falla "el comprobante no salió en el papel"
echo "ok: configuración en $config, comprobante vendido en $impresora"
