// The fiscal reports: the X reading of the day so far, the readings of the
// fiscal memory over a range of Z reports, and the Z report, which closes the
// day: it appends the day's record to the fiscal memory, prints it, starts a
// new day with its totals at zero, and may set the printer's clock.
//
// The serial forms print nothing: they write the report's text, the same
// lines the paper would show but for the COO, to "Retorno.txt".
#include "emulator/printer/printer_reports.h"

#include <algorithm>

#include "common/cp1252.h"
#include "emulator/model/amounts.h"
#include "emulator/model/date_forms.h"
#include "emulator/model/text_rules.h"
#include "emulator/output/output_files.h"

namespace emulador {
namespace {

// Everything the X and Z reports show about a day.
struct DatosDia {
    TotalesDia totales;
    MovimientosCaja caja;
    // Slot i holds the rate whose indice is i + 1, the same position as totales.tasas[i], so a
    // rate's base and tax line up with its name by position alone.
    std::array<Alicuota, kMaxAlicuotas> alicuotas{};  // indice 0: not programmed
    std::array<std::string, kMaxFormasPago> formas;
    std::array<std::string, kMaxTotalizadoresNoFiscales> totalizadores;
    std::string fechaMovimiento;  // "AAAA-MM-DD", empty without movement
    int64_t cooInicial = 0;
    int64_t ultimaFactura = 0;
    int64_t ultimaNota = 0;
    Centimos granTotal = 0;
    Centimos granTotalNotas = 0;
};

// Builds the day's view from the store for the counters' current jornada plus the counters
// themselves. Rates, payment forms and totalizer names are placed by their 1-based indice, so a
// rate with indice 3 lands in slot 2, and slots with nothing programmed keep their empty defaults.
DatosDia datosDelDia(Almacen& almacen, const Contadores& c) {
    DatosDia d;
    d.totales = almacen.totalesDia(c.jornada());
    d.caja = almacen.movimientosCaja(c.jornada());
    for (const Alicuota& a : almacen.alicuotas()) d.alicuotas[static_cast<std::size_t>(a.indice - 1)] = a;
    for (const FormaPago& f : almacen.formasPago()) d.formas[static_cast<std::size_t>(f.indice - 1)] = f.descripcion;
    for (const Rotulo& r : almacen.rotulos(TablaRotulos::TotalizadoresNoFiscales))
        d.totalizadores[static_cast<std::size_t>(r.indice - 1)] = r.descripcion;
    d.fechaMovimiento = c.fechaMovimiento;
    // Zero when the day has no document yet; reduccionZ replaces this with its own COO in that
    // case.
    d.cooInicial = almacen.primerCoo(c.jornada()).value_or(0);
    d.ultimaFactura = c.facturas;
    d.ultimaNota = c.notasCredito;
    d.granTotal = c.granTotal;
    d.granTotalNotas = c.granTotalNotas;
    return d;
}

// A stored date that does not parse is shown as the raw text instead of being dropped, so a
// reading still prints something for it.
std::string fechaDeTexto(const std::string& fecha) {
    const auto f = fechaDe(fecha);
    return f ? fechaImpresa(*f) : fecha;
}

// Surcharges are not part of it; they get their own line. For example, gross 10000, cancelled 1500
// and discounts 500 give a net of 8000.
Centimos ventaNeta(const TotalesDia& t) {
    return t.ventaBruta - t.cancelados - t.descuentos;
}

Centimos impuestoTotal(const TotalesDia& t) {
    Centimos suma = 0;
    for (const TotalGrupo& g : t.tasas) suma += g.impuesto;
    return suma;
}

// The name is "T", the two-digit indice, then the rate with two decimals in parentheses.
// cuerpoDelDia uses it for both the base line and the tax line of a rate.
std::string nombreTasa(const Alicuota& a) {
    std::string nombre(1, 'T');
    nombre.append(ceros(a.indice, 2)).append(" (").append(formateaDecimal(a.tasa, 2)).append("%)");
    return nombre;
}

// The head of a report that is not printed: no COO, the moment it was asked.
void cabeceraSerial(Papel& hoja, const Identidad& id, std::string_view titulo, const Momento& ahora) {
    for (const std::string& linea : id.cliche) hoja.centrado(linea);
    hoja.separador();
    hoja.centrado(titulo);
    hoja.columnas("SERIAL: " + id.serial, fechaImpresa(ahora) + " " + horaImpresa(ahora));
    hoja.separador();
}

// Shared by the X report, the Z report and the serial X form, so all three show the same body.
// Cancellations, discounts and withdrawals are passed negated so they print as deductions.
void cuerpoDelDia(Papel& p, const DatosDia& d) {
    const TotalesDia& t = d.totales;
    p.columnas("MOVIMIENTO:", d.fechaMovimiento.empty() ? "SIN MOVIMIENTO" : fechaDeTexto(d.fechaMovimiento));
    p.columnas("COO INICIAL:", ceros(d.cooInicial, 6));
    p.separador();
    p.columnas("VENTA BRUTA", formateaMonto(t.ventaBruta));
    p.columnas("CANCELAMIENTOS", formateaMonto(-t.cancelados));
    p.columnas("DESCUENTOS", formateaMonto(-t.descuentos));
    p.columnas("VENTA NETA", formateaMonto(ventaNeta(t)));
    p.columnas("RECARGOS", formateaMonto(t.agregados));
    p.separador();
    // Only programmed rates get lines; their totals come from the same slot in t.tasas.
    for (std::size_t i = 0; i < d.alicuotas.size(); ++i) {
        if (d.alicuotas[i].indice == 0) continue;
        p.columnas("BI " + nombreTasa(d.alicuotas[i]), formateaMonto(t.tasas[i].base));
        p.columnas("IVA " + nombreTasa(d.alicuotas[i]), formateaMonto(t.tasas[i].impuesto));
    }
    p.columnas(cp1252::fromUtf8("SUSTITUCIÓN TRIBUTARIA (F)"), formateaMonto(t.sustitucion));
    p.columnas("EXENTO (E)", formateaMonto(t.exento));
    p.columnas("NO SUJETO (N)", formateaMonto(t.noSujeto));
    p.columnas("TOTAL IVA", formateaMonto(impuestoTotal(t)));
    p.separador();
    p.columnas("FACTURAS", std::to_string(t.facturas));
    p.columnas("FACTURAS ANULADAS", std::to_string(t.anulados));
    p.columnas(cp1252::fromUtf8("ÚLTIMA FACTURA"), ceros(d.ultimaFactura, 6));
    p.columnas(cp1252::fromUtf8("NOTAS DE CRÉDITO"), std::to_string(t.notas));
    p.columnas(cp1252::fromUtf8("TOTAL NOTAS DE CRÉDITO"), formateaMonto(t.notasCredito));
    p.columnas(cp1252::fromUtf8("ÚLTIMA NOTA DE CRÉDITO"), ceros(d.ultimaNota, 6));
    p.separador();
    p.linea("FORMAS DE PAGO");
    for (std::size_t i = 0; i < d.formas.size(); ++i)
        if (!d.formas[i].empty()) p.columnas(d.formas[i], formateaMonto(t.pagos[i]));
    p.separador();
    p.columnas("NO FISCAL", formateaMonto(t.noFiscal));
    // A totalizer is listed when it has a name or was used at least once, so an unnamed one that
    // holds records still appears. Its label is the two-digit number i + 1, the name, and the
    // record count.
    for (std::size_t i = 0; i < d.totalizadores.size(); ++i)
        if (!d.totalizadores[i].empty() || t.registrosNoFiscales[i] != 0)
            p.columnas(ceros(static_cast<int64_t>(i + 1), 2) + " " + d.totalizadores[i] + " (" +
                           std::to_string(t.registrosNoFiscales[i]) + ")",
                       formateaMonto(t.noFiscales[i]));
    // Float and withdrawals are summed over every payment form, but cash on hand is asked only for
    // the cash form.
    Centimos fondos = 0, retiradas = 0;
    for (std::size_t i = 0; i < d.formas.size(); ++i) fondos += d.caja.fondos[i], retiradas += d.caja.retiradas[i];
    p.columnas("FONDO DE CAJA", formateaMonto(fondos));
    p.columnas("RETIRADA DE CAJA", formateaMonto(-retiradas));
    p.columnas("EFECTIVO EN CAJA", formateaMonto(d.caja.enCaja(kIndiceEfectivo)));
    p.separador();
    p.columnas("GRAN TOTAL", formateaMonto(d.granTotal));
    p.columnas(cp1252::fromUtf8("GRAN TOTAL NOTAS DE CRÉDITO"), formateaMonto(d.granTotalNotas));
}

// One Z report in a reading of the fiscal memory.
void registroEnLectura(Papel& p, const RegistroZ& r) {
    // As with dates, a moment that does not parse is printed as its raw text.
    const std::optional<Momento> m = deTexto(r.momento);
    p.columnas("Z: " + ceros(r.z, 4), m ? fechaImpresa(*m) + " " + horaImpresa(*m) : r.momento);
    p.columnas("MOVIMIENTO: " + fechaDeTexto(r.fechaMovimiento),
               "COO: " + ceros(r.cooInicial, 6) + "-" + ceros(r.cooFinal, 6));
    p.columnas("VENTA NETA", formateaMonto(ventaNeta(r.totales)));
    p.columnas("IVA", formateaMonto(impuestoTotal(r.totales)));
    p.columnas(cp1252::fromUtf8("NOTAS DE CRÉDITO"), formateaMonto(r.totales.notasCredito));
    p.columnas("GRAN TOTAL", formateaMonto(r.granTotal));
    p.separador('.');
}

// The range is either two dates or two Z numbers. An unreadable bound, or a final bound before the
// initial one, is rejected with the motive for that bound.
RangoReducciones leeRango(bool porFecha, std::string_view inicial, std::string_view final) {
    RangoReducciones rango;
    rango.porFecha = porFecha;
    if (porFecha) {
        const std::optional<Fecha> desde = leeFecha(inicial);
        if (!desde) rechaza(Motivo::FechaInicialNoValida);
        const std::optional<Fecha> hasta = leeFecha(final);
        if (!hasta) rechaza(Motivo::FechaFinalNoValida);
        rango.fechaDesde = comoTexto(*desde);
        rango.fechaHasta = comoTexto(*hasta);
        // The order check compares the text forms of the two dates, not the parsed values.
        if (rango.fechaHasta < rango.fechaDesde) rechaza(Motivo::FechaFinalNoValida);
    } else {
        // Z numbers are read with at most 4 digits. Zero is refused for either bound, and a range
        // such as 5 to 3 fails on the final bound.
        const Numero desde = leeEntero(inicial, 4);
        if (desde.error != ErrorNumero::Ninguno || desde.valor == 0) rechaza(Motivo::ReduccionInicialNoValida);
        const Numero hasta = leeEntero(final, 4);
        if (hasta.error != ErrorNumero::Ninguno || hasta.valor == 0 || hasta.valor < desde.valor)
            rechaza(Motivo::ReduccionFinalNoValida);
        rango.desde = desde.valor;
        rango.hasta = hasta.valor;
    }
    return rango;
}

std::string descripcionRango(const RangoReducciones& r) {
    if (r.porFecha) return "DESDE: " + fechaDeTexto(r.fechaDesde) + "  HASTA: " + fechaDeTexto(r.fechaHasta);
    return "DESDE Z: " + ceros(r.desde, 4) + "  HASTA Z: " + ceros(r.hasta, 4);
}

// The records of the range and their sums; -28 when the range holds none.
void lecturaEnHoja(Almacen& almacen, Papel& p, const RangoReducciones& rango) {
    p.linea(descripcionRango(rango));
    p.separador();
    int64_t cuantos = 0;
    Centimos neta = 0, iva = 0, notas = 0;
    almacen.recorreReducciones(rango, [&](const RegistroZ& r) {
        registroEnLectura(p, r);
        ++cuantos;
        neta += ventaNeta(r.totales);
        iva += impuestoTotal(r.totales);
        notas += r.totales.notasCredito;
    });
    if (cuantos == 0) rechazaConRetorno(-28, Motivo::ComandoNoEjecutado);
    p.columnas("REPORTES Z", std::to_string(cuantos));
    p.columnas("VENTA NETA", formateaMonto(neta));
    p.columnas("IVA", formateaMonto(iva));
    p.columnas(cp1252::fromUtf8("NOTAS DE CRÉDITO"), formateaMonto(notas));
}

// Each line ends in a newline, the last one included. The directory is joined to the file name
// exactly as given, with no separator added. A failed write is rejected with -8.
void escribeRetorno(const std::string& directorio, const Papel& hoja) {
    std::string texto;
    for (const LineaImpresa& l : hoja.lineas()) texto += l.texto + "\n";
    if (!reemplazaArchivo(directorio + kArchivoRetorno, texto)) rechazaConRetorno(-8, Motivo::ComandoNoEjecutado);
}

}  // namespace

// The state check comes first. The day's data is gathered before the document is created, so the
// reading reflects the counters as they stood when it was asked for.
void ReportesFiscales::lecturaX() {
    n_.exige(Orden::LecturaX);
    const DatosDia dia = datosDelDia(n_.almacen, n_.contadores);
    const Documento d = n_.nuevoDocumento({.tipo = TipoDocumento::LecturaX, .estado = EstadoDocumento::Cerrado});
    n_.imprimeCabecera(d, "LECTURA X");
    cuerpoDelDia(n_.papel, dia);
    n_.imprimePie();
}

// No state check and no new document: the serial form takes no COO and prints nothing, only
// replacing the return file.
void ReportesFiscales::lecturaXSerial(const std::string& directorio) {
    Papel hoja;
    cabeceraSerial(hoja, n_.almacen.identidad(), "LECTURA X", n_.ahora);
    cuerpoDelDia(hoja, datosDelDia(n_.almacen, n_.contadores));
    escribeRetorno(directorio, hoja);
}

void ReportesFiscales::lecturaMemoriaFiscal(bool porFecha, std::string_view inicial, std::string_view final) {
    n_.exige(Orden::LecturaMemoriaFiscal);
    const RangoReducciones rango = leeRango(porFecha, inicial, final);
    const Documento d = n_.nuevoDocumento({.tipo = TipoDocumento::LecturaMemoria, .estado = EstadoDocumento::Cerrado});
    n_.imprimeCabecera(d, "LECTURA DE MEMORIA FISCAL");
    lecturaEnHoja(n_.almacen, n_.papel, rango);
    n_.imprimePie();
}

// The range is validated before anything is built, so a bad range leaves the return file
// untouched.
void ReportesFiscales::lecturaMemoriaFiscalSerial(bool porFecha, std::string_view inicial, std::string_view final,
                                                  const std::string& directorio) {
    const RangoReducciones rango = leeRango(porFecha, inicial, final);
    Papel hoja;
    cabeceraSerial(hoja, n_.almacen.identidad(), "LECTURA DE MEMORIA FISCAL", n_.ahora);
    lecturaEnHoja(n_.almacen, hoja, rango);
    escribeRetorno(directorio, hoja);
}

// The result is the requested moment when it is not earlier than now and not further ahead than
// kAdelantoMaximo. It is empty when the request falls behind now by no more than kRetrasoTolerado.
// Anything else is rejected, so a caller that gets a value must move the clock.
std::optional<Momento> ReportesFiscales::ajusteDeReloj(const Momento& pedido) {
    // The printer's documents and fiscal records never go back in time: not
    // before the last of them, nor before this Z report's own record.
    const std::string texto = comoTexto(pedido);
    std::string ultimo = n_.contadores.ultimoDocumento;
    // The floor is whichever is later, the last document or the last Z record, compared as text.
    if (const std::optional<RegistroZ> r = n_.almacen.ultimaReduccion(); r && r->momento > ultimo) ultimo = r->momento;
    if (texto < ultimo) rechaza(Motivo::FechaHoraAnteriores);
    const std::time_t destino = instanteDe(pedido);
    const std::time_t ahora = instanteDe(n_.ahora);
    if (destino > ahora + kAdelantoMaximo) rechaza(Motivo::RelojIncorrecto);
    if (destino >= ahora) return pedido;
    // A little earlier than now: a time taken when the entry was selected,
    // as the console's defaults are. The clock stays where it is.
    if (destino >= ahora - kRetrasoTolerado) return std::nullopt;
    rechaza(Motivo::FechaHoraAnteriores);
}

void ReportesFiscales::reduccionZ(std::string_view fecha, std::string_view hora) {
    n_.exige(Orden::ReduccionZ);
    // An empty date or time keeps the clock's own.
    std::optional<Fecha> nuevaFecha;
    std::optional<HoraDelDia> nuevaHora;
    // The parse runs only for a non-blank field, so a blank field leaves the optional empty rather
    // than failing.
    if (!sinBlancos(fecha).empty() && !(nuevaFecha = leeFecha(fecha))) rechaza(Motivo::FechaHoraNoValidas);
    if (!sinBlancos(hora).empty() && !(nuevaHora = leeHora(hora))) rechaza(Motivo::FechaHoraNoValidas);
    // The capacity check comes before any clock or store change, so a full memory leaves
    // everything as it was.
    if (n_.contadores.reducciones >= kCapacidadMemoriaFiscal) rechaza(Motivo::MemoriaFiscalLlena);
    std::optional<Momento> reloj;
    // The new moment starts from the current one, and only the parts given are replaced. A time
    // alone, for instance, keeps today's date.
    if (nuevaFecha || nuevaHora) {
        Momento m = n_.ahora;
        if (nuevaFecha) m.anio = nuevaFecha->anio, m.mes = nuevaFecha->mes, m.dia = nuevaFecha->dia;
        if (nuevaHora) m.hora = nuevaHora->hora, m.minuto = nuevaHora->minuto, m.segundo = nuevaHora->segundo;
        reloj = ajusteDeReloj(m);
    }

    // The data is gathered before the Z document is created. The Z number is one past the stored
    // count of reductions.
    DatosDia dia = datosDelDia(n_.almacen, n_.contadores);
    const Documento d = n_.nuevoDocumento({.tipo = TipoDocumento::ReduccionZ,
                                           .numero = n_.contadores.reducciones + 1,
                                           .estado = EstadoDocumento::Cerrado});
    // A day without movement is recorded with the Z's own date, taken from the first 10 characters
    // of the moment.
    if (dia.fechaMovimiento.empty()) dia.fechaMovimiento = n_.momento.substr(0, 10);
    // With no earlier document in the jornada, the COO range collapses to the Z's own COO, both
    // start and end.
    dia.cooInicial = n_.almacen.primerCoo(d.jornada).value_or(d.coo);
    RegistroZ r;
    r.z = d.numero;
    r.momento = n_.momento;
    r.fechaMovimiento = dia.fechaMovimiento;
    r.cooInicial = dia.cooInicial;
    r.cooFinal = d.coo;
    r.ultimaFactura = n_.contadores.facturas;
    r.ultimaNota = n_.contadores.notasCredito;
    r.granTotal = n_.contadores.granTotal;
    r.granTotalNotas = n_.contadores.granTotalNotas;
    r.alicuotas = dia.alicuotas;
    r.formasPago = dia.formas;
    r.totales = dia.totales;
    // The record is stored before the counters move on. The next Z then numbers one higher, and
    // the new day starts with no movement date.
    n_.almacen.agrega(r);

    ++n_.contadores.reducciones;
    n_.contadores.fechaMovimiento.clear();
    // The clock is not set directly. The difference in seconds between the adjusted moment and now
    // is added to the offset, so a request 30 seconds ahead adds 30.
    if (reloj) n_.contadores.desfaseReloj += static_cast<int64_t>(instanteDe(*reloj) - instanteDe(n_.ahora));

    n_.cerroElDia = true;

    // Printing comes after the record is stored. The paper shows the same body as an X reading,
    // plus the Z number and, when it moved, the adjusted clock.
    n_.imprimeCabecera(d, "REPORTE Z");
    n_.papel.columnas(cp1252::fromUtf8("REPORTE Z Nº"), ceros(r.z, 4));
    cuerpoDelDia(n_.papel, dia);
    if (reloj) {
        n_.papel.separador();
        n_.papel.columnas("RELOJ AJUSTADO", fechaImpresa(*reloj) + " " + horaImpresa(*reloj));
    }
    n_.imprimePie();
}

}  // namespace emulador
