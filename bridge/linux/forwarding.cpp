// The bridge library: the 83 functions of FiscalVE32.h, each forwarded to the
// printer's Windows library that the Windows half holds under Wine, one call
// at a time. Whatever happens on the Windows side (the program missing, the
// DLL crashing, a call that never returns) comes back as a return code and a
// line in the bridge's log, never as a crash or a hang of the caller.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "bridge/framing.h"
#include "bridge/linux/prefix_files.h"
#include "bridge/linux/settings.h"
#include "bridge/linux/windows_image.h"
#include "bridge/linux/wine_child.h"
#include "emulator/output/session_file.h"
#include "library/FiscalVE32.h"
#include "library/fiscalve_puente.h"

namespace puente {
namespace {

// Return code -6: the printer hung or disconnected. The caller's program
// already words it, and it is what a dead line to the printer looks like.
constexpr int32_t kSinRespuesta = -6;
// Return code -2: a parameter not valid, as the library answers one it finds
// malformed before the printer sees it; here a text too long to cross.
constexpr int32_t kParametroInvalido = -2;
// How long a recorded call waits for the session file's lock.
constexpr auto kEsperaSesion = std::chrono::milliseconds(50);

namespace fs = std::filesystem;

int64_t ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string segundosEnTexto(std::chrono::milliseconds ms) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", static_cast<double>(ms.count()) / 1000.0);
    return t;
}

// The name of an INI file's folder in the prefix: a print of its path (FNV-1a,
// 64 bits), short, so that the program's Windows path stays far from the
// limit that old libraries keep for it.
std::string carpetaDeIni(const std::string& ini) {
    uint64_t h = 14695981039346656037ull;
    for (const char c : ini) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char t[17];
    std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
    return t;
}

// Why a file of ours in the prefix could not be made, in words a user can
// act on.
std::string falloEnPrefijo(const std::string& prefijo, const std::string& ruta, int error) {
    if (error == EACCES || error == EPERM || error == EROFS)
        return "No se puede escribir en el prefijo de Wine " + prefijo + ": " +
               (error == EROFS ? "está en un sistema de archivos de solo lectura" : "permiso denegado") + " (" + ruta +
               "). Use un prefijo suyo en el que pueda escribir, en WINEPREFIX o en la clave Prefijo de la "
               "sección Puente.";
    return "No se pudo preparar el prefijo de Wine " + prefijo + " (" + ruta + "): " + std::strerror(error) + ".";
}

// A Linux path as the Windows half reaches it: drive Z: is the root.
std::string rutaParaWindows(const std::string& ruta) {
    std::error_code ec;
    std::string absoluta = fs::absolute(ruta, ec).lexically_normal().string();
    if (ec) absoluta = ruta;
    std::replace(absoluta.begin(), absoluta.end(), '/', '\\');
    return "Z:" + absoluta;
}

class Puente {
  public:
    ~Puente() { proceso_.reset(); }

    // Names the DLL and starts the Windows half now. Empty on success; else
    // the message, and `ausente` the first function the DLL lacks.
    std::string abre(const std::string& dll, std::string& ausente) {
        std::lock_guard candado(mutex_);
        dllFijada_ = dll;
        detiene();
        std::string error = asegura();
        if (!error.empty()) {
            registra(error);
            return error;
        }
        for (std::size_t i = 0; i < kCuantasFunciones; ++i)
            if (ausentes_[i]) {
                ausente = kFunciones[i].nombre;
                return "falta " + ausente;
            }
        return {};
    }

    std::string prefijo() {
        std::lock_guard candado(mutex_);
        return proceso_ ? ajustes_.prefijo : leeAjustes(dllFijada_).prefijo;
    }

