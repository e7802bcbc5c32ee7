#!/usr/bin/env bash
# Builds the console and the emulated printer, then starts the console on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
exec build/dev/bin/consola-fiscal "$@"
