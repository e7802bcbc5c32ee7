// The 34 information queries. Every answer has a fixed layout: numbers are
// zero-padded to their width, texts blank-padded, lists separated by commas,
// so a point-of-sale program can cut fields by position. The widths fit the
// buffers the console gives (docs/emulador.md lists every layout); the
// library's boundary cuts any answer to its buffer all the same.
#include "emulator/printer/printer_queries.h"

#include <algorithm>
#include <array>

#include "emulator/model/amounts.h"
#include "emulator/model/receipt_math.h"

namespace emulador {
namespace {

// Pads with blanks up to ancho, or keeps only the first ancho characters; "ABC" at width 5 gives
// "ABC  ".
std::string relleno(const std::string& texto, std::size_t ancho) {
    return texto.size() >= ancho ? texto.substr(0, ancho) : texto + std::string(ancho - texto.size(), ' ');
}

// A date-only text of 10 characters gets midnight appended so deTexto can read it. Text that
// cannot be read, including an empty one, gives "000000".
std::string fechaDe(const std::string& momento) {
    const auto m = deTexto(momento.size() == 10 ? momento + " 00:00:00" : momento);
    return m ? fechaCorta(*m) : "000000";
}
// Unlike fechaDe, the text goes to deTexto as it is; when it cannot be read the answer is
// "000000".
std::string horaDe(const std::string& momento) {
    const auto m = deTexto(momento);
    return m ? horaCorta(*m) : "000000";
}

// Joins the N fields with commas and no trailing comma; {"a", "b"} gives "a,b".
template <std::size_t N>
std::string lista(const std::array<std::string, N>& campos) {
    std::string texto;
    for (std::size_t i = 0; i < N; ++i) texto += (i ? "," : "") + campos[i];
    return texto;
}

// The record of the fiscal memory as the queries give it: fixed-width fields
// one after the other, in this order. A field repeated `veces` times takes
// the index 0..veces-1.
struct Campo {
    // A label only; registro never writes it into the answer.
    const char* nombre;
    // Every value is padded with blanks or cut to this width, so a value wider than its field
    // loses its rightmost characters.
    int ancho;
    // The field is repeated this many times, and valor receives the repetition index i from 0 up
    // to veces-1.
    int veces;
    std::string (*valor)(const RegistroZ& r, std::size_t i);
};

// clang-format off
const std::array kDatosReduccion = {
    Campo{"número del reporte Z",               4,  1,  [](const RegistroZ& r, std::size_t) { return ceros(r.z, 4); }},
    Campo{"COO del reporte Z",                  6,  1,  [](const RegistroZ& r, std::size_t) { return ceros(r.cooFinal, 6); }},
    Campo{"fecha del reporte Z (DDMMAA)",       6,  1,  [](const RegistroZ& r, std::size_t) { return fechaDe(r.momento); }},
    Campo{"hora del reporte Z (HHMMSS)",        6,  1,  [](const RegistroZ& r, std::size_t) { return horaDe(r.momento); }},
    Campo{"fecha del movimiento (DDMMAA)",      6,  1,  [](const RegistroZ& r, std::size_t) { return fechaDe(r.fechaMovimiento); }},
    Campo{"gran total",                         18, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.granTotal, 18); }},
    Campo{"venta bruta",                        14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.ventaBruta, 14); }},
    Campo{"cancelamientos",                     14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.cancelados, 14); }},
    Campo{"descuentos",                         14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.descuentos, 14); }},
    Campo{"recargos",                           14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.agregados, 14); }},
    Campo{"base imponible de las tasas 01..16", 14, 16, [](const RegistroZ& r, std::size_t i) { return ceros(r.totales.tasas[i].base, 14); }},
    Campo{"impuesto de las tasas 01..16",       14, 16, [](const RegistroZ& r, std::size_t i) { return ceros(r.totales.tasas[i].impuesto, 14); }},
    Campo{"sustitución tributaria (FF)",        14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.sustitucion, 14); }},
    Campo{"exento (II)",                        14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.exento, 14); }},
    Campo{"no sujeto (NN)",                     14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.noSujeto, 14); }},
    Campo{"número de la última factura",        6,  1,  [](const RegistroZ& r, std::size_t) { return ceros(r.ultimaFactura, 6); }},
    Campo{"facturas anuladas en el día",        4,  1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.anulados, 4); }},
    Campo{"número de la última nota de crédito", 6, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.ultimaNota, 6); }},
    Campo{"notas de crédito del día",           14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.notasCredito, 14); }},
    Campo{"no fiscal del día",                  14, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.totales.noFiscal, 14); }},
};
// The extended record adds these after the fields above.
const std::array kDatosReduccionMfd = {
    Campo{"tasas 01..16 (centésimas de %)",     4,  16, [](const RegistroZ& r, std::size_t i) { return ceros(r.alicuotas[i].tasa, 4); }},
    Campo{"gran total de notas de crédito",     18, 1,  [](const RegistroZ& r, std::size_t) { return ceros(r.granTotalNotas, 18); }},
    Campo{"COO del primer documento del día",   6,  1,  [](const RegistroZ& r, std::size_t) { return ceros(r.cooInicial, 6); }},
    Campo{"formas de pago 01..20 del día",      14, 20, [](const RegistroZ& r, std::size_t i) { return ceros(r.totales.pagos[i], 14); }},
};
// clang-format on

