// Seeds for the fuzzers, made at build time, so that they follow what they
// come from:
//   fuzz_seeds trama DIR          for every function of the framing's list,
//                                 its call with every argument present and
//                                 its answer, and a hello of each kind;
//   fuzz_seeds sesion DIR FILE... every line of the tests' session files a
//                                 seed of its own (a whole day is slow to
//                                 fuzz), and a few lines together.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bridge/framing.h"

namespace {

void escribir(const std::string& dir, const std::string& nombre, const std::string& bytes) {
    std::ofstream(dir + "/" + nombre, std::ios::binary) << bytes;
}

// The bodies alone: the fuzzer is given what follows a message's length.
void trama(const std::string& dir) {
    for (uint16_t i = 0; i < puente::kCuantasFunciones; ++i) {
        const puente::FuncionTrama& f = puente::kFunciones[i];
        puente::Peticion p{i, {}};
        puente::Respuesta r{i, 1, {}, {6, 0, 0, 0}};
        for (std::size_t k = 0; k < f.cuantos; ++k) {
            puente::ArgumentoTrama a;
            switch (f.parametros[k].clase) {
                case puente::Clase::Texto:
                    a.bytes = "Caf\xe9 1,00";
                    break;
                case puente::Clase::Entero:
                    a.entero = 2;
                    break;
                case puente::Clase::Buffer:
                    a.bytes = std::string(static_cast<std::size_t>(f.parametros[k].ancho) + 1, ' ');
                    r.buffers.push_back(std::string(static_cast<std::size_t>(f.parametros[k].ancho), '0') + '\0');
                    break;
                case puente::Clase::Estado:
                    break;
            }
            p.argumentos.push_back(a);
        }
        escribir(dir, "llamada-" + std::to_string(i), puente::codificaPeticion(p).substr(4));
        escribir(dir, "respuesta-" + std::to_string(i), puente::codificaRespuesta(r).substr(4));
    }
    puente::Saludo s;
    s.bits = 64;
    escribir(dir, "saludo", puente::codificaSaludo(s).substr(4));
    s.errorCarga = 126;
    s.ausentes = {0, 5, 82};
    escribir(dir, "saludo-sin-dll", puente::codificaSaludo(s).substr(4));
}

void sesion(const std::string& dir, const std::vector<std::string>& archivos) {
    for (const std::string& archivo : archivos) {
        std::ifstream f(archivo, std::ios::binary);
        const std::string nombre = archivo.substr(archivo.find_last_of('/') + 1);
        std::string linea, tres;
        for (int n = 1; std::getline(f, linea); ++n) {
            escribir(dir, nombre + "-" + std::to_string(n), linea + '\n');
            tres += linea + '\n';
            if (n % 3 == 0) {
                escribir(dir, nombre + "-hasta-" + std::to_string(n), tres);
                tres.clear();
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string que = argv[1], dir = argv[2];
    if (que == "trama") {
        trama(dir);
        return 0;
    }
    if (que == "sesion") {
        sesion(dir, std::vector<std::string>(argv + 3, argv + argc));
        return 0;
    }
    return 2;
}
