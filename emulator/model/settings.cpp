#include "emulator/model/settings.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "common/cp1252.h"
#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "common/system/system.h"
#include "emulator/model/amounts.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

constexpr const char* kSistema = "Sistema";
constexpr const char* kEmulador = "Emulador";

// The identity of a printer nobody chose one for. The serial matches the one
// the console proposes for a credit note, so its defaults refer to this printer.
// clang-format off
struct ClaveIdentidad {
    const char* clave;
    const char* porDefecto;
    std::size_t maximo;
    std::string Identidad::*campo;
};
const std::array kClavesIdentidad = {
    ClaveIdentidad{"NumeroSerie",        "1FC1300001",      20, &Identidad::serial},
    ClaveIdentidad{"NumeroSerieMemoria", "",                20, &Identidad::serialMemoria},
    ClaveIdentidad{"Marca",              "EMULADOR FISCAL", 15, &Identidad::marca},
    ClaveIdentidad{"Modelo",             "IF-40 TH",        20, &Identidad::modelo},
    ClaveIdentidad{"Tipo",               "ECF-IF",           7, &Identidad::tipo},
    ClaveIdentidad{"Firmware",           "010000",           6, &Identidad::firmware},
};
constexpr std::array<const char*, 3> kClichePorDefecto = {
    "EMULADOR DE IMPRESORA FISCAL",
    "RIF J-00000000-0",
    "CARACAS - VENEZUELA",
};
// clang-format on

std::string lee(const ini::Instantanea& archivo, const char* seccion, const char* clave, const char* porDefecto = "") {
    return archivo.readString(seccion, clave, porDefecto);
}

std::string errorDe(const char* clave, const std::string& rutaIni) {
    return "el valor de \"" + std::string(clave) + "\" en la sección \"Emulador\" de " + rutaIni +
           " no sirve como identidad de la impresora";
}

// Values must be printable; the serial numbers and the firmware version may
// not hold blanks, since queries pad them with blanks.
IdentidadInicial leeIdentidad(const ini::Instantanea& archivo, const std::string& ruta) {
    IdentidadInicial inicial;
    Identidad& id = inicial.identidad;
    for (const ClaveIdentidad& c : kClavesIdentidad) {
        const std::string valor = lee(archivo, kEmulador, c.clave, c.porDefecto);
        const bool sinBlancos = std::string_view(c.clave) != "Marca" && std::string_view(c.clave) != "Modelo";
        const bool imprimible = std::all_of(valor.begin(), valor.end(),
                                            [](char ch) { return esImprimible(static_cast<unsigned char>(ch)); });
        if (valor.size() > c.maximo || !imprimible || (sinBlancos && valor.find(' ') != std::string::npos) ||
            (valor.empty() && std::string_view(c.clave) != "NumeroSerieMemoria")) {
            if (inicial.error.empty()) inicial.error = errorDe(c.clave, ruta);
        }
        id.*c.campo = valor;
    }
    if (id.serialMemoria.empty()) id.serialMemoria = "MF" + id.serial;
    for (const char* clave : {"Tienda", "Caja"}) {
        const Numero n = leeEntero(lee(archivo, kEmulador, clave, "1"), 4);
        if (n.error != ErrorNumero::Ninguno || n.valor == 0) {
            if (inicial.error.empty()) inicial.error = errorDe(clave, ruta);
        }
        (std::string_view(clave) == "Tienda" ? id.tienda : id.caja) = static_cast<int>(n.valor);
    }
    for (std::size_t i = 0; i < kClichePorDefecto.size(); ++i) {
        const std::string clave = "Cliche" + std::to_string(i + 1);
        const std::string linea = lee(archivo, kEmulador, clave.c_str(), kClichePorDefecto[i]);
        const bool imprimible = std::all_of(linea.begin(), linea.end(),
                                            [](char ch) { return esImprimible(static_cast<unsigned char>(ch)); });
        if (linea.size() > 48 || !imprimible) {
            if (inicial.error.empty()) inicial.error = errorDe(clave.c_str(), ruta);
        }
        if (!linea.empty()) id.cliche.push_back(linea);
    }
    return inicial;
}

int64_t enteroConSigno(const std::string& texto, int64_t minimo, int64_t maximo) {
    const std::string_view t = sinBlancos(texto);
    const bool negativo = !t.empty() && t.front() == '-';
    const Numero n = leeEntero(negativo ? t.substr(1) : t, 9);
    if (n.error != ErrorNumero::Ninguno) return 0;
    return std::clamp<int64_t>(negativo ? -n.valor : n.valor, minimo, maximo);
}

// The session file: a relative name is taken from the configuration file's
// directory, as "Path" is; names on this file system are UTF-8.
std::string rutaDeSesion(const ini::Instantanea& archivo, const std::string& rutaIni) {
    const std::string valor = archivo.readUtf8(kEmulador, "Sesion");
    if (valor.empty()) return {};
    const std::filesystem::path ruta = sys::fsPath(valor);
    return ruta.is_absolute() ? valor : sys::utf8(sys::fsPath(rutaIni).parent_path() / ruta);
}

// Section "Emulador": what the printer does on demand, and who it is.
void leeEmulador(const ini::Instantanea& archivo, Configuracion& c) {
    const std::string papel = minusculas(lee(archivo, kEmulador, "Papel"));
    c.fallas.papel = papel == "agotado" ? EstadoPapel::Agotado
                     : papel == "poco"  ? EstadoPapel::Poco
                                        : EstadoPapel::Normal;
    c.fallas.tapaAbierta = lee(archivo, kEmulador, "Tapa") == "1";
    c.fallas.apagada = lee(archivo, kEmulador, "Apagada") == "1";
    c.fallas.errorReloj = lee(archivo, kEmulador, "ErrorReloj") == "1";
    c.fallas.demoraMs = static_cast<int>(enteroConSigno(lee(archivo, kEmulador, "Demora"), 0, kDemoraMaximaMs));
    c.fallas.desfaseReloj =
        enteroConSigno(lee(archivo, kEmulador, "DesfaseReloj"), -100LL * 365 * 86400, 100LL * 365 * 86400);
    c.identidad = leeIdentidad(archivo, c.rutaIni);
    c.sesion = rutaDeSesion(archivo, c.rutaIni);
}

}  // namespace

IdentidadInicial identidadPorDefecto() {
    return leeIdentidad({}, {});  // no file: every key takes its default
}

Configuracion leeConfiguracion() {
    Configuracion c;
    c.rutaIni = RutaArchivoIni();
    // Before the read: a change made while it reads is seen at the next call.
    c.huella = stampOf(c.rutaIni);
    // One read under the shared lock: every setting comes from one version of
    // the file, never from a save half done.
    const ini::Instantanea archivo = ini::leer(c.rutaIni);
    c.encontrada = archivo.esArchivo();
    if (!c.encontrada) return c;
    c.directorio = DirectorioArchivosLibreria(c.rutaIni, archivo);
    c.emulador = lee(archivo, kSistema, "EmulMFD") == "1";
    c.puerta = cp1252::toUtf8(lee(archivo, kSistema, "Puerta"));
    c.log = lee(archivo, kSistema, "Log") == "1";
    leeEmulador(archivo, c);
    return c;
}

bool cambioElArchivo(const Configuracion& c) {
    return !(stampOf(c.rutaIni) == c.huella);
}

void releeEmulador(Configuracion& c) {
    c.huella = stampOf(c.rutaIni);
    const ini::Instantanea archivo = ini::leer(c.rutaIni);
    if (archivo.estado() == ini::Estado::Leido) leeEmulador(archivo, c);
}

}  // namespace emulador
