// The signature list as data: for each of the 83 functions its exported name
// and, for each parameter, its name, kind and (buffers) answer width, for code
// that finds functions and parameters by name at run time as well as for code
// checked against them while compiling (the console's rows). FiscalVE32.h is
// written by hand for integrators; including this header proves that it
// declares what the list says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "library/FiscalVE32.h"
#include "library/function_list.h"

namespace firmas {

enum class Tipo { Texto, Entero, Buffer, Estado };

struct Parametro {
    const char* nombre = nullptr;  // as FiscalVE32.h spells it
    Tipo tipo = Tipo::Texto;
    int32_t ancho = 0;  // a buffer's answer width n; 0 for the other kinds
};

inline constexpr std::size_t kMaxParametros = 10;

struct Firma {
    const char* nombre;  // the exported name, "FiscalVE_" included
    std::array<Parametro, kMaxParametros> lista{};
    std::size_t cuantos = 0;

    constexpr Firma(const char* n, std::initializer_list<Parametro> ps) : nombre(n) {
        for (const auto& p : ps) lista[cuantos++] = p;
    }
    constexpr std::span<const Parametro> parametros() const { return {lista.data(), cuantos}; }
};

// The functions by their names without the prefix, in the list's order.
enum class Funcion : std::size_t {
#define FISCALVE_ENUMERATOR(name, ...) name,
    FISCALVE_FUNCTIONS(FISCALVE_ENUMERATOR)
#undef FISCALVE_ENUMERATOR
};

constexpr Parametro parametro(const char* nombre, Tipo tipo, int32_t ancho = 0) {
    return {nombre, tipo, ancho};
}
#define FISCALVE_PARAMETER(kind, name, ...) parametro(#name, Tipo::kind __VA_OPT__(, __VA_ARGS__))
#define FISCALVE_SIGNATURE(name, ...) Firma{"FiscalVE_" #name, {FISCALVE_EACH(FISCALVE_PARAMETER, __VA_ARGS__)}},
inline constexpr Firma kFirmas[] = {FISCALVE_FUNCTIONS(FISCALVE_SIGNATURE)};
#undef FISCALVE_SIGNATURE
#undef FISCALVE_PARAMETER

static_assert(std::size(kFirmas) == 83);

constexpr const Firma& de(Funcion f) {
    return kFirmas[static_cast<std::size_t>(f)];
}
constexpr Funcion funcionDe(const Firma& f) {
    return static_cast<Funcion>(&f - kFirmas);
}

// The signature of an exported name, "FiscalVE_" included; null for none.
constexpr const Firma* buscar(std::string_view nombre) {
    for (const auto& f : kFirmas)
        if (nombre == f.nombre) return &f;
    return nullptr;
}

// The C type of each kind.
template <Tipo>
struct TipoC;
template <>
struct TipoC<Tipo::Texto> {
    using tipo = const char*;
};
template <>
struct TipoC<Tipo::Entero> {
    using tipo = int32_t;
};
template <>
struct TipoC<Tipo::Buffer> {
    using tipo = char*;
};
template <>
struct TipoC<Tipo::Estado> {
    using tipo = int32_t*;
};

namespace detail {
template <Funcion F, std::size_t... I>
auto puntero(std::index_sequence<I...>) -> int32_t(FISCALVE_CALL*)(typename TipoC<de(F).lista[I].tipo>::tipo...);
}  // namespace detail

// The function pointer type that the list's kinds make for a function, in
// the library's calling convention.
template <Funcion F>
using Puntero = decltype(detail::puntero<F>(std::make_index_sequence<de(F).cuantos>{}));

// Only buffers have a width, and every buffer has one; status addresses come four together.
consteval bool bienFormada(const Firma& f) {
    std::size_t estados = 0;
    for (const auto& p : f.parametros()) {
        if ((p.tipo == Tipo::Buffer) != (p.ancho > 0)) return false;
        if (p.tipo == Tipo::Estado) ++estados;
    }
    return estados == 0 || (estados == 4 && f.cuantos == 4);
}

#define FISCALVE_CHECK(name, ...)                                                                     \
    static_assert(std::is_same_v<decltype(&::FiscalVE_##name), Puntero<Funcion::name>>,               \
                  "FiscalVE32.h declares FiscalVE_" #name " otherwise than library/function_list.h"); \
    static_assert(bienFormada(de(Funcion::name)), "FiscalVE_" #name ": malformed in library/function_list.h");
FISCALVE_FUNCTIONS(FISCALVE_CHECK)
#undef FISCALVE_CHECK

}  // namespace firmas