    // One forwarded call: the answer's buffers and status values in
    // `respuesta` when the code came from the DLL.
    int32_t llama(const Peticion& peticion, std::optional<Respuesta>& respuesta) {
        std::lock_guard candado(mutex_);
        const char* funcion = kFunciones[peticion.indice].nombre;
        // The Windows half ends on a message past the framing's bounds, and
        // a write into its closed pipe could only fail: the call is refused
        // here, and the half keeps running.
        if (const std::optional<TextoExcesivo> exceso = textoExcesivo(peticion)) {
            registra(std::string(funcion) + ": el texto del parámetro " + std::to_string(exceso->parametro) +
                     " tiene " + std::to_string(exceso->bytes) + " bytes, más de los " + std::to_string(kMaxTexto) +
                     " que el puente lleva a la librería de Windows; llamada rechazada sin enviarla (" +
                     std::to_string(kParametroInvalido) + ")");
            return kParametroInvalido;
        }
        const int64_t cuando = ahoraMs();
        const auto inicio = ProcesoWindows::Reloj::now();
        std::optional<ProcesoWindows::Reloj::time_point> plazo;
        const int32_t codigo = reenvia(peticion, respuesta, funcion, plazo);
        // As the emulator records: the status call is the next record's
        // status, and the version is the library's own.
        if (!ajustes_.sesion.empty() && peticion.indice != static_cast<uint16_t>(Indice::RetornoImpresoraMFD) &&
            peticion.indice != static_cast<uint16_t>(Indice::VersionDll))
            graba(peticion, respuesta, codigo, cuando, inicio, plazo);
        return codigo;
    }

  private:
    // Sends one call and waits for its answer until `plazo`; an empty
    // `plazo` is set to the call's limit from the moment it is sent, so that
    // a call that follows it (the recording's status) can share it.
    int32_t reenvia(const Peticion& peticion, std::optional<Respuesta>& respuesta, const std::string& funcion,
                    std::optional<ProcesoWindows::Reloj::time_point>& plazo) {
        if (!proceso_) {
            if (const std::string error = asegura(); !error.empty()) {
                registra(funcion + ": " + error);
                return kSinRespuesta;
            }
        }
        const bool compartido = plazo.has_value();
        if (!plazo) plazo = ProcesoWindows::Reloj::now() + ajustes_.limite;
        if (!proceso_->envia(codificaPeticion(peticion))) {
            registra(funcion + ": la parte Windows no recibe (" + detiene() +
                     "); se iniciará de nuevo en la próxima llamada");
            return kSinRespuesta;
        }
        std::string cuerpo;
        switch (proceso_->recibe(cuerpo, *plazo)) {
            case ProcesoWindows::Lectura::Tiempo:
                registra(funcion + ": sin respuesta " +
                         (compartido ? "dentro del límite de " + segundosEnTexto(ajustes_.limite) + " s de la llamada"
                                     : "en " + segundosEnTexto(ajustes_.limite) + " s") +
                         "; llamada cortada, la parte Windows " + detiene() +
                         "; se iniciará de nuevo en la próxima llamada");
                return kSinRespuesta;
            case ProcesoWindows::Lectura::Cerrado:
                registra(funcion + ": la parte Windows terminó durante la llamada (" + detiene() +
                         "); se iniciará de nuevo en la próxima llamada");
                return kSinRespuesta;
            case ProcesoWindows::Lectura::Bien:
                break;
        }
        respuesta = decodificaRespuesta(cuerpo, peticion.indice);
        if (!respuesta) {
            registra(funcion + ": respuesta mal formada de la parte Windows (" + detiene() + ")");
            return kSinRespuesta;
        }
        if (ausentes_[peticion.indice]) registra(funcion + ": la librería de Windows no la exporta");
        return respuesta->retorno;
    }

