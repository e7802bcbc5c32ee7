// The Windows half of the bridge: a console program that Wine starts for the
// Linux library (bridge/linux), loads the printer's Windows library it is
// given and serves its calls one at a time over standard input and output
// (bridge/framing.h). It lives as long as the pipe: the end of the input ends
// it, and anything the DLL does to it (a crash, an endless call) is seen and
// handled on the Linux side. It takes its arguments as UTF-16 (wmain), so
// that the DLL's path may hold any character its file system does.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/framing.h"

namespace {

// The print of the framing, kept whole in the image so that a program of
// either width can be checked against the Linux half without running it.
__attribute__((used)) const std::array<char, 40> kMarcaEnImagen = puente::kMarcaHuella;

bool leeTodo(HANDLE h, char* destino, DWORD n) {
    while (n > 0) {
        DWORD leidos = 0;
        if (!ReadFile(h, destino, n, &leidos, nullptr) || leidos == 0) return false;
        destino += leidos;
        n -= leidos;
    }
    return true;
}

bool escribeTodo(HANDLE h, const std::string& bytes) {
    const char* origen = bytes.data();
    auto n = static_cast<DWORD>(bytes.size());
    while (n > 0) {
        DWORD escritos = 0;
        if (!WriteFile(h, origen, n, &escritos, nullptr) || escritos == 0) return false;
        origen += escritos;
        n -= escritos;
    }
    return true;
}

bool leeMensaje(HANDLE h, std::string& cuerpo) {
    unsigned char largo[4];
    if (!leeTodo(h, reinterpret_cast<char*>(largo), 4)) return false;
    const std::optional<uint32_t> n = puente::largoDeMensaje(largo);
    if (!n) return false;
    cuerpo.resize(*n);
    return *n == 0 || leeTodo(h, cuerpo.data(), static_cast<DWORD>(*n));
}

// The exit status of a process that a fault in the DLL ended.
constexpr UINT kSalidaPorFallo = 6;

// A fault that nothing handles would have Wine start its debugger, which on
// a display waits in a dialog for a click while the caller waits for its
// limit (the error mode does not stop it under Wine). This process ends at
// once instead, with a line in the bridge's log; the Linux half sees the
// pipe close and answers -6. Nothing here takes the heap or a lock: the
// fault may have left either broken.
LONG WINAPI terminaPorFallo(EXCEPTION_POINTERS* fallo) {
    char linea[] = "fiscalve-puente: fallo 0x00000000 en la librería, en 0x0000000000000000\n";
    auto hex = [](char* destino, uint64_t v, int digitos) {
        for (int i = digitos - 1; i >= 0; --i, v >>= 4) destino[i] = "0123456789abcdef"[v & 0xF];
    };
    if (fallo != nullptr && fallo->ExceptionRecord != nullptr) {
        // The code after the first "0x", the address after the last.
        hex(std::strstr(linea, "0x") + 2, fallo->ExceptionRecord->ExceptionCode, 8);
        hex(std::strrchr(linea, 'x') + 1, reinterpret_cast<uintptr_t>(fallo->ExceptionRecord->ExceptionAddress), 16);
    }
    DWORD escritos = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), linea, static_cast<DWORD>(std::strlen(linea)), &escritos, nullptr);
    TerminateProcess(GetCurrentProcess(), kSalidaPorFallo);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Every parameter of the list is 32 bits wide on i386 (pointers and int32),
// and the export may be stdcall (it pops its arguments) or cdecl (it leaves
// them): the stack pointer is put back from a callee-saved register after
// the call, so that either works. On x86-64 there is one convention.
#if defined(__i386__)
__attribute__((noinline)) int32_t llama(void* funcion, const uintptr_t* argumentos, std::size_t cuantos) {
    int32_t retorno;
    const uintptr_t* fin = argumentos + cuantos;
    asm volatile(
        "movl %%esp, %%edi\n\t"
        "1:\n\t"
        "cmpl %[inicio], %[fin]\n\t"
        "je 2f\n\t"
        "subl $4, %[fin]\n\t"
        "pushl (%[fin])\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "call *%[funcion]\n\t"
        "movl %%edi, %%esp\n\t"
        : "=a"(retorno), [fin] "+r"(fin)
        : [funcion] "b"(funcion), [inicio] "S"(argumentos)
        : "ecx", "edx", "edi", "memory", "cc");
    return retorno;
}
#else
int32_t llama(void* f, const uintptr_t* a, std::size_t cuantos) {
    using U = uintptr_t;
    switch (cuantos) {
        case 0:
            return reinterpret_cast<int32_t (*)()>(f)();
        case 1:
            return reinterpret_cast<int32_t (*)(U)>(f)(a[0]);
        case 2:
            return reinterpret_cast<int32_t (*)(U, U)>(f)(a[0], a[1]);
        case 3:
            return reinterpret_cast<int32_t (*)(U, U, U)>(f)(a[0], a[1], a[2]);
        case 4:
            return reinterpret_cast<int32_t (*)(U, U, U, U)>(f)(a[0], a[1], a[2], a[3]);
        case 5:
            return reinterpret_cast<int32_t (*)(U, U, U, U, U)>(f)(a[0], a[1], a[2], a[3], a[4]);
        case 6:
            return reinterpret_cast<int32_t (*)(U, U, U, U, U, U)>(f)(a[0], a[1], a[2], a[3], a[4], a[5]);
        case 7:
            return reinterpret_cast<int32_t (*)(U, U, U, U, U, U, U)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case 8:
            return reinterpret_cast<int32_t (*)(U, U, U, U, U, U, U, U)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                            a[7]);
        case 9:
            return reinterpret_cast<int32_t (*)(U, U, U, U, U, U, U, U, U)>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6],
                                                                               a[7], a[8]);
        default:
            return reinterpret_cast<int32_t (*)(U, U, U, U, U, U, U, U, U, U)>(f)(a[0], a[1], a[2], a[3], a[4], a[5],
                                                                                  a[6], a[7], a[8], a[9]);
    }
}
#endif