template <std::size_t N>
std::string registro(const std::array<Campo, N>& campos, const RegistroZ& r) {
    // Writes the fields back to back with no separator, so positions are fixed. The base record
    // adds up to 636 characters: 4+6+6+6+6+18, four fields of 14, 32 fields of 14 for the rates,
    // then 14*3+6+4+6+14+14.
    std::string texto;
    for (const Campo& c : campos)
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.veces); ++i)
            texto += relleno(c.valor(r, i), static_cast<std::size_t>(c.ancho));
    return texto;
}

}  // namespace

TotalesDia Consultas::totalesDelDia() {
    // The totals belong to the current jornada and are read from the store again on every query.
    return n_.almacen.totalesDia(n_.contadores.jornada());
}

std::string Consultas::agregado() {
    return ceros(totalesDelDia().agregados, 14);
}
std::string Consultas::cancelamientos() {
    return ceros(totalesDelDia().cancelados, 14);
}
std::string Consultas::descuentos() {
    return ceros(totalesDelDia().descuentos, 14);
}
std::string Consultas::ventaBruta() {
    // Gross sales are given 18 digits, wider than the 14 of the other day totals.
    return ceros(totalesDelDia().ventaBruta, 18);
}

std::string Consultas::clichePropietario() {
    std::string texto;
    // Cliché lines are joined with CRLF and no trailing break; an empty cliché gives an empty
    // answer.
    for (const std::string& linea : n_.almacen.identidad().cliche) texto += (texto.empty() ? "" : "\r\n") + linea;
    return texto;
}

std::string Consultas::contadorCuponFiscal() {
    return ceros(n_.contadores.facturas, 6);
}

std::string Consultas::datosUltimaReduccion() {
    // Before the first Z report, the record is laid out from a default-constructed RegistroZ, so
    // the layout stays the same width.
    return registro(kDatosReduccion, n_.almacen.ultimaReduccion().value_or(RegistroZ{}));
}

std::string Consultas::datosUltimaReduccionMfd() {
    const RegistroZ r = n_.almacen.ultimaReduccion().value_or(RegistroZ{});
    // The extended answer is the base record followed by 368 more characters: 16 rates of 4, then
    // 18, then 6, then 20 payment methods of 14.
    return registro(kDatosReduccion, r) + registro(kDatosReduccionMfd, r);
}

std::string Consultas::fechaImpresora() {
    return fechaCorta(n_.ahora);
}
std::string Consultas::horaImpresora() {
    return horaCorta(n_.ahora);
}

std::string Consultas::fechaReduccion() {
    const auto r = n_.almacen.ultimaReduccion();
    return r ? fechaDe(r->momento) : "000000";
}
std::string Consultas::horaReduccion() {
    const auto r = n_.almacen.ultimaReduccion();
    return r ? horaDe(r->momento) : "000000";
}

std::string Consultas::fechaHoraUltimoDocumento() {
    // With no document yet, the answer is twelve zeros, the width of DDMMAA plus HHMMSS.
    if (n_.contadores.ultimoDocumento.empty()) return std::string(12, '0');
    return fechaDe(n_.contadores.ultimoDocumento) + horaDe(n_.contadores.ultimoDocumento);
}

// An empty movement date passes through fechaDe and comes out as "000000".
std::string Consultas::fechaMovimiento() {
    return fechaDe(n_.contadores.fechaMovimiento);
}

std::string Consultas::fechaMovimientoUltimaReduccion() {
    const auto r = n_.almacen.ultimaReduccion();
    return r ? fechaDe(r->fechaMovimiento) : "000000";
}

std::string Consultas::granTotal() {
    return ceros(n_.contadores.granTotal, 18);
}

std::string Consultas::granTotalUltimaReduccion() {
    const auto r = n_.almacen.ultimaReduccion();
    return ceros(r ? r->granTotal : 0, 18);
}

std::string Consultas::marca() {
    return relleno(n_.almacen.identidad().marca, 15);
}
std::string Consultas::modelo() {
    return relleno(n_.almacen.identidad().modelo, 20);
}
std::string Consultas::tipo() {
    return relleno(n_.almacen.identidad().tipo, 7);
}
std::string Consultas::numeroCaja() {
    return ceros(n_.almacen.identidad().caja, 4);
}
std::string Consultas::numeroTienda() {
    return ceros(n_.almacen.identidad().tienda, 4);
}
std::string Consultas::numeroSerie() {
    return relleno(n_.almacen.identidad().serial, 20);
}
std::string Consultas::numeroSerieMemoria() {
    return relleno(n_.almacen.identidad().serialMemoria, 20);
}
std::string Consultas::versionFirmware() {
    return relleno(n_.almacen.identidad().firmware, 6);
}

