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
#include <type_traits>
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
// width n (Espacios(n)), or the addresses of the four status values. The kinds
// are the signature list's own.
using Tipo = firmas::Tipo;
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
// A row names its buffers without their widths: each takes its width from the
// signature list when the row is built.
inline constexpr Argumento B{Tipo::Buffer, 0};
inline constexpr Argumento ESTADO{Tipo::Estado, 0};

struct Argumentos {
    std::array<Argumento, firmas::kMaxParametros> lista{};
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

namespace detail {

template <typename... P, std::size_t... K>
int32_t aplicar(int32_t (*f)(P...), [[maybe_unused]] std::span<const Valor> v, std::index_sequence<K...>) {
    return f(std::get<P>(v[K])...);
}

// The call through the binding's member, from values made after the row: the
// row itself cannot disagree with the function, as it would not compile.
template <auto Miembro>
int32_t invocar(const FiscalVE32& api, std::span<const Valor> v) {
    return []<typename... P>(int32_t (*f)(P...), std::span<const Valor> valores) {
        if (valores.size() != sizeof...(P)) throw std::logic_error("argument count does not match the function");
        return aplicar(f, valores, std::index_sequence_for<P...>{});
    }(api.*Miembro, v);
}

// Not constexpr: reaching one while a row is built is the compile error, and
// its name says what is wrong with the row.
inline void filaConMasArgumentosQueSuFuncion() {}
inline void filaConMenosArgumentosQueSuFuncion() {}
inline void argumentoDeOtroTipoQueSuParametro() {}
inline void argumentoDeUnaRanuraQueLaFilaNoTiene() {}

// The row's arguments held against its function's parameters, in order: the
// status addresses stand for four parameters, every other argument for one of
// its own kind; each buffer takes its width from the list.
consteval Argumentos conFirma(const firmas::Firma& firma, Argumentos argumentos, std::size_t ranuras) {
    std::size_t p = 0;
    for (std::size_t i = 0; i < argumentos.cuantos; ++i) {
        Argumento& a = argumentos.lista[i];
        const std::size_t cubre = a.tipo == Tipo::Estado ? 4 : 1;
        if (p + cubre > firma.cuantos) filaConMasArgumentosQueSuFuncion();
        for (std::size_t k = p; k < p + cubre; ++k)
            if (firma.lista[k].tipo != a.tipo) argumentoDeOtroTipoQueSuParametro();
        if ((a.tipo == Tipo::Texto || a.tipo == Tipo::Entero) &&
            (a.valor < 1 || static_cast<std::size_t>(a.valor) > ranuras))
            argumentoDeUnaRanuraQueLaFilaNoTiene();
        if (a.tipo == Tipo::Buffer) a.valor = firma.lista[p].ancho;
        p += cubre;
    }
    if (p != firma.cuantos) filaConMenosArgumentosQueSuFuncion();
    return argumentos;
}

}  // namespace detail

// A row's function named twice over, as the binding's member that the call
// goes through and as its place in the signature list; LLAMA makes both from
// one name.
template <auto Miembro, firmas::Funcion F>
struct Llama {
    static_assert(std::is_same_v<decltype(Miembro), firmas::Puntero<F> FiscalVE32::*>);
};
#define LLAMA(f) (Llama<&FiscalVE32::f, firmas::Funcion::f>{})

struct Entrada {
    const char* nodo;                 // the key: node text, exact
    std::span<const Ranura> ranuras;  // slots 1..m, empty for a "(-)" entry
    const char* funcion;              // the library function's name
    Invocador invocar;
    Argumentos argumentos;
    Variante variante = Variante::Simple;

    // Rows are made only while compiling, so that a row whose arguments do
    // not fit its function's signature does not compile.
    template <auto Miembro, firmas::Funcion F>
    consteval Entrada(const char* clave, std::span<const Ranura> suyas, Llama<Miembro, F>, Argumentos lista,
                      Variante tras = Variante::Simple)
        : nodo(clave),
          ranuras(suyas),
          funcion(firmas::de(F).nombre),
          invocar(&detail::invocar<Miembro>),
          argumentos(detail::conFirma(firmas::de(F), lista, suyas.size())),
          variante(tras) {}
};

// All 79 rows, in tree order, "FiscalVE_CrearDepartamento(+)" among them.
std::span<const Entrada> comandos();

// The row of a node text, compared whole and case-sensitively; null for none.
const Entrada* buscarEntrada(const QString& nodo);

// The row of "FiscalVE_VendeArticulo(+)", "FiscalVE_VendeArticulo" or
// "VendeArticulo" (the node text compared exactly; a function's name without
// regard to case); null for none.
const Entrada* buscarEntradaPorNombre(const QString& nombre);

// A function's name without "FiscalVE_", as rules and copies name it.
QString sinPrefijo(const std::string& funcion);

// The call of any of the 83 functions, rows or not, from values in its own
// argument order.
Invocador invocadorDe(firmas::Funcion f);

namespace detail {

// The rows of each category, in tree order.
std::span<const Entrada> filasInicializacion();
std::span<const Entrada> filasVenta();
std::span<const Entrada> filasInformes();
std::span<const Entrada> filasNoFiscales();
std::span<const Entrada> filasInformaciones();
std::span<const Entrada> filasRolloAuditoria();

}  // namespace detail
