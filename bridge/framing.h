// The bridge's framing: what crosses the pipe between the Linux library that
// a program links (bridge/linux) and the Windows program that holds the
// printer's Windows library under Wine (bridge/windows). Both halves expand
// it from the one list of the 83 functions and check, at their first
// exchange, that they expanded the same list in the same way (its print).
//
// Every message is a 32-bit length and that many bytes; integers are little
// endian, as both halves run on x86.
//   hello (Windows to Linux, once, unasked): magic, framing version, print,
//     the Windows process's width in bits, the outcome of loading the DLL
//     (0, or the system's error code), then the count and the list indices
//     of the functions that the DLL lacks.
//   call (Linux to Windows): the function's index in the list; then per
//     parameter in the list's order: a text as a presence byte and, when
//     present, its length and its bytes; an integer as 32 bits; a buffer as
//     a presence byte and, when present, its n+1 bytes whole; a status slot
//     as a presence byte and its 32-bit value.
//   answer (Windows to Linux): the function's index again, the return code,
//     every buffer's n+1 bytes whole (blanks for an absent one), then the
//     four status values when the function takes them.
// C++20 and no library beyond the standard one, so that MinGW builds it too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/function_list.h"

namespace puente {

enum class Clase : uint8_t { Texto, Entero, Buffer, Estado };

struct ParametroTrama {
    Clase clase = Clase::Texto;
    int32_t ancho = 0;  // a buffer's answer width n; 0 for the other kinds
};

inline constexpr std::size_t kMaxParametros = 10;

struct FuncionTrama {
    const char* nombre;  // the exported name, "FiscalVE_" included
    std::array<ParametroTrama, kMaxParametros> parametros{};
    std::size_t cuantos = 0;

    constexpr FuncionTrama(const char* n, std::initializer_list<ParametroTrama> ps) : nombre(n) {
        for (const auto& p : ps) parametros[cuantos++] = p;
    }
};

#define PUENTE_PARAMETRO(kind, name, ...)       \
    ParametroTrama {                            \
        Clase::kind, 0 __VA_OPT__(+__VA_ARGS__) \
    }
#define PUENTE_FUNCION(name, ...) FuncionTrama{"FiscalVE_" #name, {FISCALVE_EACH(PUENTE_PARAMETRO, __VA_ARGS__)}},
inline constexpr FuncionTrama kFunciones[] = {FISCALVE_FUNCTIONS(PUENTE_FUNCION)};
#undef PUENTE_FUNCION
#undef PUENTE_PARAMETRO

inline constexpr std::size_t kCuantasFunciones = std::size(kFunciones);
static_assert(kCuantasFunciones == 83);

// The list's indices by the functions' names without the prefix.
enum class Indice : uint16_t {
#define PUENTE_ENUMERADOR(name, ...) name,
    FISCALVE_FUNCTIONS(PUENTE_ENUMERADOR)
#undef PUENTE_ENUMERADOR
};

inline constexpr uint32_t kMagia = 0x50455646;  // "FVEP"
inline constexpr uint32_t kVersionTrama = 1;
// No message of this framing comes near it: garbage on the pipe is refused
// before anything is allocated for it. Both halves read a message's length
// with largoDeMensaje, so that they hold the same bound.
inline constexpr uint32_t kMaxMensaje = 16u << 20;
// A text's own bound, below the message's.
inline constexpr uint32_t kMaxTexto = 1u << 20;

// The print of the framing: FNV-1a over every function's name and every
// parameter's kind and width, so that two halves built from different lists
// never talk.
constexpr uint32_t huella() {
    uint32_t h = 2166136261u;
    auto mezcla = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFFu;
            h *= 16777619u;
        }
    };
    mezcla(kVersionTrama);
    for (const FuncionTrama& f : kFunciones) {
        for (const char* c = f.nombre; *c != '\0'; ++c) mezcla(static_cast<unsigned char>(*c));
        mezcla(static_cast<uint32_t>(f.cuantos));
        for (std::size_t i = 0; i < f.cuantos; ++i) {
            mezcla(static_cast<uint32_t>(f.parametros[i].clase));
            mezcla(static_cast<uint32_t>(f.parametros[i].ancho));
        }
    }
    return h;
}
inline constexpr uint32_t kHuella = huella();

// The print as text that each built program carries, so that a program that
// cannot run here (the 32-bit one) is still checked against this one.
constexpr std::array<char, 40> marcaHuella() {
    std::array<char, 40> m{};
    constexpr std::string_view kPrefijo = "FISCALVE-PUENTE-TRAMA v1 ";
    std::size_t i = 0;
    for (char c : kPrefijo) m[i++] = c;
    for (int d = 7; d >= 0; --d) m[i++] = "0123456789abcdef"[(kHuella >> (4 * d)) & 0xFu];
    m[i] = '\0';
    return m;
}
inline constexpr std::array<char, 40> kMarcaHuella = marcaHuella();

