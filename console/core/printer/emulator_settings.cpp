/*
 * Reads and writes section "Emulador" of FISCALVE32.ini for the emulated-printer window, and tells
 * whether the loaded library is the console's emulator and will read that section. The window
 * lists kClaves through clavesEmulador, reads each value with leerClaveEmulador and maps it to a
 * radio option with opcionVigente. A change goes through escribirClaveEmulador and is logged by
 * registroCambio; recargarConfiguracion asks the library to reread the file, and textoRecarga
 * describes the answer. Paths come from the INI layer and are decoded as local file names, while
 * keys and values are handled as CP1252 bytes.
 */
#include "console/core/printer/emulator_settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/cp1252.h"
#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "common/system/system.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/call/return_messages.h"
#include "library/binding.h"

namespace {

using Clase = ClaveEmulador::Clase;

// The section "Emulador" as docs/emulador.md lists it: the faults on demand,
// then the identity a printer takes when it is made. The window, the tests
// and the records all read this one table.
// clang-format off
const ClaveEmulador kClaves[] = {
    {"Papel", "Papel", Clase::Papel,
     {{"", "&Normal"}, {"poco", "&Poco papel"}, {"agotado", "&Sin papel"}},
     "Poco papel: ST1 bit 6 en cada respuesta. Sin papel: ST1 bit 7, y todo comando que imprime se rechaza con ST3 11."},
    {"Tapa", "Tapa", Clase::Uno,
     {{"0", "&Cerrada"}, {"1", "&Abierta"}},
     "Abierta: todo comando que imprime se rechaza con ST3 12."},
    {"Apagada", "Alimentación", Clase::Uno,
     {{"0", "&Encendida"}, {"1", "Apa&gada"}},
     "Apagada: toda llamada responde -6, salvo FiscalVE_VersionDll; la recarga sigue leyendo el archivo."},
    {"ErrorReloj", "Reloj", Clase::Uno,
     {{"0", "Reloj &bien"}, {"1", "E&rror de reloj"}},
     "Error de reloj: ST1 bit 5 en cada respuesta."},
    {"Demora", "Demora (ms)", Clase::Entero,
     {{"0", "Sin &demora"}, {"500", "0,5 s"}, {"2000", "2 s"}, {"10000", "10 s"}},
     "Cada llamada (salvo la versión) tarda esos milisegundos más, como una línea serie lenta. De 0 a 60000.",
     0, 60000},
    {"DesfaseReloj", "Desfase del reloj (s)", Clase::Entero,
     {{"0", "Sin des&fase"}, {"-86400", "−1 día"}, {"-3600", "−1 hora"},
      {"3600", "+1 hora"}, {"86400", "+1 día"}},
     "Mueve el reloj de la impresora esos segundos (negativos: hacia atrás), para probar fechas y jornadas.",
     -315360000, 315360000},
    {"NumeroSerie", "Número de serie", Clase::Identidad, {}, "De 1 a 20 caracteres imprimibles, sin blancos."},
    {"NumeroSerieMemoria", "Serie de la memoria", Clase::Identidad, {},
     "Hasta 20 caracteres, sin blancos; vacío: MF y el número de serie."},
    {"Marca", "Marca", Clase::Identidad, {}, "De 1 a 15 caracteres."},
    {"Modelo", "Modelo", Clase::Identidad, {}, "De 1 a 20 caracteres."},
    {"Tipo", "Tipo", Clase::Identidad, {}, "De 1 a 7 caracteres, sin blancos."},
    {"Firmware", "Firmware", Clase::Identidad, {}, "De 1 a 6 caracteres, sin blancos."},
    {"Tienda", "Tienda", Clase::Identidad, {}, "De 1 a 9999."},
    {"Caja", "Caja", Clase::Identidad, {}, "De 1 a 9999."},
    {"Cliche1", "Cliché 1", Clase::Identidad, {}, "Hasta 48 caracteres; una línea vacía no se imprime."},
    {"Cliche2", "Cliché 2", Clase::Identidad, {}, "Hasta 48 caracteres; una línea vacía no se imprime."},
    {"Cliche3", "Cliché 3", Clase::Identidad, {}, "Hasta 48 caracteres; una línea vacía no se imprime."},
};
// clang-format on

// A default no key can hold: a value read back as it tells the key is absent.
constexpr const char* kAusente = "\x01";

// Keys and values are bytes as the INI file holds them; they are read as CP1252 and converted to
// UTF-8 before they become a QString.
QString deBytes(const std::string& bytes) {
    return QString::fromStdString(cp1252::toUtf8(bytes));
}

// Decodes a path with the local file-name encoding, the inverse of QFile::encodeName.
QString deRuta(const std::string& ruta) {
    return QFile::decodeName(QByteArray::fromStdString(ruta));
}

// Only a regular file counts, so a directory of that name does not. The status is copied to info
// whatever the result, which lets escribirClaveEmulador check its read-only flag later.
bool existeArchivo(const std::string& ruta, sys::Info* info = nullptr) {
    sys::Info st;
    const bool existe = sys::status(ruta, st) && st.regular();
    if (info) *info = st;
    return existe;
}

// As the emulator reads a number: blanks around it, an optional minus sign
// and up to nine digits; anything else is 0.
qint64 enteroDe(const std::string& valor) {
    // Compiled once. For example, " -42 " gives -42, while "1e3" and "+5" give 0, and so do ten
    // digits, so the result always fits well inside qint64.
    static const QRegularExpression kEntero(QStringLiteral("^\\s*(-?\\d{1,9})\\s*$"));
    const auto m = kEntero.match(QString::fromLatin1(valor.data(), static_cast<qsizetype>(valor.size())));
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

}  // namespace

// Compared exactly, case and all, after trimming the surrounding blanks.
bool esNuestroEmulador(const QString& version) {
    return version.trimmed() == QLatin1String(kVersionEmulador);
}

QString rutaConfiguracion() {
    return deRuta(RutaArchivoIni());
}

QString directorioImpresora() {
    return deRuta(DirectorioArchivosLibreria());
}

QString rutaPapel() {
    return directorioImpresora() + QStringLiteral("Papel.txt");
}

// An empty database file counts as not yet created.
bool impresoraCreada() {
    const QFileInfo db(directorioImpresora() + QStringLiteral("FISCALVE32.db"));
    return db.isFile() && db.size() > 0;
}

// Checks in order: another library first, then a missing INI file, then EmulMFD. Only the exact
// text "1" turns the emulator on, so "0" or "yes" give EmuladorApagado.
SituacionEmulador situacionEmulador(const QString& version) {
    if (!esNuestroEmulador(version)) return SituacionEmulador::OtraLibreria;
    const std::string ini = RutaArchivoIni();
    if (!existeArchivo(ini)) return SituacionEmulador::SinConfiguracion;
    if (ini::readString(ini, "Sistema", "EmulMFD") != "1") return SituacionEmulador::EmuladorApagado;
    return SituacionEmulador::Emulador;
}

QString textoSituacion(SituacionEmulador s) {
    switch (s) {
        case SituacionEmulador::Emulador:
            // No warning is shown while the emulator is in use.
            return {};
        case SituacionEmulador::EmuladorApagado:
            return QStringLiteral(
                "El emulador no está en uso: «EmulMFD» no es 1 en FISCALVE32.ini, así que "
                "ninguna impresora emulada imprime ni lee la sección «Emulador».");
        case SituacionEmulador::SinConfiguracion:
            return QStringLiteral(
                       "No hay archivo de configuración FISCALVE32.ini (%1): la impresora emulada no "
                       "atiende hasta que exista.")
                .arg(rutaConfiguracion());
        case SituacionEmulador::OtraLibreria:
            return QStringLiteral(
                "La librería cargada no es el emulador de la consola: no imprime en Papel.txt "
                "ni lee la sección «Emulador».");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::span<const ClaveEmulador> clavesEmulador() {
    return kClaves;
}

// Matched exactly and case-sensitively, unlike claveDeLaConsola; an unknown key gives null.
const ClaveEmulador* buscarClaveEmulador(const std::string& clave) {
    for (const ClaveEmulador& c : kClaves)
        if (clave == c.clave) return &c;
    return nullptr;
}

ValorClave leerClaveEmulador(const std::string& clave) {
    // Using kAusente as the default tells an absent key from one set to empty text: the first
    // gives an empty ValorClave, the second gives {true, ""}.
    const std::string leido = ini::readString(RutaArchivoIni(), kSeccionEmulador, clave, kAusente);
    if (leido == kAusente) return {};
    return {true, leido};
}

// Returns the index of the option that matches the stored value, or -1 when none does. For Papel,
// " AGOTADO " gives 2 and any unknown word gives 0 (Normal). For Uno, anything but exactly "1"
// picks the "0" option. For Entero, " 2000 " becomes "2000" and gives 2, while "750" matches no
// option and gives -1.
int opcionVigente(const ClaveEmulador& c, const std::string& valor) {
    const auto indice = [&](const std::string& buscado) {
        for (std::size_t i = 0; i < c.opciones.size(); ++i)
            if (buscado == c.opciones[i].valor) return static_cast<int>(i);
        return -1;
    };
    switch (c.clase) {
        case Clase::Papel: {
            const std::string v = QString::fromLatin1(valor.data(), static_cast<qsizetype>(valor.size()))
                                      .trimmed()
                                      .toLower()
                                      .toStdString();
            return indice(v == "poco" || v == "agotado" ? v : "");
        }
        case Clase::Uno:
            return indice(valor == "1" ? "1" : "0");
        case Clase::Entero:
            return indice(std::to_string(enteroDe(valor)));
        // Identity keys are free text and have no options.
        case Clase::Identidad:
            return -1;
    }
    return -1;
}

// Writes only into a file that already exists, so it never creates FISCALVE32.ini. The error
// pointer may be null, which leaves only the bool.
bool escribirClaveEmulador(const std::string& clave, const std::string& valor, QString* error) {
    const std::string ruta = RutaArchivoIni();
    // The «key=value» text that both error messages quote.
    const QString cambio = QStringLiteral("«%1=%2»").arg(deBytes(clave), deBytes(valor));
    sys::Info info;
    if (!existeArchivo(ruta, &info)) {
        if (error)
            *error = QStringLiteral(
                         "No se escribió %1: no existe el archivo de configuración %2. La impresora "
                         "emulada lo necesita; créalo con «Archivo > Configuración FiscalVE32.ini».")
                         .arg(cambio, deRuta(ruta));
        return false;
    }
    try {
        ini::writeString(ruta, kSeccionEmulador, clave, valor);
    } catch (const ini::WriteError&) {
        // The INI layer refuses a file nobody may write, as Windows does a
        // read-only one; otherwise it was the replacement beside it that failed.
        const bool soloLectura = !sys::writable(ruta) || info.readOnly;
        if (error)
            *error = soloLectura ? QStringLiteral(
                                       "No se escribió %1: el archivo %2 es de solo lectura. El archivo "
                                       "quedó como estaba.")
                                       .arg(cambio, deRuta(ruta))
                                 : QStringLiteral(
                                       "No se escribió %1: no se pudo reemplazar el archivo %2 (¿su "
                                       "carpeta es de solo lectura?). El archivo quedó como estaba.")
                                       .arg(cambio, deRuta(ruta));
        return false;
    }
    return true;
}

// Records the change with the current time; no library call is made.
RegistroLlamada registroCambio(const std::string& clave, const std::string& valor) {
    RegistroLlamada r;
    r.cuando = ahoraMs();
    r.origen = OrigenLlamada::Configuracion;
    r.cambio = CambioConfiguracion{kSeccionEmulador, clave, valor};
    return r;
}

RegistroLlamada recargarConfiguracion(const FiscalVE32& api, Interlocutor& interlocutor) {
    // llamadaSuelta runs ReloadINIFile through the lambda with no arguments, under origin Recarga
    // and with the given interlocutor.
    return llamadaSuelta(OrigenLlamada::Recarga, "FiscalVE_ReloadINIFile", {}, interlocutor,
                         [&](RegistroLlamada&) { return api.ReloadINIFile(); });
}

QString textoRecarga(const RegistroLlamada& r) {
    const QString hora = QDateTime::fromMSecsSinceEpoch(r.cuando).toString(QStringLiteral("HH:mm:ss"));
    // Without a return value, the record's error text is shown instead.
    if (!r.retorno) return QStringLiteral("Recarga de las %1: %2").arg(hora, r.error);
    const QString palabras = MensajeRetorno(*r.retorno);
    // The return's words are appended after a comma only when MensajeRetorno gives any; for
    // example, "…respondió 0" stands alone when it gives none.
    return QStringLiteral("Recarga de las %1: FiscalVE_ReloadINIFile respondió %2%3")
        .arg(hora, QString::number(*r.retorno), palabras.isEmpty() ? QString() : QStringLiteral(", ") + palabras);
}
