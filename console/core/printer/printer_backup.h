// "Nueva impresora…": a tester who wants a fresh emulated printer moves the
// old one's files out of the way rather than deleting them, so a printer's
// memory, paper and audit roll stay there to be looked at afterwards. The
// next call of the library then finds no memory and makes a new printer.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The files of the printer in `directorio` (ending in '/'): its memory with
// SQLite's companions, paper, log, status and return files, and the
// audit-roll downloads and their conversions, known by their first line.
// Nothing else there is the printer's (FISCALVE32.ini, say, or the programs).
QStringList archivosDeImpresora(const QString& directorio);

struct Respaldo {
    enum class Resultado { Hecho, NadaQueMover, Fallo };
    Resultado resultado = Resultado::Fallo;
    QString carpeta;      // the folder made, with its path
    QStringList movidos;  // the file names now in it
    QString error;        // Spanish; when it failed, nothing moved
};

// Moves the printer's files into a new folder "respaldo-AAAAMMDD-HHMMSS"
// beside them, all or none: one that cannot be moved brings back those
// already moved.
Respaldo guardarImpresoraAparte(const QString& directorio, const QDateTime& ahora);