std::string Consultas::numeroComprobanteFiscal() {
    // ultimoFiscal is set when a document opens, so this gives the number of the open document
    // too. That number comes from the invoice counter or the credit-note counter depending on the
    // document's type.
    return ceros(n_.contadores.ultimoFiscal ? n_.almacen.documento(*n_.contadores.ultimoFiscal).numero : 0, 6);
}

std::string Consultas::numeroCupon() {
    return ceros(n_.contadores.coo, 6);
}
std::string Consultas::numeroCuponesAnulados() {
    return ceros(n_.contadores.anulados, 4);
}
std::string Consultas::numeroReducciones() {
    return ceros(n_.contadores.reducciones, 4);
}

std::string Consultas::reduccionesRestantes() {
    // Clamped at 0, so a count of reductions beyond the capacity still gives "0000".
    return ceros(std::max<int64_t>(0, kCapacidadMemoriaFiscal - n_.contadores.reducciones), 4);
}

std::string Consultas::porcentajeLibre() {
    const int64_t libres = std::max<int64_t>(0, kCapacidadCinta - n_.almacen.lineasCinta());
    // Free space in hundredths of a percent, with integer division truncating. With a capacity of
    // 1000 lines and 250 used, libres is 750 and centesimas is 7500, which prints as "075,00".
    const int64_t centesimas = libres * 10000 / kCapacidadCinta;
    return ceros(centesimas / 100, 3) + "," + ceros(centesimas % 100, 2);
}

std::string Consultas::alicuotas() {
    std::array<std::string, kMaxAlicuotas> campos;
    campos.fill("0000");
    // Each rate goes to the slot of its index minus one; slots with no rate stay "0000".
    for (const Alicuota& a : n_.almacen.alicuotas()) campos[static_cast<std::size_t>(a.indice - 1)] = ceros(a.tasa, 4);
    return lista(campos);
}

std::string Consultas::subtotal() {
    // With no document open the answer is 14 zeros; otherwise it is the total after the subtotal
    // adjustment.
    if (!n_.contadores.abierto) return ceros(0, 14);
    const Documento d = n_.almacen.documento(*n_.contadores.abierto);
    return ceros(liquida(n_.totalesArticulos(d), d.ajuste).total, 14);
}

std::string Consultas::formasPago() {
    const TotalesDia totales = totalesDelDia();
    const std::array<Centimos, kMaxFormasPago> ultima = n_.almacen.pagosUltimaFactura();
    std::array<std::string, kMaxFormasPago> campos;
    // An empty slot has the same 45-character width as a filled one: 16 + 14 + 14 + 1.
    campos.fill(std::string(16, ' ') + ceros(0, 14) + ceros(0, 14) + "0");
    for (const FormaPago& f : n_.almacen.formasPago()) {
        const auto i = static_cast<std::size_t>(f.indice - 1);
        campos[i] =
            relleno(f.descripcion, 16) + ceros(totales.pagos[i], 14) + ceros(ultima[i], 14) + (f.vinculado ? "1" : "0");
    }
    return lista(campos);
}

std::string Consultas::totalizadoresNoFiscales() {
    std::array<std::string, kMaxTotalizadoresNoFiscales> campos;
    campos.fill(std::string(16, ' '));
    for (const Rotulo& r : n_.almacen.rotulos(TablaRotulos::TotalizadoresNoFiscales))
        campos[static_cast<std::size_t>(r.indice - 1)] = relleno(r.descripcion, 16);
    return lista(campos);
}

std::string Consultas::recibimientosNoFiscales() {
    const TotalesDia totales = totalesDelDia();
    std::array<std::string, kMaxTotalizadoresNoFiscales> nombres;
    nombres.fill(std::string(16, ' '));
    for (const Rotulo& r : n_.almacen.rotulos(TablaRotulos::TotalizadoresNoFiscales))
        nombres[static_cast<std::size_t>(r.indice - 1)] = relleno(r.descripcion, 16);
    std::array<std::string, kMaxTotalizadoresNoFiscales> campos;
    for (std::size_t i = 0; i < campos.size(); ++i)
        campos[i] = nombres[i] + ceros(totales.registrosNoFiscales[i], 4) + ceros(totales.noFiscales[i], 14);
    return lista(campos);
}

std::string Consultas::totalizadoresParciales() {
    const TotalesDia t = totalesDelDia();
    // Layout: kMaxAlicuotas tax bases, then the same number of tax amounts in the same index
    // order, then the 8 other totals in the order of resto.
    std::array<std::string, 2 * kMaxAlicuotas + 8> campos;
    for (std::size_t i = 0; i < kMaxAlicuotas; ++i) {
        campos[i] = ceros(t.tasas[i].base, 14);
        campos[kMaxAlicuotas + i] = ceros(t.tasas[i].impuesto, 14);
    }
    const std::array<Centimos, 8> resto = {t.sustitucion, t.exento,     t.noSujeto,     t.descuentos,
                                           t.agregados,   t.cancelados, t.notasCredito, t.noFiscal};
    for (std::size_t i = 0; i < resto.size(); ++i) campos[2 * kMaxAlicuotas + i] = ceros(resto[i], 14);
    return lista(campos);
}

}  // namespace emulador
