#!/bin/sh
# One business day, recorded by fiscalve on the Linux emulated printer,
# replays equal (--comparar) on a new Linux printer and on FiscalVE32.dll
# under Wine, driven through the bridge: the same printer on both systems,
# call by call. Run in the test run's Wine prefix (WINEPREFIX).
#   day_across_systems.sh FISCALVE LIBFISCALVE32.SO FISCALVE32.DLL
set -eu
fiscalve=$1 linux=$2 dll=$3
dir=$(mktemp -d /tmp/consola-dia-cruzado-XXXXXX)
trap 'rm -rf "$dir"' EXIT
# Both systems in the same time zone, in the POSIX form that glibc, Wine and
# the C runtime of Windows all read.
export TZ=VET4 WINEDEBUG=-all FISCALVE_PUENTE_REGISTRO="$dir/puente.log"

falla() { echo "FALLA: $*" >&2; cat "$dir/puente.log" >&2 2>/dev/null || true; exit 1; }

# A new printer of its own: FISCALVE32.ini beside its directory, named
# relative to it so that both systems find it.
impresora() {
    mkdir -p "$dir/$1/impresora"
    printf '[Sistema]\r\nPath=impresora\r\nEmulMFD=1\r\n' > "$dir/$1/FISCALVE32.ini"
}

impresora grabada
: > "$dir/dia.jsonl"
while read -r entrada argumento; do
    "$fiscalve" ejecutar "$entrada" ${argumento:+"$argumento"} --json --biblioteca "$linux" \
        --ini "$dir/grabada/FISCALVE32.ini" >> "$dir/dia.jsonl" || falla "fiscalve ejecutar $entrada"
done <<'DIA'
CrearTotalizadorSinIcms 1=3
AbreComprobanteDeVentaEx
VendeArticulo descripcion=Café con leche
VendeArticulo valor=2,500
SubTotal
IniciaCierreCupon
EfectuaFormaPago
FinalizarCierreCupon
AbreNotaDeCredito
VendeArticulo
IniciaCierreCupon
EfectuaFormaPago
FinalizarCierreCupon
LecturaX
RecibimientoNoFiscal
FechaHoraImpresora
ReduccionZ --si
NumeroReducciones
NumeroCupon
DIA

impresora linux
"$fiscalve" reproducir "$dir/dia.jsonl" --comparar --biblioteca "$linux" --ini "$dir/linux/FISCALVE32.ini" \
    || falla "el día no se repitió igual en la impresora emulada de Linux"
impresora windows
"$fiscalve" reproducir "$dir/dia.jsonl" --comparar --biblioteca "$dll" --ini "$dir/windows/FISCALVE32.ini" \
    || falla "el día no se repitió igual en FiscalVE32.dll por el puente"
# The DLL kept its printer where the Linux one did: its fiscal memory there.
[ -s "$dir/windows/impresora/FISCALVE32.db" ] || falla "FiscalVE32.dll no guardó su memoria en su directorio"
echo "el día grabado en Linux se repitió igual en Linux y en FiscalVE32.dll"
