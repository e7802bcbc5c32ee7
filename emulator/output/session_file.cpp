#include "emulator/output/session_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <thread>

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/printer_texts.h"
#include "common/session_line.h"
#include "common/system/system.h"
#include "common/unique_fd.h"
#include "emulator/output/json_writer.h"
#include "emulator/output/output_files.h"

namespace emulador {
namespace {

// The version of the session format that these lines are written in.
constexpr int kVersionSesion = 1;

std::string hex(std::string_view bytes) {
    static const char kDigitos[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        texto += kDigitos[c >> 4];
        texto += kDigitos[c & 0xF];
    }
    return texto;
}

// A text byte-exact: its bytes in hex, and their reading for people.
void texto(JsonWriter& j, std::string_view bytes, std::string_view lectura) {
    j.beginObject().key("texto").string(cp1252::toUtf8(lectura)).key("hex").string(hex(bytes)).endObject();
}

std::string momentoUtc(int64_t ms) {
    const std::time_t segundos = static_cast<std::time_t>(ms / 1000);
    const std::tm tm = sys::utcTime(segundos);
    char texto[96];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
    return texto;
}

enum class Candado { Tomado, SinCandados, Ocupado };

Candado bloquea(int fd, std::chrono::milliseconds espera) {
    const auto limite = std::chrono::steady_clock::now() + espera;
    for (;;) {
        const sys::Lock lock = sys::tryLock(fd, true);
        if (lock == sys::Lock::Taken) return Candado::Tomado;
        // A file system without locks: the call lock and O_APPEND still hold.
        if (lock == sys::Lock::Unsupported) return Candado::SinCandados;
        if (std::chrono::steady_clock::now() >= limite) return Candado::Ocupado;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Where the line that the file ends with starts, when that line was cut
// short by its writer's death: it has no line feed and starts as a record
// does. Nothing for a whole last line, and nothing for a tail that is not a
// record's (a file that is not a session is never cut); looked for from the
// end, no further back than the longest line a session may hold.
std::optional<int64_t> comienzoDeLineaCortada(int fd, int64_t tamano) {
    char ultimo = '\n';
    if (tamano == 0 || sys::readAt(fd, &ultimo, 1, tamano - 1) != 1 || ultimo == '\n') return std::nullopt;
    const int64_t limite = tamano > static_cast<int64_t>(kLineaSesionMaxima) + 1
                               ? tamano - static_cast<int64_t>(kLineaSesionMaxima) - 1
                               : 0;
    char bloque[4096];
    std::optional<int64_t> comienzo;
    for (int64_t fin = tamano; fin > limite && !comienzo;) {
        const int64_t inicio = std::max(limite, fin - static_cast<int64_t>(sizeof bloque));
        const auto largo = static_cast<std::size_t>(fin - inicio);
        if (sys::readAt(fd, bloque, largo, inicio) != static_cast<int64_t>(largo)) return std::nullopt;
        for (std::size_t i = largo; i > 0 && !comienzo; --i)
            if (bloque[i - 1] == '\n') comienzo = inicio + static_cast<int64_t>(i);
        fin = inicio;
    }
    if (!comienzo && limite == 0) comienzo = 0;
    char inicioDeLinea[2] = {};
    if (!comienzo || sys::readAt(fd, inicioDeLinea, 2, *comienzo) != 2 || inicioDeLinea[0] != '{' ||
        inicioDeLinea[1] != '"')
        return std::nullopt;
    return comienzo;
}

std::atomic<bool> avisado{false};

// The console's notice channel: "<process>:<descriptor>" of a pipe it reads,
// honoured only in that process, since a descriptor number means nothing in
// another.
int canalDeAvisos() {
    const char* canal = std::getenv("FISCALVE32_AVISOS");
    if (canal == nullptr) return -1;
    long proceso = 0, descriptor = -1;
    if (std::sscanf(canal, "%ld:%ld", &proceso, &descriptor) != 2 || proceso != sys::processId() || descriptor < 0)
        return -1;
    // Best effort, never blocking: a full pipe loses the notice, not the call.
    if (!sys::isNonBlockingPipe(static_cast<int>(descriptor))) return -1;
    return static_cast<int>(descriptor);
}

}  // namespace

std::string lineaDeSesion(const LlamadaServida& l) {
    using C = ArgumentoServido::Clase;
    JsonWriter j;
    j.beginObject();
    j.key("v").number(kVersionSesion);
    j.key("cuando").string(momentoUtc(l.cuandoMs));
    j.key("origen").string("biblioteca");
    j.key("nodo").null();
    j.key("funcion").string(l.funcion);
    j.key("ranuras").beginArray().endArray();
    j.key("argumentos").beginArray();
    for (const ArgumentoServido& a : l.argumentos) {
        j.beginObject();
        switch (a.clase) {
            case C::Texto:
                j.key("clase").string("texto").key("valor");
                texto(j, a.bytes, a.bytes);
                break;
            case C::Nulo:
                j.key("clase").string("nulo");
                break;
            case C::Entero:
                j.key("clase").string("entero").key("valor").number(a.entero);
                break;
            case C::Buffer:
                j.key("clase").string("buffer").key("ancho").number(static_cast<int64_t>(a.ancho));
                break;
            case C::Estado:
                j.key("clase").string("estado");
                break;
        }
        j.endObject();
    }
    j.endArray();
    j.key("retorno").number(l.retorno);
    const char* mensaje = l.retorno == 1 ? nullptr : textos::retorno(l.retorno);
    mensaje ? j.key("mensaje").string(mensaje) : j.key("mensaje").null();
    j.key("retornoEstado").null();
    if (l.estado) {
        j.key("estado").beginObject();
        j.key("ack").number(l.estado->ack).key("st1").number(l.estado->st1);
        j.key("st2").number(l.estado->st2).key("st3").number(l.estado->st3);
        j.endObject();
    } else {
        j.key("estado").null();
    }
    j.key("respuestas").beginArray();
    // What the console shows of an answer: up to its first zero byte.
    for (const std::string& r : l.respuestas) texto(j, r, std::string_view(r).substr(0, r.find('\0')));
    j.endArray();
    j.key("duracionUs").number(l.duracionUs);
    j.endObject();
    return j.text() + "\n";
}

Agregado agregaASesion(const std::string& ruta, std::string_view lineas, std::chrono::milliseconds espera,
                       std::string& error) {
    // Looked at before it is opened: a device may act on being opened, and a
    // link could make the printer append to any file its user may write.
    sys::Info st;
    if (sys::linkStatus(ruta, st) && !st.regular()) {
        error =
            "la sesión " + ruta +
            (st.link() ? " es un enlace simbólico; se graba solo en un archivo regular" : " no es un archivo regular");
        return Agregado::Fallo;
    }
    // kNoBlock: a FIFO swapped in meanwhile never blocks the call. Read
    // too: a cut tail is found by reading the file's end.
    const UniqueFd fd(
        sys::open(ruta, sys::kReadWrite | sys::kCreate | sys::kAppend | sys::kNoFollow | sys::kNoBlock, 0644));
    if (!fd.valid() || !sys::status(fd.get(), st)) {
        error = "no se pudo abrir la sesión " + ruta + ": " +
                (errno == ELOOP ? std::string("es un enlace simbólico") : causaDeError(errno));
        return Agregado::Fallo;
    }
    if (!st.regular()) {
        error = "la sesión " + ruta + " no es un archivo regular";
        return Agregado::Fallo;
    }
    const Candado candado = bloquea(fd.get(), espera);
    if (candado == Candado::Ocupado) {
        error = "la sesión " + ruta + " está bloqueada por otro proceso";
        return Agregado::Ocupado;
    }
    if (!sys::status(fd.get(), st)) {
        error = "no se pudo leer la sesión " + ruta + ": " + causaDeError(errno);
        return Agregado::Fallo;
    }
    // A writer killed mid-line left a cut head: cut back to the last whole
    // line, so that this line starts a line of its own. Only under the lock:
    // without it, the tail may be another writer's line still being written.
    int64_t tamano = st.size;
    if (candado == Candado::Tomado) {
        const std::optional<int64_t> cortada = comienzoDeLineaCortada(fd.get(), tamano);
        if (cortada && sys::truncate(fd.get(), *cortada)) tamano = *cortada;
    }
    if (!atomic_file::writeAll(fd.get(), lineas)) {
        error = "no se pudo escribir la sesión " + ruta + ": " + causaDeError(errno);
        // Half a line would glue the next one to it: what got in goes again.
        if (!sys::truncate(fd.get(), tamano)) error += " (quedó una línea cortada)";
        return Agregado::Fallo;
    }
    return Agregado::Escrito;
}

void avisaFalloDeGrabacion(std::string_view texto) {
    if (avisado.exchange(true)) return;
    const std::string linea = "FiscalVE32: " + std::string(texto) + "\n";
    // Best effort: a closed stderr loses the notice, not the call.
    (void)sys::write(2, linea.data(), linea.size());
    if (const int canal = canalDeAvisos(); canal >= 0) (void)sys::write(canal, linea.data(), linea.size());
}

void olvidaAvisos() {
    avisado = false;
}

}  // namespace emulador
