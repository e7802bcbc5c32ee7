// The printer's memory: FISCALVE32.db, one SQLite file per printer, shared by
// every process that drives it. All SQL lives here; the model sees typed reads
// and writes, in Windows-1252 like the rest of the library.
//
// Every command runs in one transaction (begin, ..., confirm), so a process
// killed at any instant leaves the printer as it was before the command or as
// it is after it. Write transactions take the write lock at their start and
// wait for another process's lock up to a busy timeout; reads never wait.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "emulator/model/domain.h"
#include "emulator/model/receipt_math.h"
#include "emulator/output/paper.h"

struct sqlite3;

namespace emulador {

// The database cannot serve as this printer's memory; what() is Spanish.
class ErrorAlmacen : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Another process held the printer longer than the busy timeout.
class AlmacenOcupado : public ErrorAlmacen {
  public:
    using ErrorAlmacen::ErrorAlmacen;
};

// A part of the audit roll: the lines printed between two moments (texts
// "AAAA-MM-DD HH:MM:SS", the end excluded), or those of the documents with a
// COO between two numbers, or the whole roll.
struct FiltroCinta {
    enum class Tipo { Todo, Fechas, Coo } tipo = Tipo::Todo;
    std::string desde;
    std::string hasta;
    int64_t cooDesde = 0;
    int64_t cooHasta = 0;
    // Only the lines from this one on.
    int64_t desdeLinea = 1;
};

struct LineaCinta {
    int64_t linea = 0;
    int64_t coo = 0;
    std::string momento;
    std::string texto;
};

// Z reports by number (both ends included) or by their date ("AAAA-MM-DD",
// both ends included).
struct RangoReducciones {
    bool porFecha = false;
    int64_t desde = 0;
    int64_t hasta = 0;
    std::string fechaDesde;
    std::string fechaHasta;
};

// The identity a new printer takes, or why the one asked for cannot be taken.
struct IdentidadInicial {
    Identidad identidad;
    std::string error;
};

// A place on "Papel.txt" by the audit roll: its lines 1..lineas, in `bytes`
// bytes (each line and its line feed); bytes is empty while not known.
struct PosicionPapel {
    int64_t lineas = 0;
    std::optional<int64_t> bytes;
};

class Almacen {
  public:
    static constexpr const char* kArchivo = "FISCALVE32.db";

    // Opens the printer in `directorio` (ending in '/'). A new printer is made
    // only where no memory is left at all (see store_files.h), whole under a
    // temporary name and then renamed, so that no process ever opens half a
    // printer. Opening takes the write lock only to bring an earlier version
    // up to date (AlmacenOcupado when another process holds it past the busy
    // timeout). Throws ErrorAlmacen for a file that is not a printer
    // database, of an unknown version, or unreadable.
    Almacen(const std::string& directorio, const IdentidadInicial& inicial, int busyTimeoutMs = 10000);
    ~Almacen();
    Almacen(const Almacen&) = delete;
    Almacen& operator=(const Almacen&) = delete;

    void comienza(bool escritura);
    // A write transaction if no other process holds the write lock right now.
    bool intentaComenzar();
    void confirma();
    void deshace() noexcept;
    // Copies the journal (-wal) into FISCALVE32.db, as far as other
    // processes' readings allow without waiting for them.
    void puntoDeControl() noexcept;

    Identidad identidad();
    Contadores contadores();
    void guarda(const Contadores& contadores);
    // The same, written only when they differ from `leidos`, what the
    // command read: a command that moves no counter writes no page for them.
    void guarda(const Contadores& contadores, const Contadores& leidos);

    std::vector<Alicuota> alicuotas();
    void agrega(const Alicuota& alicuota);
    std::vector<FormaPago> formasPago();
    void agrega(const FormaPago& formaPago);
    std::vector<Rotulo> rotulos(TablaRotulos tabla);
    void agrega(TablaRotulos tabla, const Rotulo& rotulo);

    Documento documento(int64_t id);
    std::optional<Documento> ultimoDocumento();
    int64_t agrega(const Documento& documento);
    void actualiza(const Documento& documento);

    std::vector<Articulo> articulos(int64_t documento);
    Articulo articulo(int64_t documento, int numero);
    // What the document's items add up to, as its newest item keeps them:
    // zero without items, empty when that item keeps none (written before
    // store version 6).
    std::optional<TotalesArticulos> totalesArticulos(int64_t documento);
    // An item, with what the document's items add up to once it is there.
    void agrega(int64_t documento, const Articulo& articulo, const TotalesArticulos& totales);
    void actualiza(int64_t documento, const Articulo& articulo);
    // What the items add up to, kept with the newest one (number totales.articulos).
    void guardaTotales(int64_t documento, const TotalesArticulos& totales);
    std::vector<Pago> pagos(int64_t documento);
    void agrega(int64_t documento, const Pago& pago);
    void actualiza(int64_t documento, const Pago& pago);
    void agrega(int64_t documento, const std::vector<TotalGrupo>& grupos);

