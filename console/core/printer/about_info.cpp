/*
 * Gathers the about box's facts as title/value pairs and joins them into clipboard text. The
 * loaded library's file is found from the address of one of its functions.
 */
#include "console/core/printer/about_info.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "common/system/system.h"
#include "console/core/printer/emulator_settings.h"
#include "library/binding.h"

// A null VersionDll or an address that cannot be resolved gives "(desconocido)"; otherwise the
// path is made absolute.
QString archivoLibreria(const FiscalVE32& api) {
    // Any of its functions names the object it lives in.
    const std::string archivo =
        api.VersionDll != nullptr ? sys::fileOfAddress(reinterpret_cast<const void*>(api.VersionDll)) : std::string();
    if (archivo.empty()) return QStringLiteral("(desconocido)");
    return QFileInfo(QString::fromStdString(archivo)).absoluteFilePath();
}

std::vector<DatoAcercaDe> datosAcercaDe(const FiscalVE32& api, const QString& versionLibreria) {
    std::vector<DatoAcercaDe> datos;
    datos.push_back({QStringLiteral("Versión de consola-fiscal"), QStringLiteral(CONSOLA_VERSION)});
    datos.push_back({QStringLiteral("Licencia"), QStringLiteral("MIT")});
    // An empty api.dll means the loaded object is the library itself. Otherwise api.dll names the
    // library, and the loaded object is the bridge, listed as "Puente".
    if (api.dll.empty()) {
        datos.push_back({QStringLiteral("Librería"), archivoLibreria(api)});
    } else {
        datos.push_back({QStringLiteral("Librería"), QString::fromStdString(api.dll)});
        datos.push_back({QStringLiteral("Puente"), archivoLibreria(api)});
    }
    datos.push_back({QStringLiteral("VersionDll"), versionLibreria.trimmed()});
    const QString ini = rutaConfiguracion();
    // The path is shown even when the file is absent, marked " (no existe)" unless it is a regular
    // file.
    datos.push_back(
        {QStringLiteral("FISCALVE32.ini"), QFileInfo(ini).isFile() ? ini : ini + QStringLiteral(" (no existe)")});
    datos.push_back({QStringLiteral("Directorio de la impresora"), directorioImpresora()});
    datos.push_back({QStringLiteral("Qt"), QString::fromLatin1(qVersion())});
    return datos;
}

QString textoAcercaDe(const std::vector<DatoAcercaDe>& datos) {
    QString texto;
    for (const DatoAcercaDe& d : datos) texto += d.titulo + QStringLiteral(": ") + d.valor + u'\n';
    return texto;
}
