// The 34 information queries. Every answer has a fixed layout: numbers are
// zero-padded to their width, texts blank-padded, lists separated by commas,
// so a point-of-sale program can cut fields by position. The widths fit the
// buffers the console gives (docs/emulador.md lists every layout); the
// library's boundary cuts any answer to its buffer all the same.
#include <algorithm>
#include <array>

#include "emulator/model/amounts.h"
#include "emulator/model/receipt_math.h"
#include "emulator/printer/printer.h"

namespace emulador {
namespace {

std::string relleno(const std::string& texto, std::size_t ancho) {
    return texto.size() >= ancho ? texto.substr(0, ancho) : texto + std::string(ancho - texto.size(), ' ');
}

std::string fechaDe(const std::string& momento) {
    const auto m = deTexto(momento.size() == 10 ? momento + " 00:00:00" : momento);
    return m ? fechaCorta(*m) : "000000";
}
std::string horaDe(const std::string& momento) {
    const auto m = deTexto(momento);
    return m ? horaCorta(*m) : "000000";
}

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
    const char* nombre;
    int ancho;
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
    std::string texto;
    for (const Campo& c : campos)
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.veces); ++i)
            texto += relleno(c.valor(r, i), static_cast<std::size_t>(c.ancho));
    return texto;
}

}  // namespace

TotalesDia Impresora::totalesDelDia() {
    return almacen_.totalesDia(contadores_.jornada());
}

std::string Impresora::agregado() {
    return ceros(totalesDelDia().agregados, 14);
}
std::string Impresora::cancelamientos() {
    return ceros(totalesDelDia().cancelados, 14);
}
std::string Impresora::descuentos() {
    return ceros(totalesDelDia().descuentos, 14);
}
std::string Impresora::ventaBruta() {
    return ceros(totalesDelDia().ventaBruta, 18);
}

std::string Impresora::clichePropietario() {
    std::string texto;
    for (const std::string& linea : almacen_.identidad().cliche) texto += (texto.empty() ? "" : "\r\n") + linea;
    return texto;
}

std::string Impresora::contadorCuponFiscal() {
    return ceros(contadores_.facturas, 6);
}

std::string Impresora::datosUltimaReduccion() {
    return registro(kDatosReduccion, almacen_.ultimaReduccion().value_or(RegistroZ{}));
}

std::string Impresora::datosUltimaReduccionMfd() {
    const RegistroZ r = almacen_.ultimaReduccion().value_or(RegistroZ{});
    return registro(kDatosReduccion, r) + registro(kDatosReduccionMfd, r);
}

std::string Impresora::fechaImpresora() {
    return fechaCorta(ahora_);
}
std::string Impresora::horaImpresora() {
    return horaCorta(ahora_);
}

std::string Impresora::fechaReduccion() {
    const auto r = almacen_.ultimaReduccion();
    return r ? fechaDe(r->momento) : "000000";
}
std::string Impresora::horaReduccion() {
    const auto r = almacen_.ultimaReduccion();
    return r ? horaDe(r->momento) : "000000";
}

std::string Impresora::fechaHoraUltimoDocumento() {
    if (contadores_.ultimoDocumento.empty()) return std::string(12, '0');
    return fechaDe(contadores_.ultimoDocumento) + horaDe(contadores_.ultimoDocumento);
}

std::string Impresora::fechaMovimiento() {
    return fechaDe(contadores_.fechaMovimiento);
}

std::string Impresora::fechaMovimientoUltimaReduccion() {
    const auto r = almacen_.ultimaReduccion();
    return r ? fechaDe(r->fechaMovimiento) : "000000";
}

std::string Impresora::granTotal() {
    return ceros(contadores_.granTotal, 18);
}

std::string Impresora::granTotalUltimaReduccion() {
    const auto r = almacen_.ultimaReduccion();
    return ceros(r ? r->granTotal : 0, 18);
}

