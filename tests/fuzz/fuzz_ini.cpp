// libFuzzer: the INI layer on any FISCALVE32.ini, as another program or a
// person may leave it, and any section, key and value written into it.
// Beyond no crash, no undefined behaviour and no leak: the file's bytes
// decoded and encoded again are the same bytes; a key written reads back as
// the value a read gives (blanks around it and one pair of quotes gone, line
// ends as blanks) from the bytes written; and every other
// key reads as it did. Names and values are Windows-1252 bytes, as the
// console and the library give them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ini_codificacion.h"
#include "common/ini_file.h"

namespace {

[[noreturn]] void falla(const char* que, const std::string& detalle) {
    std::fprintf(stderr, "fuzz_ini: %s: %s\n", que, detalle.c_str());
    std::abort();
}

bool blanco(char c) {
    return c == ' ' || c == '\t';
}

// A name that a read can find again: a key or a section whose name starts
// or ends with a blank is read without it, and a line starting with ';' is
// a comment, on disk as under Windows.
bool legible(const std::string& nombre) {
    return nombre.empty() || (!blanco(nombre.front()) && !blanco(nombre.back()) && nombre.front() != ';');
}

std::string sinBlancos(const std::string& t) {
    std::size_t i = 0, f = t.size();
    while (i < f && blanco(t[i])) ++i;
    while (f > i && blanco(t[f - 1])) --f;
    return t.substr(i, f - i);
}

// What a read gives of a written value.
std::string comoSeLee(std::string valor) {
    for (char& c : valor)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    valor = sinBlancos(valor);
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        valor = valor.substr(1, valor.size() - 2);
    return valor;
}

// Two names a read takes for one: their blanks around gone, ASCII case aside.
bool mismoNombre(std::string a, std::string b) {
    a = sinBlancos(a);
    b = sinBlancos(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto bajo = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (bajo(a[i]) != bajo(b[i])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t cuantos) {
    FuzzedDataProvider entrada(datos, cuantos);
    // Names and value in Windows-1252, as the console and the library give them.
    const std::string seccion = entrada.ConsumeRandomLengthString(24);
    const std::string clave = entrada.ConsumeRandomLengthString(24);
    const std::string valor = entrada.ConsumeRandomLengthString(48);
    const std::string otraSeccion = entrada.ConsumeRandomLengthString(24);
    const std::string otraClave = entrada.ConsumeRandomLengthString(24);
    const std::string archivo = entrada.ConsumeRemainingBytesAsString();

    if (ini::codificar(ini::decodificar(archivo)) != archivo) falla("the bytes do not come back", archivo);
    if (!ini::nombreValido(seccion) || !ini::nombreValido(clave)) return 0;
    const std::string escrito = ini::conClaveEscrita(archivo, seccion, clave, valor);
    if (legible(seccion) && legible(clave) && ini::valorLeido(escrito, seccion, clave) != comoSeLee(valor))
        falla("a written key reads otherwise", escrito);
    if (!(mismoNombre(otraSeccion, seccion) && mismoNombre(otraClave, clave)) &&
        ini::valorLeido(escrito, otraSeccion, otraClave) != ini::valorLeido(archivo, otraSeccion, otraClave))
        falla("another key changed", escrito);
    return 0;
}
