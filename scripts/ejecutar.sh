#!/usr/bin/env bash
# Builds what the console runs (the console, the emulated printer, fiscalve),
# nothing of the tests, then starts the console on the emulated printer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh
echo "ejecutar.sh: configurando la compilación (build/ejecutar)…"
cmake --preset ejecutar >/dev/null
if [ ! -x build/ejecutar/bin/consola-fiscal ]; then
    echo "ejecutar.sh: la primera compilación toma unos minutos; las siguientes, segundos."
fi
echo "ejecutar.sh: compilando la consola, la impresora emulada y fiscalve…"
cmake --build --preset ejecutar --target consola-fiscal FiscalVE32 fiscalve
echo "ejecutar.sh: iniciando la consola."
exec build/ejecutar/bin/consola-fiscal "$@"
