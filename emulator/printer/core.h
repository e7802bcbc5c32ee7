// What every document kind of the printer shares within one command: the
// store's transaction, the faults, the paper being laid out, the counters as
// the command leaves them, the clock reading; the preconditions of the rules
// table applied in one place; the documents' heads and feet.
//
// A refusal is raised as a Rechazo and leaves nothing behind: the library's
// boundary then rolls the transaction back. Texts arrive and leave in
// Windows-1252, the printer's own code page.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/model/amounts.h"
#include "emulator/model/clock.h"
#include "emulator/model/domain.h"
#include "emulator/model/receipt_math.h"
#include "emulator/model/settings.h"
#include "emulator/model/status.h"
#include "emulator/output/paper.h"
#include "emulator/printer/rules.h"
#include "emulator/store/store.h"

namespace emulador {

// How far a Z report may set the clock ahead of the printer's clock, and how
// far behind it a time taken a moment earlier may be, in seconds.
inline constexpr std::time_t kAdelantoMaximo = 24 * 3600;
inline constexpr std::time_t kRetrasoTolerado = 3600;

// The document counter has six digits on paper; after 999999 it starts again at 1.
inline int64_t siguienteCoo(int64_t coo) {
    return coo >= 999999 ? 1 : coo + 1;
}

// -2 for a number the library reads before sending: ST3 98 when it is not a
// number at all, 4 for anything else wrong with it.
void exigeNumero(const Numero& numero);

// A customer's data as a sale receipt or a void prints it; -2 for texts the
// printer cannot print or too long for it.
Cliente leeCliente(std::string_view rif, std::string_view nombre, std::string_view direccion);

// A programmed payment method by its name, compared without case and
// surrounding blanks: -2 for a name the printer cannot take, -24 when none is
// programmed with that name.
FormaPago formaProgramada(const std::vector<FormaPago>& programadas, std::string_view nombre);

// An amount of money as the arguments give it, up to 12 integer digits and 2
// decimals: -2 otherwise.
Numero montoDe(std::string_view valor);

class Nucleo {
  public:
    Nucleo(Almacen& almacen, const Fallas& fallas, Papel& papel);

    Almacen& almacen;
    const Fallas& fallas;
    Papel& papel;
    // As the command leaves them; written to the store once, by guardaContadores().
    Contadores contadores;
    Momento ahora;
    std::string momento;  // the printer's time of this command
    bool cerroElDia = false;

    // The conditions that every answer reports, as the command leaves them.
    Condiciones condiciones() const;

    // The preconditions of `orden` in the rules table, in their order. Called
    // by each command once its arguments are read, before its own rules.
    void exige(Orden orden);
    // The counters in the store, when the command changed them.
    void guardaContadores();

    // The open fiscal document, or 8.
    Documento documentoAbierto();
    // What its items add up to: as its newest item keeps it, or from the
    // items themselves for a receipt whose items keep none (sold before
    // store version 6).
    TotalesArticulos totalesArticulos(const Documento& documento);
    // The open non-fiscal document when it is of that kind.
    std::optional<Documento> noFiscalAbiertoDe(TipoDocumento tipo);
    // The open non-fiscal document of that kind, or the refusal `siNo`.
    Documento noFiscalAbierto(TipoDocumento tipo, Motivo siNo);
    // The first document that moves money starts the day.
    void marcaMovimiento();
    // A report or non-fiscal document as `d` describes it, given its COO,
    // its day and its moment, and stored.
    Documento nuevoDocumento(Documento d);
    // The day's totals are answered in 14 digits: no document may take one
    // past that (66: only a Z report makes room). `delDocumento` is what the
    // open document of that kind adds to its total when it ends.
    void cabeEnElDia(const Documento& documento, Centimos delDocumento);

    // The linked voucher and the managerial report end alike: closed, no
    // longer the open non-fiscal document, the printer's foot on the paper.
    void cierraNoFiscal(TipoDocumento tipo);

    void imprimeCabecera(const Documento& documento, std::string_view titulo);
    void imprimeCliente(const Cliente& cliente);
    void imprimePie();
    void imprimePieNoFiscal();

  private:
    Contadores leidos_;

    void exigeDocumentos(Requiere requiere, bool& abre);
    // No document of any kind is open: 7 for a fiscal one, 82 for a linked
    // voucher, 48 for any other non-fiscal one.
    void sinDocumentoAbierto();
    // The day rules for a new document.
    void compruebaDia();
};

}  // namespace emulador
