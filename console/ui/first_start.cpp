/*
 * Creates the user's configuration file on an installed console's first start. It reads the
 * installed template, replaces the printer-directory marker with a path under the generic data
 * location, and writes the result atomically to RutaArchivoIni(). It then creates the directory
 * the library reports for its files. The returned PrimerInicio carries both paths and the first
 * error met, and avisarPrimerInicio shows either that error or the two paths.
 */
#include "console/ui/first_start.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

#include "common/cp1252.h"
#include "common/ruta_archivo_ini.h"
#include "console/ui/message_box.h"

namespace {

constexpr const char* kPlantilla = "FISCALVE32.ini.in";
// The template's one blank, filled by the build for the build tree's file.
constexpr const char* kMarcaImpresora = "@CONSOLA_PRINTER_DIR@";

QString nativa(const std::string& ruta) {
    return QString::fromStdString(ruta);
}

// The file holds Windows-1252. A directory that it cannot spell is left out:
// with an empty "Path" the library keeps its files beside the configuration.
QByteArray rutaEnIni(const QString& directorio) {
    const std::string utf8 = directorio.toStdString();
    const std::string bytes = cp1252::fromUtf8(utf8);
    // The round trip checks that the conversion lost nothing: a name with a character outside
    // Windows-1252 comes back different and yields an empty array.
    return cp1252::toUtf8(bytes) == utf8 ? QByteArray::fromStdString(bytes) : QByteArray();
}

QString mensajeDe(const std::error_code& ec) {
    return QString::fromLocal8Bit(ec.message());
}

}  // namespace

std::string directorioDatosInstalados() {
    const std::string bin = DirectorioEjecutable();
    if (bin.empty()) return {};
    // CONSOLA_DATOS_DESDE_BIN is joined to the program's directory; the layout counts as installed
    // only when the template is a regular file there, and an error in the check counts as not
    // installed.
    const std::string datos = bin + CONSOLA_DATOS_DESDE_BIN + "/";
    std::error_code ec;
    return std::filesystem::is_regular_file(datos + kPlantilla, ec) ? datos : std::string();
}

std::optional<PrimerInicio> prepararPrimerInicio() {
    const std::string datos = directorioDatosInstalados();
    if (datos.empty()) return std::nullopt;
    const std::string archivo = RutaArchivoIni();
    std::error_code ec;
    // Whatever stands at that name is the user's: nothing is replaced.
    if (std::filesystem::exists(std::filesystem::symlink_status(archivo, ec))) return std::nullopt;

    PrimerInicio inicio;
    inicio.archivo = nativa(archivo);
    // Every failure returns the partly filled record, with archivo set and the reason, so the
    // caller still has a path to show.
    const auto fallo = [&](const QString& porque) {
        inicio.error =
            QStringLiteral("No se pudo crear el archivo de configuración %1 (%2).").arg(inicio.archivo, porque);
        return inicio;
    };

    QFile plantilla(nativa(datos + kPlantilla));
    if (!plantilla.open(QIODevice::ReadOnly)) return fallo(plantilla.errorString());
    QByteArray texto = plantilla.readAll();
    const QString impresora =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fiscalve32/impresora");
    // Replaces each occurrence of the marker; an empty replacement leaves "Path" empty.
    texto.replace(kMarcaImpresora, rutaEnIni(impresora));

    std::filesystem::create_directories(std::filesystem::path(archivo).parent_path(), ec);
    if (ec) return fallo(mensajeDe(ec));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short or
    // failed write leaves no partial configuration.
    QSaveFile salida(inicio.archivo);
    if (!salida.open(QIODevice::WriteOnly) || salida.write(texto) != texto.size() || !salida.commit())
        return fallo(salida.errorString());

    // The directory the library will write to, as it will read the file.
    const std::string directorio = DirectorioArchivosLibreria();
    inicio.directorio = QDir::cleanPath(nativa(directorio));
    std::filesystem::create_directories(directorio, ec);
    // A failure here keeps the file already written; the error is set, but the record is still
    // returned.
    if (ec)
        inicio.error = QStringLiteral("No se pudo crear el directorio de la impresora emulada %1 (%2).")
                           .arg(inicio.directorio, mensajeDe(ec));
    return inicio;
}

void avisarPrimerInicio(QWidget* parent, const PrimerInicio& inicio) {
    // Any error suppresses the success box, including a directory error after the file was
    // written.
    if (!inicio.error.isEmpty()) {
        avisar(parent, inicio.error);
        return;
    }
    mostrarCaja(parent, {tituloAplicacion(),
                         QStringLiteral("Se creó el archivo de configuración de la librería FiscalVE32:\n%1\n\n"
                                        "La impresora emulada está activada y guarda sus archivos en:\n%2")
                             .arg(inicio.archivo, inicio.directorio),
                         Icono::Informacion, false});
}
