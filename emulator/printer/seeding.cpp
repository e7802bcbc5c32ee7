/*
 * Fills a printer's store with a long history in a single transaction that is rolled back unless
 * it is confirmed. Both functions read the counters, refuse when a document is open, and advance a
 * local copy of the counters while adding records. They save the counters once at the end and
 * confirm last. reducciones adds a Z record and a Z document for each past day. cinta adds
 * audit-roll receipts and then brings the paper file into line with the store. A throw at any
 * point before confirma reaches the destructor, which rolls back.
 */
#include "emulator/printer/seeding.h"

#include <stdexcept>
#include <vector>

#include "emulator/model/amounts.h"
#include "emulator/model/clock.h"
#include "emulator/model/settings.h"
#include "emulator/output/output_files.h"
#include "emulator/output/paper.h"
#include "emulator/printer/core.h"
#include "emulator/printer/paper_roll.h"
#include "emulator/store/store.h"

namespace emulador::siembra {
namespace {

// A store opened for one seeding transaction, rolled back unless confirmed.
class Transaccion {
  public:
    explicit Transaccion(const std::string& directorio) : almacen_(directorio, identidadPorDefecto()) {
        almacen_.comienza(true);
    }
    // This runs on every exit, a throw included, so a seeding that fails part way writes nothing.
    ~Transaccion() { almacen_.deshace(); }
    Almacen& almacen() { return almacen_; }
    void confirma() { almacen_.confirma(); }

