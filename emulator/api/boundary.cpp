#include "emulator/api/boundary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/session_line.h"
#include "common/system/system.h"
#include "emulator/model/clock.h"
#include "emulator/model/settings.h"
#include "emulator/model/text_rules.h"
#include "emulator/output/output_files.h"
#include "emulator/output/session_file.h"
#include "emulator/printer/paper_roll.h"
#include "emulator/store/store.h"

namespace emulador {
namespace {

struct Biblioteca {
    std::mutex mutex;
    std::optional<Configuracion> configuracion;
    // This process: taken when the library starts and again in the child of
    // every fork(), so that no call asks the system who it is.
    int64_t pid = 0;
    std::unique_ptr<Almacen> almacen;
    int64_t proceso = 0;       // the process that opened almacen
    std::string rutaAlmacen;   // its FISCALVE32.db
    FileStamp archivoAlmacen;  // that file as almacen opened it
    // The paper, kept open with the store, and Status.txt, kept open while
    // its name holds the file (see their classes).
    std::unique_ptr<ArchivoPapel> papel;
    ArchivoEstado estado;
    bool extendido = false;
    Estado ultimo;
    // Session lines that found the file's lock held by another process: they
    // wait here, in order, to go in before the next line of this process.
    std::string pendientes;
    std::string rutaPendientes;
    std::size_t cuantasPendientes = 0;
};

// How long a call waits for the session file's lock: honest writers hold it
// for the write of one line; a recorder stopped while holding it must not
// stop the printer, so what cannot go in waits in memory instead.
constexpr auto kEsperaSesion = std::chrono::milliseconds(5);
// At the process's exit, what still waits is given a little longer.
constexpr auto kEsperaSesionAlSalir = std::chrono::milliseconds(200);
// What may wait in memory before it is dropped, and said.
constexpr std::size_t kPendientesMaximas = 64;
constexpr std::size_t kBytesPendientesMaximos = std::size_t{4} << 20;

std::atomic<Biblioteca*> instancia{nullptr};

// Before a fork the store is closed by the process that owns its locks, so
// that the child starts without a connection it could not use safely: the
// locks of SQLite are not inherited, its shared memory is, and another
// process could take the first for free and pull the second from under it.
void antesDeBifurcar() {
    Biblioteca* b = instancia.load();
    if (!b) return;
    b->mutex.lock();
    if (b->almacen && b->proceso == b->pid) b->almacen.reset();
    b->papel.reset();
}

void despuesDeBifurcar() {
    if (Biblioteca* b = instancia.load()) b->mutex.unlock();
}

// The child is another process: the parent writes the lines that were
// waiting, and the child says its own first recording failure.
void despuesDeBifurcarEnElHijo() {
    olvidaAvisos();
    if (Biblioteca* b = instancia.load()) {
        b->pid = sys::processId();
        b->pendientes.clear();
        b->cuantasPendientes = 0;
        b->mutex.unlock();
    }
}

// The store's file is no longer at its place: moved aside (a new printer
// asked for from the console) or replaced. Nothing more is written into it
// from here: SQLite, closing it, neither copies its journal into it nor
// removes the -wal and -shm by their names, which may by now be another
// printer's.
bool almacenMovido(const Biblioteca& b) {
    return !stampOf(b.rutaAlmacen).sameFile(b.archivoAlmacen);
}

void vuelcaPendientes(Biblioteca& b, const char* funcion, std::chrono::milliseconds espera, bool ultimaVez);

// Forgets the store of this process: its journal first copied into the
// database, unless that was moved aside. A store opened by another process
// (this one's parent) is left as it is, never closed here.
void cierraAlmacen(Biblioteca& b) {
    b.papel.reset();
    if (!b.almacen) return;
    if (b.proceso != b.pid) {
        (void)b.almacen.release();
        return;
    }
    if (!almacenMovido(b)) b.almacen->puntoDeControl();
    b.almacen.reset();
}

// At the process's exit the store is closed, its journal first copied into
// the database, so the printer's memory is whole in FISCALVE32.db, and the
// session lines still waiting for their file's lock go in (or are said lost).
// Closing, not only copying: SQLite removes the -wal and -shm when the last
// connection to the printer closes, and one left open until the process is
// gone leaves them behind for good. The rest of the library stays, since
// other libraries' destructors may still call; such a late call opens the
// store again.
void alSalir() {
    Biblioteca* b = instancia.load();
    if (!b || !b->mutex.try_lock()) return;
    cierraAlmacen(*b);
    try {
        vuelcaPendientes(*b, nullptr, kEsperaSesionAlSalir, true);
    } catch (...) {
        // The exit goes on.
    }
    b->mutex.unlock();
}

Biblioteca& biblioteca() {
    static Biblioteca* b = [] {
        auto* nueva = new Biblioteca;  // never destroyed: calls may come from other libraries' destructors
        nueva->pid = sys::processId();
        instancia.store(nueva);
        sys::atFork(antesDeBifurcar, despuesDeBifurcar, despuesDeBifurcarEnElHijo);
        std::atexit(alSalir);
        return nueva;
    }();
    return *b;
}

// "COM1".."COMn" and "USB" are the system's serial and USB ports
// (/dev/ttyS0.., /dev/ttyUSB0 on Linux), a device path is itself.
std::string dispositivoDe(const std::string& puerta) {
    const std::string p = minusculas(sinBlancos(puerta));
    if (p == "usb") return sys::usbPort();
    if (p.size() > 3 && p.starts_with("com") && p.find_first_not_of("0123456789", 3) == std::string::npos) {
        const long n = std::strtol(p.c_str() + 3, nullptr, 10);
        if (n >= 1 && n <= 256) return sys::serialPort(static_cast<int>(n));
    }
    if (sys::isDevicePath(puerta)) return puerta;
    return {};
}

// Without the emulator no printer answers here: -5 when even the port cannot
// be opened, -6 when it can but nothing speaks on it.
int32_t sinEmulador(const std::string& puerta) {
    const std::string dispositivo = dispositivoDe(puerta);
    if (dispositivo.empty() || !sys::deviceOpens(dispositivo)) return -5;
    return -6;
}

// The configuration, read at the first call and at every reload, with its
// section "Emulador" read again whenever the file changed since: one stat()
// every call.
const Configuracion& configuracion(Biblioteca& b) {
    if (!b.configuracion || !b.configuracion->encontrada) {
        b.configuracion = leeConfiguracion();
        cierraAlmacen(b);
    } else if (cambioElArchivo(*b.configuracion)) {
        releeEmulador(*b.configuracion);
    }
    return *b.configuracion;
}

// Before a call that reads or changes the printer's memory: the store let go
// when its file is no longer the one it opened, so that the call goes to the
// printer that is there now (one stat()); and, without a store in place, the
// directory looked at, since the printer's answers go to files in it and it
// is never made up. A store in place is in that directory.
bool directorioListo(Biblioteca& b, const Configuracion& config) {
    if (b.almacen && b.proceso == b.pid && !almacenMovido(b)) return true;
    if (b.almacen && b.proceso == b.pid) cierraAlmacen(b);
    return esDirectorio(config.directorio);
}

// A line of the log, made only when there is a log to write it to.
template <typename Linea>
void registra(const Configuracion& c, const Linea& linea) {
    if (c.log && !c.directorio.empty()) agregaAArchivo(c.directorio + kArchivoLog, linea());
}

Condiciones condicionesSinMemoria(const Fallas& fallas) {
    Condiciones c;
    c.sinPapel = fallas.papel == EstadoPapel::Agotado;
    c.pocoPapel = fallas.papel == EstadoPapel::Poco;
    c.errorReloj = fallas.errorReloj;
    return c;
}

// The store of this process, opened at its first call: what dead processes
// left half-written is removed, and the paper is brought in step with the
// roll now if no other process is writing (the one that is does it before it
// prints).
Almacen& almacenAbierto(Biblioteca& b, const Configuracion& config, const char* funcion) {
    if (b.almacen && b.proceso != b.pid) cierraAlmacen(b);
    if (!b.papel) b.papel = std::make_unique<ArchivoPapel>(config.directorio + kArchivoPapel, ArchivoPapel::SinAbrir{});
    if (b.almacen) return *b.almacen;
    limpiaTemporales(config.directorio);
    // Should this be the printer's first start, it is installed now.
    IdentidadInicial inicial = config.identidad;
    inicial.identidad.instalada = comoTexto(relojImpresora(config.fallas.desfaseReloj));
    auto almacen = std::make_unique<Almacen>(config.directorio, inicial);
    b.rutaAlmacen = config.directorio + Almacen::kArchivo;
    b.archivoAlmacen = stampOf(b.rutaAlmacen);
    if (almacen->intentaComenzar()) {
        try {
            ajustaPapel(*almacen, *b.papel, Revision::Completa);
            almacen->confirma();
        } catch (const ErrorPapel& e) {
            almacen->deshace();
            registra(config, [&] { return lineaDeError(funcion, e.what()); });
        }
    }
    b.almacen = std::move(almacen);
    b.proceso = b.pid;
    return *b.almacen;
}

// A command's transaction, with the paper in step first. A repair that
// changed the store is committed on its own: the command may yet be refused.
void comienzaOrden(Almacen& almacen, ArchivoPapel& papel) {
    almacen.comienza(true);
    try {
        if (ajustaPapel(almacen, papel, Revision::Rapida)) {
            almacen.confirma();
            almacen.comienza(true);
        }
    } catch (const ErrorPapel&) {
        // Refused with ST3 10 if the command prints; the others go on.
    }
}

// Writes the answers into the caller's buffers; answers what was written,
// each cut to its buffer.
std::vector<std::string> responde(const std::vector<Salida>& salidas, const std::vector<std::string>& respuestas) {
    std::vector<std::string> escritas;
    for (std::size_t i = 0; i < salidas.size() && i < respuestas.size(); ++i) {
        escribeRespuesta(salidas[i].buffer, salidas[i].ancho, respuestas[i]);
        escritas.push_back(respuestas[i].substr(0, salidas[i].ancho));
    }
    return escritas;
}

// A call that reads or changes the printer's memory.
int32_t atiendeImpresora(Biblioteca& b, const Configuracion& config, const char* funcion,
                         const std::vector<Argumento>& argumentos, Clase clase, const Operacion& operacion,
                         const std::vector<Salida>& salidas, std::vector<std::string>& escritas) {
    const bool orden = clase == Clase::Orden;
    Contexto contexto;
    Estado estado;
    int32_t retorno = 1;
    try {
        Almacen* abierto = nullptr;
        try {
            abierto = &almacenAbierto(b, config, funcion);
            if (orden)
                comienzaOrden(*abierto, *b.papel);
            else
                abierto->comienza(false);
        } catch (const AlmacenOcupado&) {
            // Another process holds the printer past the busy timeout: it answers, busy.
            if (abierto) abierto->deshace();
            estado = componeEstado(Motivo::ImpresoraOcupada, condicionesSinMemoria(config.fallas), b.extendido);
            b.ultimo = estado;
            registra(config, [&] { return lineaDeLlamada(funcion, argumentos, 1, &estado, {}); });
            return 1;
        }
        Almacen& almacen = *abierto;
        Papel papel;
        Impresora impresora(almacen, config.fallas, papel);
        contexto.impresora = &impresora;
        contexto.directorio = config.directorio;
        const Condiciones antes = impresora.condiciones();
        Motivo motivo = Motivo::Ninguno;
        try {
            for (const Salida& s : salidas)
                if (!s.buffer) parametroInvalido();
            operacion(contexto);
            impresora.guardaContadores();
        } catch (const Rechazo& r) {
            retorno = r.retorno;
            motivo = r.motivo;
            if (!r.porque.empty()) registra(config, [&] { return lineaDeMotivo(funcion, r.porque); });
        }
        bool aceptada = retorno == 1 && motivo == Motivo::Ninguno;
        std::optional<Impresion> impresion;
        if (aceptada && orden && !papel.lineas().empty()) {
            try {
                // The Z report vouches for the day's paper: an opening after a
                // power cut then compares no more than the next day's.
                impresion.emplace(almacen, *b.papel, papel.lineas(), impresora.momento(), impresora.cerroElDia());
            } catch (const ErrorPapel& e) {
                // Nothing is recorded that the paper does not show.
                registra(config, [&] { return lineaDeError(funcion, e.what()); });
                motivo = Motivo::ImpresoraEnError;
                aceptada = false;
            }
        }
        estado = componeEstado(motivo, aceptada ? impresora.condiciones() : antes, b.extendido);
        const bool estadoEscrito = b.estado.escribe(config.directorio + kArchivoEstado,
                                                    estadoEnPalabras(funcion, impresora.momento(), estado));
        if (aceptada && !estadoEscrito) {
            impresion.reset();  // off the paper while the write lock is still held
            almacen.deshace();
            registra(config, [&] {
                return lineaDeError(funcion, "no se pudo escribir " + config.directorio + kArchivoEstado);
            });
            registra(config, [&] { return lineaDeLlamada(funcion, argumentos, -8, nullptr, {}); });
            return -8;
        }
        if (aceptada) {
            almacen.confirma();
            if (impresion) impresion->confirmada();
            if (impresora.cerroElDia()) almacen.puntoDeControl();
        } else {
            almacen.deshace();
        }
    } catch (const std::exception& e) {
        // The memory could not be read or written, or the model failed: the
        // transaction is rolled back, nothing was done, and the store is
        // opened afresh at the next call, checked again.
        cierraAlmacen(b);
        estado = componeEstado(Motivo::ErrorMemoriaTrabajo, condicionesSinMemoria(config.fallas), b.extendido);
        b.ultimo = estado;
        b.estado.escribe(config.directorio + kArchivoEstado, estadoEnPalabras(funcion, "", estado));
        registra(config, [&] {
            return lineaDeError(funcion, std::string(e.what()) + " (" + config.directorio + Almacen::kArchivo + ")");
        });
        registra(config, [&] { return lineaDeLlamada(funcion, argumentos, -1, &estado, {}); });
        return -1;
    }
    b.ultimo = estado;
    const bool conRespuesta = retorno == 1 && estado.ack == kAck;
    if (conRespuesta) escritas = responde(salidas, contexto.respuestas);
    registra(config, [&] {
        return lineaDeLlamada(funcion, argumentos, retorno, &estado,
                              conRespuesta ? contexto.respuestas : std::vector<std::string>{});
    });
    return retorno;
}

}  // namespace

void escribeRespuesta(char* buffer, std::size_t ancho, const std::string& respuesta) {
    const std::size_t n = std::min(ancho, respuesta.size());
    std::memcpy(buffer, respuesta.data(), n);
    buffer[n] = '\0';
}

namespace {

// One call, served: what the frame does for every function but the reload.
int32_t sirve(Biblioteca& b, const char* funcion, const std::vector<Argumento>& argumentos, Clase clase,
              const Operacion& operacion, const std::vector<Salida>& salidas, std::vector<std::string>& escritas) {
    try {
        if (clase == Clase::Libreria) {
            Contexto contexto;
            for (const Salida& s : salidas)
                if (!s.buffer) return -2;
            operacion(contexto);
            escritas = responde(salidas, contexto.respuestas);
            if (b.configuracion)
                registra(*b.configuracion,
                         [&] { return lineaDeLlamada(funcion, argumentos, 1, nullptr, contexto.respuestas); });
            return 1;
        }
        const Configuracion& config = configuracion(b);
        if (!config.encontrada) return -4;
        if (config.fallas.demoraMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(config.fallas.demoraMs));
        auto termina = [&](int32_t retorno) {
            registra(config, [&] { return lineaDeLlamada(funcion, argumentos, retorno, nullptr, {}); });
            return retorno;
        };
        if (!config.emulador) return termina(sinEmulador(config.puerta));
        if (config.fallas.apagada) return termina(-6);
        if (clase == Clase::Interruptor || clase == Clase::Estado) {
            Contexto contexto;
            try {
                operacion(contexto);
            } catch (const Rechazo& r) {
                return termina(r.retorno);
            }
            if (clase == Clase::Estado) {
                const Estado& e = contexto.valores;
                registra(config, [&] { return lineaDeLlamada(funcion, argumentos, 1, &e, {}); });
                return 1;
            }
            return termina(1);
        }
        if (!directorioListo(b, config)) return -8;
        return atiendeImpresora(b, config, funcion, argumentos, clase, operacion, salidas, escritas);
    } catch (const std::exception& e) {
        if (b.configuracion) registra(*b.configuracion, [&] { return lineaDeError(funcion, e.what()); });
        return -1;
    } catch (...) {
        return -1;
    }
}

int64_t ahoraMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A call as the session file keeps it: the arguments in the order of the
// list of the 83 functions, each buffer n+1 bytes as the console makes it
// (blanks, and what the printer wrote over them): the caller's own bytes
// never reach the file.
LlamadaServida servida(const char* funcion, const std::vector<Argumento>& argumentos,
                       const std::vector<std::string>& escritas) {
    using C = ArgumentoServido::Clase;
    LlamadaServida l;
    l.funcion = funcion;
    const firmas::Firma* firma = firmas::buscar(funcion);
    if (!firma) return l;
    std::size_t siguiente = 0;
    auto toma = [&]() -> const Argumento* {
        return siguiente < argumentos.size() ? &argumentos[siguiente++] : nullptr;
    };
    for (const firmas::Parametro& p : firma->parametros()) {
        ArgumentoServido a{C::Nulo, {}, 0, 0};
        switch (p.tipo) {
            case firmas::Tipo::Texto:
                if (const Argumento* dado = toma(); dado && dado->texto) a = {C::Texto, dado->texto, 0, 0};
                break;
            case firmas::Tipo::Entero:
                if (const Argumento* dado = toma()) a = {C::Entero, {}, dado->entero, 0};
                break;
            case firmas::Tipo::Buffer: {
                if (siguiente < argumentos.size() && argumentos[siguiente].tipo == Argumento::Tipo::Salida) ++siguiente;
                const auto ancho = static_cast<std::size_t>(p.ancho);
                a = {C::Buffer, {}, 0, ancho};
                std::string buffer(ancho + 1, ' ');
                if (l.respuestas.size() < escritas.size()) {
                    const std::string& escrita = escritas[l.respuestas.size()];
                    buffer.replace(0, escrita.size(), escrita);
                    buffer[escrita.size()] = '\0';
                }
                l.respuestas.push_back(std::move(buffer));
                break;
            }
            case firmas::Tipo::Estado:
                a = {C::Estado, {}, 0, 0};
                break;
        }
        l.argumentos.push_back(std::move(a));
    }
    return l;
}

// Records that will not be in the session file: a line in the log, and once
// per process a line on the standard error and to the console's history.
// `funcion` is the call whose line is dropped, or null for lines of earlier calls.
void noGrabadas(const Biblioteca& b, const char* funcion, std::size_t cuantas, const std::string& porque) {
    const std::string texto =
        funcion != nullptr && cuantas == 1
            ? std::string(funcion) + " no quedó grabada en la sesión: " + porque
            : std::to_string(cuantas) +
                  (cuantas == 1 ? " llamada no quedó grabada" : " llamadas no quedaron grabadas") +
                  " en la sesión: " + porque;
    if (b.configuracion)
        registra(*b.configuracion, [&] { return lineaDeError(funcion ? funcion : "FiscalVE32", texto); });
    avisaFalloDeGrabacion(texto);
}

// Writes the lines that wait, if the file's lock comes within `espera`.
// Lines that cannot go in at all are dropped; lines that found the lock held
// wait for the next call, unless this is their last chance. `funcion` is the
// call whose line is the last of them, or null.
void vuelcaPendientes(Biblioteca& b, const char* funcion, std::chrono::milliseconds espera, bool ultimaVez) {
    if (b.pendientes.empty()) return;
    std::string error;
    const Agregado agregado = agregaASesion(b.rutaPendientes, b.pendientes, espera, error);
    if (agregado == Agregado::Ocupado && !ultimaVez) return;
    if (agregado != Agregado::Escrito) noGrabadas(b, funcion, b.cuantasPendientes, error);
    b.pendientes.clear();
    b.cuantasPendientes = 0;
}

// With "Sesion" set, the call is appended to that file. The status calls are
// not: every record already carries the status that the next one would hand
// out; nor is the version, the library's own, answered before any
// configuration is read. Recording never makes a call wait more than a few
// milliseconds nor changes what it answered: a line that finds the file's
// lock held waits in memory for the next call, and a line that cannot be
// written is dropped and said (noGrabadas).
void grabaEnSesion(Biblioteca& b, const char* funcion, const std::vector<Argumento>& argumentos,
                   const std::vector<std::string>& escritas, int32_t retorno, int64_t cuandoMs,
                   std::chrono::steady_clock::time_point inicio) noexcept {
    try {
        if (!b.configuracion || !b.configuracion->encontrada || b.configuracion->sesion.empty()) {
            // The recording was switched off: what waits gets its last chance.
            vuelcaPendientes(b, nullptr, kEsperaSesion, true);
            return;
        }
        const Configuracion& config = *b.configuracion;
        LlamadaServida l = servida(funcion, argumentos, escritas);
        l.retorno = retorno;
        // What FiscalVE_RetornoImpresoraMFD would hand out now; it answers
        // no status without the printer, as the call did.
        if (config.emulador && !config.fallas.apagada) l.estado = b.ultimo;
        l.cuandoMs = cuandoMs;
        l.duracionUs =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - inicio).count();
        const std::string linea = lineaDeSesion(l);
        if (linea.size() > kLineaSesionMaxima + 1) {
            noGrabadas(b, funcion, 1,
                       "su línea pasaría de " + std::to_string(kLineaSesionMaxima >> 20) +
                           " MiB, el largo máximo de una línea de sesión");
            return;
        }
        // Lines waiting for another file than this one get their last chance.
        if (!b.pendientes.empty() && b.rutaPendientes != config.sesion)
            vuelcaPendientes(b, nullptr, kEsperaSesion, true);
        if (b.cuantasPendientes >= kPendientesMaximas || b.pendientes.size() + linea.size() > kBytesPendientesMaximos) {
            noGrabadas(b, funcion, 1,
                       "la sesión " + b.rutaPendientes + " sigue bloqueada por otro proceso y ya esperan " +
                           std::to_string(b.cuantasPendientes) + " llamadas");
            return;
        }
        b.pendientes += linea;
        b.rutaPendientes = config.sesion;
        ++b.cuantasPendientes;
        vuelcaPendientes(b, funcion, kEsperaSesion, false);
    } catch (...) {
        // Recording never changes what the call answered.
    }
}

}  // namespace

