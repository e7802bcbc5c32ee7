// The printer's preconditions as data: for every command that changes the
// printer, what it needs before its own rules are looked at. One table,
// applied in one place (Nucleo::exige), always in the order docs/emulador.md
// gives, so that the same state gets the same answer from every command:
//
//   1. a printing command: 11 with the paper out, then 12 with the cover open;
//   2. the documents open: what the command needs open, or needs not to be;
//   3. the day rules, for a command that opens a new document: 66 while an
//      earlier day waits for its Z report, then 63 for the rest of a day that
//      a Z report closed.
//
// What comes before (the printer off, a malformed argument, a rate, method
// or totalizer not programmed) is the library's, and what comes after is the
// command's own.
#pragma once

#include <cstdint>

namespace emulador {

// Every command of the printer that changes its memory.
enum class Orden : int8_t {
    // Programming.
    ActivaDesactivaVentaUnaLinea,
    CreaInformeGerencial,
    CreaTotalizadorNoFiscal,
    ProgramaAlicuota,
    ProgramaFormaPago,
    CreaDepartamento,
    // Sale receipts and credit notes.
    AbreComprobante,
    AbreNotaCredito,
    VendeArticulo,
    ModificaDescripcion,
    AnulaArticuloAnterior,
    AnulaArticulo,
    IniciaCierre,
    EfectuaPago,
    FinalizaCierre,
    AnulaCupon,
    // Fiscal reports.
    LecturaX,
    LecturaMemoriaFiscal,
    ReduccionZ,
    // The linked voucher.
    AbreVinculado,
    ImprimeVinculado,
    CierraVinculado,
    CopiaVinculado,
    // The non-fiscal receipt.
    AbreReciboNoFiscal,
    RegistraNoFiscal,
    AnulaRegistroNoFiscal,
    IniciaCierreNoFiscal,
    CierraReciboNoFiscal,
    AnulaReciboNoFiscal,
    ReciboNoFiscal,
    // Managerial reports and cash.
    InformeGerencial,
    CierraInformeGerencial,
    FondoCaja,
    RetiradaCaja,
    // The audit roll printed again.
    ImprimeCinta,
};

// What a command needs of the documents open, and the refusal otherwise.
enum class Requiere : int8_t {
    Indiferente,             // the command looks at them itself
    Ninguno,                 // none of any kind: 7 a fiscal one, 82 a voucher, 48 any other
    Fiscal,                  // a sale receipt or credit note: 8
    FiscalONinguno,          // the open fiscal document, or none at all (the command opens one): 82, 48
    FiscalOReciboNoFiscal,   // a fiscal document, or else a non-fiscal receipt, to pay: 8
    Vinculado,               // a voucher: 101
    Gerencial,               // a managerial report: 101
    GerencialONinguno,       // the open managerial report, or none at all: 7, 82
    ReciboNoFiscal,          // a non-fiscal receipt: 96
    ReciboNoFiscalONinguno,  // the open non-fiscal receipt, or none at all: 7, 82, 48
    SinVinculado,            // none, and 31 when the one open is a voucher
    SinReciboNoFiscal,       // none, and 33 when the one open is a non-fiscal receipt
};

// Which day rules the command meets.
enum class ReglaDia : int8_t {
    Ninguna,
    AlAbrir,    // when it opens a new document: 66, then 63
    Reduccion,  // the Z report: 63 once today's Z report closed the day and nothing moved since
};

struct Precondiciones {
    Orden orden;
    bool imprime;  // puts something on the paper: 11, 12
    Requiere documentos;
    ReglaDia dia;
};

const Precondiciones& precondicionesDe(Orden orden);

}  // namespace emulador
