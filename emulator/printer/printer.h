// The emulated printer's rules: what each command does to the printer's
// memory, what it prints, and why it is refused. One class per document kind,
// all of them over the one Nucleo of the command (its transaction, counters,
// clock and paper); Impresora gathers them for the library's boundary, which
// opens the transaction for the command, calls it, saves the counters once
// (guardaContadores) and commits.
#pragma once

#include "emulator/printer/core.h"
#include "emulator/printer/printer_audit_roll.h"
#include "emulator/printer/printer_managerial.h"
#include "emulator/printer/printer_non_fiscal.h"
#include "emulator/printer/printer_programming.h"
#include "emulator/printer/printer_queries.h"
#include "emulator/printer/printer_receipt.h"
#include "emulator/printer/printer_reports.h"
#include "emulator/printer/printer_voucher.h"

namespace emulador {

class Impresora : private Nucleo,
                  public Programacion,
                  public RecibosNoFiscales,
                  public Comprobantes,
                  public ReportesFiscales,
                  public Vinculados,
                  public InformesYCaja,
                  public CintaAuditoria,
                  public Consultas {
  public:
    Impresora(Almacen& memoria, const Fallas& averias, Papel& hoja)
        : Nucleo(memoria, averias, hoja),
          Programacion(static_cast<Nucleo&>(*this)),
          RecibosNoFiscales(static_cast<Nucleo&>(*this)),
          Comprobantes(static_cast<Nucleo&>(*this), static_cast<RecibosNoFiscales&>(*this)),
          ReportesFiscales(static_cast<Nucleo&>(*this)),
          Vinculados(static_cast<Nucleo&>(*this)),
          InformesYCaja(static_cast<Nucleo&>(*this)),
          CintaAuditoria(static_cast<Nucleo&>(*this)),
          Consultas(static_cast<Nucleo&>(*this)) {}
    Impresora(const Impresora&) = delete;
    Impresora& operator=(const Impresora&) = delete;

    using Nucleo::condiciones;
    using Nucleo::guardaContadores;
    const std::string& momento() const { return Nucleo::momento; }
    // This command appended a record to the fiscal memory.
    bool cerroElDia() const { return Nucleo::cerroElDia; }
};

}  // namespace emulador
