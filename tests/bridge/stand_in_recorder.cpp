#include "tests/bridge/stand_in_recorder.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/bridge/hex_text.h"

namespace {

struct Suplente {
    FiscalVE32 original;  // the bridge's own functions
    Grabador grabador;
    std::string tabla;
    std::string registro;
    // Byte offset in the record file up to which lines have already been parsed into the recorder.
    std::streamoff leido = 0;
};

Suplente& suplente() {
    static Suplente s;
    return s;
}

using hexadecimal::deHex;
using hexadecimal::hex;

// The function's script as one line of the stand-in's table; what it consumes
// (a return code) is taken here, as the recording library takes it.
void antes(const char* funcion) {
    Suplente& s = suplente();
    Grabador& g = s.grabador;
    // Used when the function has no script: return code 1, the recorder's status, no delay, no
    // buffers.
    int32_t retorno = 1;
    std::array<int32_t, 4> estado = g.estado;
    long long demora = 0;
    std::string buffers;
    if (auto it = g.guiones.find(funcion); it != g.guiones.end()) {
        Guion& guion = it->second;
        if (guion.durante) guion.durante();
        demora = guion.demora.count();
        // Return codes are consumed one per call; once the queue is empty, later calls return 1.
        if (!guion.retornos.empty()) {
            retorno = guion.retornos.front();
            guion.retornos.pop_front();
        }
        if (guion.estado) estado = *guion.estado;
        for (const std::string& b : guion.buffers) buffers += "\t" + hex(b);
    }
    std::ofstream t(s.tabla, std::ios::binary | std::ios::trunc);
    t << funcion << '\t' << retorno << '\t' << estado[0] << ',' << estado[1] << ',' << estado[2] << ',' << estado[3]
      << '\t' << demora << buffers << '\n';
}

// The calls the stand-in recorded since the last look.
void despues() {
    Suplente& s = suplente();
    std::ifstream r(s.registro, std::ios::binary);
    // Skips lines parsed by earlier calls.
    r.seekg(s.leido);
    std::string linea;
    while (std::getline(r, linea)) {
        std::istringstream campos(linea);
        Llamada l;
        std::getline(campos, l.funcion, '\t');
        for (std::string c; std::getline(campos, c, '\t');) {
            const std::string resto = c.substr(1);
            switch (c[0]) {
                case 'T':
                    l.argumentos.push_back(texto(deHex(resto)));
                    break;
                case 'N':
                    l.argumentos.push_back(nulo());
                    break;
                case 'E':
                    l.argumentos.push_back(entero(static_cast<int32_t>(std::stol(resto))));
                    break;
                case 'B': {
                    const std::string bytes = deHex(resto);
                    l.argumentos.push_back({ArgumentoGrabado::Tipo::Buffer, bytes, 0, bytes.size()});
                    break;
                }
                default:
                    l.argumentos.push_back(estado());
            }
        }
        s.grabador.llamadas.push_back(std::move(l));
    }
    // Reading to the end leaves fail bits set, and with them tellg returns -1; clearing them first
    // lets it report the true position.
    r.clear();
    s.leido = r.tellg() < 0 ? std::filesystem::file_size(s.registro) : static_cast<std::streamoff>(r.tellg());
}

#define ENVOLTURA(name, ...)                                                     \
    int32_t envoltura_##name(FISCALVE_PARAMETERS(__VA_ARGS__)) {                 \
        antes("FiscalVE_" #name);                                                \
        const int32_t r = suplente().original.name(FISCALVE_NAMES(__VA_ARGS__)); \
        despues();                                                               \
        return r;                                                                \
    }
FISCALVE_FUNCTIONS(ENVOLTURA)
#undef ENVOLTURA

}  // namespace

CargaLibreria cargarLibreriaDePrueba(const char* grabacion) {
    const char* dll = std::getenv("CONSOLA_PRUEBA_SUPLENTE");
    if (dll == nullptr || *dll == '\0') return cargarLibreria(grabacion);
    Suplente& s = suplente();
    // mkdtemp overwrites the trailing XXXXXX in place.
    std::string plantilla = (std::filesystem::temp_directory_path() / "consola-suplente-XXXXXX").string();
    if (::mkdtemp(plantilla.data()) == nullptr) throw std::runtime_error("mkdtemp");
    s.tabla = plantilla + "/tabla.txt";
    s.registro = plantilla + "/registro.txt";
    std::ofstream(s.registro, std::ios::binary).flush();
    std::ofstream(s.tabla, std::ios::binary).flush();
    // Read by the stand-in, which the bridge starts with this environment.
    ::setenv("SUPLENTE_TABLA", s.tabla.c_str(), 1);
    ::setenv("SUPLENTE_REGISTRO", s.registro.c_str(), 1);
    CargaLibreria carga = cargarLibreria(dll);
    // On failure nothing is wrapped and the original table stays unset.
    if (!carga.api) return carga;
    s.original = *carga.api;
#define ENVUELVE(name, ...) carga.api->name = &envoltura_##name;
    FISCALVE_FUNCTIONS(ENVUELVE)
#undef ENVUELVE
    return carga;
}

Grabador* grabadorDePrueba(const CargaLibreria& carga) {
    const char* dll = std::getenv("CONSOLA_PRUEBA_SUPLENTE");
    if (dll == nullptr || *dll == '\0') return grabadorDe(carga.api->handle);
    return &suplente().grabador;
}
