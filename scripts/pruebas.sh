#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then the
# tests again under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dependencias.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
# The console's and the emulator's tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer (the fuzz run has its own sanitized build; the
# install and package tests check files, not memory).
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -E '^(fuzz|smoke|formato|instalacion|paquete)' "$@"
