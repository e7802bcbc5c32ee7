// A stand-in for the printer's Windows library, built with MinGW for both
// widths from the list of the 83 functions: every call is appended to the
// file named by SUPLENTE_REGISTRO, with the exact bytes of its arguments, and
// answered from the table in the file named by SUPLENTE_TABLA, read afresh
// at every call. It writes to its standard output and error on every call,
// as a careless library might, so that the tests see that neither reaches
// the bridge's framing. The 32-bit build exports stdcall functions under
// their decorated names, the 64-bit one plain names.
//
// A record line: the function's name, then per argument a tab and T<hex> (a
// text), N (a null address), E<decimal> (an integer), B<hex> (a buffer up to
// its first zero byte) or S (a status slot).
// A table line: name (or * for every function), return code, status values
// "ack,st1,st2,st3" or "-", delay in milliseconds, then each buffer's bytes
// in hex, separated by tabs. The last line that fits wins. A return code
// "choque" makes the call write through a null address instead, as a
// crashing library does.
//
// As the printer's library chooses its printer by the FISCALVE32.ini it
// finds (beside the program, else in the system directory), the Windows
// builds with SUPLENTE_POR_INI set record into the file named by key
// Registro of section Suplente of that file, when it names one: two
// programs that share the wrong INI then record into one file. (Reading the INI at every call costs
// a millisecond under Wine, which the benchmark must not count.)
//
// Built for Linux too, as the benchmark's baseline: the same calls without
// the bridge. SUPLENTE_CALLADO set keeps it from printing.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "library/function_list.h"
#include "tests/bridge/hex_text.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#if defined(_WIN32) && defined(__i386__)
#define SUPLENTE_CONVENCION __stdcall
#else
#define SUPLENTE_CONVENCION
#endif
#if defined(_WIN32)
#define SUPLENTE_EXPORTADA __declspec(dllexport)
#else
#define SUPLENTE_EXPORTADA __attribute__((visibility("default")))
#endif

namespace {

// A Linux path as Windows code reaches it, through drive Z:.
std::string rutaWindows(const char* variable) {
    const char* v = std::getenv(variable);
    if (v == nullptr || *v == '\0') return {};
#if defined(_WIN32)
    if (v[0] == '/') return std::string("Z:") + v;
#endif
    return v;
}

// The record's file: with SUPLENTE_POR_INI the one that the INI the
// printer's library would read names, else SUPLENTE_REGISTRO.
std::string rutaRegistro() {
#if defined(_WIN32)
    if (std::getenv("SUPLENTE_POR_INI") == nullptr) return rutaWindows("SUPLENTE_REGISTRO");
    wchar_t ruta[MAX_PATH + 32];
    DWORD n = GetModuleFileNameW(nullptr, ruta, MAX_PATH);
    std::wstring ini;
    if (n > 0 && n < MAX_PATH) {
        ini.assign(ruta, n);
        ini = ini.substr(0, ini.find_last_of(L'\\') + 1) + L"FISCALVE32.ini";
    }
    if (ini.empty() || GetFileAttributesW(ini.c_str()) == INVALID_FILE_ATTRIBUTES) {
        n = GetSystemDirectoryW(ruta, MAX_PATH);
        ini = std::wstring(ruta, n < MAX_PATH ? n : 0) + L"\\FISCALVE32.ini";
    }
    wchar_t valor[1024] = L"";
    GetPrivateProfileStringW(L"Suplente", L"Registro", L"", valor, 1024, ini.c_str());
    if (valor[0] != L'\0') {
        char utf8[4096] = "";
        WideCharToMultiByte(CP_UTF8, 0, valor, -1, utf8, sizeof utf8, nullptr, nullptr);
        return utf8[0] == '/' ? std::string("Z:") + utf8 : std::string(utf8);
    }
#endif
    return rutaWindows("SUPLENTE_REGISTRO");
}

using hexadecimal::deHex;
using hexadecimal::hex;

std::vector<std::string> campos(const std::string& linea) {
    std::vector<std::string> r(1);
    for (char c : linea) {
        if (c == '\t')
            r.emplace_back();
        else if (c != '\r')
            r.back() += c;
    }
    return r;
}

struct Respuesta {
    bool choque = false;
    int32_t retorno = 1;
    bool conEstado = false;
    int32_t estado[4] = {6, 0, 0, 0};
    unsigned long demora = 0;
    std::vector<std::string> buffers;
};

Respuesta respuestaDe(const char* funcion) {
    Respuesta r;
    const std::string ruta = rutaWindows("SUPLENTE_TABLA");
    if (ruta.empty()) return r;
    FILE* f = std::fopen(ruta.c_str(), "rb");
    if (f == nullptr) return r;
    std::string texto;
    char trozo[4096];
    for (std::size_t n; (n = std::fread(trozo, 1, sizeof trozo, f)) > 0;) texto.append(trozo, n);
    std::fclose(f);
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        const std::vector<std::string> c = campos(texto.substr(inicio, fin - inicio));
        inicio = fin + 1;
        if (c.size() < 4 || (c[0] != "*" && c[0] != funcion)) continue;
        r = Respuesta{};
        r.choque = c[1] == "choque";
        r.retorno = static_cast<int32_t>(std::strtol(c[1].c_str(), nullptr, 10));
        if (c[2] != "-") {
            r.conEstado = true;
            std::sscanf(c[2].c_str(), "%d,%d,%d,%d", &r.estado[0], &r.estado[1], &r.estado[2], &r.estado[3]);
        }
        r.demora = std::strtoul(c[3].c_str(), nullptr, 10);
        for (std::size_t i = 4; i < c.size(); ++i) r.buffers.push_back(deHex(c[i]));
    }
    return r;
}

