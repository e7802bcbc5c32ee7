// What the emulated printer remembers, as plain values shared by the model,
// the store and the answers. Money is counted in cents (céntimos) and
// quantities and unit prices in thousandths, always as integers: a fiscal
// total must add up to the last cent on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace emulador {

using Centimos = int64_t;

// Capacities of the printer's tables and memories.
inline constexpr int kMaxAlicuotas = 16;
inline constexpr int kMaxFormasPago = 20;
inline constexpr int kMaxTotalizadoresNoFiscales = 30;
inline constexpr int kMaxInformesGerenciales = 20;
inline constexpr int kMaxDepartamentos = 20;
inline constexpr int kMaxArticulos = 999;
inline constexpr int kMaxPagos = 20;
inline constexpr int kCapacidadMemoriaFiscal = 4000;  // Z reports
inline constexpr int64_t kCapacidadCinta = 10000000;  // audit-roll lines
inline constexpr int kMaxRegistrosNoFiscales = 999;   // per non-fiscal receipt
inline constexpr int kIndiceEfectivo = 1;             // "Efectivo", programmed from the start

// Fixed at the first start; the section "Emulador" may choose it before that.
struct Identidad {
    std::string serial;
    std::string serialMemoria;
    std::string marca;
    std::string modelo;
    std::string tipo;
    std::string firmware;
    int tienda = 1;
    int caja = 1;
    std::vector<std::string> cliche;  // the owner's header lines
    std::string instalada;            // printer time of the first start
};

// The printer's running counters and switches: one record, changed by the
// documents and kept for the printer's whole life.
struct Contadores {
    int64_t coo = 0;           // number of the last document of any kind
    int64_t facturas = 0;      // number of the last sale receipt
    int64_t notasCredito = 0;  // number of the last credit note
    int64_t anulados = 0;      // sale receipts voided so far
    int64_t reducciones = 0;   // Z reports so far
    Centimos granTotal = 0;    // closed sale receipts, never decreasing
    Centimos granTotalNotas = 0;
    bool ventaUnaLinea = false;
    int64_t desfaseReloj = 0;                // seconds added to the computer's clock
    std::string ultimoDocumento;             // printer time of the last document, or empty
    std::string fechaMovimiento;             // date of the first movement since the last Z, or empty
    std::optional<int64_t> abierto;          // the open fiscal document
    std::optional<int64_t> ultimoFiscal;     // the last sale receipt or credit note
    std::optional<int64_t> noFiscalAbierto;  // the open non-fiscal document

    // The documents of the day to come belong to this day number.
    int64_t jornada() const { return reducciones + 1; }
};

// A programmed tax rate, in hundredths of a percent (12,00 % is 1200).
struct Alicuota {
    int indice = 0;
    int tasa = 0;
    bool incluido = false;  // prices already include the tax
};

struct FormaPago {
    int indice = 0;
    std::string descripcion;
    bool vinculado = false;  // allows a linked credit or debit voucher
};

// Non-fiscal totalizers, managerial reports and departments: an index and a name.
struct Rotulo {
    int indice = 0;
    std::string descripcion;
};

enum class TablaRotulos { TotalizadoresNoFiscales, InformesGerenciales, Departamentos };

// Fiscal documents (sale receipts, credit notes, voids of a closed receipt),
// the reports, and the non-fiscal documents. Every one that prints takes a COO.
enum class TipoDocumento {
    Factura,
    NotaCredito,
    Anulacion,
    LecturaX,
    ReduccionZ,
    LecturaMemoria,     // a printed reading of the fiscal memory
    CintaDetalle,       // a printed part of the audit roll
    ReciboNoFiscal,     // a non-fiscal receipt on the programmed totalizers
    AnulacionNoFiscal,  // the void of a closed non-fiscal receipt
    Vinculado,          // the credit or debit voucher linked to a payment
    Gerencial,          // a managerial report
    FondoCaja,          // a cash provision
    RetiradaCaja,       // a cash withdrawal
};
enum class EstadoDocumento { Abierto, Cerrado, Anulado };

struct Cliente {
    std::string rif;
    std::string nombre;
    std::string direccion;
    bool vacio() const { return rif.empty() && nombre.empty() && direccion.empty(); }
};

// The sale receipt that a credit note refunds.
struct Referencia {
    std::string serial;
    std::string momento;  // "AAAA-MM-DD HH:MM:SS"
    int64_t coo = 0;
};

// A document's part of the day's totals, written when it ends, so that the
// day's totals are plain sums over its documents.
struct Cifras {
    Centimos ventaBruta = 0;
    Centimos descuentos = 0;
    Centimos agregados = 0;
    Centimos cancelados = 0;
    Centimos impuesto = 0;  // tax added on top of prices that exclude it
    Centimos total = 0;
    Centimos cambio = 0;
};

