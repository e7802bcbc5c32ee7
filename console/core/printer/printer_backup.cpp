/*
 * Moves a printer's files out of its directory into a new dated folder beside them, all of them or
 * none. archivosDeImpresora picks the files: each fixed emulator name present as a regular file,
 * in the table's order, then any other file whose first bytes read as an audit-roll download.
 * guardarImpresoraAparte makes the folder, renames each listed file into it, and on the first
 * failed rename moves the earlier ones back. The returned Respaldo holds the result, the folder,
 * the moved names or a Spanish error.
 */
#include "console/core/printer/printer_backup.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "common/system/system.h"
#include "common/unique_fd.h"

namespace {

// The names the emulator gives its own files (docs/emulador.md, "Files").
constexpr const char* kArchivosFijos[] = {
    "FISCALVE32.db", "FISCALVE32.db-wal", "FISCALVE32.db-shm", "FISCALVE32.db-journal",
    "Papel.txt",     "FISCALVE32.log",    "Status.txt",        "Retorno.txt",
};

// The first bytes of an audit-roll download and of its TXT and RTF
// conversions, whatever name the caller gave them.
bool esDescarga(std::string_view inicio) {
    if (inicio.starts_with("FISCALVE32 ROLLO DE AUDITORIA ")) return true;
    if (inicio.starts_with("ROLLO DE AUDITOR\xcd"
                           "A\n"))
        return true;
    // An RTF counts only when its header starts the file and the escaped title also appears within
    // the bytes read.
    return inicio.starts_with("{\\rtf1\\ansi\\ansicpg1252\\deff0") &&
           inicio.find("ROLLO DE AUDITOR\\'cdA") != std::string_view::npos;
}

bool empiezaComoDescarga(const QString& ruta) {
    // Without blocking: a pipe in the directory must not hang the console.
    const UniqueFd fd(sys::open(ruta.toStdString(), sys::kRead | sys::kNoBlock));
    if (!fd.valid()) return false;
    sys::Info st;
    char inicio[256];
    int64_t n = 0;
    // Only a regular file is read, at most 256 bytes; anything else leaves n at 0 and is not a
    // download.
    if (sys::status(fd.get(), st) && st.regular()) n = sys::readAll(fd.get(), inicio, sizeof inicio);
    return n > 0 && esDescarga(std::string_view(inicio, static_cast<std::size_t>(n)));
}

bool mover(const QString& de, const QString& a, int* error) {
    if (sys::rename(de.toStdString(), a.toStdString())) return true;
    *error = errno;
    return false;
}

}  // namespace

QStringList archivosDeImpresora(const QString& directorio) {
    QStringList archivos;
    const QDir dir(directorio);
    for (const char* nombre : kArchivosFijos) {
        const QString n = QString::fromLatin1(nombre);
        if (QFileInfo(dir.filePath(n)).isFile()) archivos << n;
    }
    // Names already taken from the fixed list are skipped here, so no file is listed twice.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (archivos.contains(f.fileName())) continue;
        // The configuration file always stays behind.
        if (f.fileName() == QLatin1String("FISCALVE32.ini")) continue;
        if (empiezaComoDescarga(f.filePath())) archivos << f.fileName();
    }
    return archivos;
}

Respaldo guardarImpresoraAparte(const QString& directorio, const QDateTime& ahora) {
    Respaldo r;
    const QDir dir(directorio);
    if (!QFileInfo(directorio).isDir()) {
        r.error = QStringLiteral("La carpeta de la impresora %1 no existe.").arg(directorio);
        return r;
    }
    const QStringList archivos = archivosDeImpresora(directorio);
    // With nothing to move, no folder is made.
    if (archivos.isEmpty()) {
        r.resultado = Respaldo::Resultado::NadaQueMover;
        return r;
    }

    const QString base = QStringLiteral("respaldo-") + ahora.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString nombre = base;
    // If "base" exists the next tries are "base-2", "base-3" and so on up to "base-100"; if that
    // also exists, mkdir fails and nothing moves.
    for (int n = 2; n <= 100 && QFileInfo::exists(dir.filePath(nombre)); ++n)
        nombre = base + QStringLiteral("-%1").arg(n);
    if (!dir.mkdir(nombre)) {
        r.error = QStringLiteral("No se pudo crear la carpeta %1. Nada se movió.").arg(dir.filePath(nombre));
        return r;
    }
    r.carpeta = dir.filePath(nombre);
    const QDir destino(r.carpeta);

    for (const QString& archivo : archivos) {
        int error = 0;
        if (mover(dir.filePath(archivo), destino.filePath(archivo), &error)) {
            r.movidos << archivo;
            continue;
        }
        // All or none: those already moved go back where they were.
        QStringList sinVolver;
        for (const QString& movido : r.movidos) {
            int ignorado = 0;
            if (!mover(destino.filePath(movido), dir.filePath(movido), &ignorado)) sinVolver << movido;
        }
        r.error = QStringLiteral("No se pudo mover %1 a %2: %3.")
                      .arg(dir.filePath(archivo), r.carpeta, QString::fromLocal8Bit(std::strerror(error)));
        // The folder is removed only when every file went back; otherwise it is kept and named so
        // the leftovers can be found, and movidos is emptied either way.
        if (sinVolver.isEmpty()) {
            dir.rmdir(nombre);
            r.error += QStringLiteral(" Nada se movió.");
            r.carpeta.clear();
        } else {
            r.error += QStringLiteral(" Quedaron en %1: %2.").arg(r.carpeta, sinVolver.join(QStringLiteral(", ")));
        }
        r.movidos.clear();
        return r;
    }
    r.resultado = Respaldo::Resultado::Hecho;
    return r;
}