// The longest call and answer of a function whose texts keep their bound:
// within the message's bound, so that a text's bound is the only one a
// caller can pass.
constexpr std::size_t largoMaximo(const FuncionTrama& f) {
    std::size_t peticion = 2;
    std::size_t respuesta = 2 + 4 + 16;
    for (std::size_t i = 0; i < f.cuantos; ++i) {
        const auto buffer = static_cast<std::size_t>(f.parametros[i].ancho) + 1;
        switch (f.parametros[i].clase) {
            case Clase::Texto:
                peticion += 1 + 4 + kMaxTexto;
                break;
            case Clase::Entero:
                peticion += 4;
                break;
            case Clase::Buffer:
                peticion += 1 + buffer;
                respuesta += buffer;
                break;
            case Clase::Estado:
                peticion += 1 + 4;
                break;
        }
    }
    return peticion > respuesta ? peticion : respuesta;
}
constexpr bool todoCabe() {
    for (const FuncionTrama& f : kFunciones)
        if (largoMaximo(f) > kMaxMensaje) return false;
    return true;
}
static_assert(todoCabe());

// A message's length from its first four bytes; none past the bound, and
// nothing should be allocated or read for it.
inline std::optional<uint32_t> largoDeMensaje(const unsigned char (&largo)[4]) {
    const uint32_t n = largo[0] | (largo[1] << 8) | (largo[2] << 16) | (static_cast<uint32_t>(largo[3]) << 24);
    if (n > kMaxMensaje) return std::nullopt;
    return n;
}

