// The recording printer library: a libFiscalVE32.so for tests that exports
// the 83 functions, records every call with the exact bytes of its arguments,
// and answers as the test scripts it. Tests reach the recorder through the
// extra symbol "grabador" of the loaded library.
#pragma once

#include <dlfcn.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct ArgumentoGrabado {
    enum class Tipo { Texto, Nulo, Entero, Buffer, Estado };
    Tipo tipo = Tipo::Nulo;
    std::string bytes;      // a text's bytes; a buffer's bytes as handed over
    int32_t entero = 0;     // an integer argument
    std::size_t ancho = 0;  // a buffer's length up to its zero byte

    bool operator==(const ArgumentoGrabado&) const = default;
};

struct Llamada {
    std::string funcion;
    std::vector<ArgumentoGrabado> argumentos;
};

struct Guion {
    std::deque<int32_t> retornos;                  // consumed in order; then 1
    std::vector<std::string> buffers;              // written into the buffers in order, raw
    std::optional<std::array<int32_t, 4>> estado;  // written through status pointers
    std::function<void()> durante;                 // run inside the call, as the printer works
    std::chrono::milliseconds demora{0};           // a slow printer: the call takes this long
};

struct Grabador {
    std::vector<Llamada> llamadas;
    std::map<std::string, Guion> guiones;
    // What every status pointer receives unless the function's script says otherwise.
    std::array<int32_t, 4> estado{6, 0, 0, 0};

    void reiniciar() {
        llamadas.clear();
        guiones.clear();
        estado = {6, 0, 0, 0};
    }
    // Calls of one function, in order.
    std::vector<Llamada> de(const std::string& funcion) const {
        std::vector<Llamada> r;
        for (const auto& l : llamadas)
            if (l.funcion == funcion) r.push_back(l);
        return r;
    }
};

// Shorthands for expectations.
inline ArgumentoGrabado texto(std::string b) {
    return {ArgumentoGrabado::Tipo::Texto, std::move(b), 0, 0};
}
inline ArgumentoGrabado nulo() {
    return {ArgumentoGrabado::Tipo::Nulo, {}, 0, 0};
}
inline ArgumentoGrabado entero(int32_t v) {
    return {ArgumentoGrabado::Tipo::Entero, {}, v, 0};
}
inline ArgumentoGrabado buffer(std::size_t n) {
    return {ArgumentoGrabado::Tipo::Buffer, std::string(n + 1, ' '), 0, n + 1};
}
inline ArgumentoGrabado estado() {
    return {ArgumentoGrabado::Tipo::Estado, {}, 0, 0};
}

using FuncionGrabador = Grabador* (*)();

// The recorder of a recording library loaded with dlopen (the binding's handle).
inline Grabador* grabadorDe(void* biblioteca) {
    return reinterpret_cast<FuncionGrabador>(::dlsym(biblioteca, "grabador"))();
}
