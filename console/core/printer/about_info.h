// What "Ayuda > Acerca de consola-fiscal" shows: the facts a support request
// needs, each a line that can be copied on its own (the console's version
// and license, the printer library bound and what it answered as its
// version, where FISCALVE32.ini and the printer's files are). Plain values,
// so that a window only lays them out.
#pragma once

#include <QString>
#include <vector>

struct FiscalVE32;

struct DatoAcercaDe {
    QString titulo;  // "Librería"
    QString valor;   // "/usr/lib/x86_64-linux-gnu/libFiscalVE32.so.1"
};

// `versionLibreria` is what FiscalVE_VersionDll answered at start-up.
std::vector<DatoAcercaDe> datosAcercaDe(const FiscalVE32& api, const QString& versionLibreria);

// The facts as text, one "título: valor" a line, for the clipboard.
QString textoAcercaDe(const std::vector<DatoAcercaDe>& datos);

// The file the library was loaded from, as the system resolved its name; the
// bridge's file for a Windows library.
QString archivoLibreria(const FiscalVE32& api);
