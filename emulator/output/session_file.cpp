#include "emulator/output/session_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/printer_texts.h"
#include "common/system/system.h"
#include "common/unique_fd.h"
#include "emulator/output/json_writer.h"
#include "emulator/output/output_files.h"

namespace emulador {
namespace {

// The version of the session format that these lines are written in.
constexpr int kVersionSesion = 1;

// A process stopped while it holds the lock must not stop the printer.
constexpr auto kEsperaCandado = std::chrono::seconds(10);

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

bool bloquea(int fd) {
    const auto limite = std::chrono::steady_clock::now() + kEsperaCandado;
    auto pausa = std::chrono::milliseconds(1);
    for (;;) {
        // A file system without locks: the call lock and O_APPEND still hold.
        if (sys::tryLock(fd, true) != sys::Lock::Busy) return true;
        if (std::chrono::steady_clock::now() >= limite) return false;
        std::this_thread::sleep_for(pausa);
        pausa = std::min(pausa * 2, std::chrono::milliseconds(16));
    }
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

bool agregaASesion(const std::string& ruta, std::string_view linea, std::string& error) {
    // Never blocks on a FIFO without a reader, nor writes to a device.
    const UniqueFd fd(sys::open(ruta, sys::kWrite | sys::kCreate | sys::kAppend | sys::kNoBlock, 0644));
    sys::Info st;
    if (!fd.valid() || !sys::status(fd.get(), st)) {
        error = "no se pudo abrir la sesión " + ruta + ": " + causaDeError(errno);
        return false;
    }
    if (!st.regular()) {
        error = "la sesión " + ruta + " no es un archivo regular";
        return false;
    }
    if (!bloquea(fd.get())) {
        error = "la sesión " + ruta + " está bloqueada por otro proceso";
        return false;
    }
    if (!sys::status(fd.get(), st) || !atomic_file::writeAll(fd.get(), linea)) {
        error = "no se pudo escribir la sesión " + ruta + ": " + causaDeError(errno);
        // Half a line would glue the next one to it: what got in goes again.
        if (!sys::truncate(fd.get(), st.size)) error += " (quedó una línea cortada)";
        return false;
    }
    return true;
}

}  // namespace emulador