std::string Impresora::marca() {
    return relleno(almacen_.identidad().marca, 15);
}
std::string Impresora::modelo() {
    return relleno(almacen_.identidad().modelo, 20);
}
std::string Impresora::tipo() {
    return relleno(almacen_.identidad().tipo, 7);
}
std::string Impresora::numeroCaja() {
    return ceros(almacen_.identidad().caja, 4);
}
std::string Impresora::numeroTienda() {
    return ceros(almacen_.identidad().tienda, 4);
}
std::string Impresora::numeroSerie() {
    return relleno(almacen_.identidad().serial, 20);
}
std::string Impresora::numeroSerieMemoria() {
    return relleno(almacen_.identidad().serialMemoria, 20);
}
std::string Impresora::versionFirmware() {
    return relleno(almacen_.identidad().firmware, 6);
}

std::string Impresora::numeroComprobanteFiscal() {
    return ceros(contadores_.ultimoFiscal ? almacen_.documento(*contadores_.ultimoFiscal).numero : 0, 6);
}

std::string Impresora::numeroCupon() {
    return ceros(contadores_.coo, 6);
}
std::string Impresora::numeroCuponesAnulados() {
    return ceros(contadores_.anulados, 4);
}
std::string Impresora::numeroReducciones() {
    return ceros(contadores_.reducciones, 4);
}

std::string Impresora::reduccionesRestantes() {
    return ceros(std::max<int64_t>(0, kCapacidadMemoriaFiscal - contadores_.reducciones), 4);
}

std::string Impresora::porcentajeLibre() {
    const int64_t libres = std::max<int64_t>(0, kCapacidadCinta - almacen_.lineasCinta());
    const int64_t centesimas = libres * 10000 / kCapacidadCinta;
    return ceros(centesimas / 100, 3) + "," + ceros(centesimas % 100, 2);
}

std::string Impresora::alicuotas() {
    std::array<std::string, kMaxAlicuotas> campos;
    campos.fill("0000");
    for (const Alicuota& a : almacen_.alicuotas()) campos[static_cast<std::size_t>(a.indice - 1)] = ceros(a.tasa, 4);
    return lista(campos);
}

std::string Impresora::subtotal() {
    if (!contadores_.abierto) return ceros(0, 14);
    const Documento d = almacen_.documento(*contadores_.abierto);
    return ceros(liquida(almacen_.articulos(d.id), d.ajuste).total, 14);
}

std::string Impresora::formasPago() {
    const TotalesDia totales = totalesDelDia();
    const std::array<Centimos, kMaxFormasPago> ultima = almacen_.pagosUltimaFactura();
    std::array<std::string, kMaxFormasPago> campos;
    campos.fill(std::string(16, ' ') + ceros(0, 14) + ceros(0, 14) + "0");
    for (const FormaPago& f : almacen_.formasPago()) {
        const auto i = static_cast<std::size_t>(f.indice - 1);
        campos[i] =
            relleno(f.descripcion, 16) + ceros(totales.pagos[i], 14) + ceros(ultima[i], 14) + (f.vinculado ? "1" : "0");
    }
    return lista(campos);
}

std::string Impresora::totalizadoresNoFiscales() {
    std::array<std::string, kMaxTotalizadoresNoFiscales> campos;
    campos.fill(std::string(16, ' '));
    for (const Rotulo& r : almacen_.rotulos(TablaRotulos::TotalizadoresNoFiscales))
        campos[static_cast<std::size_t>(r.indice - 1)] = relleno(r.descripcion, 16);
    return lista(campos);
}

std::string Impresora::recibimientosNoFiscales() {
    const TotalesDia totales = totalesDelDia();
    std::array<std::string, kMaxTotalizadoresNoFiscales> nombres;
    nombres.fill(std::string(16, ' '));
    for (const Rotulo& r : almacen_.rotulos(TablaRotulos::TotalizadoresNoFiscales))
        nombres[static_cast<std::size_t>(r.indice - 1)] = relleno(r.descripcion, 16);
    std::array<std::string, kMaxTotalizadoresNoFiscales> campos;
    for (std::size_t i = 0; i < campos.size(); ++i)
        campos[i] = nombres[i] + ceros(totales.registrosNoFiscales[i], 4) + ceros(totales.noFiscales[i], 14);
    return lista(campos);
}

std::string Impresora::totalizadoresParciales() {
    const TotalesDia t = totalesDelDia();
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