    std::vector<RegistroNoFiscal> registrosNoFiscales(int64_t documento);
    void agrega(int64_t documento, const RegistroNoFiscal& registro);
    void actualiza(int64_t documento, const RegistroNoFiscal& registro);

    TotalesDia totalesDia(int64_t jornada);
    // The day's sums that an open document adds to when it ends: the venta
    // bruta of the sale receipts and their voids, the credit notes, and the
    // registrations of the non-fiscal receipts.
    Centimos ventaBrutaDia(int64_t jornada);
    Centimos notasCreditoDia(int64_t jornada);
    Centimos noFiscalDia(int64_t jornada);
    MovimientosCaja movimientosCaja(int64_t jornada);
    // Per payment method (index - 1): its share of the last closed sale receipt.
    std::array<Centimos, kMaxFormasPago> pagosUltimaFactura();
    // The COO of the day's first document.
    std::optional<int64_t> primerCoo(int64_t jornada);
    std::optional<Documento> documentoPorCoo(int64_t jornada, TipoDocumento tipo, int64_t coo);
    // A linked voucher was issued for that payment method of that sale receipt.
    bool hayVinculado(int64_t jornada, int64_t cooFactura, int formaPago);

    // The fiscal memory.
    std::optional<RegistroZ> ultimaReduccion();
    // The movement date ("AAAA-MM-DD") of the last Z report.
    std::optional<std::string> movimientoUltimaReduccion();
    void agrega(const RegistroZ& registro);
    // Hands the records of the range to `visita` one at a time, in order.
    void recorreReducciones(const RangoReducciones& rango, const std::function<void(const RegistroZ&)>& visita);

    // The audit roll. agregaCinta answers where the paper ends once they are
    // printed: the roll's last line and the paper's size.
    PosicionPapel agregaCinta(const std::vector<LineaImpresa>& lineas, const std::string& momento);
    int64_t lineasCinta();
    // Where the paper ends when it holds the whole roll.
    PosicionPapel finCinta();
    // The paper's size through that line, when the roll keeps it (not for
    // the lines printed before store version 5).
    std::optional<int64_t> finDeLinea(int64_t linea);
    // How many lines the filter selects, counting no further than `limite`.
    int64_t cuentaCinta(const FiltroCinta& filtro, int64_t limite);
    // Hands the selected lines to `visita` one at a time, in the order they
    // were printed, straight from a cursor: the roll is never held in memory.
    void recorreCinta(const FiltroCinta& filtro, const std::function<void(const LineaCinta&)>& visita);

    // How far the paper is vouched for: compared with the roll and synced to
    // the disk. Empty bytes: nothing is, the paper is compared whole.
    PosicionPapel papelRevisado();
    void guardaPapelRevisado(const PosicionPapel& posicion);

    struct Conexion;  // the SQLite connection and its prepared statements

  private:
    std::unique_ptr<Conexion> db_;
    std::optional<Identidad> identidad_;
    bool enTransaccion_ = false;
    // What this connection read or wrote of the printer, kept from one
    // transaction to the next while no other connection commits (PRAGMA
    // data_version, looked at as each transaction begins), so that a
    // command reads none of it again: the counters, the last document with
    // what its items add up to, the roll's end, how far the paper is vouched
    // for, the rates and payment methods. A rollback forgets it all.
    struct FinDeCinta {
        PosicionPapel posicion;
        int64_t coo = 0;
        std::string momento;
    };
    struct Recuerdo {
        std::optional<Contadores> contadores;
        std::optional<Documento> documento;
        std::optional<TotalesArticulos> totales;  // of that document
        std::optional<FinDeCinta> finCinta;
        std::optional<PosicionPapel> papelRevisado;
        std::optional<std::vector<Alicuota>> alicuotas;
        std::optional<std::vector<FormaPago>> formasPago;
    };
    Recuerdo recuerdo_;
    int64_t versionDatos_ = -1;
    void recuerdaSiNadieEscribio();
    void recuerdaDocumento(const Documento& documento);
    void recuerdaTotales(int64_t documento, const TotalesArticulos& totales);
    void olvidaLoLeido() noexcept;
    int busyTimeoutMs_;

    void abre(const std::string& ruta);
    // True when the file holds an earlier version, to be brought up to date;
    // throws for a file that is not a printer's memory or of an unknown
    // version. In a write transaction, brings the earlier version up to date.
    bool verificaArchivo(bool enTransaccion);
};

}  // namespace emulador