int32_t atiende(const char* funcion, const std::vector<Argumento>& argumentos, Clase clase, const Operacion& operacion,
                const std::vector<Salida>& salidas) {
    const auto inicio = std::chrono::steady_clock::now();
    const int64_t cuando = ahoraMs();
    Biblioteca& b = biblioteca();
    std::lock_guard<std::mutex> lock(b.mutex);
    std::vector<std::string> escritas;
    const int32_t retorno = sirve(b, funcion, argumentos, clase, operacion, salidas, escritas);
    if (clase != Clase::Libreria && clase != Clase::Estado)
        grabaEnSesion(b, funcion, argumentos, escritas, retorno, cuando, inicio);
    return retorno;
}

int32_t recarga() {
    const auto inicio = std::chrono::steady_clock::now();
    const int64_t cuando = ahoraMs();
    Biblioteca& b = biblioteca();
    std::lock_guard<std::mutex> lock(b.mutex);
    int32_t retorno = -1;
    try {
        b.configuracion = leeConfiguracion();
        cierraAlmacen(b);
        const Configuracion& config = *b.configuracion;
        if (!config.encontrada) return -4;
        retorno = 1;
        if (!config.emulador)
            retorno = sinEmulador(config.puerta);
        else if (config.fallas.apagada)
            retorno = -6;
        registra(config, [&] { return lineaDeLlamada("FiscalVE_ReloadINIFile", {}, retorno, nullptr, {}); });
    } catch (...) {
        return -1;
    }
    grabaEnSesion(b, "FiscalVE_ReloadINIFile", {}, {}, retorno, cuando, inicio);
    return retorno;
}

bool retornoExtendido() {
    return biblioteca().extendido;
}
void fijaRetornoExtendido(bool activo) {
    biblioteca().extendido = activo;
}
Estado ultimoEstado() {
    return biblioteca().ultimo;
}

}  // namespace emulador
