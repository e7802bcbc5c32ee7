/*
 * Holds the preconditions of every command as one constant table with a row per Orden, found by
 * using the command's value as the row index. A compile-time check keeps each row at the index of
 * its own command and holds the table to exactly one row per command, so adding a command means
 * adding its enumerator and a row at the same position. precondicionesDe is the only way out of
 * the file, and it returns a reference into the table.
 */
#include "emulator/printer/rules.h"

#include <array>

namespace emulador {
namespace {

using O = Orden;
using R = Requiere;
using D = ReglaDia;
// Named values so that the second column of the table reads as whether the command prints.
constexpr bool kImprime = true;
constexpr bool kNoImprime = false;

// clang-format off
constexpr std::array kTabla = {
    Precondiciones{O::ActivaDesactivaVentaUnaLinea, kNoImprime, R::Ninguno,                D::Ninguna},
    Precondiciones{O::CreaInformeGerencial,         kNoImprime, R::Ninguno,                D::Ninguna},
    Precondiciones{O::CreaTotalizadorNoFiscal,      kNoImprime, R::Ninguno,                D::Ninguna},
    Precondiciones{O::ProgramaAlicuota,             kNoImprime, R::Ninguno,                D::Ninguna},
    Precondiciones{O::ProgramaFormaPago,            kNoImprime, R::Ninguno,                D::Ninguna},
    Precondiciones{O::CreaDepartamento,             kNoImprime, R::Ninguno,                D::Ninguna},
    Precondiciones{O::AbreComprobante,              kImprime,   R::Ninguno,                D::AlAbrir},
    Precondiciones{O::AbreNotaCredito,              kImprime,   R::Ninguno,                D::AlAbrir},
    Precondiciones{O::VendeArticulo,                kImprime,   R::FiscalONinguno,         D::AlAbrir},
    Precondiciones{O::ModificaDescripcion,          kImprime,   R::Fiscal,                 D::Ninguna},
    Precondiciones{O::AnulaArticuloAnterior,        kImprime,   R::Fiscal,                 D::Ninguna},
    Precondiciones{O::AnulaArticulo,                kImprime,   R::Fiscal,                 D::Ninguna},
    Precondiciones{O::IniciaCierre,                 kImprime,   R::Fiscal,                 D::Ninguna},
    Precondiciones{O::EfectuaPago,                  kImprime,   R::FiscalOReciboNoFiscal,  D::Ninguna},
    Precondiciones{O::FinalizaCierre,               kImprime,   R::Fiscal,                 D::Ninguna},
    Precondiciones{O::AnulaCupon,                   kImprime,   R::Indiferente,            D::Ninguna},
    Precondiciones{O::LecturaX,                     kImprime,   R::Ninguno,                D::Ninguna},
    Precondiciones{O::LecturaMemoriaFiscal,         kImprime,   R::Ninguno,                D::Ninguna},
    Precondiciones{O::ReduccionZ,                   kImprime,   R::Ninguno,                D::Reduccion},
    Precondiciones{O::AbreVinculado,                kImprime,   R::SinVinculado,           D::AlAbrir},
    Precondiciones{O::ImprimeVinculado,             kImprime,   R::Vinculado,              D::Ninguna},
    Precondiciones{O::CierraVinculado,              kImprime,   R::Vinculado,              D::Ninguna},
    Precondiciones{O::CopiaVinculado,               kImprime,   R::Ninguno,                D::Ninguna},
    Precondiciones{O::AbreReciboNoFiscal,           kImprime,   R::SinReciboNoFiscal,      D::AlAbrir},
    Precondiciones{O::RegistraNoFiscal,             kImprime,   R::ReciboNoFiscalONinguno, D::AlAbrir},
    Precondiciones{O::AnulaRegistroNoFiscal,        kImprime,   R::ReciboNoFiscal,         D::Ninguna},
    Precondiciones{O::IniciaCierreNoFiscal,         kImprime,   R::ReciboNoFiscal,         D::Ninguna},
    Precondiciones{O::CierraReciboNoFiscal,         kImprime,   R::ReciboNoFiscal,         D::Ninguna},
    Precondiciones{O::AnulaReciboNoFiscal,          kImprime,   R::ReciboNoFiscalONinguno, D::Ninguna},
    Precondiciones{O::ReciboNoFiscal,               kImprime,   R::SinReciboNoFiscal,      D::AlAbrir},
    Precondiciones{O::InformeGerencial,             kImprime,   R::GerencialONinguno,      D::AlAbrir},
    Precondiciones{O::CierraInformeGerencial,       kImprime,   R::Gerencial,              D::Ninguna},
    Precondiciones{O::FondoCaja,                    kImprime,   R::Ninguno,                D::AlAbrir},
    Precondiciones{O::RetiradaCaja,                 kImprime,   R::Ninguno,                D::AlAbrir},
    Precondiciones{O::ImprimeCinta,                 kImprime,   R::Ninguno,                D::Ninguna},
};
// clang-format on

// The table is indexed by the command: a row out of place fails to compile.
constexpr bool enOrden() {
    // Each row's command must equal its position. For example, AbreVinculado is the twentieth
    // enumerator, so its row must sit at index 19.
    for (std::size_t i = 0; i < kTabla.size(); ++i)
        if (static_cast<std::size_t>(kTabla[i].orden) != i) return false;
    // The loop alone would pass a table that stops short. Matching the size to ImprimeCinta plus
    // one (35 rows) also catches missing rows at the end, as long as ImprimeCinta stays the last
    // enumerator.
    return kTabla.size() == static_cast<std::size_t>(O::ImprimeCinta) + 1;
}
// Evaluated while compiling, so a misplaced, missing or extra row stops the build rather than
// giving a command another command's rules.
static_assert(enOrden(), "one row per command, in the order of Orden");

}  // namespace

const Precondiciones& precondicionesDe(Orden orden) {
    // at() throws std::out_of_range for a value with no row, such as an integer cast to Orden
    // outside 0 to 34. Every named enumerator has a row because of the static_assert.
    return kTabla.at(static_cast<std::size_t>(orden));
}

}  // namespace emulador
