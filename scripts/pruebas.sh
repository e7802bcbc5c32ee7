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
# UndefinedBehaviorSanitizer; the preset builds only the tests that look at
# memory (the fuzz run has its own sanitized build; the smoke, install and
# package tests check programs and files).
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan "$@"
