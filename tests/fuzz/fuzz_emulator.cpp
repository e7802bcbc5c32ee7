// A seeded random driver over the printer library's C interface: every one of
// the 83 functions, its arguments made after the signature list, called with
// null, empty, sample, huge, control-character and non-Windows-1252 texts,
// edge integers, and buffers exactly as wide as the list gives them, with
// guard bytes after each. Built against a copy
// of the emulator compiled with AddressSanitizer and UndefinedBehaviorSanitizer,
// which abort on the first fault; the driver itself checks that no answer
// runs past its buffer or lacks its zero byte.
//
//   fuzz_emulator <library> <seconds> [seed]
#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "console/core/catalogue/clock_defaults.h"
#include "console/core/catalogue/command_table.h"
#include "library/binding.h"
#include "library/signatures.h"

namespace {

constexpr std::size_t kGuarda = 16;
constexpr char kByteGuarda = '\x5A';

std::mt19937_64 azar;

std::size_t uno(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(azar);
}

// A buffer of n+1 blanks and its zero, followed by guard bytes.
struct BufferVigilado {
    std::string bytes;
    std::size_t ancho;
    explicit BufferVigilado(std::size_t n) : bytes(n + 1, ' '), ancho(n + 1) {
        bytes += '\0';
        bytes.append(kGuarda, kByteGuarda);
    }
    char* data() { return bytes.data(); }
    // The library may write the n+1 bytes; the zero after them is the
    // caller's and must stay, as must the guard bytes.
    bool intacto() const {
        if (bytes[ancho] != '\0') return false;
        for (std::size_t i = ancho + 1; i < bytes.size(); ++i)
            if (bytes[i] != kByteGuarda) return false;
        return bytes.find('\0') <= ancho;  // zero-terminated within its width
    }
};

const char* const kMuestras[] = {
    "0",
    "1",
    "2",
    "-1",
    "01",
    "001",
    "000001",
    "0001",
    "0005",
    "12,00",
    "1,00",
    "10,00",
    "05,00",
    "00,00",
    "99,99",
    "999999999999,99",
    "1,5",
    "9999,999",
    "FF",
    "II",
    "NN",
    "T1",
    "T01",
    "I",
    "F",
    "%",
    "$",
    "A",
    "D",
    "Efectivo",
    "Tarjeta",
    "EFECTIVO",
    "Producto de Prueba",
    "Teléfono",
    "01/01/2024",
    "31/12/2099",
    "010124",
    "311299",
    "00:00:00",
    "23:59:59",
    "1FC1300001",
    "C:\\rolloauditoria.mfd",
    "rollo.mfd",
    "rollo.txt",
    "EAN13",
    "123456789012",
    "Gracias, vuelve siempre!",
    "abc",
    " ",
    "\t",
    "9999999999999999999999",
};

// One text argument: null, empty, a sample, the console's default, or bytes
// of any kind and length.
std::string porDefecto(const Ranura* ranura) {
    static const RelojConsola reloj;
    return ranura != nullptr ? cp1252::fromUtf8(textoPorDefecto(*ranura, reloj).toStdString()) : "1";
}

std::string texto(const Ranura* ranura, bool& nulo) {
    nulo = false;
    switch (uno(10)) {
        case 0:
            nulo = true;
            return {};
        case 1:
            return {};
        case 2:
        case 3:
            return cp1252::fromUtf8(kMuestras[uno(std::size(kMuestras))]);
        case 4:
        case 5:
            return porDefecto(ranura);
        case 6:
            return std::string(uno(2) ? 70000 : 700, "A9 ,"[uno(4)]);
        case 7: {
            std::string s(uno(300), ' ');
            for (auto& c : s) c = static_cast<char>(1 + uno(255));
            return s;
        }
        case 8:
            return "\xF0\x9F\x98\x80 日本 \xC3\xA9\r\n\x1B[0m";  // UTF-8 and escapes, not Windows-1252
        default:
            return std::to_string(static_cast<int64_t>(azar()) % 100000);
    }
}

int32_t entero() {
    static const int32_t kBordes[] = {0, 1, 2, 3, -1, 5, 100, 255, 256, INT32_MAX, INT32_MIN, 99999};
    return uno(3) ? kBordes[uno(std::size(kBordes))] : static_cast<int32_t>(azar());
}

void escribirIni(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "fiscalve32");
    std::filesystem::create_directories(dir / "impresora");
    std::ofstream(dir / "fiscalve32" / "FISCALVE32.ini")
        << "[Sistema]\nPuerta=COM1\nPath=" << (dir / "impresora").string() << "\nPais=Venezuela\nLog=1\nEmulMFD=1\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s <librería> <segundos> [semilla]\n", argv[0]);
        return 2;
    }
    const double segundos = std::atof(argv[2]);
    const uint64_t semilla = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : std::random_device{}();
    azar.seed(semilla);

    char plantilla[] = "/tmp/fuzz-fiscal-XXXXXX";
    if (mkdtemp(plantilla) == nullptr) return 2;
    const std::filesystem::path dir = plantilla;
    setenv("XDG_CONFIG_HOME", plantilla, 1);
    unsetenv("WINDIR");
    escribirIni(dir);

    const CargaLibreria carga = cargarLibreria(argv[1]);
    if (!carga.api) {
        std::fprintf(stderr, "%s\n", carga.error.c_str());
        return 2;
    }
    const FiscalVE32& api = *carga.api;
    std::printf("semilla %llu, %g s\n", static_cast<unsigned long long>(semilla), segundos);
    std::fflush(stdout);

    // Each function's row, when it has one, for the console's sample values.
    std::vector<const Entrada*> filaDe(std::size(firmas::kFirmas), nullptr);
    for (const auto& e : comandos())
        if (const firmas::Firma* f = firmas::buscar(e.funcion))
            filaDe[static_cast<std::size_t>(firmas::funcionDe(*f))] = &e;

    const auto fin = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
    long llamadas = 0, respondidas = 0, aceptadas = 0, rechazadas = 0;
    int fallas = 0;
    while (std::chrono::steady_clock::now() < fin) {
        const auto funcion = static_cast<firmas::Funcion>(uno(std::size(firmas::kFirmas)));
        // Rereading the configuration is slow and changes nothing here.
        if (funcion == firmas::Funcion::ReloadINIFile && uno(10) != 0) continue;
        ++llamadas;
        const firmas::Firma& firma = firmas::de(funcion);
        const auto parametros = firma.parametros();
        const Entrada* fila = filaDe[static_cast<std::size_t>(funcion)];

        // The slot behind each parameter in the function's row, 0 for none.
        std::vector<int> ranuraDe;
        if (fila != nullptr)
            for (const auto& a : fila->argumentos) {
                const bool deRanura = a.tipo == Tipo::Texto || a.tipo == Tipo::Entero;
                ranuraDe.insert(ranuraDe.end(), a.tipo == Tipo::Estado ? 4 : 1, deRanura ? a.valor : 0);
            }
        ranuraDe.resize(parametros.size(), 0);

        int32_t estado[4] = {0, 0, 0, 0};
        std::vector<std::string> textos(parametros.size());
        std::vector<BufferVigilado> buffers;
        buffers.reserve(parametros.size());
        // Half the calls take the console's samples with at most one argument
        // changed, so that receipts open and sell and the deeper states are
        // reached; the rest take anything.
        const bool muestras = uno(2) == 0;
        const std::size_t cambiado = uno(parametros.size() + 1);
        std::vector<Valor> valores;
        std::size_t estados = 0;
        for (std::size_t i = 0; i < parametros.size(); ++i) {
            const auto slot = static_cast<std::size_t>(ranuraDe[i]);
            const Ranura* ranura =
                fila != nullptr && slot >= 1 && slot <= fila->ranuras.size() ? &fila->ranuras[slot - 1] : nullptr;
            const bool muestra = muestras && i != cambiado;
            switch (parametros[i].tipo) {
                case Tipo::Texto: {
                    bool nulo = false;
                    textos[i] = muestra ? porDefecto(ranura) : texto(ranura, nulo);
                    valores.emplace_back(nulo ? nullptr : textos[i].c_str());
                    break;
                }
                case Tipo::Entero:
                    valores.emplace_back(muestra ? static_cast<int32_t>(std::atoi(porDefecto(ranura).c_str()))
                                                 : entero());
                    break;
                case Tipo::Buffer:
                    buffers.emplace_back(static_cast<std::size_t>(parametros[i].ancho));
                    valores.emplace_back(buffers.back().data());
                    break;
                case Tipo::Estado:
                    valores.emplace_back(&estado[estados++]);
                    break;
            }
        }
        const int32_t r = invocadorDe(funcion)(api, valores);
        ++(r == 1 ? respondidas : rechazadas);
        if (r == 1 && api.RetornoImpresoraMFD(&estado[0], &estado[1], &estado[2], &estado[3]) == 1 && estado[0] == 6)
            ++aceptadas;
        for (const auto& v : buffers)
            if (!v.intacto()) ++fallas, std::fprintf(stderr, "%s: buffer desbordado o sin cero\n", firma.nombre);
        if (fallas > 0) break;
    }
    std::printf("%ld llamadas: %ld respondidas por la impresora (%ld con ACK), %ld rechazadas antes; %d fallas\n",
                llamadas, respondidas, aceptadas, rechazadas, fallas);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return fallas == 0 ? 0 : 1;
}
