/*
 * Builds the printer's answer from a refusal reason, and spells an answer out for the status log.
 * A compile-time table gives each Motivo its ST1 bits, its ST2 bits and its panel text. datosDe
 * looks a reason up in that table, componeEstado merges the row with the standing conditions, and
 * estadoEnPalabras writes out each set bit with its words. The throwing helpers only choose the
 * return code that travels with the reason inside a Rechazo.
 */
#include "emulator/model/status.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "common/cp1252.h"
#include "common/printer_texts.h"

namespace emulador {
namespace {

using namespace st1;
using namespace st2;

// Every reason ends the command unexecuted (ST2 bit 0); a reason about a
// parameter's value lights "Algún parámetro de comando no es válido." as well.
constexpr int32_t kParam = st1::kParametroInvalido;

// The words of a reason are the status panel's, from the one table of texts.
constexpr const char* textoDe(Motivo motivo) {
    if (motivo == Motivo::Ninguno) return "";
    return textos::st3(static_cast<int32_t>(motivo));
}
// One row of the reason table. The bits are written by hand for each reason, but the text is
// derived from the motivo itself, so a row cannot carry the words of another reason.
constexpr DatosMotivo fila(Motivo motivo, int32_t bitsSt1, int32_t bitsSt2) {
    return {motivo, bitsSt1, bitsSt2, textoDe(motivo)};
}

// clang-format off
constexpr std::array kMotivos = {
    fila(Motivo::Ninguno,                         0,                    0),
    fila(Motivo::ComandoInvalido,                 kComandoInexistente,  kNoEjecutado),
    fila(Motivo::TipoParametroNoValido,           kParam,               kNoEjecutado),
    fila(Motivo::TodasAlicuotasProgramadas,       0,                    kNoEjecutado | kAlicuotasLlenas),
    fila(Motivo::TotalizadorNoFiscalYaProgramado, 0,                    kNoEjecutado),
    fila(Motivo::CuponFiscalAbierto,              0,                    kNoEjecutado),
    fila(Motivo::CuponFiscalCerrado,              0,                    kNoEjecutado),
    fila(Motivo::ImpresoraOcupada,                0,                    kNoEjecutado),
    fila(Motivo::ImpresoraEnError,                st1::kError,          kNoEjecutado),
    fila(Motivo::ImpresoraSinPapel,               0,                    kNoEjecutado),
    fila(Motivo::CabezalElevado,                  0,                    kNoEjecutado),
    fila(Motivo::AlicuotaNoProgramada,            0,                    kNoEjecutado | kAlicuotaNoProgramada),
    fila(Motivo::AjusteMayorQueTotal,             kParam,               kNoEjecutado),
    fila(Motivo::CuponSinArticulo,                0,                    kNoEjecutado),
    fila(Motivo::ComandoNoEjecutado,              0,                    kNoEjecutado),
    fila(Motivo::SinEspacioFormasPago,            0,                    kNoEjecutado),
    fila(Motivo::FormaPagoNoProgramada,           0,                    kNoEjecutado),
    fila(Motivo::FormasPagoCerradas,              0,                    kNoEjecutado),
    fila(Motivo::CuponNoTotalizado,               0,                    kNoEjecutado),
    fila(Motivo::AnulacionNoInmediata,            0,                    kNoEjecutado | kAnulacionNoPermitida),
    fila(Motivo::AnulacionYaEjecutada,            0,                    kNoEjecutado | kAnulacionNoPermitida),
    fila(Motivo::VinculadoNoPermitido,            0,                    kNoEjecutado),
    fila(Motivo::FormaPagoSinVinculado,           0,                    kNoEjecutado),
    fila(Motivo::VinculadoYaAbierto,              0,                    kNoEjecutado),
    fila(Motivo::ReimpresionNoPermitida,          0,                    kNoEjecutado),
    fila(Motivo::NoFiscalYaAbierto,               0,                    kNoEjecutado),
    fila(Motivo::TotalizadorNoFiscalNoProgramado, 0,                    kNoEjecutado),
    fila(Motivo::NoFiscalSinArticulo,             0,                    kNoEjecutado),
    fila(Motivo::FormaPagoNoIndicada,             0,                    kNoEjecutado),
    fila(Motivo::ReporteGeneralYaProgramado,      0,                    kNoEjecutado),
    fila(Motivo::NoFiscalAbierto,                 0,                    kNoEjecutado),
    fila(Motivo::MemoriaFiscalLlena,              0,                    kNoEjecutado | kMemoriaFiscalLlena),
    fila(Motivo::FechaInicialNoValida,            kParam,               kNoEjecutado),
    fila(Motivo::FechaFinalNoValida,              kParam,               kNoEjecutado),
    fila(Motivo::ReduccionInicialNoValida,        kParam,               kNoEjecutado),
    fila(Motivo::ReduccionFinalNoValida,          kParam,               kNoEjecutado),
    fila(Motivo::RelojIncorrecto,                 kParam,               kNoEjecutado),
    fila(Motivo::ErrorMemoriaTrabajo,             st1::kError,          kNoEjecutado | kErrorMemoriaTrabajo),
    fila(Motivo::HuboMovimiento,                  0,                    kNoEjecutado),
    fila(Motivo::BloqueoPorReduccion,             0,                    kNoEjecutado),
    fila(Motivo::FormaPagoAbierta,                0,                    kNoEjecutado),
    fila(Motivo::EsperandoReduccion,              0,                    kNoEjecutado),
    fila(Motivo::ReciboNoFiscalNulo,              kParam,               kNoEjecutado),
    fila(Motivo::AjusteMayorQueNoFiscal,          kParam,               kNoEjecutado),
    fila(Motivo::SegundoVinculado,                0,                    kNoEjecutado),
    fila(Motivo::VinculadoAbierto,                0,                    kNoEjecutado),
    fila(Motivo::VentaValorNulo,                  kParam,               kNoEjecutado),
    fila(Motivo::FormaPagoValorNulo,              kParam,               kNoEjecutado),
    fila(Motivo::NoFiscalCerrado,                 0,                    kNoEjecutado),
    fila(Motivo::ParametroNoAscii,                kParam,               kNoEjecutado),
    fila(Motivo::ParametroNoNumerico,             kParam,               kNoEjecutado),
    fila(Motivo::FechaHoraNoValidas,              kParam,               kNoEjecutado),
    fila(Motivo::SinGerencialNiVinculado,         0,                    kNoEjecutado),
    fila(Motivo::NumeroTotalizadorNoValido,       kParam,               kNoEjecutado),
    fila(Motivo::ParametroAjusteNoValido,         kParam,               kNoEjecutado),
    fila(Motivo::NumeroReporteGeneralNoValido,    kParam,               kNoEjecutado),
    fila(Motivo::DescripcionEnBlanco,             kParam,               kNoEjecutado),
    fila(Motivo::FechaHoraAnteriores,             kParam,               kNoEjecutado),
    fila(Motivo::ArticuloInexistente,             0,                    kNoEjecutado),
    fila(Motivo::CodigoConEspacios,               kParam,               kNoEjecutado),
    fila(Motivo::DescripcionSinLetras,            kParam,               kNoEjecutado),
    fila(Motivo::DescuentoMayorQueArticulo,       kParam,               kNoEjecutado),
    fila(Motivo::ValorFormaPagoExcesivo,          kParam,               kNoEjecutado),
    fila(Motivo::DescripcionFormaPagoRepetida,    0,                    kNoEjecutado),
    fila(Motivo::SinDatosEnCinta,                 0,                    kNoEjecutado),
    fila(Motivo::CuponYaSubtotalizado,            0,                    kNoEjecutado),
    fila(Motivo::MaximoArticulos,                 0,                    kNoEjecutado),
    fila(Motivo::NumeroArticuloNulo,              kParam,               kNoEjecutado),
    fila(Motivo::AlicuotaValorNulo,               kParam,               kNoEjecutado),
    fila(Motivo::ValorArticuloExcesivo,           kParam,               kNoEjecutado),
    fila(Motivo::CapacidadVinculado,              0,                    kNoEjecutado),
    fila(Motivo::CasasDecimales,                  kParam,               kNoEjecutado),
    fila(Motivo::DecimalesCantidad,               kParam,               kNoEjecutado),
    fila(Motivo::DecimalesPrecio,                 kParam,               kNoEjecutado),
    fila(Motivo::IntervaloNoValido,               kParam,               kNoEjecutado),
};
// clang-format on

// Every reason this printer gives has its words in the status panel's table.
constexpr bool todosConTexto() {
    // Runs at compile time over every row; a single null text makes the whole check false.
    for (const DatosMotivo& d : kMotivos)
        if (d.texto == nullptr) return false;
    return true;
}
// A reason whose code has no panel text stops the build, instead of producing an answer whose ST3
// text would be a null pointer appended to a string.
static_assert(todosConTexto(), "a Motivo without a text in common/printer_texts.h");

// Appends "NAME: value" and then one line for each set bit, highest bit first, with that bit's
// words from palabras. Only bits 0 to 7 are examined, and a negative value lists no bits at all.
// Example: ST2 = 17 (0x11) gives "ST2: 17", then a "bit 4" line and a "bit 0" line.
void bitsEnPalabras(std::string& texto, const char* nombre, int32_t valor, const char* const (&palabras)[8]) {
    texto += nombre;
    texto += ": " + std::to_string(valor) + "\n";
    for (int bit = 7; bit >= 0; --bit)
        if (valor >= 0 && (valor & (1 << bit)))
            texto += std::string("  bit ") + std::to_string(bit) + ": " + palabras[bit] + "\n";
}

}  // namespace

// Linear search over the table. A Motivo with no row, such as a number cast back from an ST3, gets
// the first row (Ninguno's), so the lookup yields no bits and an empty text instead of failing.
const DatosMotivo& datosDe(Motivo motivo) {
    const auto it =
        std::find_if(kMotivos.begin(), kMotivos.end(), [&](const DatosMotivo& d) { return d.motivo == motivo; });
    return it == kMotivos.end() ? kMotivos.front() : *it;
}

// Return code 1: the printer itself turned the command down.
void rechaza(Motivo motivo) {
    throw Rechazo{1, motivo, {}};
}
// Return code -2: the library refused the argument; the default reason is ST3 4.
void parametroInvalido(Motivo motivo) {
    throw Rechazo{-2, motivo, {}};
}
// For a refusal whose ST3 code alone would not say why. The reason is always
// TipoParametroNoValido, and the sentence travels in porque.
void parametroInvalido(std::string porque) {
    throw Rechazo{-2, Motivo::TipoParametroNoValido, std::move(porque)};
}
// For the other library-side codes, such as -3, -24 or -25, which the caller chooses.
void rechazaConRetorno(int32_t retorno, Motivo motivo) {
    throw Rechazo{retorno, motivo, {}};
}

// The acknowledgement depends on the reason alone. Example: AlicuotaNoProgramada, with a document
// open and extended answers on, gives ack 21, ST1 0x02, ST2 0x11 and ST3 14; with extended answers
// off, ST3 is 0. Ninguno with little paper gives ack 6, ST1 0x40 and ST2 0.
Estado componeEstado(Motivo motivo, const Condiciones& condiciones, bool extendido) {
    const DatosMotivo& datos = datosDe(motivo);
    Estado estado;
    estado.ack = motivo == Motivo::Ninguno ? kAck : kNack;
    if (condiciones.sinPapel) estado.st1 |= st1::kSinPapel;
    if (condiciones.pocoPapel) estado.st1 |= st1::kPocoPapel;
    if (condiciones.errorReloj) estado.st1 |= st1::kErrorReloj;
    if (condiciones.documentoAbierto) estado.st1 |= st1::kCuponAbierto;
    // ST1 is OR'ed, so the standing conditions and the reason's own bits (parameter, error,
    // unknown command) add up.
    estado.st1 |= datos.st1;
    // ST2 is assigned, not OR'ed: it carries only the reason's bits, because no standing condition
    // maps to ST2.
    estado.st2 = datos.st2;
    // The enum's numeric value is the ST3 code itself.
    estado.st3 = extendido ? static_cast<int32_t>(motivo) : 0;
    return estado;
}

// The text is assembled in UTF-8, the encoding of the reason texts, and is converted only once, at
// the end.
std::string estadoEnPalabras(const std::string& funcion, const std::string& momento, const Estado& estado) {
    std::string texto = funcion + " " + momento + "\n";
    // An ack other than 6 or 21, such as the 0 of a default Estado, is written with no words.
    texto += "ACK: " + std::to_string(estado.ack) +
             (estado.ack == kAck    ? " (comando aceptado)\n"
              : estado.ack == kNack ? " (comando rechazado)\n"
                                    : "\n");
    bitsEnPalabras(texto, "ST1", estado.st1, textos::kBitsSt1);
    bitsEnPalabras(texto, "ST2", estado.st2, textos::kBitsSt2);
    texto += "ST3: " + std::to_string(estado.st3);
    // ST3 is cast back to a Motivo to find its words; a number with no row prints an empty text
    // after the space.
    if (estado.st3 != 0) texto += std::string(" ") + datosDe(static_cast<Motivo>(estado.st3)).texto;
    texto += "\n";
    return cp1252::fromUtf8(texto);
}

}  // namespace emulador
