/*
 * Builds the lines of the call log as strings; the caller writes them out. Each line starts with
 * the timestamp and process prefix from inicio, then the function name: a call line lists its
 * arguments, return code, optional status bytes and quoted answers, while error and reason lines
 * carry a UTF-8 message converted to Windows-1252.
 */
#include "emulator/output/call_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "common/cp1252.h"
#include "common/system/system.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

// Long texts are cut so that one call stays one readable line.
constexpr std::size_t kLargoLinea = 120;

// Local time to the millisecond and the process id in brackets, then a space before the function
// name.
std::string inicio() {
    const auto ahora = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(ahora);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ahora.time_since_epoch()).count() % 1000;
    const std::tm tm = sys::localTime(t);
    char texto[64];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d.%03d [%d] ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms),
                  static_cast<int>(sys::processId()));
    return texto;
}

std::string citado(std::string_view texto) {
    std::string resultado = "\"";
    // Only the first kLargoLinea bytes are shown; a longer text gets ... after the closing quote,
    // so the cut is visible.
    const bool cortado = texto.size() > kLargoLinea;
    for (const char ch : texto.substr(0, kLargoLinea)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            resultado += '\\';
            resultado += ch;
        } else if (!esImprimible(c)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            resultado += escape;
        } else {
            resultado += ch;
        }
    }
    resultado += cortado ? "\"..." : "\"";
    return resultado;
}

}  // namespace

std::string lineaDeLlamada(const char* funcion, const std::vector<Argumento>& argumentos, int32_t retorno,
                           const Estado* estado, const std::vector<std::string>& respuestas) {
    std::string linea = inicio() + funcion + "(";
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        if (i) linea += ", ";
        const Argumento& a = argumentos[i];
        switch (a.tipo) {
            case Argumento::Tipo::Texto:
                linea += a.texto ? citado(textoDe(a.texto)) : "NULL";
                break;
            case Argumento::Tipo::Entero:
                linea += std::to_string(a.entero);
                break;
            case Argumento::Tipo::Salida:
                // An output buffer shows only as &buffer; its contents are not part of the
                // argument list.
                linea += "&buffer";
                break;
        }
    }
    linea += ") = " + std::to_string(retorno);
    // Status bytes appear only when an estado is passed; each answer then follows after -> as a
    // quoted text, cut like any other.
    if (estado)
        linea += " ACK=" + std::to_string(estado->ack) + " ST1=" + std::to_string(estado->st1) +
                 " ST2=" + std::to_string(estado->st2) + " ST3=" + std::to_string(estado->st3);
    for (const std::string& respuesta : respuestas) linea += " -> " + citado(respuesta);
    return linea + "\n";
}

std::string lineaDeError(const char* funcion, std::string_view mensaje) {
    return inicio() + funcion + " ERROR: " + cp1252::fromUtf8(mensaje) + "\n";
}

std::string lineaDeMotivo(const char* funcion, std::string_view mensaje) {
    return inicio() + funcion + " MOTIVO: " + cp1252::fromUtf8(mensaje) + "\n";
}

}  // namespace emulador