    // Starts the Windows half with the settings as they stand. Empty on
    // success, else why not, in words a user can act on.
    std::string asegura() {
        ajustes_ = leeAjustes(dllFijada_);
        const Ajustes& a = ajustes_;
        // Wine refuses both, but only after it has made files where the
        // prefix would be.
        if (a.prefijo.empty() || a.prefijo[0] != '/')
            return "El prefijo de Wine " + a.prefijo +
                   " no es una ruta absoluta, y Wine solo acepta rutas absolutas: nómbrelo desde la raíz (/) en "
                   "WINEPREFIX o en la clave Prefijo de la sección Puente.";
        if (const std::optional<uid_t> dueno = duenoAjeno(a.prefijo))
            return "El prefijo de Wine " + a.prefijo + " es de otro usuario (" + std::to_string(*dueno) +
                   "), y Wine solo usa un prefijo propio: use uno suyo en WINEPREFIX o en la clave Prefijo de la "
                   "sección Puente.";
        if (a.dll.empty())
            return "No se indicó la librería de Windows de la impresora: nómbrela en la variable "
                   "FISCALVE_PUENTE_DLL o en la clave Dll de la sección Puente de FISCALVE32.ini.";
        int bits = 0;
        switch (imagenDe(a.dll)) {
            case Imagen::NoExiste:
                return "No se encontró la librería " + a.dll + ".";
            case Imagen::Ilegible:
                return "No se pudo leer la librería " + a.dll + ": " + std::strerror(errno) + ".";
            case Imagen::NoEsWindows:
                return "El archivo " + a.dll + " no es una librería de Windows (DLL).";
            case Imagen::NoEsLibreria:
                return "El archivo " + a.dll + " es un programa de Windows, no una librería (DLL).";
            case Imagen::OtraArquitectura:
                return "La librería " + a.dll + " no es para procesadores x86 de 32 ni de 64 bits.";
            case Imagen::Bits32:
                bits = 32;
                break;
            case Imagen::Bits64:
                bits = 64;
                break;
        }
        const std::string& cargador = bits == 32 ? a.wine32 : a.wine64;
        if (::access(cargador.c_str(), X_OK) != 0) {
            if (bits == 32)
                return "La librería " + a.dll + " es de 32 bits y aquí no está el Wine de 32 bits (" + cargador +
                       ", del paquete wine32 de la arquitectura i386), que también necesita un núcleo que ejecute "
                       "programas de 32 bits. Instálelo, nombre su cargador en FISCALVE_PUENTE_WINE32, o use la "
                       "librería de 64 bits de la impresora.";
            return "No se encontró Wine (" + cargador +
                   "): instale el paquete wine64 (scripts/dependencias.sh lo hace) o nombre su cargador en "
                   "FISCALVE_PUENTE_WINE.";
        }
        const std::string programa = a.programas + "/fiscalve-puente" + std::to_string(bits) + ".exe";
        if (::access(programa.c_str(), R_OK) != 0)
            return "No se encontró " + programa + ", la parte Windows del puente de " + std::to_string(bits) + " bits.";
        std::string enPrefijo;
        if (std::string error = preparaCarpeta(programa, enPrefijo); !error.empty()) return error;

        const int registro = abreRegistro();
        auto proceso = std::make_unique<ProcesoWindows>();
        std::vector<std::string> entorno = {"WINEPREFIX=" + a.prefijo};
        if (std::getenv("WINEDEBUG") == nullptr) entorno.emplace_back("WINEDEBUG=-all");
        // A new prefix would otherwise offer to download components that a
        // printer library never uses.
        if (std::getenv("WINEDLLOVERRIDES") == nullptr) entorno.emplace_back("WINEDLLOVERRIDES=mscoree,mshtml=");
        for (std::string& v : localeUtf8ParaWine()) entorno.push_back(std::move(v));
        const std::string fallo = proceso->inicia({cargador, enPrefijo, rutaParaWindows(a.dll)}, entorno, registro);
        const int error = errno;
        if (registro >= 0) ::close(registro);
        if (!fallo.empty()) {
            // A kernel without 32-bit emulation cannot execute the 32-bit loader.
            if (bits == 32 && error == ENOEXEC)
                return "La librería " + a.dll +
                       " es de 32 bits y el núcleo de este sistema no ejecuta programas de 32 bits, que el Wine "
                       "de 32 bits necesita. Use la librería de 64 bits de la impresora u otra máquina.";
            return "No se pudo iniciar Wine (" + cargador + "): " + fallo + ".";
        }
        std::string cuerpo;
        switch (proceso->recibe(cuerpo, ProcesoWindows::Reloj::now() + a.arranque)) {
            case ProcesoWindows::Lectura::Tiempo:
                return "La parte Windows del puente no respondió en " + segundosEnTexto(a.arranque) +
                       " s al iniciar (" + proceso->detiene() + "); vea " + a.registro + ".";
            case ProcesoWindows::Lectura::Cerrado:
                return "La parte Windows del puente terminó al iniciar (" + proceso->detiene() + "); vea " +
                       a.registro + ".";
            case ProcesoWindows::Lectura::Bien:
                break;
        }
        const std::optional<Saludo> saludo = decodificaSaludo(cuerpo);
        if (!saludo || saludo->magia != kMagia || saludo->version != kVersionTrama || saludo->huella != kHuella ||
            saludo->bits != static_cast<uint32_t>(bits))
            return "El programa " + programa + " no es de esta versión del puente (" + proceso->detiene() + ").";
        if (saludo->errorCarga != 0) {
            proceso->cierra();
            std::string por;
            if (saludo->errorCarga == 126) por = ": falta ella o una librería que ella usa";
            if (saludo->errorCarga == 193) por = ": no es una librería válida";
            return "Windows no pudo cargar la librería " + a.dll + " (error " + std::to_string(saludo->errorCarga) +
                   por + ").";
        }
        ausentes_.assign(kCuantasFunciones, false);
        for (uint16_t i : saludo->ausentes)
            if (i < kCuantasFunciones) ausentes_[i] = true;
        registra("parte Windows de " + std::to_string(bits) + " bits iniciada (proceso " +
                 std::to_string(proceso->pid()) + ") con " + a.dll + ", prefijo " + a.prefijo);
        proceso_ = std::move(proceso);
        return {};
    }

