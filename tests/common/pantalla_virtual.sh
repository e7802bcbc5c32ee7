#!/usr/bin/env bash
# Runs a command on a virtual display of its own, 1280x800 in 24 bits, and
# answers its exit status. Xvfb picks a free display number itself and tells
# it through a descriptor (-displayfd), so that servers started at once, by
# these tests or by anyone else on the machine, never race for a number.
#   pantalla_virtual.sh ORDEN [ARGUMENTOS...]
set -uo pipefail
[ $# -gt 0 ] || { echo "uso: pantalla_virtual.sh ORDEN [ARGUMENTOS...]" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "pantalla_virtual.sh: falta Xvfb" >&2; exit 1; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/pantalla-XXXXXX") || exit 1
servidor=
terminar() {
    if [ -n "$servidor" ]; then
        kill "$servidor" 2>/dev/null
        wait "$servidor" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap terminar EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkfifo "$dir/numero" || exit 1
# -noreset: a server resets itself when its last client leaves, and a reset
# while another server searches for a free number can lose the listening
# socket to that search, refusing the next program that starts here.
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$dir/numero" 2>"$dir/xvfb.log" &
servidor=$!
# The number comes once the server takes connections; a server that cannot
# start closes the pipe without one.
numero=
read -r -t 30 numero <"$dir/numero"
if [ -z "$numero" ]; then
    echo "pantalla_virtual.sh: Xvfb no dio un número de pantalla:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$numero"
"$@"
estado=$?
# A server gone before the command ended was ended from outside: said, with
# its log, so that a failed test is not taken for the program's fault.
if [ "$estado" != 0 ] && ! kill -0 "$servidor" 2>/dev/null; then
    echo "pantalla_virtual.sh: Xvfb (:$numero) terminó antes que la orden:" >&2
    cat "$dir/xvfb.log" >&2
fi
exit $estado
