#!/usr/bin/env bash
# The install rules, on a staging directory (DESTDIR) with the prefix /usr, as
# a package has them:
#   preparar    installs the build there, afresh;
#   arbol       every file, its permissions, nothing else; the SONAME; the
#               template of FISCALVE32.ini the same as the build tree's; and
#               fiscalve32.pc resolving into the staging directory;
#   programa_c  a C program compiled and linked with what fiscalve32.pc gives
#               sells a receipt on the emulated printer;
#   puente_pc   the same program, built with fiscalve32-puente.pc, sells
#               through the bridge on the 64-bit stand-in under Wine
#               (SUPLENTE names it; WINEPREFIX and FISCALVE_PUENTE_WINE are
#               the test run's);
#   prefijo     an install into a prefix of one's own leaves the build tree as
#               it was, and its programs, and a C program built with its
#               fiscalve32.pc and a run path, find the library without
#               LD_LIBRARY_PATH.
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
    libs=$(pkg-config --libs fiscalve32-puente | sed "s/ *$//")
    [ "$libs" = "-L$RAIZ/usr/$LIBDIR -lfiscalve-puente" ] || falla "pkg-config --libs fiscalve32-puente: «$libs»"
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
puente_pc)
    dir=$(mktemp -d /tmp/consola-puente-pc-XXXXXX)
    trap 'rm -rf "$dir"' EXIT
    # shellcheck disable=SC2046
    cc -std=c99 -Wall -Wextra -Werror -pedantic "$(dirname "$0")/venta.c" -o "$dir/venta" \
        $(pkg-config --cflags --libs fiscalve32-puente) || falla "no compiló contra fiscalve32-puente"
    necesita=$(readelf -d "$dir/venta" | sed -n 's/.*(NEEDED).*\[\(libfiscalve-puente[^]]*\)\]/\1/p')
    [ "$necesita" = "libfiscalve-puente.so.${SONAME##*.so.}" ] || falla "el programa pide «$necesita»"
    export FISCALVE32_INI=$dir/FISCALVE32.ini FISCALVE_PUENTE_DLL=$SUPLENTE FISCALVE_PUENTE_REGISTRO=$dir/puente.log
    export SUPLENTE_TABLA=$dir/tabla.txt SUPLENTE_REGISTRO=$dir/registro.txt
    printf '[Sistema]\r\nPath=%s\r\n' "$dir" >"$FISCALVE32_INI"
    printf '*\t1\t6,0,0,0\t0\n' >"$SUPLENTE_TABLA"
    LD_LIBRARY_PATH=$RAIZ/usr/$LIBDIR "$dir/venta" || { cat "$dir/puente.log" >&2; falla "la venta no se completó"; }
    grep -q "^FiscalVE_FinalizarCierreCupon	" "$dir/registro.txt" || falla "el cierre no llegó a la DLL"
    echo "ok: un programa en C enlazado con fiscalve32-puente.pc vendió a través del puente"
    ;;
prefijo)
    dir=$(mktemp -d /tmp/consola-prefijo-XXXXXX)
    trap 'rm -rf "$dir"' EXIT
    # What an install could rewrite in the build tree: the programs and
    # libraries, the generated packaging files, the cache.
    huellas() {
        (cd "$COMPILACION" && find bin packaging CMakeCache.txt -type f ! -name FISCALVE32.ini -print0 |
            LC_ALL=C sort -z | xargs -0 sha256sum)
    }
    antes=$(huellas)
    cmake --install "$COMPILACION" --prefix "$dir/p" >/dev/null || falla "cmake --install --prefix falló"
    diff -u <(echo "$antes") <(huellas) || falla "la instalación cambió el árbol de compilación"
    unset LD_LIBRARY_PATH
    mkdir "$dir/impresora"
    printf '[Sistema]\nPath=%s\nEmulMFD=1\n' "$dir/impresora" >"$dir/FISCALVE32.ini"
    "$dir/p/bin/fiscalve" --ini "$dir/FISCALVE32.ini" ejecutar FiscalVE_FechaHoraImpresora >"$dir/salida" 2>&1 ||
        falla "fiscalve instalado no cargó la librería: $(cat "$dir/salida")"
    # The console says a library it cannot load on its standard error: after
    # five seconds it has either said so or opened its window.
    FISCALVE32_INI=$dir/FISCALVE32.ini QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$dir/config \
        "$dir/p/bin/consola-fiscal" >"$dir/consola" 2>&1 &
    pid=$!
    sleep 5
    vive=0
    kill -0 "$pid" 2>/dev/null && vive=1
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    ! grep -q "No se pudo cargar" "$dir/consola" || falla "la consola instalada no cargó la librería: $(cat "$dir/consola")"
    [ "$vive" = 1 ] || falla "la consola instalada terminó al iniciar: $(cat "$dir/consola")"
    pc=$dir/p/$LIBDIR/pkgconfig
    # shellcheck disable=SC2046
    PKG_CONFIG_PATH=$pc PKG_CONFIG_SYSROOT_DIR= cc -std=c99 -Wall -Werror "$(dirname "$0")/venta.c" -o "$dir/venta" \
        $(PKG_CONFIG_PATH=$pc PKG_CONFIG_SYSROOT_DIR= pkg-config --cflags --libs fiscalve32) \
        -Wl,-rpath,"$(PKG_CONFIG_PATH=$pc PKG_CONFIG_SYSROOT_DIR= pkg-config --variable=libdir fiscalve32)" ||
        falla "no compiló contra la instalación en $dir/p"
    "$dir/venta" "$VERSION" >/dev/null || falla "el programa en C no encontró la librería sin LD_LIBRARY_PATH"
    echo "ok: instalado en un prefijo propio, el árbol de compilación intacto, y todo corre sin LD_LIBRARY_PATH"
    ;;
*) falla "orden desconocida: $1" ;;
esac
