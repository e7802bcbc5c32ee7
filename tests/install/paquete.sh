#!/usr/bin/env bash
# The .deb packages, built from this tree by CPack into a directory of the
# build, never installed on the machine:
#   construir     cpack, afresh: consola-fiscal and consola-fiscal-dev;
#   contenido     their control data (dpkg-deb -I/-f: names, version,
#                 dependencies, shlibs, the ldconfig trigger) and contents
#                 (dpkg-deb -c: every file, permissions, owners);
#   ejecuta       the runtime package alone, extracted: fiscalve --help and
#                 --version, and the console's first start under Xvfb;
#   apt           apt-get install --simulate resolves both;
#   validadores   desktop-file-validate, appstreamcli validate --no-net, man;
#   lintian       no error or warning (what is accepted is in the package's
#                 override file, with the reason).
# From the environment: COMPILACION (build tree), FUENTE (source tree),
# PAQUETES (output directory), LIBDIR, ID, SONAME, VERSION.
set -uo pipefail
aqui=$(dirname "$(readlink -f "$0")")
source "$aqui/esperado.sh"
falla() { echo "FALLA: $*" >&2; exit 1; }
arq=$(dpkg --print-architecture)
runtime=$PAQUETES/consola-fiscal_${VERSION}_$arq.deb
dev=$PAQUETES/consola-fiscal-dev_${VERSION}_$arq.deb
campo() { dpkg-deb -f "$1" "$2"; }
# A scratch directory removed on exit.
temporal() { dir=$(mktemp -d /tmp/consola-paquete-XXXXXX); trap 'rm -rf "$dir"' EXIT; }

case $1 in
construir)
    rm -rf "$PAQUETES"
    cpack --config "$COMPILACION/CPackConfig.cmake" -B "$PAQUETES" >"$PAQUETES.log" 2>&1 ||
        { cat "$PAQUETES.log"; falla "cpack falló"; }
    hechos=$(cd "$PAQUETES" && ls -- *.deb | LC_ALL=C sort | tr '\n' ' ')
    [ "$hechos" = "${dev##*/} ${runtime##*/} " ] || falla "paquetes hechos: $hechos"
    echo "ok: $hechos"
    ;;
contenido)
    for p in "$runtime" "$dev"; do dpkg-deb -I "$p" >/dev/null || falla "dpkg-deb -I ${p##*/}"; done
    [ "$(campo "$runtime" Package)" = consola-fiscal ] || falla "nombre del paquete"
    [ "$(campo "$dev" Package)" = consola-fiscal-dev ] || falla "nombre del paquete -dev"
    for p in "$runtime" "$dev"; do
        [ "$(campo "$p" Version)" = "$VERSION" ] || falla "${p##*/}: versión $(campo "$p" Version)"
        [ "$(campo "$p" Architecture)" = "$arq" ] || falla "${p##*/}: arquitectura"
        [ -n "$(campo "$p" Maintainer)" ] || falla "${p##*/}: sin Maintainer"
    done
    # From dpkg-shlibdeps, and what no binary links.
    depende=$(campo "$runtime" Depends)
    for d in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libsqlite3-0 fonts-liberation qt6-translations-l10n \
        xdg-utils; do
        [[ ", $depende," == *", $d "* || ", $depende," == *", $d,"* ]] || falla "consola-fiscal no depende de $d: $depende"
    done
    [ "$(campo "$dev" Depends)" = "consola-fiscal (= $VERSION)" ] || falla "consola-fiscal-dev: $(campo "$dev" Depends)"
    temporal
    dpkg-deb -e "$runtime" "$dir/control"
    [ "$(cat "$dir/control/shlibs")" = "libFiscalVE32 ${SONAME##*.so.} consola-fiscal (>= $VERSION)
libfiscalve-puente ${SONAME##*.so.} consola-fiscal (>= $VERSION)" ] ||
        falla "shlibs: $(cat "$dir/control/shlibs")"
    [ "$(cat "$dir/control/triggers")" = "activate-noawait ldconfig" ] || falla "sin el disparador de ldconfig"
    [ ! -e "$dir/control/postinst" ] && [ ! -e "$dir/control/postrm" ] || falla "quedan guiones de mantenimiento"
    for p in runtime dev; do
        deb=${!p}
        diff -u <(esperado_$p | LC_ALL=C sort) \
            <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); $2 = $3 = $4 = $5 = ""; print }' |
                  sed 's/  */ /g' | LC_ALL=C sort) || falla "${deb##*/} no contiene lo esperado (- esperado, + paquete)"
        ajenos=$(dpkg-deb -c "$deb" | awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x")')
        [ -z "$ajenos" ] || falla "${deb##*/}: dueños o permisos: $ajenos"
    done
    echo "ok: control y contenido de ${runtime##*/} y ${dev##*/}"
    ;;
ejecuta)
    temporal
    dpkg-deb -x "$runtime" "$dir/raiz"
    export LD_LIBRARY_PATH=$dir/raiz/usr/$LIBDIR
    ayuda=$("$dir/raiz/usr/bin/fiscalve" --help) || falla "fiscalve --help terminó con error"
    [[ $ayuda == "Uso: fiscalve "* ]] || falla "fiscalve --help: $ayuda"
    [ "$("$dir/raiz/usr/bin/fiscalve" --version)" = "fiscalve $VERSION" ] || falla "fiscalve --version"
    "$aqui/../common/pantalla_virtual.sh" "$aqui/primer_inicio.sh" "$dir/raiz" "$LIBDIR" ||
        falla "la consola del paquete no arrancó como se esperaba"
    echo "ok: el paquete extraído ejecuta fiscalve y la consola"
    ;;
apt)
    salida=$(apt-get install --simulate "$runtime" "$dev" 2>&1) || { echo "$salida"; falla "apt-get no resolvió"; }
    for p in consola-fiscal consola-fiscal-dev; do
        grep -q "^Inst $p " <<<"$salida" || { echo "$salida"; falla "apt-get no instalaría $p"; }
    done
    echo "ok: apt-get resuelve las dependencias"
    ;;
validadores)
    temporal
    dpkg-deb -x "$runtime" "$dir"
    desktop-file-validate "$dir/usr/share/applications/$ID.desktop" || falla "desktop-file-validate"
    appstreamcli validate --no-net "$dir/usr/share/metainfo/$ID.metainfo.xml" || falla "appstreamcli validate"
    for m in "$dir"/usr/share/man/man1/*.gz; do
        avisos=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$m" 2>&1 >/dev/null)
        [ -z "$avisos" ] || falla "${m##*/}: $avisos"
    done
    echo "ok: entrada de escritorio, metainfo y páginas de manual válidas"
    ;;
lintian)
    lintian --fail-on error,warning "$runtime" "$dev" || falla "lintian"
    echo "ok: lintian sin errores ni avisos"
    ;;
*) falla "orden desconocida: $1" ;;
esac
