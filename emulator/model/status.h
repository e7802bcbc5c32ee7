// How the printer answers: the acknowledgement, the status bytes ST1 and ST2
// and the extended code ST3 that names the reason of a refusal. A refusal is
// raised as a Rechazo from wherever the rule sits and becomes one answer at
// the library's boundary.
#pragma once

#include <cstdint>
#include <string>

namespace emulador {

inline constexpr int32_t kAck = 6;
inline constexpr int32_t kNack = 21;

// ST1 and ST2 bits, named as the status panel words them.
namespace st1 {
inline constexpr int32_t kSinPapel = 0x80;
inline constexpr int32_t kPocoPapel = 0x40;
inline constexpr int32_t kErrorReloj = 0x20;
inline constexpr int32_t kError = 0x10;
inline constexpr int32_t kComandoInexistente = 0x04;
inline constexpr int32_t kCuponAbierto = 0x02;
inline constexpr int32_t kParametroInvalido = 0x01;
}  // namespace st1
namespace st2 {
inline constexpr int32_t kParametroInvalido = 0x80;
inline constexpr int32_t kMemoriaFiscalLlena = 0x40;
inline constexpr int32_t kErrorMemoriaTrabajo = 0x20;
inline constexpr int32_t kAlicuotaNoProgramada = 0x10;
inline constexpr int32_t kAlicuotasLlenas = 0x08;
inline constexpr int32_t kAnulacionNoPermitida = 0x04;
inline constexpr int32_t kSinPropietario = 0x02;
inline constexpr int32_t kNoEjecutado = 0x01;
}  // namespace st2

// The ST3 codes this printer gives; the values are those of the status
// panel's table.
enum class Motivo : int32_t {
    Ninguno = 0,
    ComandoInvalido = 1,
    TipoParametroNoValido = 4,
    TodasAlicuotasProgramadas = 5,
    TotalizadorNoFiscalYaProgramado = 6,
    CuponFiscalAbierto = 7,
    CuponFiscalCerrado = 8,
    ImpresoraOcupada = 9,
    ImpresoraEnError = 10,
    ImpresoraSinPapel = 11,
    CabezalElevado = 12,
    AlicuotaNoProgramada = 14,
    AjusteMayorQueTotal = 16,
    CuponSinArticulo = 17,
    ComandoNoEjecutado = 18,
    SinEspacioFormasPago = 19,
    FormaPagoNoProgramada = 20,
    FormasPagoCerradas = 22,
    CuponNoTotalizado = 23,
    AnulacionNoInmediata = 26,
    AnulacionYaEjecutada = 27,
    VinculadoNoPermitido = 28,
    FormaPagoSinVinculado = 29,
    VinculadoYaAbierto = 31,
    ReimpresionNoPermitida = 32,
    NoFiscalYaAbierto = 33,
    TotalizadorNoFiscalNoProgramado = 34,
    NoFiscalSinArticulo = 35,
    FormaPagoNoIndicada = 37,
    ReporteGeneralYaProgramado = 40,
    NoFiscalAbierto = 48,
    MemoriaFiscalLlena = 51,
    FechaInicialNoValida = 52,
    FechaFinalNoValida = 53,
    ReduccionInicialNoValida = 54,
    ReduccionFinalNoValida = 55,
    RelojIncorrecto = 57,
    ErrorMemoriaTrabajo = 61,
    HuboMovimiento = 62,
    BloqueoPorReduccion = 63,
    FormaPagoAbierta = 64,
    EsperandoReduccion = 66,
    ReciboNoFiscalNulo = 70,
    AjusteMayorQueNoFiscal = 71,
    SegundoVinculado = 80,
    VinculadoAbierto = 82,
    VentaValorNulo = 85,
    FormaPagoValorNulo = 90,
    NoFiscalCerrado = 96,
    ParametroNoAscii = 97,
    ParametroNoNumerico = 98,
    FechaHoraNoValidas = 100,
    SinGerencialNiVinculado = 101,
    NumeroTotalizadorNoValido = 102,
    ParametroAjusteNoValido = 103,
    NumeroReporteGeneralNoValido = 105,
    DescripcionEnBlanco = 111,
    FechaHoraAnteriores = 112,
    ArticuloInexistente = 115,
    CodigoConEspacios = 116,
    DescripcionSinLetras = 117,
    DescuentoMayorQueArticulo = 119,
    ValorFormaPagoExcesivo = 148,
    DescripcionFormaPagoRepetida = 155,
    SinDatosEnCinta = 160,
    CuponYaSubtotalizado = 170,
    MaximoArticulos = 183,
    NumeroArticuloNulo = 184,
    AlicuotaValorNulo = 195,
    ValorArticuloExcesivo = 198,
    CapacidadVinculado = 192,
    CasasDecimales = 200,
    DecimalesCantidad = 203,
    DecimalesPrecio = 204,
    IntervaloNoValido = 214,
};

// The ST3 text and the ST1/ST2 bits that go with a reason.
struct DatosMotivo {
    Motivo motivo;
    int32_t st1;
    int32_t st2;
    const char* texto;  // UTF-8, as the status panel shows it
};
const DatosMotivo& datosDe(Motivo motivo);

// A command that is not carried out. retorno is the library's return code: 1
// when the printer itself refused, or -2, -3, -24, -25 when the library turned
// the command away before sending it; motivo is the reason either way. porque,
// when the code alone does not say it (a file that may not be written), is a
// Spanish sentence for the log.
struct Rechazo {
    int32_t retorno;
    Motivo motivo;
    std::string porque;
};

[[noreturn]] void rechaza(Motivo motivo);
[[noreturn]] void parametroInvalido(Motivo motivo = Motivo::TipoParametroNoValido);
[[noreturn]] void parametroInvalido(std::string porque);
[[noreturn]] void rechazaConRetorno(int32_t retorno, Motivo motivo);

struct Estado {
    int32_t ack = 0;
    int32_t st1 = 0;
    int32_t st2 = 0;
    int32_t st3 = 0;
};

// The printer's standing conditions, reported in every answer.
struct Condiciones {
    bool sinPapel = false;
    bool pocoPapel = false;
    bool errorReloj = false;
    bool documentoAbierto = false;
};

// ST3 is only reported with the extended return switched on.
Estado componeEstado(Motivo motivo, const Condiciones& condiciones, bool extendido);

// The status in words, for "Status.txt" (Windows-1252 bytes).
std::string estadoEnPalabras(const std::string& funcion, const std::string& momento, const Estado& estado);

}  // namespace emulador
