/*
 * Collects the facts shown in the About dialog as title and value pairs: version, license, the
 * library file and any bridge, the library's version text, the configuration file, the printer
 * folder and Qt's version. textoAcercaDe joins the pairs into "title: value" lines.
 */
#include "console/core/about_info.h"

#include <dlfcn.h>

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include "console/core/emulator_settings.h"
#include "library/binding.h"

QString archivoLibreria(const FiscalVE32& api) {
    Dl_info info{};
    // Any of its functions names the object it lives in.
    if (api.VersionDll == nullptr || ::dladdr(reinterpret_cast<const void*>(api.VersionDll), &info) == 0 ||
        info.dli_fname == nullptr)
        return QStringLiteral("(desconocido)");
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

std::vector<DatoAcercaDe> datosAcercaDe(const FiscalVE32& api, const QString& versionLibreria) {
    std::vector<DatoAcercaDe> datos;
    datos.push_back({QStringLiteral("Versión de consola-fiscal"), QStringLiteral(CONSOLA_VERSION)});
    datos.push_back({QStringLiteral("Licencia"), QStringLiteral("MIT")});
    // When api.dll is set, that path is shown as the library, and the object that holds VersionDll
    // is shown separately as the bridge.
    if (api.dll.empty()) {
        datos.push_back({QStringLiteral("Librería"), archivoLibreria(api)});
    } else {
        datos.push_back({QStringLiteral("Librería"), QString::fromStdString(api.dll)});
        datos.push_back({QStringLiteral("Puente"), archivoLibreria(api)});
    }
    // The version text is trimmed, because it comes from the library's answer buffer.
    datos.push_back({QStringLiteral("VersionDll"), versionLibreria.trimmed()});
    const QString ini = rutaConfiguracion();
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