  private:
    Almacen almacen_;
};

void sinDocumentoAbierto(const Contadores& c) {
    // Either kind of open document, fiscal or non-fiscal, refuses.
    if (c.abierto || c.noFiscalAbierto) throw std::runtime_error("la impresora tiene un documento abierto");
}

Momento diaAnterior(const Momento& m, int dias) {
    // Starting from noon keeps the result on the intended date even where a day is an hour longer
    // or shorter than 86400 seconds. For example, 3 days before 10 March 09:30 gives 7 March
    // 12:00:00.
    Momento mediodia = m;
    mediodia.hora = 12, mediodia.minuto = 0, mediodia.segundo = 0;
    return momentoDe(instanteDe(mediodia) - static_cast<std::time_t>(dias) * 86400);
}

}  // namespace

void reducciones(const std::string& directorio, int cantidad) {
    // Zero or a negative count opens no store at all.
    if (cantidad <= 0) return;
    Transaccion t(directorio);
    Almacen& almacen = t.almacen();
    Contadores c = almacen.contadores();
    sinDocumentoAbierto(c);
    if (!c.fechaMovimiento.empty()) throw std::runtime_error("el día de la impresora ya tiene movimiento");
    if (c.reducciones + cantidad > kCapacidadMemoriaFiscal)
        throw std::runtime_error("la memoria fiscal no tiene lugar para tantos reportes Z");
    const Momento hoy = relojImpresora(c.desfaseReloj);
    // The days seeded run from hoy minus cantidad up to yesterday, and they are compared as their
    // first 10 characters of text.
    const std::string primerDia = comoTexto(diaAnterior(hoy, cantidad)).substr(0, 10);
    if (const auto ultimo = almacen.ultimaReduccion(); ultimo && ultimo->momento.substr(0, 10) >= primerDia)
        throw std::runtime_error("la memoria fiscal ya tiene reportes Z desde " + primerDia);

    std::array<std::string, kMaxFormasPago> formas;
    // Descriptions sit at index minus one, and every record gets a copy of them.
    for (const FormaPago& f : almacen.formasPago()) formas[static_cast<std::size_t>(f.indice - 1)] = f.descripcion;
    for (int i = 0; i < cantidad; ++i) {
        Momento dia = diaAnterior(hoy, cantidad - i);
        dia.hora = 22, dia.minuto = 0, dia.segundo = 0;
        const std::string momento = comoTexto(dia);
        // A day of a few receipts, different every day.
        const int64_t facturas = 20 + i % 17;
        RegistroZ r;
        r.z = ++c.reducciones;
        TotalesDia& totales = r.totales;
        totales.facturas = facturas;
        // For i = 1, this gives exento 157919, noSujeto 39729 (25000 + 104729 % 30000), descuentos
        // 1001 and ventaBruta 198649.
        totales.exento = 150000 + (i * 7919) % 100000;
        totales.noSujeto = 25000 + (i * 104729) % 30000;
        totales.descuentos = 1000 + i % 500;
        totales.ventaBruta = totales.exento + totales.noSujeto + totales.descuentos;
        // Cash covers the sale net of discounts, and that net amount is also what the grand total
        // gains.
        totales.pagos[kIndiceEfectivo - 1] = totales.exento + totales.noSujeto;
        // The receipts take the COOs after the current one, and the Z document takes the next.
        // Starting from COO 100 with 20 receipts gives cooInicial 101, receipts 101 to 120, and
        // 121 for the Z.
        r.cooInicial = siguienteCoo(c.coo);
        for (int64_t k = 0; k < facturas; ++k) c.coo = siguienteCoo(c.coo);
        c.facturas += facturas;
        c.granTotal += totales.exento + totales.noSujeto;
        Documento z;
        z.coo = c.coo = siguienteCoo(c.coo);
        z.tipo = TipoDocumento::ReduccionZ;
        z.numero = r.z;
        // Each Z closes its own day, so the day number equals the Z number.
        z.jornada = r.z;
        z.emitido = z.cerrado = momento;
        z.estado = EstadoDocumento::Cerrado;
        almacen.agrega(z);
        r.momento = momento;
        r.fechaMovimiento = momento.substr(0, 10);
        r.cooFinal = z.coo;
        r.ultimaFactura = c.facturas;
        r.ultimaNota = c.notasCredito;
        r.granTotal = c.granTotal;
        r.granTotalNotas = c.granTotalNotas;
        r.formasPago = formas;
        almacen.agrega(r);
        c.ultimoDocumento = momento;
    }
    almacen.guarda(c);
    t.confirma();
}

void cinta(const std::string& directorio, int64_t lineas) {
    if (lineas <= 0) return;
    Transaccion t(directorio);
    Almacen& almacen = t.almacen();
    Contadores c = almacen.contadores();
    sinDocumentoAbierto(c);
    Momento momento = relojImpresora(c.desfaseReloj);
    momento.hora = 8, momento.minuto = 0, momento.segundo = 0;
    const std::time_t inicio = instanteDe(momento);
    // A final receipt may be shorter than the rest. For example, 50 lines give receipts of 24, 24
    // and 2 lines.
    constexpr int kLineasRecibo = 24;
    std::vector<LineaImpresa> recibo;
    // n counts the lines written and k counts the receipts.
    for (int64_t n = 0, k = 0; n < lineas; ++k) {
        recibo.clear();
        // Every receipt advances the COO, a short final one included.
        c.coo = siguienteCoo(c.coo);
        for (int j = 0; j < kLineasRecibo && n < lineas; ++j, ++n) {
            std::string texto;
            switch (j) {
                case 0:
                    texto = "          EMULADOR DE IMPRESORA FISCAL";
                    break;
                case 1:
                    texto = "COO: " + ceros(c.coo, 6) + "                       FACTURA";
                    break;
                case kLineasRecibo - 1:
                    texto = "MH                                    1FC1300001";
                    break;
                default:
                    // The amount is 100 * j + k % 97, so it varies both by line and by receipt.
                    texto = ceros(j, 3) + " " + ceros(k % 100000, 5) + " Producto de prueba " + ceros(j, 2) +
                            "        " + formateaMonto(100 * j + k % 97);
                    break;
            }
            recibo.push_back({c.coo, texto.substr(0, kColumnas)});
        }
        // Receipt k is dated k seconds after 08:00:00 today.
        almacen.agregaCinta(recibo, comoTexto(momentoDe(inicio + static_cast<std::time_t>(k))));
    }
    almacen.guarda(c);
    // What was printed is on the paper too.
    ArchivoPapel papel(directorio + kArchivoPapel, ArchivoPapel::SinAbrir{});
    // The paper file is brought into line before confirma, while the transaction can still roll
    // back.
    ajustaPapel(almacen, papel, Revision::Completa);
    t.confirma();
}

}  // namespace emulador::siembra