// Appends to a message under construction.
class Escritor {
  public:
    void u8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) {
        for (int i = 0; i < 2; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void crudo(std::string_view b) { bytes_.append(b); }
    // The message with its length in front, ready to write.
    std::string mensaje() const {
        Escritor m;
        m.u32(static_cast<uint32_t>(bytes_.size()));
        m.crudo(bytes_);
        return std::move(m.bytes_);
    }

  private:
    std::string bytes_;
};

// Reads one received message; every read past its end leaves it failed, so a
// short or garbled message is found once, at the end.
class Lector {
  public:
    explicit Lector(std::string_view bytes) : bytes_(bytes) {}
    uint8_t u8() {
        if (pos_ >= bytes_.size()) {
            fallo_ = true;
            return 0;
        }
        return static_cast<uint8_t>(bytes_[pos_++]);
    }
    uint16_t u16() {
        uint16_t v = 0;
        for (int i = 0; i < 2; ++i) v = static_cast<uint16_t>(v | (u8() << (8 * i)));
        return v;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    std::string_view crudo(std::size_t n) {
        if (n > bytes_.size() - pos_) {
            fallo_ = true;
            pos_ = bytes_.size();
            return {};
        }
        const std::string_view r = bytes_.substr(pos_, n);
        pos_ += n;
        return r;
    }
    bool bien() const { return !fallo_; }
    bool alFinal() const { return pos_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool fallo_ = false;
};

// The Windows half's first message.
struct Saludo {
    uint32_t magia = kMagia;
    uint32_t version = kVersionTrama;
    uint32_t huella = kHuella;
    uint32_t bits = 0;
    uint32_t errorCarga = 0;  // 0: the DLL loaded
    std::vector<uint16_t> ausentes;
};

inline std::string codificaSaludo(const Saludo& s) {
    Escritor e;
    e.u32(s.magia);
    e.u32(s.version);
    e.u32(s.huella);
    e.u32(s.bits);
    e.u32(s.errorCarga);
    e.u16(static_cast<uint16_t>(s.ausentes.size()));
    for (uint16_t i : s.ausentes) e.u16(i);
    return e.mensaje();
}

inline std::optional<Saludo> decodificaSaludo(std::string_view cuerpo) {
    Lector l(cuerpo);
    Saludo s;
    s.magia = l.u32();
    s.version = l.u32();
    s.huella = l.u32();
    s.bits = l.u32();
    s.errorCarga = l.u32();
    const uint16_t n = l.u16();
    for (uint16_t i = 0; i < n && l.bien(); ++i) s.ausentes.push_back(l.u16());
    if (!l.bien() || !l.alFinal()) return std::nullopt;
    return s;
}

// One argument as it crosses: a text's bytes, a buffer's n+1 bytes, an
// integer's or a status slot's value; `presente` false for a null address.
struct ArgumentoTrama {
    bool presente = true;
    std::string bytes;
    int32_t entero = 0;
};

struct Peticion {
    uint16_t indice = 0;
    std::vector<ArgumentoTrama> argumentos;  // one per parameter, in the list's order
};

struct Respuesta {
    uint16_t indice = 0;
    int32_t retorno = 0;
    std::vector<std::string> buffers;  // each n+1 bytes, in the list's order
    std::array<int32_t, 4> estados{};  // when the function takes status slots
};

inline bool tomaEstados(const FuncionTrama& f) {
    return f.cuantos > 0 && f.parametros[0].clase == Clase::Estado;
}

// A text of a call that the framing cannot carry: the Windows half takes a
// message that holds one for garbage and ends, so the Linux half refuses the
// call before anything is sent.
struct TextoExcesivo {
    std::size_t parametro = 0;  // its place in the list, from 1
    std::size_t bytes = 0;
};

inline std::optional<TextoExcesivo> textoExcesivo(const Peticion& p) {
    if (p.indice >= kCuantasFunciones) return std::nullopt;
    const FuncionTrama& f = kFunciones[p.indice];
    for (std::size_t i = 0; i < f.cuantos && i < p.argumentos.size(); ++i)
        if (f.parametros[i].clase == Clase::Texto && p.argumentos[i].presente &&
            p.argumentos[i].bytes.size() > kMaxTexto)
            return TextoExcesivo{i + 1, p.argumentos[i].bytes.size()};
    return std::nullopt;
}

inline std::string codificaPeticion(const Peticion& p) {
    Escritor e;
    e.u16(p.indice);
    const FuncionTrama& f = kFunciones[p.indice];
    for (std::size_t i = 0; i < f.cuantos && i < p.argumentos.size(); ++i) {
        const ArgumentoTrama& a = p.argumentos[i];
        switch (f.parametros[i].clase) {
            case Clase::Texto:
                e.u8(a.presente ? 1 : 0);
                if (a.presente) {
                    e.u32(static_cast<uint32_t>(a.bytes.size()));
                    e.crudo(a.bytes);
                }
                break;
            case Clase::Entero:
                e.i32(a.entero);
                break;
            case Clase::Buffer:
                e.u8(a.presente ? 1 : 0);
                if (a.presente) e.crudo(a.bytes);
                break;
            case Clase::Estado:
                e.u8(a.presente ? 1 : 0);
                e.i32(a.entero);
                break;
        }
    }
    return e.mensaje();
}

// Null for anything that is not a well-formed call of a function of the list:
// an unknown index, a text past its bound, a buffer of another width.
inline std::optional<Peticion> decodificaPeticion(std::string_view cuerpo) {
    Lector l(cuerpo);
    Peticion p;
    p.indice = l.u16();
    if (!l.bien() || p.indice >= kCuantasFunciones) return std::nullopt;
    const FuncionTrama& f = kFunciones[p.indice];
    for (std::size_t i = 0; i < f.cuantos; ++i) {
        ArgumentoTrama a;
        switch (f.parametros[i].clase) {
            case Clase::Texto:
                a.presente = l.u8() != 0;
                if (a.presente) {
                    const uint32_t n = l.u32();
                    if (n > kMaxTexto) return std::nullopt;
                    a.bytes = std::string(l.crudo(n));
                }
                break;
            case Clase::Entero:
                a.entero = l.i32();
                break;
            case Clase::Buffer:
                a.presente = l.u8() != 0;
                if (a.presente) a.bytes = std::string(l.crudo(static_cast<std::size_t>(f.parametros[i].ancho) + 1));
                break;
            case Clase::Estado:
                a.presente = l.u8() != 0;
                a.entero = l.i32();
                break;
        }
        p.argumentos.push_back(std::move(a));
    }
    if (!l.bien() || !l.alFinal()) return std::nullopt;
    return p;
}

inline std::string codificaRespuesta(const Respuesta& r) {
    Escritor e;
    e.u16(r.indice);
    e.i32(r.retorno);
    const FuncionTrama& f = kFunciones[r.indice];
    std::size_t b = 0;
    for (std::size_t i = 0; i < f.cuantos; ++i) {
        if (f.parametros[i].clase != Clase::Buffer) continue;
        std::string bytes = b < r.buffers.size() ? r.buffers[b] : std::string();
        bytes.resize(static_cast<std::size_t>(f.parametros[i].ancho) + 1, ' ');
        e.crudo(bytes);
        ++b;
    }
    if (tomaEstados(f))
        for (int32_t v : r.estados) e.i32(v);
    return e.mensaje();
}

// Null unless it answers the function that was called, whole.
inline std::optional<Respuesta> decodificaRespuesta(std::string_view cuerpo, uint16_t indice) {
    Lector l(cuerpo);
    Respuesta r;
    r.indice = l.u16();
    if (!l.bien() || r.indice != indice || indice >= kCuantasFunciones) return std::nullopt;
    r.retorno = l.i32();
    const FuncionTrama& f = kFunciones[indice];
    for (std::size_t i = 0; i < f.cuantos; ++i)
        if (f.parametros[i].clase == Clase::Buffer)
            r.buffers.emplace_back(l.crudo(static_cast<std::size_t>(f.parametros[i].ancho) + 1));
    if (tomaEstados(f))
        for (int32_t& v : r.estados) v = l.i32();
    if (!l.bien() || !l.alFinal()) return std::nullopt;
    return r;
}

}  // namespace puente