    std::string detiene() {
        if (!proceso_) return "detenida";
        std::string como = proceso_->detiene();
        proceso_.reset();
        return como;
    }

    // The DLL looks for FISCALVE32.ini beside the program before the
    // prefix's system directory. Each Linux INI file gets a folder of its own
    // in the prefix, named by a print of its path, with a link to the
    // Windows half and one to the file: the half started from there finds
    // that file, so that both sides read and write one configuration, and two
    // programs with INI files of their own in one prefix never share a name
    // there. A file of the user's own in place of the link is never
    // replaced. `enPrefijo` receives the program's link, to start it by.
    std::string preparaCarpeta(const std::string& programa, std::string& enPrefijo) {
        const Ajustes& a = ajustes_;
        std::error_code ec;
        fs::path ini = fs::absolute(a.ini, ec).lexically_normal();
        if (ec) ini = a.ini;
        const std::string carpeta = a.prefijo + "/drive_c/fiscalve-puente/" + carpetaDeIni(ini.string());
        std::string donde;
        if (const int error = creaCarpetas(carpeta, donde); error != 0) return falloEnPrefijo(a.prefijo, donde, error);
        // Windows finds the file whatever the case of its name.
        std::string enlaceIni = carpeta + "/FISCALVE32.ini";
        for (const fs::directory_entry& e : fs::directory_iterator(carpeta, ec)) {
            std::string nombre = e.path().filename().string();
            std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            if (nombre == "FISCALVE32.INI") enlaceIni = e.path().string();
        }
        const int error = enlaza(ini.string(), enlaceIni, false);
        if (error == EEXIST && !fs::equivalent(enlaceIni, ini, ec))
            return "En el prefijo de Wine ya hay otro archivo " + enlaceIni +
                   ", que la librería de Windows leería en lugar de " + ini.string() +
                   ". Muévalo o bórrelo para que ambos lados usen el mismo FISCALVE32.ini.";
        if (error != 0 && error != EEXIST) return falloEnPrefijo(a.prefijo, enlaceIni, error);
        fs::path destino = fs::absolute(programa, ec).lexically_normal();
        if (ec) destino = programa;
        enPrefijo = carpeta + "/" + destino.filename().string();
        // Another build or installation of the bridge takes the link over.
        if (const int e = enlaza(destino.string(), enPrefijo, true); e != 0)
            return falloEnPrefijo(a.prefijo, enPrefijo, e);
        return {};
    }

