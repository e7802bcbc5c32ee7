#!/bin/sh
# fiscalve replays through the bridge a session whose one line holds a text
# far past what the bridge carries (17 MB, a line of 51 MB, within the
# session reader's bound): the call is refused with a line in the bridge's
# log, fiscalve lives on, and the next line's call reaches the stand-in.
set -eu
fiscalve=$1 dll=$2
. "$(dirname "$0")/bridge_test_dir.sh"

bytes=$((17 * 1024 * 1024))
{
    printf '{"v":1,"origen":"biblioteca","funcion":"FiscalVE_InformeGerencial","argumentos":[{"clase":"texto","valor":{"texto":"'
    head -c "$bytes" /dev/zero | tr '\0' 'A'
    printf '","hex":"'
    head -c "$bytes" /dev/zero | tr '\0' 'A' | od -An -v -tx1 | tr -d ' \n'
    printf '"}}],"retorno":1}\n'
    printf '{"v":1,"origen":"biblioteca","funcion":"FiscalVE_LecturaX","argumentos":[],"retorno":1}\n'
} > "$dir/sesion.jsonl"
largo=$(head -n 1 "$dir/sesion.jsonl" | wc -c)
[ "$largo" -gt $((50 * 1000 * 1000)) ] || falla "la línea larga tiene $largo bytes"

estado=0
"$fiscalve" reproducir "$dir/sesion.jsonl" --biblioteca "$dll" > "$dir/salida.txt" 2>&1 || estado=$?
cat "$dir/salida.txt"
[ "$estado" -lt 128 ] || falla "fiscalve murió por la señal $((estado - 128))"
grep -q "FiscalVE_InformeGerencial: el texto del parámetro 1 tiene $bytes bytes" "$dir/puente.log" ||
    falla "el puente no dijo por qué rechazó la llamada"
grep -q '^FiscalVE_LecturaX$' "$SUPLENTE_REGISTRO" || falla "la llamada siguiente no llegó a la librería"
if grep -q '^FiscalVE_InformeGerencial' "$SUPLENTE_REGISTRO"; then
    falla "el texto largo llegó a la librería"
fi
[ "$(grep -c 'parte Windows de 64 bits iniciada' "$dir/puente.log")" -eq 1 ] ||
    falla "la parte Windows se inició más de una vez"
echo "la línea larga no detuvo a fiscalve"
