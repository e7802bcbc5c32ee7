# Sourced: what each package installs, one line per file, as `ls -l` and
# `dpkg-deb -c` show it: "<permissions> <path>[ -> <target>]", paths below the
# root. Needs LIBDIR (below usr/), ID (the application's id), FUENTE (the
# source tree, whose docs/ are installed whole), SONAME and PUENTE_WINDOWS (the
# widths of the bridge's Windows halves built).
esperado_runtime() {
    local x=-rwxr-xr-x r=-rw-r--r-- doc=usr/share/doc/consola-fiscal lado f ancho
    echo "$x usr/bin/consola-fiscal"
    echo "$x usr/bin/fiscalve"
    echo "$r usr/$LIBDIR/$SONAME"
    echo "$r usr/$LIBDIR/libfiscalve-puente.so.${SONAME##*.so.}"
    for ancho in $PUENTE_WINDOWS; do echo "$r usr/$LIBDIR/fiscalve-puente/fiscalve-puente$ancho.exe"; done
    echo "$r usr/share/consola-fiscal/FISCALVE32.ini.in"
    echo "$r usr/share/applications/$ID.desktop"
    echo "$r usr/share/metainfo/$ID.metainfo.xml"
    echo "$r usr/share/icons/hicolor/scalable/apps/$ID.svg"
    for lado in 16 22 24 32 48 64 128 256; do echo "$r usr/share/icons/hicolor/${lado}x$lado/apps/$ID.png"; done
    echo "$r usr/share/man/man1/consola-fiscal.1.gz"
    echo "$r usr/share/man/man1/fiscalve.1.gz"
    echo "$r usr/share/lintian/overrides/consola-fiscal"
    echo "$r $doc/README.md"
    echo "$r $doc/changelog.gz"
    echo "$r $doc/copyright"
    for f in "$FUENTE"/docs/*; do echo "$r $doc/docs/${f##*/}"; done
}

esperado_dev() {
    local r=-rw-r--r--
    echo "lrwxrwxrwx usr/$LIBDIR/libFiscalVE32.so -> $SONAME"
    echo "lrwxrwxrwx usr/$LIBDIR/libfiscalve-puente.so -> libfiscalve-puente.so.${SONAME##*.so.}"
    echo "$r usr/include/FiscalVE32.h"
    echo "$r usr/include/fiscalve_puente.h"
    echo "$r usr/$LIBDIR/pkgconfig/fiscalve32.pc"
    echo "$r usr/$LIBDIR/pkgconfig/fiscalve32-puente.pc"
    echo "$r usr/share/doc/consola-fiscal-dev/changelog.gz"
    echo "$r usr/share/doc/consola-fiscal-dev/copyright"
}

# The files and links under a directory, in the same form.
listado() {
    (cd "$1" && find . -type f -printf '%M %P\n' -o -type l -printf '%M %P -> %l\n') | LC_ALL=C sort
}
