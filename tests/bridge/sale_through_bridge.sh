#!/usr/bin/env bash
# The real console on a virtual display of its own, bound to the 64-bit
# stand-in for the printer's Windows library through the bridge
# (CONSOLA_FISCAL_LIBRERIA names the DLL): a receipt sold from the tree by
# keyboard and mouse reaches the DLL call by call, and the status bar names
# the DLL.
# Run through tests/common/pantalla_virtual.sh, on a display of its own.
set -uo pipefail
. "$(dirname "$0")/../common/sale_keys.sh"
programa=$1 dll=$2 bin=$3
export QT_QPA_PLATFORM=xcb

dir=$(mktemp -d /tmp/consola-puente-venta-XXXXXX)
pid=
limpia() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$dir"
}
trap limpia EXIT
falla() { echo "FALLA: $*" >&2; cat "$dir/puente.log" >&2 2>/dev/null; exit 1; }

# The program with the bridge library and its Windows halves beside it.
cp -r "$programa" "$bin/libfiscalve-puente.so.1" "$bin/fiscalve-puente" "$dir/"
export FISCALVE32_INI="$dir/FISCALVE32.ini" FISCALVE_PUENTE_REGISTRO="$dir/puente.log"
export SUPLENTE_TABLA="$dir/tabla.txt" SUPLENTE_REGISTRO="$dir/registro.txt"
export CONSOLA_FISCAL_LIBRERIA="$dll"
printf '[Sistema]\r\nPath=%s\r\n' "$dir" > "$FISCALVE32_INI"
printf '*\t1\t6,0,0,0\t0\n' > "$SUPLENTE_TABLA"

"$dir/consola-fiscal" &
pid=$!
id=
for _ in $(seq 1 300); do
    id=$(xdotool search --name 'IF-40 TH Venezuela' 2>/dev/null | head -n 1)
    [ -n "$id" ] && break
    kill -0 "$pid" 2>/dev/null || falla "la consola terminó al iniciar"
    # An error box at start bears the program's name.
    xdotool search --onlyvisible --name '^consola-fiscal$' >/dev/null 2>&1 && falla "la consola mostró un error al iniciar"
    sleep 0.1
done
[ -n "$id" ] || falla "la ventana principal no se abrió"
vender_recibo "$id"
kill "$pid"; wait "$pid" 2>/dev/null; pid=

for f in VersionDll HabilitaInhabilitaRetornoExtendidoMFD AbreComprobanteDeVentaEx VendeArticulo IniciaCierreCupon \
         EfectuaFormaPago FinalizarCierreCupon; do
    grep -q "^FiscalVE_$f	" "$dir/registro.txt" || falla "FiscalVE_$f no llegó a la librería de Windows"
done
[ "$(grep -c '^FiscalVE_RetornoImpresoraMFD	' "$dir/registro.txt")" -ge 5 ] || falla "faltan llamadas de estado"
echo "la consola vendió un recibo a través del puente"
