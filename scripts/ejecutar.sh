#!/usr/bin/env bash
# Builds what the console runs (the console, the emulated printer, fiscalve),
# nothing of the tests, then starts the console on the emulated printer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh
echo "ejecutar.sh: configurando la compilación (build/dev)…"
cmake --preset dev >/dev/null
if [ ! -x build/dev/bin/consola-fiscal ]; then
    echo "ejecutar.sh: la primera compilación toma unos minutos; las siguientes, segundos."
fi
echo "ejecutar.sh: compilando la consola, la impresora emulada y fiscalve…"
cmake --build --preset dev --target consola-fiscal FiscalVE32 fiscalve
echo "ejecutar.sh: iniciando la consola."
exec build/dev/bin/consola-fiscal "$@"
