/*
 * Sets up a throwaway emulated printer. crear makes a temporary directory, writes a FISCALVE32.ini
 * there whose Path is that directory, and points FISCALVE32_INI at it, keeping any earlier value.
 * devolver restores the variable once, soltar points it at a file nothing here writes, and the
 * destructor restores the variable before deleting the directory.
 */
#include "console/core/printer/temporary_printer.h"

#include <QDir>
#include <QFile>

std::unique_ptr<ImpresoraTemporal> ImpresoraTemporal::crear(QString* error) {
    std::unique_ptr<ImpresoraTemporal> p(new ImpresoraTemporal);
    if (!p->dir_.isValid()) {
        if (error)
            *error = QStringLiteral("No se pudo crear el directorio de la impresora nueva en %1: %2")
                         .arg(QDir::tempPath(), p->dir_.errorString());
        return nullptr;
    }
    QFile ini(p->configuracion());
    // Written as the console's own template writes it, Path absolute.
    const QByteArray contenido = "[Sistema]\r\nPuerta=COM1\r\nPath=" + QFile::encodeName(p->directorio()) +
                                 "\r\nPais=Venezuela\r\nLog=0\r\nEmulMFD=1\r\n";
    // A short write counts as a failure, so the library is never pointed at a half-written
    // configuration.
    if (!ini.open(QIODevice::WriteOnly) || ini.write(contenido) != contenido.size() || !ini.flush()) {
        if (error) *error = QStringLiteral("No se pudo escribir %1: %2").arg(p->configuracion(), ini.errorString());
        return nullptr;
    }
    ini.close();
    if (qEnvironmentVariableIsSet("FISCALVE32_INI")) p->antes_ = qgetenv("FISCALVE32_INI");
    qputenv("FISCALVE32_INI", QFile::encodeName(p->configuracion()));
    return p;
}

ImpresoraTemporal::~ImpresoraTemporal() {
    devolver();
    dir_.remove();
}

void ImpresoraTemporal::devolver() {
    // devuelta_ makes any later call, including the destructor's, do nothing after an explicit
    // devolver.
    if (devuelta_) return;
    devuelta_ = true;
    if (antes_)
        qputenv("FISCALVE32_INI", *antes_);
    else
        qunsetenv("FISCALVE32_INI");
}

void ImpresoraTemporal::soltar() {
    qputenv("FISCALVE32_INI", QFile::encodeName(dir_.filePath(QStringLiteral("sin-configuracion.ini"))));
}

QString ImpresoraTemporal::configuracion() const {
    return dir_.filePath(QStringLiteral("FISCALVE32.ini"));
}