    int abreRegistro() {
        std::error_code ec;
        fs::create_directories(fs::path(ajustes_.registro).parent_path(), ec);
        return ::open(ajustes_.registro.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }

    void registra(const std::string& texto) {
        const int fd = abreRegistro();
        if (fd < 0) return;
        const std::time_t ahora = std::time(nullptr);
        std::tm tm{};
        ::gmtime_r(&ahora, &tm);
        char momento[32];
        std::strftime(momento, sizeof momento, "%Y-%m-%dT%H:%M:%SZ", &tm);
        const std::string linea =
            std::string(momento) + " fiscalve-puente[" + std::to_string(::getpid()) + "]: " + texto + "\n";
        [[maybe_unused]] const ssize_t n = ::write(fd, linea.data(), linea.size());
        ::close(fd);
    }

    // The call as the emulator records the calls it serves, so that a day on
    // a real printer replays on the emulator: with the status that the
    // library would hand out right after it, asked of the library itself.
    // The status is asked within what is left of the call's limit: a
    // recorded call takes no longer than one that is not.
    void graba(const Peticion& peticion, const std::optional<Respuesta>& respuesta, int32_t codigo, int64_t cuando,
               ProcesoWindows::Reloj::time_point inicio, std::optional<ProcesoWindows::Reloj::time_point> plazo) {
        using C = emulador::ArgumentoServido::Clase;
        const FuncionTrama& f = kFunciones[peticion.indice];
        emulador::LlamadaServida l;
        l.funcion = f.nombre;
        l.retorno = codigo;
        l.cuandoMs = cuando;
        l.duracionUs =
            std::chrono::duration_cast<std::chrono::microseconds>(ProcesoWindows::Reloj::now() - inicio).count();
        std::size_t b = 0;
        for (std::size_t i = 0; i < f.cuantos; ++i) {
            const ArgumentoTrama& a = peticion.argumentos[i];
            switch (f.parametros[i].clase) {
                case Clase::Texto:
                    l.argumentos.push_back(a.presente ? emulador::ArgumentoServido{C::Texto, a.bytes, 0, 0}
                                                      : emulador::ArgumentoServido{C::Nulo, {}, 0, 0});
                    break;
                case Clase::Entero:
                    l.argumentos.push_back({C::Entero, {}, a.entero, 0});
                    break;
                case Clase::Buffer: {
                    const auto ancho = static_cast<std::size_t>(f.parametros[i].ancho);
                    l.argumentos.push_back({C::Buffer, {}, 0, ancho});
                    l.respuestas.push_back(respuesta && b < respuesta->buffers.size() ? respuesta->buffers[b]
                                                                                      : std::string(ancho + 1, ' '));
                    ++b;
                    break;
                }
                case Clase::Estado:
                    l.argumentos.push_back({C::Estado, {}, 0, 0});
                    break;
            }
        }
        if (respuesta && plazo) {
            const std::string nombre =
                std::string("FiscalVE_RetornoImpresoraMFD (estado de ") + f.nombre + " para la grabación)";
            if (ProcesoWindows::Reloj::now() >= *plazo) {
                registra(nombre + ": no quedó tiempo del límite de " + segundosEnTexto(ajustes_.limite) +
                         " s de la llamada; se graba sin estado");
            } else {
                Peticion estado;
                estado.indice = static_cast<uint16_t>(Indice::RetornoImpresoraMFD);
                estado.argumentos.assign(4, ArgumentoTrama{true, {}, 0});
                std::optional<Respuesta> r;
                if (reenvia(estado, r, nombre, plazo) == 1 && r)
                    l.estado = emulador::Estado{r->estados[0], r->estados[1], r->estados[2], r->estados[3]};
            }
        }
        // A real printer's command takes milliseconds; a recorder stopped
        // while it holds the file's lock must not add more than that.
        std::string error;
        switch (emulador::agregaASesion(ajustes_.sesion, emulador::lineaDeSesion(l), kEsperaSesion, error)) {
            case emulador::Agregado::Escrito:
                return;
            case emulador::Agregado::Ocupado:
                error = "otro proceso retiene el archivo";
                break;
            case emulador::Agregado::Fallo:
                break;
        }
        const std::string aviso = std::string(f.nombre) + ": no se grabó en " + ajustes_.sesion + ": " + error;
        registra(aviso);
        emulador::avisaFalloDeGrabacion(aviso);
    }

    std::mutex mutex_;
    std::string dllFijada_;
    Ajustes ajustes_;
    std::unique_ptr<ProcesoWindows> proceso_;
    std::vector<bool> ausentes_ = std::vector<bool>(kCuantasFunciones, false);
};

Puente& elPuente() {
    static Puente p;
    return p;
}

// Gathers a call's arguments as the framing carries them, and where its
// answers go back.
class Llamada {
  public:
    explicit Llamada(Indice indice) { peticion_.indice = static_cast<uint16_t>(indice); }

