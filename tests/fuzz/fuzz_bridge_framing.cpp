// libFuzzer: the bridge's framing on any message body, as a Windows program
// that is not ours, or a garbled pipe, may send it. Beyond no crash, no
// undefined behaviour and no leak: a hello or an answer that decodes is
// those very bytes encoded again, and a call that decodes encodes to a
// message that decodes to the same call (its presence bytes read as yes or
// no), its length in front.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bridge/framing.h"

namespace {

[[noreturn]] void falla(const char* que) {
    std::fprintf(stderr, "fuzz_trama: %s\n", que);
    std::abort();
}

// The body of a message made by a codifica*, its length checked.
std::string_view cuerpoDe(const std::string& mensaje) {
    puente::Lector l(mensaje);
    if (l.u32() != mensaje.size() - 4) falla("a message's length is not its body's");
    return std::string_view(mensaje).substr(4);
}

bool igual(const puente::Peticion& a, const puente::Peticion& b) {
    if (a.indice != b.indice || a.argumentos.size() != b.argumentos.size()) return false;
    for (std::size_t i = 0; i < a.argumentos.size(); ++i) {
        const auto &x = a.argumentos[i], &y = b.argumentos[i];
        if (x.presente != y.presente || x.bytes != y.bytes || x.entero != y.entero) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t cuantos) {
    const std::string_view cuerpo(reinterpret_cast<const char*>(datos), cuantos);
    if (const auto s = puente::decodificaSaludo(cuerpo)) {
        const std::string m = puente::codificaSaludo(*s);
        if (cuerpoDe(m) != cuerpo) falla("a hello encodes otherwise");
    }
    if (const auto p = puente::decodificaPeticion(cuerpo)) {
        const std::string m = puente::codificaPeticion(*p);
        const auto otra = puente::decodificaPeticion(cuerpoDe(m));
        if (!otra || !igual(*p, *otra)) falla("a call encodes to another");
    }
    // An answer to the function its first two bytes name, as the Linux half reads one.
    puente::Lector l(cuerpo);
    const uint16_t indice = l.u16();
    if (const auto r = puente::decodificaRespuesta(cuerpo, indice)) {
        const std::string m = puente::codificaRespuesta(*r);
        if (cuerpoDe(m) != cuerpo) falla("an answer encodes otherwise");
    }
    return 0;
}
