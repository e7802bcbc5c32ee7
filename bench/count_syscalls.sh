#!/usr/bin/env bash
# What one call of the emulated printer costs in system calls, bytes written
# and flushes, and in instructions, against one floor commit: figures that a
# slow or busy disk cannot move (docs/benchmarks.md). Runs BM_OrdenesContadas
# of bench_emulador, which makes each kind of call between two marks, under
# strace (and, with --callgrind, under callgrind once per kind), and prints
# per call: the system calls by name, the bytes that write calls handed to
# the kernel, the flushes (fsync, fdatasync) and the instructions.
#
#   bench/count_syscalls.sh [--callgrind] [build directory, default build/ci]
#
# strace and valgrind come from Debian: sudo apt-get install strace valgrind
set -euo pipefail

callgrind=0
if [ "${1:-}" = "--callgrind" ]; then
  callgrind=1
  shift
fi
build=${1:-build/ci}
programa="$build/bench/bench_emulador"
filtro='--benchmark_filter=^BM_OrdenesContadas/'
[ -x "$programa" ] || { echo "falta $programa: cmake --build --preset ci --target bench_emulador" >&2; exit 2; }
command -v strace >/dev/null || { echo "falta strace: sudo apt-get install strace" >&2; exit 2; }

echo "carga: $(cat /proc/loadavg)"
traza=$(mktemp)
trap 'rm -f "$traza" "$traza".cg*' EXIT
strace -f -qq -o "$traza" "$programa" "$filtro" >/dev/null

# Between the mark "/bench-marca/<what>/<n>" and the next "/bench-marca/fin":
# every system call but the marks themselves, by name; the bytes written
# (the results of write, pwrite64, writev, pwritev); the flushes.
awk '
  function nombre(linea) { sub(/^[0-9]+ +/, "", linea); sub(/\(.*/, "", linea); return linea }
  /\/bench-marca\/fin"/ { que = ""; next }
  match($0, /\/bench-marca\/[a-z]+\/[0-9]+"/) {
    split(substr($0, RSTART + 13, RLENGTH - 14), partes, "/")
    que = partes[1]; n[que] = partes[2]; orden[++kinds] = que; next
  }
  que == "" || /resumed>/ || /^[0-9]+ +\+\+\+/ || /^[0-9]+ +---/ { next }
  {
    s = nombre($0)
    cuenta[que, s]++; total[que]++; nombres[s] = 1
    if (s ~ /^(write|pwrite64|writev|pwritev|pwritev2)$/ && match($0, /= [0-9]+$/)) bytes[que] += substr($0, RSTART + 2)
    if (s ~ /^(fsync|fdatasync|sync_file_range)$/) flushes[que]++
  }
  END {
    printf "%-22s", "por llamada"
    for (k = 1; k <= kinds; k++) printf " %12s", orden[k] "(" n[orden[k]] ")"
    printf "\n%-22s", "llamadas al sistema"
    for (k = 1; k <= kinds; k++) printf " %12.2f", total[orden[k]] / n[orden[k]]
    printf "\n%-22s", "bytes escritos"
    for (k = 1; k <= kinds; k++) printf " %12.0f", bytes[orden[k]] / n[orden[k]]
    printf "\n%-22s", "vaciados al disco"
    for (k = 1; k <= kinds; k++) printf " %12.2f", flushes[orden[k]] / n[orden[k]]
    printf "\n"
    for (s in nombres) {
      linea = sprintf("  %-20s", s)
      for (k = 1; k <= kinds; k++) linea = linea sprintf(" %12.2f", cuenta[orden[k], s] / n[orden[k]])
      print linea | "sort"
    }
  }' "$traza"

if [ "$callgrind" = 1 ]; then
  command -v valgrind >/dev/null || { echo "falta valgrind: sudo apt-get install valgrind" >&2; exit 2; }
  # Instructions in user space, the library's and SQLite's included, of the
  # function that makes each kind of call (bench/bench_blocks.cpp).
  printf '%-22s' "instrucciones"
  for par in recibosContados:140 articulosContados:40 estadosContados:140 pisoContado:140; do
    funcion=${par%%:*}
    llamadas=${par##*:}
    valgrind --tool=callgrind --callgrind-out-file="$traza.cg" --collect-atstart=no \
      --toggle-collect="*$funcion*" "$programa" "$filtro" >/dev/null 2>&1
    awk -v n="$llamadas" '/^(summary|totals):/ { printf " %12.0f", $2 / n; exit }' "$traza.cg"
  done
  printf '\n'
fi