    void agrega(const char* t) { peticion_.argumentos.push_back({t != nullptr, t ? std::string(t) : "", 0}); }
    void agrega(int32_t v) { peticion_.argumentos.push_back({true, {}, v}); }
    void agrega(char* b) {
        const std::size_t n = static_cast<std::size_t>(ancho()) + 1;
        peticion_.argumentos.push_back({b != nullptr, b ? std::string(b, n) : "", 0});
        buffers_.push_back({b, n});
    }
    void agrega(int32_t* p) {
        peticion_.argumentos.push_back({p != nullptr, {}, p ? *p : 0});
        estados_.push_back(p);
    }

    int32_t fin() {
        std::optional<Respuesta> r;
        const int32_t codigo = elPuente().llama(peticion_, r);
        if (r) {
            for (std::size_t i = 0; i < buffers_.size() && i < r->buffers.size(); ++i)
                if (buffers_[i].first != nullptr)
                    std::memcpy(buffers_[i].first, r->buffers[i].data(),
                                std::min(buffers_[i].second, r->buffers[i].size()));
            for (std::size_t i = 0; i < estados_.size() && i < 4; ++i)
                if (estados_[i] != nullptr) *estados_[i] = r->estados[i];
        }
        return codigo;
    }

  private:
    int32_t ancho() const { return kFunciones[peticion_.indice].parametros[peticion_.argumentos.size()].ancho; }

    Peticion peticion_;
    std::vector<std::pair<char*, std::size_t>> buffers_;
    std::vector<int32_t*> estados_;
};

template <typename... A>
int32_t reenvia(Indice indice, A... argumentos) {
    try {
        Llamada l(indice);
        (l.agrega(argumentos), ...);
        return l.fin();
    } catch (...) {
        // Out of memory, or a thread that cannot be had: the caller gets an
        // answer all the same.
        return kSinRespuesta;
    }
}

void copia(const std::string& texto, char* destino, size_t capacidad) {
    if (destino == nullptr || capacidad == 0) return;
    const std::size_t n = std::min(texto.size(), capacidad - 1);
    std::memcpy(destino, texto.data(), n);
    destino[n] = '\0';
}

}  // namespace
}  // namespace puente

extern "C" {

#define PUENTE_EXPORTADA(name, ...)                                                             \
    FISCALVE_API int32_t FiscalVE_##name(FISCALVE_PARAMETERS(__VA_ARGS__)) {                    \
        return puente::reenvia(puente::Indice::name __VA_OPT__(, FISCALVE_NAMES(__VA_ARGS__))); \
    }
FISCALVE_FUNCTIONS(PUENTE_EXPORTADA)
#undef PUENTE_EXPORTADA

int32_t FiscalVEPuente_Abrir(const char* ruta_dll, char* mensaje, size_t capacidad) {
    try {
        std::string ausente;
        const std::string error = puente::elPuente().abre(ruta_dll != nullptr ? ruta_dll : "", ausente);
        if (!ausente.empty()) {
            puente::copia(ausente, mensaje, capacidad);
            return FISCALVE_PUENTE_AUSENTE;
        }
        puente::copia(error, mensaje, capacidad);
        return error.empty() ? FISCALVE_PUENTE_LISTO : FISCALVE_PUENTE_ERROR;
    } catch (const std::exception& e) {
        puente::copia(e.what(), mensaje, capacidad);
        return FISCALVE_PUENTE_ERROR;
    }
}

int32_t FiscalVEPuente_Prefijo(char* ruta, size_t capacidad) {
    try {
        const std::string p = puente::elPuente().prefijo();
        puente::copia(p, ruta, capacidad);
        return p.size() < capacidad ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
}
