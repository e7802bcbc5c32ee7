// What every command of the printer shares: its clock reading, the standing
// conditions, the preconditions of the rules table, the counters saved once,
// and the documents' heads and feet.
#include "emulator/printer/core.h"

#include <algorithm>

#include "common/cp1252.h"
#include "emulator/model/text_rules.h"

namespace emulador {

void exigeNumero(const Numero& numero) {
    // The syntax case is tested first so that a text that is not a number gets its own motive; the
    // second test then catches every other error, so the order decides which refusal a bad number
    // gets.
    if (numero.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
    if (numero.error != ErrorNumero::Ninguno) parametroInvalido();
}

FormaPago formaProgramada(const std::vector<FormaPago>& programadas, std::string_view nombre) {
    constexpr std::size_t kLargoFormaPago = 16;
    // The name is taken as required text of at most 16 characters, then stripped of surrounding
    // blanks and lowercased; each programmed description is reduced the same way, so " Efectivo "
    // matches "EFECTIVO".
    const std::string clave = minusculas(sinBlancos(textoRequerido(nombre, kLargoFormaPago)));
    const auto forma = std::find_if(programadas.begin(), programadas.end(),
                                    [&](const FormaPago& f) { return minusculas(sinBlancos(f.descripcion)) == clave; });
    // find_if keeps the first match, so of two programmed names that differ only in case or blanks
    // the earlier wins; the refusal raises, so end() is never dereferenced below.
    if (forma == programadas.end()) rechazaConRetorno(-24, Motivo::FormaPagoNoProgramada);
    return *forma;
}

Numero montoDe(std::string_view valor) {
    const Numero n = leeDecimal(valor, 12, 2, 2);
    // Checked at once, so a caller never holds a Numero that carries an error.
    exigeNumero(n);
    return n;
}

Nucleo::Nucleo(Almacen& almacen_, const Fallas& fallas_, Papel& papel_)
    : almacen(almacen_), fallas(fallas_), papel(papel_), contadores(almacen_.contadores()), leidos_(contadores) {
    // The clock is read once, shifted by the stored offset plus the fault's, so every step of the
    // command sees the same moment.
    ahora = relojImpresora(contadores.desfaseReloj + fallas.desfaseReloj);
    momento = comoTexto(ahora);
}

Condiciones Nucleo::condiciones() const {
    Condiciones c;
    c.sinPapel = fallas.papel == EstadoPapel::Agotado;
    c.pocoPapel = fallas.papel == EstadoPapel::Poco;
    c.errorReloj = fallas.errorReloj;
    // Only the fiscal document counts here; an open non-fiscal one does not set this flag.
    c.documentoAbierto = contadores.abierto.has_value();
    return c;
}

void Nucleo::exige(Orden orden) {
    const Precondiciones& p = precondicionesDe(orden);
    // The paper and cover checks run before the document checks, so a printing command with no
    // paper gets that refusal even when its documents are also wrong.
    if (p.imprime) {
        if (fallas.papel == EstadoPapel::Agotado) rechaza(Motivo::ImpresoraSinPapel);
        if (fallas.tapaAbierta) rechaza(Motivo::CabezalElevado);
    }
    // Set only when exigeDocumentos demanded that no document be open; continuing an open document
    // leaves it false.
    bool sinDocumento = false;
    exigeDocumentos(p.documentos, sinDocumento);
    switch (p.dia) {
        case ReglaDia::Ninguna:
            break;
        case ReglaDia::AlAbrir:
            // The day rules apply only to a command that starts a new document, not to one that
            // goes on with an open one.
            if (sinDocumento) compruebaDia();
            break;
        case ReglaDia::Reduccion: {
            // A day without movement has one Z report; the next waits for the next day.
            const std::optional<std::string> cerrado = almacen.movimientoUltimaReduccion();
            // The first 10 characters of momento are the date, compared as text: a second Z report
            // is refused while the last one closed today's or a later date and no movement has
            // been marked since.
            if (cerrado && *cerrado >= momento.substr(0, 10) && contadores.fechaMovimiento.empty())
                rechaza(Motivo::BloqueoPorReduccion);
            break;
        }
    }
}

void Nucleo::exigeDocumentos(Requiere requiere, bool& sinDocumento) {
    std::optional<TipoDocumento> noFiscal;
    // The open non-fiscal document's kind is looked up once and shared by every case below.
    if (contadores.noFiscalAbierto) noFiscal = almacen.documento(*contadores.noFiscalAbierto).tipo;
    // Needs none open; or, with `propio` open, goes on with it.
    const auto ningunoSalvo = [&](std::optional<TipoDocumento> propio) {
        // Goes on with its own open kind without refusing and without setting sinDocumento, so the
        // day rules are skipped.
        if (propio && noFiscal == propio) return;
        sinDocumentoAbierto();
        sinDocumento = true;
    };
    switch (requiere) {
        case Requiere::Indiferente:
            return;
        case Requiere::Ninguno:
            return ningunoSalvo(std::nullopt);
        case Requiere::Fiscal:
            if (!contadores.abierto) rechaza(Motivo::CuponFiscalCerrado);
            return;
        case Requiere::FiscalONinguno:
            if (contadores.abierto) return;
            return ningunoSalvo(std::nullopt);
        case Requiere::FiscalOReciboNoFiscal:
            // An open non-fiscal receipt is accepted in place of the fiscal coupon.
            if (!contadores.abierto && noFiscal != TipoDocumento::ReciboNoFiscal) rechaza(Motivo::CuponFiscalCerrado);
            return;
        case Requiere::Vinculado:
            if (noFiscal != TipoDocumento::Vinculado) rechaza(Motivo::SinGerencialNiVinculado);
            return;
        case Requiere::Gerencial:
            if (noFiscal != TipoDocumento::Gerencial) rechaza(Motivo::SinGerencialNiVinculado);
            return;
        case Requiere::GerencialONinguno:
            return ningunoSalvo(TipoDocumento::Gerencial);
        case Requiere::ReciboNoFiscal:
            if (noFiscal != TipoDocumento::ReciboNoFiscal) rechaza(Motivo::NoFiscalCerrado);
            return;
        case Requiere::ReciboNoFiscalONinguno:
            return ningunoSalvo(TipoDocumento::ReciboNoFiscal);
        case Requiere::SinVinculado:
            // The specific motive for an open linked voucher comes first; any other open document
            // then falls to the general refusal.
            if (noFiscal == TipoDocumento::Vinculado) rechaza(Motivo::VinculadoYaAbierto);
            return ningunoSalvo(std::nullopt);
        case Requiere::SinReciboNoFiscal:
            if (noFiscal == TipoDocumento::ReciboNoFiscal) rechaza(Motivo::NoFiscalYaAbierto);
            return ningunoSalvo(std::nullopt);
    }
}

void Nucleo::sinDocumentoAbierto() {
    // The fiscal check comes first, so with both kinds open the fiscal motive is the one reported.
    if (contadores.abierto) rechaza(Motivo::CuponFiscalAbierto);
    if (contadores.noFiscalAbierto)
        rechaza(almacen.documento(*contadores.noFiscalAbierto).tipo == TipoDocumento::Vinculado
                    ? Motivo::VinculadoAbierto
                    : Motivo::NoFiscalAbierto);
}

void Nucleo::compruebaDia() {
    const std::string hoy = momento.substr(0, 10);
    // Movement marked on an earlier date means that day still waits for its Z report.
    if (!contadores.fechaMovimiento.empty() && contadores.fechaMovimiento < hoy) rechaza(Motivo::EsperandoReduccion);
    // The Z report that closed today's movement (or a day the clock has not
    // reached yet) closes the printer until the next day.
    const std::optional<std::string> cerrado = almacen.movimientoUltimaReduccion();
    if (cerrado && *cerrado >= hoy) rechaza(Motivo::BloqueoPorReduccion);
}

void Nucleo::guardaContadores() {
    // The store gets the counters as read and as left; leidos_ then catches up, so a second call
    // finds nothing new.
    almacen.guarda(contadores, leidos_);
    leidos_ = contadores;
}

void Nucleo::cabeEnElDia(const Documento& d, Centimos delDocumento) {
    // Fourteen nines, in cents.
    constexpr Centimos kMaximoDia = 99999999999999;  // 14 digits
    Centimos delDia = 0;
    switch (d.tipo) {
        case TipoDocumento::Factura:
            delDia = almacen.ventaBrutaDia(d.jornada);
            break;
        case TipoDocumento::NotaCredito:
            delDia = almacen.notasCreditoDia(d.jornada);
            break;
        case TipoDocumento::ReciboNoFiscal:
            delDia = almacen.noFiscalDia(d.jornada);
            break;
        // Other kinds keep no day total and are never refused here.
        default:
            return;
    }
    // Example: a day total of 99999999999900 plus a document of 200 cents goes past the limit and
    // is refused.
    if (delDia + delDocumento > kMaximoDia) rechaza(Motivo::EsperandoReduccion);
}

void Nucleo::marcaMovimiento() {
    // Only the first movement of the day sets the date; later ones keep it.
    if (contadores.fechaMovimiento.empty()) contadores.fechaMovimiento = momento.substr(0, 10);
}

std::optional<Documento> Nucleo::noFiscalAbiertoDe(TipoDocumento tipo) {
    if (!contadores.noFiscalAbierto) return std::nullopt;
    Documento d = almacen.documento(*contadores.noFiscalAbierto);
    if (d.tipo != tipo) return std::nullopt;
    return d;
}

Documento Nucleo::noFiscalAbierto(TipoDocumento tipo, Motivo siNo) {
    std::optional<Documento> d = noFiscalAbiertoDe(tipo);
    if (!d) rechaza(siNo);
    // rechaza raises, so *d is never reached while d is empty.
    return *d;
}

Documento Nucleo::documentoAbierto() {
    if (!contadores.abierto) rechaza(Motivo::CuponFiscalCerrado);
    return almacen.documento(*contadores.abierto);
}

TotalesArticulos Nucleo::totalesArticulos(const Documento& d) {
    // The totals the store keeps are preferred; otherwise they are summed from the document's
    // items.
    if (std::optional<TotalesArticulos> t = almacen.totalesArticulos(d.id)) return *t;
    return totalesDe(almacen.articulos(d.id));
}

Documento Nucleo::nuevoDocumento(Documento d) {
    // The counters and the document take the same next COO, wrapping from 999999 to 1.
    d.coo = contadores.coo = siguienteCoo(contadores.coo);
    d.jornada = contadores.jornada();
    d.emitido = momento;
    // A document stored already closed gets its closing moment equal to its issue moment.
    if (d.estado != EstadoDocumento::Abierto) d.cerrado = momento;
    // The id comes from the store, so it is set before the document reaches the paper.
    d.id = almacen.agrega(d);
    contadores.ultimoDocumento = momento;
    papel.documento(d.coo);
    return d;
}

void Nucleo::cierraNoFiscal(TipoDocumento tipo) {
    // With no open non-fiscal document of this kind the command is refused with
    // SinGerencialNiVinculado.
    Documento d = noFiscalAbierto(tipo, Motivo::SinGerencialNiVinculado);
    d.estado = EstadoDocumento::Cerrado;
    d.cerrado = momento;
    almacen.actualiza(d);
    contadores.noFiscalAbierto.reset();
    contadores.ultimoDocumento = momento;
    papel.documento(d.coo);
    imprimePieNoFiscal();
}

void Nucleo::imprimeCabecera(const Documento& d, std::string_view titulo) {
    for (const std::string& linea : almacen.identidad().cliche) papel.centrado(linea);
    papel.separador();
    // The customer block and its separator print only when the customer has data.
    if (!d.cliente.vacio()) {
        imprimeCliente(d.cliente);
        papel.separador();
    }
    papel.centrado(titulo);
    // Example: COO 42 prints as "COO: 000042".
    papel.columnas("COO: " + ceros(d.coo, 6), fechaImpresa(ahora) + " " + horaImpresa(ahora));
    papel.separador();
}

void Nucleo::imprimeCliente(const Cliente& cliente) {
    // Only the labels are converted from UTF-8; the customer's fields are printed as they stand.
    if (!cliente.rif.empty()) papel.texto(cp1252::fromUtf8("RIF/C.I.: ") + cliente.rif);
    if (!cliente.nombre.empty()) papel.texto(cp1252::fromUtf8("RAZÓN SOCIAL: ") + cliente.nombre);
    if (!cliente.direccion.empty()) papel.texto(cp1252::fromUtf8("DIRECCIÓN: ") + cliente.direccion);
}

void Nucleo::imprimePie() {
    papel.separador();
    papel.columnas("MH", almacen.identidad().serial);
}

void Nucleo::imprimePieNoFiscal() {
    papel.separador();
    papel.centrado("NO FISCAL");
    // The non-fiscal foot is a "NO FISCAL" line followed by the ordinary foot.
    imprimePie();
}

}  // namespace emulador