// The export by its plain name, else by the decorated names a stdcall export
// of a 32-bit DLL may carry.
void* busca(HMODULE dll, const puente::FuncionTrama& f) {
    if (FARPROC p = GetProcAddress(dll, f.nombre)) return reinterpret_cast<void*>(p);
    char nombre[128];
    for (const char* forma : {"_%s@%u", "%s@%u"}) {
        std::snprintf(nombre, sizeof nombre, forma, f.nombre, static_cast<unsigned>(4 * f.cuantos));
        if (FARPROC p = GetProcAddress(dll, nombre)) return reinterpret_cast<void*>(p);
    }
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // The framing keeps the process's own standard input and output; the
    // DLL, and anything in this process, gets standard error in place of
    // the output and an empty input, so that no stray byte reaches the pipe.
    const HANDLE proceso = GetCurrentProcess();
    HANDLE entrada = nullptr;
    HANDLE salida = nullptr;
    if (!DuplicateHandle(proceso, GetStdHandle(STD_INPUT_HANDLE), proceso, &entrada, 0, FALSE, DUPLICATE_SAME_ACCESS) ||
        !DuplicateHandle(proceso, GetStdHandle(STD_OUTPUT_HANDLE), proceso, &salida, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        std::fprintf(stderr, "fiscalve-puente: sin entrada o salida estándar\n");
        return 2;
    }
    std::fflush(stdout);
    _dup2(_fileno(stderr), _fileno(stdout));
    const int nulo = _open("NUL", _O_RDONLY);
    if (nulo >= 0) _dup2(nulo, _fileno(stdin));
    SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
    SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdin))));
    // A fault in the DLL ends this process quietly: the Linux half sees the
    // pipe close and answers for it; no dialog waits for a click. The DLL
    // may set a filter of its own when it loads or at any call: this one is
    // put back after it loads and before every call.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(terminaPorFallo);

    puente::Saludo saludo;
    saludo.bits = sizeof(void*) * 8;
    std::vector<void*> funciones(puente::kCuantasFunciones, nullptr);
    HMODULE dll = argc > 1 ? LoadLibraryW(argv[1]) : nullptr;
    if (dll == nullptr) {
        saludo.errorCarga = argc > 1 ? GetLastError() : ERROR_INVALID_PARAMETER;
        if (saludo.errorCarga == 0) saludo.errorCarga = ERROR_MOD_NOT_FOUND;
    } else {
        SetUnhandledExceptionFilter(terminaPorFallo);
        for (std::size_t i = 0; i < puente::kCuantasFunciones; ++i) {
            funciones[i] = busca(dll, puente::kFunciones[i]);
            if (funciones[i] == nullptr) saludo.ausentes.push_back(static_cast<uint16_t>(i));
        }
    }
    if (!escribeTodo(salida, puente::codificaSaludo(saludo)) || dll == nullptr) return saludo.errorCarga ? 3 : 0;

    std::string cuerpo;
    while (leeMensaje(entrada, cuerpo)) {
        const std::optional<puente::Peticion> peticion = puente::decodificaPeticion(cuerpo);
        if (!peticion) {
            std::fprintf(stderr, "fiscalve-puente: mensaje mal formado (%u bytes)\n",
                         static_cast<unsigned>(cuerpo.size()));
            return 4;
        }
        const puente::FuncionTrama& f = puente::kFunciones[peticion->indice];
        std::vector<std::string> textos(f.cuantos);
        std::vector<std::string> buffers(f.cuantos);
        std::vector<int32_t> estados(f.cuantos, 0);
        uintptr_t argumentos[puente::kMaxParametros] = {};
        for (std::size_t i = 0; i < f.cuantos; ++i) {
            const puente::ArgumentoTrama& a = peticion->argumentos[i];
            switch (f.parametros[i].clase) {
                case puente::Clase::Texto:
                    textos[i] = a.bytes;
                    argumentos[i] = a.presente ? reinterpret_cast<uintptr_t>(textos[i].c_str()) : 0;
                    break;
                case puente::Clase::Entero:
                    argumentos[i] = static_cast<uintptr_t>(static_cast<uint32_t>(a.entero));
                    break;
                case puente::Clase::Buffer:
                    // The caller's n+1 bytes, and the zero byte after them that
                    // the caller's buffer has too.
                    buffers[i] = a.bytes;
                    argumentos[i] = a.presente ? reinterpret_cast<uintptr_t>(buffers[i].data()) : 0;
                    break;
                case puente::Clase::Estado:
                    estados[i] = a.entero;
                    argumentos[i] = a.presente ? reinterpret_cast<uintptr_t>(&estados[i]) : 0;
                    break;
            }
        }
        puente::Respuesta respuesta;
        respuesta.indice = peticion->indice;
        SetUnhandledExceptionFilter(terminaPorFallo);
        respuesta.retorno =
            funciones[peticion->indice] != nullptr ? llama(funciones[peticion->indice], argumentos, f.cuantos) : -1;
        for (std::size_t i = 0, e = 0; i < f.cuantos; ++i) {
            if (f.parametros[i].clase == puente::Clase::Buffer) respuesta.buffers.push_back(buffers[i]);
            if (f.parametros[i].clase == puente::Clase::Estado && e < 4) respuesta.estados[e++] = estados[i];
        }
        if (!escribeTodo(salida, puente::codificaRespuesta(respuesta))) return 5;
    }
    return 0;
}