struct Documento {
    int64_t id = 0;
    int64_t coo = 0;
    TipoDocumento tipo = TipoDocumento::Factura;
    int64_t numero = 0;   // in its own series (sale receipts, credit notes)
    int64_t jornada = 0;  // the day it belongs to
    std::string emitido;
    std::string cerrado;
    std::string anulado;
    EstadoDocumento estado = EstadoDocumento::Abierto;
    bool subtotalizado = false;
    Centimos ajuste = 0;  // surcharge (positive) or discount (negative) on the subtotal
    Cliente cliente;
    Referencia referencia;
    std::optional<int64_t> documentoAnulado;
    Cifras cifras;
    std::string texto;  // the body of a linked voucher, for its reprint and second copy
    int copias = 0;     // kReimpreso | kSegundaVia, once each
};
inline constexpr int kReimpreso = 1;
inline constexpr int kSegundaVia = 2;

// Tax groups: "01".."16" name a programmed rate; the untaxed codes stand alone.
inline constexpr const char* kGrupoSustitucion = "FF";
inline constexpr const char* kGrupoExento = "II";
inline constexpr const char* kGrupoNoSujeto = "NN";

struct Articulo {
    int numero = 0;
    std::string codigo;
    std::string descripcion;
    std::string grupo;
    int tasa = 0;
    bool incluido = false;
    int64_t cantidad = 0;  // thousandths
    int64_t precio = 0;    // thousandths of a bolívar
    int decimales = 2;     // of the unit price as given
    Centimos bruto = 0;    // quantity times price
    Centimos descuento = 0;
    bool anulado = false;

    Centimos valor() const { return bruto - descuento; }
};

struct Pago {
    int orden = 0;
    int formaPago = 0;
    std::string descripcion;
    Centimos monto = 0;
    Centimos neto = 0;  // the amount less the change it gave
};

// An amount registered on a non-fiscal totalizer by a non-fiscal receipt.
struct RegistroNoFiscal {
    int numero = 0;
    int totalizador = 0;
    Centimos monto = 0;
    bool anulado = false;
};

// One tax group of a document or of a day: its taxable amount and its tax.
struct TotalGrupo {
    std::string grupo;
    int tasa = 0;
    bool incluido = false;
    Centimos base = 0;
    Centimos impuesto = 0;
    bool operator==(const TotalGrupo&) const = default;
};

// The day's totals, as an X reading shows them and a Z report records them.
struct TotalesDia {
    Centimos ventaBruta = 0;
    Centimos descuentos = 0;
    Centimos agregados = 0;
    Centimos cancelados = 0;
    Centimos impuesto = 0;
    Centimos notasCredito = 0;
    Centimos noFiscal = 0;
    int64_t facturas = 0;  // sale receipts of the day, voided ones included
    int64_t anulados = 0;
    int64_t notas = 0;
    std::array<TotalGrupo, kMaxAlicuotas> tasas{};  // by rate index - 1
    Centimos sustitucion = 0;
    Centimos exento = 0;
    Centimos noSujeto = 0;
    std::array<Centimos, kMaxFormasPago> pagos{};                    // by payment-method index - 1
    std::array<Centimos, kMaxTotalizadoresNoFiscales> noFiscales{};  // by totalizer index - 1
    std::array<int64_t, kMaxTotalizadoresNoFiscales> registrosNoFiscales{};
};

// The day's money by payment method (index - 1), net of change: what came in
// by sale receipts, non-fiscal receipts and provisions, and what went out by
// credit notes and withdrawals.
struct MovimientosCaja {
    std::array<Centimos, kMaxFormasPago> ventas{};
    std::array<Centimos, kMaxFormasPago> notasCredito{};
    std::array<Centimos, kMaxFormasPago> noFiscales{};
    std::array<Centimos, kMaxFormasPago> fondos{};
    std::array<Centimos, kMaxFormasPago> retiradas{};

    Centimos enCaja(int indice) const {
        const auto i = static_cast<std::size_t>(indice - 1);
        return ventas[i] + noFiscales[i] + fondos[i] - notasCredito[i] - retiradas[i];
    }
};

// One record of the fiscal memory: what a Z report appends for its day.
struct RegistroZ {
    int64_t z = 0;
    std::string momento;          // printer time of the Z report
    std::string fechaMovimiento;  // date of the day's first movement
    int64_t cooInicial = 0;
    int64_t cooFinal = 0;
    int64_t ultimaFactura = 0;
    int64_t ultimaNota = 0;
    Centimos granTotal = 0;
    Centimos granTotalNotas = 0;
    std::array<Alicuota, kMaxAlicuotas> alicuotas{};
    std::array<std::string, kMaxFormasPago> formasPago{};
    TotalesDia totales;
};

}  // namespace emulador
