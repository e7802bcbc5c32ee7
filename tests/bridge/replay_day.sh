#!/bin/sh
# fiscalve through the bridge: a business day run entry by entry against the
# 64-bit stand-in under Wine, kept by fiscalve (--json) and recorded by the
# bridge itself (FISCALVE_PUENTE_SESION), then both replayed through the
# bridge with --comparar, as a user replays a real printer's day.
set -eu
fiscalve=$1 dll=$2
. "$(dirname "$0")/bridge_test_dir.sh"
# Every call accepted with status 6 0 0 0; the receipt counter answers 000042.
printf '*\t1\t6,0,0,0\t0\nFiscalVE_NumeroCupon\t1\t6,0,0,0\t0\t303030303432\n' > "$SUPLENTE_TABLA"

for entrada in AbreComprobanteDeVentaEx VendeArticulo IniciaCierreCupon EfectuaFormaPago FinalizarCierreCupon \
               NumeroCupon LecturaX; do
    FISCALVE_PUENTE_SESION="$dir/puente.jsonl" "$fiscalve" ejecutar "$entrada" --biblioteca "$dll" --json \
        >> "$dir/dia.jsonl" || falla "fiscalve ejecutar $entrada"
done
FISCALVE_PUENTE_SESION="$dir/puente.jsonl" "$fiscalve" ejecutar ReduccionZ --si --biblioteca "$dll" --json \
    >> "$dir/dia.jsonl" || falla "fiscalve ejecutar ReduccionZ"
# Eight entries, each after fiscalve's two start-up calls.
[ "$(wc -l < "$dir/dia.jsonl")" -eq 24 ] || falla "fiscalve guardó $(wc -l < "$dir/dia.jsonl") llamadas, no 24"
# The bridge's recording: the status calls fold into the lines they follow;
# the start-up calls of each fiscalve run are there too.
grep -q '"funcion":"FiscalVE_ReduccionZ"' "$dir/puente.jsonl" || falla "el puente no grabó la Reducción Z"
if grep -q '"funcion":"FiscalVE_RetornoImpresoraMFD"' "$dir/puente.jsonl"; then
    falla "el puente grabó las llamadas de estado como líneas propias"
fi

"$fiscalve" reproducir "$dir/dia.jsonl" --comparar --biblioteca "$dll" || falla "el día de fiscalve no se repitió igual"
"$fiscalve" reproducir "$dir/puente.jsonl" --comparar --biblioteca "$dll" || falla "el día del puente no se repitió igual"
for f in AbreComprobanteDeVentaEx VendeArticulo IniciaCierreCupon EfectuaFormaPago FinalizarCierreCupon ReduccionZ; do
    [ "$(grep -c "^FiscalVE_$f	" "$SUPLENTE_REGISTRO")" -ge 3 ] || falla "FiscalVE_$f no llegó a la librería en cada vuelta"
done
echo "el día pasó por el puente y se repitió igual"
