// What every command of the printer shares: its clock reading, the standing
// conditions, the checks before printing, and the documents' headers and feet.
#include "emulator/printer/printer.h"

#include "common/cp1252.h"
#include "emulator/model/amounts.h"

namespace emulador {

// Refuses a number that could not be read: a syntax error is reported as non-numeric, and any
// other reading error (such as too many digits) as a plain invalid parameter.
void exigeNumero(const Numero& numero) {
    if (numero.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
    if (numero.error != ErrorNumero::Ninguno) parametroInvalido();
}

// The printer's clock is read once, shifted by the stored offset plus the fault offset, so every
// record and printed line of one command carries the same moment.
Impresora::Impresora(Almacen& almacen, const Fallas& fallas, Papel& papel)
    : almacen_(almacen), fallas_(fallas), papel_(papel), contadores_(almacen.contadores()) {
    ahora_ = relojImpresora(contadores_.desfaseReloj + fallas_.desfaseReloj);
    momento_ = comoTexto(ahora_);
}

// Reports the standing conditions from the simulated faults and the counters, without changing
// anything.
Condiciones Impresora::condiciones() const {
    Condiciones c;
    c.sinPapel = fallas_.papel == EstadoPapel::Agotado;
    c.pocoPapel = fallas_.papel == EstadoPapel::Poco;
    c.errorReloj = fallas_.errorReloj;
    c.documentoAbierto = contadores_.abierto.has_value();
    return c;
}

// Paper out is checked before the raised head, so a printer with both is refused for the paper.
void Impresora::puedeImprimir() const {
    if (fallas_.papel == EstadoPapel::Agotado) rechaza(Motivo::ImpresoraSinPapel);
    if (fallas_.tapaAbierta) rechaza(Motivo::CabezalElevado);
}

// A fiscal document is checked first; for an open non-fiscal one, the reason depends on its kind:
// a linked document gives VinculadoAbierto, any other NoFiscalAbierto.
void Impresora::sinDocumentoAbierto() {
    if (contadores_.abierto) rechaza(Motivo::CuponFiscalAbierto);
    if (contadores_.noFiscalAbierto)
        rechaza(almacen_.documento(*contadores_.noFiscalAbierto).tipo == TipoDocumento::Vinculado
                    ? Motivo::VinculadoAbierto
                    : Motivo::NoFiscalAbierto);
}

// The first 10 characters of the moment are its date. A movement date earlier than today means the
// day was never closed by a Z report, so the command waits for one. Both comparisons are made
// between texts, so they follow date order only as far as the date text sorts like the date.
void Impresora::compruebaDia() {
    const std::string hoy = momento_.substr(0, 10);
    if (!contadores_.fechaMovimiento.empty() && contadores_.fechaMovimiento < hoy) rechaza(Motivo::EsperandoReduccion);
    // The Z report that closed today's movement (or a day the clock has not
    // reached yet) closes the printer until the next day.
    const std::optional<std::string> cerrado = almacen_.movimientoUltimaReduccion();
    if (cerrado && *cerrado >= hoy) rechaza(Motivo::BloqueoPorReduccion);
}

// Only invoices, credit notes and non-fiscal receipts have a 14-digit daily total; every other
// kind passes unchecked. For example, a day at 99999999999000 plus a document of 1000 reaches
// 100000000000000, which is over the limit and is refused as waiting for a Z report.
void Impresora::cabeEnElDia(const Documento& d, Centimos delDocumento) {
    constexpr Centimos kMaximoDia = 99999999999999;  // 14 digits
    Centimos delDia = 0;
    switch (d.tipo) {
        case TipoDocumento::Factura:
            delDia = almacen_.ventaBrutaDia(d.jornada);
            break;
        case TipoDocumento::NotaCredito:
            delDia = almacen_.notasCreditoDia(d.jornada);
            break;
        case TipoDocumento::ReciboNoFiscal:
            delDia = almacen_.noFiscalDia(d.jornada);
            break;
        default:
            return;
    }
    if (delDia + delDocumento > kMaximoDia) rechaza(Motivo::EsperandoReduccion);
}

// Only the first movement of the day sets the date, so it keeps the earliest day that still needs
// its Z report.
void Impresora::marcaMovimiento() {
    if (contadores_.fechaMovimiento.empty()) contadores_.fechaMovimiento = momento_.substr(0, 10);
}

// Gives nothing both when no non-fiscal document is open and when the open one is of another kind.
std::optional<Documento> Impresora::noFiscalAbiertoDe(TipoDocumento tipo) {
    if (!contadores_.noFiscalAbierto) return std::nullopt;
    Documento d = almacen_.documento(*contadores_.noFiscalAbierto);
    if (d.tipo != tipo) return std::nullopt;
    return d;
}

// The same lookup, except that a missing document is refused with the caller's reason.
Documento Impresora::noFiscalAbierto(TipoDocumento tipo, Motivo siNo) {
    std::optional<Documento> d = noFiscalAbiertoDe(tipo);
    if (!d) rechaza(siNo);
    return *d;
}

// The next COO goes into both the counters and the document. A document created already closed
// gets its closing moment now. The counters are not saved here and no movement is marked; callers
// that need either do it themselves.
Documento Impresora::nuevoDocumento(Documento d) {
    d.coo = contadores_.coo = siguienteCoo(contadores_.coo);
    d.jornada = contadores_.jornada();
    d.emitido = momento_;
    if (d.estado != EstadoDocumento::Abierto) d.cerrado = momento_;
    d.id = almacen_.agrega(d);
    contadores_.ultimoDocumento = momento_;
    papel_.documento(d.coo);
    return d;
}

// Prints the shared header: the programmed cliche, the customer block only when a customer was
// given, the title, then the six-digit COO beside the printed date and time.
void Impresora::imprimeCabecera(const Documento& d, std::string_view titulo) {
    for (const std::string& linea : almacen_.identidad().cliche) papel_.centrado(linea);
    papel_.separador();
    if (!d.cliente.vacio()) {
        imprimeCliente(d.cliente);
        papel_.separador();
    }
    papel_.centrado(titulo);
    papel_.columnas("COO: " + ceros(d.coo, 6), fechaImpresa(ahora_) + " " + horaImpresa(ahora_));
    papel_.separador();
}

// Non-fiscal documents add the NO FISCAL line before the common foot.
void Impresora::imprimePieNoFiscal() {
    papel_.separador();
    papel_.centrado("NO FISCAL");
    imprimePie();
}

// Refuses with CuponFiscalCerrado when no fiscal document is open; otherwise reloads it from the
// store.
Documento Impresora::documentoAbierto() {
    if (!contadores_.abierto) rechaza(Motivo::CuponFiscalCerrado);
    return almacen_.documento(*contadores_.abierto);
}

// The checks run in a fixed order: an open document, then the paper and head, then the day. Credit
// notes draw their number from their own counter, and every other kind draws from the invoice
// counter. The counters are saved before anything is printed.
void Impresora::abreDocumento(TipoDocumento tipo, const Cliente& cliente, const Referencia& referencia) {
    sinDocumentoAbierto();
    puedeImprimir();
    compruebaDia();
    Documento d;
    d.coo = contadores_.coo = siguienteCoo(contadores_.coo);
    d.tipo = tipo;
    d.numero = tipo == TipoDocumento::NotaCredito ? ++contadores_.notasCredito : ++contadores_.facturas;
    d.jornada = contadores_.jornada();
    d.emitido = momento_;
    d.cliente = cliente;
    d.referencia = referencia;
    d.id = almacen_.agrega(d);
    contadores_.abierto = d.id;
    contadores_.ultimoFiscal = d.id;
    contadores_.ultimoDocumento = momento_;
    marcaMovimiento();
    almacen_.guarda(contadores_);
    papel_.documento(d.coo);
    imprimeEncabezado(d);
}

// Each customer field is printed only when it is present. The labels are converted from UTF-8 so
// their accents reach the paper in CP1252.
void Impresora::imprimeCliente(const Cliente& cliente) {
    if (!cliente.rif.empty()) papel_.texto(cp1252::fromUtf8("RIF/C.I.: ") + cliente.rif);
    if (!cliente.nombre.empty()) papel_.texto(cp1252::fromUtf8("RAZÓN SOCIAL: ") + cliente.nombre);
    if (!cliente.direccion.empty()) papel_.texto(cp1252::fromUtf8("DIRECCIÓN: ") + cliente.direccion);
}

// Any kind other than an invoice or a credit note is titled as a void.
void Impresora::imprimeEncabezado(const Documento& d) {
    for (const std::string& linea : almacen_.identidad().cliche) papel_.centrado(linea);
    papel_.separador();
    if (!d.cliente.vacio()) {
        imprimeCliente(d.cliente);
        papel_.separador();
    }
    const char* titulo = d.tipo == TipoDocumento::Factura       ? "FACTURA"
                         : d.tipo == TipoDocumento::NotaCredito ? "NOTA DE CRÉDITO"
                                                                : "ANULACIÓN";
    papel_.centrado(cp1252::fromUtf8(titulo));
    // A void carries the number of the sale receipt it voids.
    const std::string serie = cp1252::fromUtf8(d.tipo == TipoDocumento::Anulacion ? "FACTURA" : titulo);
    // Numbers are printed with eight digits; the date and the time share their rows with the
    // number and the COO.
    papel_.columnas(serie + ": " + ceros(d.numero, 8), "FECHA: " + fechaImpresa(ahora_));
    papel_.columnas("COO: " + ceros(d.coo, 6), "HORA: " + horaImpresa(ahora_));
    // A credit note names the invoice it affects. The invoice's date line appears only when its
    // stored moment can be read back.
    if (d.tipo == TipoDocumento::NotaCredito) {
        papel_.texto("FACTURA AFECTADA: " + ceros(d.referencia.coo, 6));
        papel_.texto("SERIAL: " + d.referencia.serial);
        if (const auto m = deTexto(d.referencia.momento))
            papel_.texto("FECHA FACTURA: " + fechaImpresa(*m) + " " + horaImpresa(*m));
    }
    papel_.separador();
}

// Every foot ends with MH and the printer's serial.
void Impresora::imprimePie() {
    papel_.separador();
    papel_.columnas("MH", almacen_.identidad().serial);
}

}  // namespace emulador