class Registro {
  public:
    explicit Registro(const char* funcion) : funcion_(funcion), linea_(funcion) {}

    void anota(const char* t) { linea_ += t == nullptr ? "\tN" : "\tT" + hex(t); }
    void anota(int32_t v) { linea_ += "\tE" + std::to_string(v); }
    void anota(char* b) {
        const std::size_t ancho = b == nullptr ? 0 : std::strlen(b);
        linea_ += "\tB" + hex(std::string_view(b, ancho));
        buffers_.push_back({b, ancho});
    }
    void anota(int32_t* p) {
        linea_ += "\tS";
        estados_.push_back(p);
    }

    int32_t fin() {
        if (std::getenv("SUPLENTE_CALLADO") == nullptr) {
            std::printf("suplente: %s\n", funcion_);
            std::fflush(stdout);
            std::fprintf(stderr, "suplente: %s\n", funcion_);
        }
        // Recorded before the answer, so that a test sees the call under way.
        const std::string ruta = rutaRegistro();
        if (!ruta.empty()) {
            if (FILE* f = std::fopen(ruta.c_str(), "ab")) {
                linea_ += '\n';
                std::fwrite(linea_.data(), 1, linea_.size(), f);
                std::fclose(f);
            }
        }
        const Respuesta r = respuestaDe(funcion_);
        if (r.demora > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.demora));
        if (r.choque) {
            int* volatile nulo = nullptr;
            *nulo = 1;
        }
        for (std::size_t i = 0; i < buffers_.size() && i < r.buffers.size(); ++i) {
            const auto& [destino, ancho] = buffers_[i];
            if (destino != nullptr) std::memcpy(destino, r.buffers[i].data(), std::min(r.buffers[i].size(), ancho));
        }
        for (std::size_t i = 0; i < estados_.size() && i < 4; ++i)
            if (estados_[i] != nullptr) *estados_[i] = r.estado[i];
        return r.retorno;
    }

  private:
    const char* funcion_;
    std::string linea_;
    std::vector<std::pair<char*, std::size_t>> buffers_;
    std::vector<int32_t*> estados_;
};

template <typename... A>
int32_t atiende(const char* funcion, A... argumentos) {
    Registro r(funcion);
    (r.anota(argumentos), ...);
    return r.fin();
}

}  // namespace

#define SUPLENTE(name, ...)                                                                                       \
    extern "C" SUPLENTE_EXPORTADA int32_t SUPLENTE_CONVENCION FiscalVE_##name(FISCALVE_PARAMETERS(__VA_ARGS__)) { \
        return atiende("FiscalVE_" #name __VA_OPT__(, FISCALVE_NAMES(__VA_ARGS__)));                              \
    }
FISCALVE_FUNCTIONS(SUPLENTE)
