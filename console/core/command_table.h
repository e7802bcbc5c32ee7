// The one declarative table of the console: for every key (a node text) the
// slots that a click sets up and the library call that Ejecutar makes from
// them. Rows live in one file per category; comandos() joins them.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <utility>
#include <variant>

#include "library/binding.h"

// A default that is not a fixed text but is made from the clock when the entry
// is set up.
enum class Reloj {
    Ninguno,
    Dia,         // day of the month, two digits
    Mes,         // month, two digits
    Anio,        // last two digits of the year
    Hora,        // hour 00..23
    Minuto,      // two digits
    Segundo,     // two digits
    FechaCorta,  // regional short date
    HoraLarga,   // regional long time
    DDMMAA,      // day, month, year as six digits
};

struct Ranura {
    const char* titulo;  // UTF-8, like every text here
    const char* texto;   // fixed default; unused when reloj is set
    const char* ayuda;
    Reloj reloj = Reloj::Ninguno;
};

// One argument of a call: a slot as text or as integer, an output buffer of
// width n (Espacios(n)), or the addresses of the four status values.
enum class Tipo { Texto, Entero, Buffer, Estado };
struct Argumento {
    Tipo tipo;
    int valor;  // slot number (1..10) or buffer width
};
constexpr Argumento T(int slot) {
    return {Tipo::Texto, slot};
}
constexpr Argumento I(int slot) {
    return {Tipo::Entero, slot};
}
constexpr Argumento B(int ancho) {
    return {Tipo::Buffer, ancho};
}
inline constexpr Argumento ESTADO{Tipo::Estado, 0};

struct Argumentos {
    std::array<Argumento, 10> lista{};
    std::size_t cuantos = 0;
    constexpr Argumentos(std::initializer_list<Argumento> l) {
        for (const auto& a : l) lista[cuantos++] = a;
    }
    constexpr const Argumento* begin() const { return lista.data(); }
    constexpr const Argumento* end() const { return lista.data() + cuantos; }
};

// What follows a call besides the status path.
enum class Variante {
    Simple,      // the status panel speaks
    Consulta,    // the buffers, joined by one blank, go to memoRetorno
    Estado,      // passes the status values itself: no status call
    Serial,      // hourglass, then the return file goes to memoRetorno
    ReduccionZ,  // asks before anything else
};

// A value handed to the library, in the function's own argument order.
using Valor = std::variant<const char*, int32_t, char*, int32_t*>;
using Invocador = int32_t (*)(const FiscalVE32& api, std::span<const Valor> valores);

struct Entrada {
    const char* nodo;                 // the key: node text, exact
    std::span<const Ranura> ranuras;  // slots 1..m, empty for a "(-)" entry
    const char* funcion;              // the library function's name
    Invocador invocar;
    Argumentos argumentos;
    Variante variante = Variante::Simple;
};

// All 79 rows, in tree order, "FiscalVE_CrearDepartamento(+)" among them.
std::span<const Entrada> comandos();

// The row of a node text, compared whole and case-sensitively; null for none.
const Entrada* buscarEntrada(const QString& nodo);

namespace detail {

template <typename... P, std::size_t... K>
int32_t aplicar(int32_t (*f)(P...), [[maybe_unused]] std::span<const Valor> v, std::index_sequence<K...>) {
    return f(std::get<P>(v[K])...);
}

template <auto Miembro>
int32_t invocar(const FiscalVE32& api, std::span<const Valor> v) {
    return []<typename... P>(int32_t (*f)(P...), std::span<const Valor> valores) {
        if (valores.size() != sizeof...(P)) throw std::logic_error("argument count does not match the function");
        return aplicar(f, valores, std::index_sequence_for<P...>{});
    }(api.*Miembro, v);
}

// The rows of each category, in tree order.
std::span<const Entrada> filasInicializacion();
std::span<const Entrada> filasVenta();
std::span<const Entrada> filasInformes();
std::span<const Entrada> filasNoFiscales();
std::span<const Entrada> filasInformaciones();
std::span<const Entrada> filasRolloAuditoria();

}  // namespace detail

// In a row: the library function's name and the call that reaches it.
#define LLAMA(f) "FiscalVE_" #f, &detail::invocar<&FiscalVE32::f>
