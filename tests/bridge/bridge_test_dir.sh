# Sourced by the bridge's shell tests: a directory of the test's own, removed
# at the end, holding FISCALVE32.ini, the bridge's log and the stand-in's
# table (empty: every call answers 1) and record; `falla` ends the test with
# its reason and the bridge's log.
dir=$(mktemp -d /tmp/consola-puente-XXXXXX)
trap 'rm -rf "$dir"' EXIT
export FISCALVE32_INI="$dir/FISCALVE32.ini" FISCALVE_PUENTE_REGISTRO="$dir/puente.log"
export SUPLENTE_TABLA="$dir/tabla.txt" SUPLENTE_REGISTRO="$dir/registro.txt"
printf '[Sistema]\r\nPath=%s\r\n' "$dir" > "$FISCALVE32_INI"
: > "$SUPLENTE_TABLA"

falla() { echo "FALLA: $*" >&2; cat "$dir/puente.log" >&2 || true; exit 1; }
