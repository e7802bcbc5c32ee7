#!/usr/bin/env bash
# The install rules, on a staging directory (DESTDIR) with the prefix /usr, as
# a package has them:
#   preparar    installs the build there, afresh;
#   arbol       every file, its permissions, nothing else; the SONAME; the
#               template of FISCALVE32.ini the same as the build tree's; and
#               fiscalve32.pc resolving into the staging directory;
#   programa_c  a C program compiled and linked with what fiscalve32.pc gives
#               sells a receipt on the emulated printer.
# From the environment: COMPILACION (build tree), FUENTE (source tree), RAIZ
# (staging directory), LIBDIR, ID, SONAME, VERSION.
set -uo pipefail
source "$(dirname "$0")/esperado.sh"
falla() { echo "FALLA: $*" >&2; exit 1; }
export PKG_CONFIG_PATH=$RAIZ/usr/$LIBDIR/pkgconfig PKG_CONFIG_SYSROOT_DIR=$RAIZ
unset PKG_CONFIG_LIBDIR

case $1 in
preparar)
    rm -rf "$RAIZ"
    DESTDIR=$RAIZ cmake --install "$COMPILACION" --prefix /usr >/dev/null || falla "cmake --install falló"
    echo "ok: instalado en $RAIZ"
    ;;
arbol)
    diff -u <({ esperado_runtime; esperado_dev; } | LC_ALL=C sort) <(listado "$RAIZ") ||
        falla "lo instalado no es lo esperado (- esperado, + instalado)"
    malos=$(find "$RAIZ" -type d ! -perm 755)
    [ -z "$malos" ] || falla "directorios sin permisos 755: $malos"
    lib=$RAIZ/usr/$LIBDIR/$SONAME
    soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "$SONAME" ] || falla "SONAME «$soname», se esperaba $SONAME"
    for f in "$lib" "$RAIZ"/usr/bin/*; do
        ! readelf -d "$f" | grep -qE '\((RPATH|RUNPATH)\)' || falla "$f lleva RPATH o RUNPATH"
    done
    cmp "$FUENTE/console/FISCALVE32.ini.in" "$RAIZ/usr/share/consola-fiscal/FISCALVE32.ini.in" ||
        falla "la plantilla instalada no es la del árbol de compilación"
    [ "$(pkg-config --modversion fiscalve32)" = "$VERSION" ] || falla "fiscalve32.pc no da la versión $VERSION"
    cflags=$(pkg-config --cflags fiscalve32 | sed "s/ *$//") libs=$(pkg-config --libs fiscalve32 | sed "s/ *$//")
    [ "$cflags" = "-I$RAIZ/usr/include" ] || falla "pkg-config --cflags: «$cflags»"
    [ "$libs" = "-L$RAIZ/usr/$LIBDIR -lFiscalVE32" ] || falla "pkg-config --libs: «$libs»"
    echo "ok: $(listado "$RAIZ" | wc -l) archivos, SONAME $soname, fiscalve32 $VERSION: $cflags $libs"
    ;;
programa_c)
    dir=$(mktemp -d /tmp/consola-programa-XXXXXX)
    trap 'rm -rf "$dir"' EXIT
    # shellcheck disable=SC2046
    cc -std=c99 -Wall -Wextra -Werror -pedantic "$(dirname "$0")/venta.c" -o "$dir/venta" \
        $(pkg-config --cflags --libs fiscalve32) || falla "no compiló contra la instalación"
    necesita=$(readelf -d "$dir/venta" | sed -n 's/.*(NEEDED).*\[\(libFiscalVE32[^]]*\)\]/\1/p')
    [ "$necesita" = "$SONAME" ] || falla "el programa pide «$necesita», se esperaba $SONAME"
    # The library reads the FISCALVE32.ini beside the program that loads it.
    mkdir "$dir/impresora"
    printf '[Sistema]\nPath=%s\nLog=1\nEmulMFD=1\n' "$dir/impresora" >"$dir/FISCALVE32.ini"
    LD_LIBRARY_PATH=$RAIZ/usr/$LIBDIR "$dir/venta" "$VERSION" || falla "la venta no se completó"
    grep -q "Gracias, vuelve siempre!" "$dir/impresora/Papel.txt" || falla "el comprobante no salió en el papel"
    echo "ok: comprobante vendido por un programa en C enlazado con fiscalve32.pc"
    ;;
*) falla "orden desconocida: $1" ;;
esac
