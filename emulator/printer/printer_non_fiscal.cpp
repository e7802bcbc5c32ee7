// The non-fiscal documents: the credit or debit voucher linked to a payment
// of a sale receipt, the non-fiscal receipt on the programmed totalizers,
// the managerial report, and the cash provision and withdrawal. Only one
// document of any kind is open at a time; each of these ends with "NO
// FISCAL" on the paper.
#include <algorithm>

#include "common/cp1252.h"
#include "emulator/model/receipt_math.h"
#include "emulator/model/text_rules.h"
#include "emulator/printer/printer.h"

namespace emulador {
namespace {

constexpr std::size_t kLargoFormaPago = 16;
constexpr std::size_t kLargoTextoLibre = 618;
constexpr std::size_t kLargoMensaje = 512;
constexpr std::size_t kLineasMensaje = 8;
constexpr std::size_t kLineasVinculado = 300;
constexpr Centimos kMaximoComprobante = 99999999999999;  // 14 digits

std::string u(const char* utf8) {
    return cp1252::fromUtf8(utf8);
}

// A payment method by its name, compared without case and surrounding blanks;
// -24 when none is programmed with that name.
FormaPago formaProgramada(const std::vector<FormaPago>& programadas, std::string_view formaPago) {
    const std::string nombre = textoRequerido(formaPago, kLargoFormaPago);
    const std::string clave = minusculas(sinBlancos(nombre));
    const auto forma = std::find_if(programadas.begin(), programadas.end(),
                                    [&](const FormaPago& f) { return minusculas(sinBlancos(f.descripcion)) == clave; });
    if (forma == programadas.end()) rechazaConRetorno(-24, Motivo::FormaPagoNoProgramada);
    return *forma;
}

Numero monto(std::string_view valor) {
    const Numero n = leeDecimal(valor, 12, 2, 2);
    exigeNumero(n);
    return n;
}

// A totalizer index: 1 or 2 digits ("03" and "3" alike), 1..30 (ST3 102),
// programmed (-25).
Rotulo totalizador(const std::vector<Rotulo>& programados, std::string_view indice) {
    const Numero n = leeEntero(indice, 2);
    exigeNumero(n);
    if (n.valor < 1 || n.valor > kMaxTotalizadoresNoFiscales) rechaza(Motivo::NumeroTotalizadorNoValido);
    const auto it =
        std::find_if(programados.begin(), programados.end(), [&](const Rotulo& r) { return r.indice == n.valor; });
    if (it == programados.end()) rechazaConRetorno(-25, Motivo::TotalizadorNoFiscalNoProgramado);
    return *it;
}

// A voucher's body is kept as its printed lines, each ended by a line feed.
std::vector<std::string> renglones(const std::string& texto) {
    std::vector<std::string> lista;
    std::size_t inicio = 0;
    for (std::size_t fin; (fin = texto.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
        lista.push_back(texto.substr(inicio, fin - inicio));
    return lista;
}

Centimos registrado(const std::vector<RegistroNoFiscal>& registros) {
    Centimos suma = 0;
    for (const RegistroNoFiscal& r : registros)
        if (!r.anulado) suma += r.monto;
    return suma;
}

}  // namespace

Centimos Impresora::totalNoFiscal(const Documento& d) {
    return registrado(almacen_.registrosNoFiscales(d.id)) + d.ajuste;
}

// ---- The linked voucher ----------------------------------------------------

void Impresora::abreVinculado(std::string_view formaPago, std::string_view valor, std::string_view coo,
                              const Cliente& cliente) {
    const Numero importe = monto(valor);
    const Numero numero = leeEntero(coo, 6);
    exigeNumero(numero);
    if (numero.valor == 0) parametroInvalido();
    const FormaPago forma = formaProgramada(almacen_.formasPago(), formaPago);

    puedeImprimir();
    if (noFiscalAbiertoDe(TipoDocumento::Vinculado)) rechaza(Motivo::VinculadoYaAbierto);
    sinDocumentoAbierto();
    compruebaDia();
    if (!forma.vinculado) rechaza(Motivo::FormaPagoSinVinculado);
    // A closed sale receipt of the day, paid (in part) by that method.
    const std::optional<Documento> factura =
        almacen_.documentoPorCoo(contadores_.jornada(), TipoDocumento::Factura, numero.valor);
    if (!factura || factura->estado != EstadoDocumento::Cerrado) rechaza(Motivo::VinculadoNoPermitido);
    Centimos pagado = 0;
    for (const Pago& p : almacen_.pagos(factura->id))
        if (p.formaPago == forma.indice) pagado += p.monto;
    if (pagado == 0) rechaza(Motivo::VinculadoNoPermitido);
    if (importe.valor == 0) rechaza(Motivo::FormaPagoValorNulo);
    if (importe.valor > pagado) rechaza(Motivo::ValorFormaPagoExcesivo);
    if (almacen_.hayVinculado(contadores_.jornada(), numero.valor, forma.indice)) rechaza(Motivo::SegundoVinculado);

    Documento d{.tipo = TipoDocumento::Vinculado, .estado = EstadoDocumento::Abierto, .cliente = cliente};
    d.referencia.coo = numero.valor;
    d.cifras.total = importe.valor;
    d = nuevoDocumento(d);
    almacen_.agrega(d.id, Pago{1, forma.indice, forma.descripcion, importe.valor, importe.valor});
    contadores_.noFiscalAbierto = d.id;
    almacen_.guarda(contadores_);

    imprimeCabecera(d, u("COMPROBANTE DE CRÉDITO O DÉBITO"));
    papel_.columnas("COO VINCULADO:", ceros(numero.valor, 6));
    papel_.columnas("FORMA DE PAGO:", forma.descripcion);
    papel_.columnas("VALOR", formateaMonto(importe.valor));
    papel_.separador();
}

void Impresora::imprimeVinculado(std::string_view texto) {
    const std::string t = mensaje(texto, kLargoTextoLibre);
    if (t.empty()) parametroInvalido();
    puedeImprimir();
    Documento d = noFiscalAbierto(TipoDocumento::Vinculado, Motivo::SinGerencialNiVinculado);
    const std::vector<std::string> nuevas = Papel::parte(t);
    if (renglones(d.texto).size() + nuevas.size() > kLineasVinculado) rechaza(Motivo::CapacidadVinculado);
    for (const std::string& linea : nuevas) d.texto += linea + "\n";
    almacen_.actualiza(d);
    papel_.documento(d.coo);
    for (const std::string& linea : nuevas) papel_.linea(linea);
}

// The linked voucher and the managerial report end alike: closed, no longer
// the open non-fiscal document, the printer's foot on the paper.
void Impresora::cierraNoFiscal(TipoDocumento tipo) {
    puedeImprimir();
    Documento d = noFiscalAbierto(tipo, Motivo::SinGerencialNiVinculado);
    d.estado = EstadoDocumento::Cerrado;
    d.cerrado = momento_;
    almacen_.actualiza(d);
    contadores_.noFiscalAbierto.reset();
    contadores_.ultimoDocumento = momento_;
    almacen_.guarda(contadores_);
    papel_.documento(d.coo);
    imprimePieNoFiscal();
}

void Impresora::cierraVinculado() {
    cierraNoFiscal(TipoDocumento::Vinculado);
}

void Impresora::copiaVinculado(bool segundaVia) {
    puedeImprimir();
    sinDocumentoAbierto();
    // Only the last document printed, once as a reprint and once as a second copy.
    std::optional<Documento> ultimo = almacen_.ultimoDocumento();
    if (!ultimo || ultimo->tipo != TipoDocumento::Vinculado || ultimo->estado != EstadoDocumento::Cerrado)
        rechaza(Motivo::ReimpresionNoPermitida);
    Documento& d = *ultimo;
    const int copia = segundaVia ? kSegundaVia : kReimpreso;
    if (d.copias & copia) rechaza(Motivo::ReimpresionNoPermitida);
    d.copias |= copia;
    almacen_.actualiza(d);
    const std::vector<Pago> pagos = almacen_.pagos(d.id);

    papel_.documento(d.coo);
    for (const std::string& linea : almacen_.identidad().cliche) papel_.centrado(linea);
    papel_.separador();
    if (!d.cliente.vacio()) {
        imprimeCliente(d.cliente);
        papel_.separador();
    }
    papel_.centrado(u("COMPROBANTE DE CRÉDITO O DÉBITO"));
    papel_.centrado(u(segundaVia ? "SEGUNDA VÍA" : "REIMPRESIÓN"));
    const std::optional<Momento> emitido = deTexto(d.emitido);
    papel_.columnas("COO: " + ceros(d.coo, 6),
                    emitido ? fechaImpresa(*emitido) + " " + horaImpresa(*emitido) : d.emitido);
    papel_.separador();
    papel_.columnas("COO VINCULADO:", ceros(d.referencia.coo, 6));
    if (!pagos.empty()) papel_.columnas("FORMA DE PAGO:", pagos.front().descripcion);
    papel_.columnas("VALOR", formateaMonto(d.cifras.total));
    papel_.separador();
    for (const std::string& linea : renglones(d.texto)) papel_.linea(linea);
    imprimePieNoFiscal();
}

// ---- The non-fiscal receipt -------------------------------------------------

Documento Impresora::iniciaReciboNoFiscal(const Cliente& cliente) {
    Documento d =
        nuevoDocumento({.tipo = TipoDocumento::ReciboNoFiscal, .estado = EstadoDocumento::Abierto, .cliente = cliente});
    contadores_.noFiscalAbierto = d.id;
    marcaMovimiento();
    almacen_.guarda(contadores_);
    imprimeCabecera(d, "RECIBO NO FISCAL");
    return d;
}

void Impresora::abreReciboNoFiscal(const Cliente& cliente) {
    puedeImprimir();
    if (noFiscalAbiertoDe(TipoDocumento::ReciboNoFiscal)) rechaza(Motivo::NoFiscalYaAbierto);
    sinDocumentoAbierto();
    compruebaDia();
    iniciaReciboNoFiscal(cliente);
}

void Impresora::registraNoFiscal(std::string_view indice, std::string_view valor) {
    const Numero importe = monto(valor);
    const Rotulo destino = totalizador(almacen_.rotulos(TablaRotulos::TotalizadoresNoFiscales), indice);
    puedeImprimir();
    // Like the first item of a sale, the first amount opens the receipt.
    Documento d;
    if (std::optional<Documento> abierto = noFiscalAbiertoDe(TipoDocumento::ReciboNoFiscal)) {
        d = *abierto;
    } else {
        sinDocumentoAbierto();
        compruebaDia();
        d = iniciaReciboNoFiscal({});
    }
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    if (importe.valor == 0) rechaza(Motivo::ReciboNoFiscalNulo);
    const std::vector<RegistroNoFiscal> registros = almacen_.registrosNoFiscales(d.id);
    if (registros.size() >= static_cast<std::size_t>(kMaxRegistrosNoFiscales)) rechaza(Motivo::MaximoArticulos);
    if (registrado(registros) + importe.valor > kMaximoComprobante) rechaza(Motivo::ValorArticuloExcesivo);
    cabeEnElDia(d, registrado(registros) + importe.valor);
    const RegistroNoFiscal r{static_cast<int>(registros.size()) + 1, destino.indice, importe.valor, false};
    almacen_.agrega(d.id, r);
    papel_.documento(d.coo);
    papel_.columnas(ceros(r.numero, 3) + " " + ceros(destino.indice, 2) + " " + destino.descripcion,
                    formateaMonto(r.monto));
}

void Impresora::anulaRegistroNoFiscal(std::string_view numero) {
    const Numero n = leeEntero(numero, 3);
    exigeNumero(n);
    puedeImprimir();
    const Documento d = noFiscalAbierto(TipoDocumento::ReciboNoFiscal, Motivo::NoFiscalCerrado);
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    if (n.valor == 0) rechaza(Motivo::NumeroArticuloNulo);
    std::vector<RegistroNoFiscal> registros = almacen_.registrosNoFiscales(d.id);
    if (n.valor > static_cast<int64_t>(registros.size()) || registros[static_cast<std::size_t>(n.valor - 1)].anulado)
        rechaza(Motivo::ArticuloInexistente);
    RegistroNoFiscal& r = registros[static_cast<std::size_t>(n.valor - 1)];
    r.anulado = true;
    almacen_.actualiza(d.id, r);
    papel_.documento(d.coo);
    papel_.columnas(u("ANULACIÓN ITEM ") + ceros(r.numero, 3), formateaMonto(-r.monto));
}

void Impresora::iniciaCierreNoFiscal(std::string_view incrementoDescuento, std::string_view tipo,
                                     std::string_view incremento, std::string_view descuento) {
    const char clase = mayuscula(incrementoDescuento);
    if (clase != 'I' && clase != 'D' && clase != 'A') parametroInvalido(Motivo::ParametroAjusteNoValido);
    const char modo = mayuscula(tipo);
    if (modo != '%' && modo != '$') parametroInvalido(Motivo::ParametroAjusteNoValido);
    const auto lee = [&](std::string_view valor) {
        const Numero n = modo == '%' ? leeDecimal(valor, 2, 2, 2) : leeDecimal(valor, 12, 2, 2);
        if (n.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
        if (n.error != ErrorNumero::Ninguno) parametroInvalido(Motivo::ParametroAjusteNoValido);
        return n.valor;
    };
    // "I" reads only the surcharge, "D" only the discount, "A" both.
    const int64_t valorIncremento = clase != 'D' ? lee(incremento) : 0;
    const int64_t valorDescuento = clase != 'I' ? lee(descuento) : 0;

    puedeImprimir();
    Documento d = noFiscalAbierto(TipoDocumento::ReciboNoFiscal, Motivo::NoFiscalCerrado);
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    const Centimos subtotal = registrado(almacen_.registrosNoFiscales(d.id));
    if (subtotal == 0) rechaza(Motivo::NoFiscalSinArticulo);
    const Centimos recargo = modo == '%' ? porcentaje(subtotal, valorIncremento) : valorIncremento;
    const Centimos rebaja = modo == '%' ? porcentaje(subtotal, valorDescuento) : valorDescuento;
    if (rebaja > 0 && rebaja >= subtotal + recargo) rechaza(Motivo::AjusteMayorQueNoFiscal);
    if (subtotal + recargo - rebaja > kMaximoComprobante) rechaza(Motivo::AjusteMayorQueNoFiscal);
    d.subtotalizado = true;
    d.ajuste = recargo - rebaja;
    d.cifras.agregados = recargo;
    d.cifras.descuentos = rebaja;
    almacen_.actualiza(d);

    papel_.documento(d.coo);
    papel_.separador();
    papel_.columnas("SUBTOTAL", formateaMonto(subtotal));
    const auto cuanto = [&](int64_t valor) {
        return modo == '%' ? " " + formateaDecimal(valor, 2) + "%" : std::string();
    };
    if (recargo != 0) papel_.columnas("RECARGO" + cuanto(valorIncremento), formateaMonto(recargo));
    if (rebaja != 0) papel_.columnas("DESCUENTO" + cuanto(valorDescuento), formateaMonto(-rebaja));
    papel_.columnas("TOTAL", "Bs " + formateaMonto(subtotal + d.ajuste));
    papel_.separador();
}

void Impresora::pagaNoFiscal(const FormaPago& forma, Centimos importe) {
    const Documento d = almacen_.documento(*contadores_.noFiscalAbierto);
    if (d.tipo != TipoDocumento::ReciboNoFiscal) rechaza(Motivo::CuponFiscalCerrado);
    if (!d.subtotalizado) rechaza(Motivo::CuponNoTotalizado);
    const std::vector<Pago> pagos = almacen_.pagos(d.id);
    Centimos pagado = 0;
    for (const Pago& p : pagos) pagado += p.monto;
    if (pagado >= totalNoFiscal(d)) rechaza(Motivo::FormasPagoCerradas);
    if (importe == 0) rechaza(Motivo::FormaPagoValorNulo);
    if (pagos.size() >= static_cast<std::size_t>(kMaxPagos)) rechaza(Motivo::ComandoNoEjecutado);
    const Pago pago{static_cast<int>(pagos.size()) + 1, forma.indice, forma.descripcion, importe, importe};
    almacen_.agrega(d.id, pago);
    papel_.documento(d.coo);
    papel_.columnas(pago.descripcion, formateaMonto(pago.monto));
}

void Impresora::cierraReciboNoFiscal(std::string_view texto) {
    const std::string m = mensaje(texto, kLargoMensaje);
    if (Papel::parte(m).size() > kLineasMensaje) parametroInvalido();
    puedeImprimir();
    Documento d = noFiscalAbierto(TipoDocumento::ReciboNoFiscal, Motivo::NoFiscalCerrado);
    if (!d.subtotalizado) rechaza(Motivo::CuponNoTotalizado);
    const Centimos total = totalNoFiscal(d);
    std::vector<Pago> pagos = almacen_.pagos(d.id);
    papel_.documento(d.coo);
    // Closing a receipt that nobody paid by a method takes its total in cash.
    if (pagos.empty()) {
        const std::vector<FormaPago> formas = almacen_.formasPago();
        const auto efectivo =
            std::find_if(formas.begin(), formas.end(), [](const FormaPago& f) { return f.indice == kIndiceEfectivo; });
        const Pago pago{1, kIndiceEfectivo, efectivo != formas.end() ? efectivo->descripcion : "Efectivo", total,
                        total};
        almacen_.agrega(d.id, pago);
        pagos.push_back(pago);
        papel_.columnas(pago.descripcion, formateaMonto(pago.monto));
    }
    Centimos pagado = 0;
    for (const Pago& p : pagos) pagado += p.monto;
    if (pagado < total) rechaza(Motivo::FormaPagoAbierta);
    const Centimos cambio = pagado - total;
    if (cambio > 0) {
        pagos.back().neto -= cambio;
        almacen_.actualiza(d.id, pagos.back());
    }
    d.cifras.total = total;
    d.cifras.cambio = cambio;
    d.estado = EstadoDocumento::Cerrado;
    d.cerrado = momento_;
    almacen_.actualiza(d);
    contadores_.noFiscalAbierto.reset();
    contadores_.ultimoDocumento = momento_;
    almacen_.guarda(contadores_);

    if (cambio > 0) papel_.columnas("CAMBIO", formateaMonto(cambio));
    if (!m.empty()) {
        papel_.separador();
        papel_.texto(m);
    }
    imprimePieNoFiscal();
}

void Impresora::anulaReciboNoFiscal(const Cliente& cliente) {
    puedeImprimir();
    if (contadores_.noFiscalAbierto) {
        Documento d = almacen_.documento(*contadores_.noFiscalAbierto);
        if (d.tipo != TipoDocumento::ReciboNoFiscal) sinDocumentoAbierto();
        const Centimos total = totalNoFiscal(d);
        d.estado = EstadoDocumento::Anulado;
        d.anulado = momento_;
        almacen_.actualiza(d);
        contadores_.noFiscalAbierto.reset();
        contadores_.ultimoDocumento = momento_;
        almacen_.guarda(contadores_);
        papel_.documento(d.coo);
        papel_.separador();
        if (!cliente.vacio()) imprimeCliente(cliente);
        papel_.centrado("*** RECIBO NO FISCAL ANULADO ***");
        papel_.columnas("TOTAL ANULADO", formateaMonto(total));
        imprimePieNoFiscal();
        return;
    }
    if (contadores_.abierto) rechaza(Motivo::CuponFiscalAbierto);
    // A closed one only while nothing else was printed after it.
    const std::optional<Documento> ultimo = almacen_.ultimoDocumento();
    if (ultimo && (ultimo->tipo == TipoDocumento::AnulacionNoFiscal ||
                   (ultimo->tipo == TipoDocumento::ReciboNoFiscal && ultimo->estado == EstadoDocumento::Anulado)))
        rechaza(Motivo::AnulacionYaEjecutada);
    if (!ultimo || ultimo->tipo != TipoDocumento::ReciboNoFiscal || ultimo->estado != EstadoDocumento::Cerrado)
        rechaza(Motivo::AnulacionNoInmediata);
    Documento original = *ultimo;
    original.estado = EstadoDocumento::Anulado;
    original.anulado = momento_;
    almacen_.actualiza(original);
    Documento anulacion{.tipo = TipoDocumento::AnulacionNoFiscal,
                        .estado = EstadoDocumento::Cerrado,
                        .cliente = cliente.vacio() ? original.cliente : cliente,
                        .documentoAnulado = original.id};
    anulacion = nuevoDocumento(anulacion);
    almacen_.guarda(contadores_);
    imprimeCabecera(anulacion, u("ANULACIÓN RECIBO NO FISCAL"));
    papel_.texto("COO ANULADO: " + ceros(original.coo, 6));
    papel_.columnas("TOTAL ANULADO", formateaMonto(original.cifras.total));
    imprimePieNoFiscal();
}

void Impresora::reciboNoFiscal(std::string_view indice, std::string_view valor, std::string_view formaPago) {
    const Numero importe = monto(valor);
    const Rotulo destino = totalizador(almacen_.rotulos(TablaRotulos::TotalizadoresNoFiscales), indice);
    const FormaPago forma = formaProgramada(almacen_.formasPago(), formaPago);
    puedeImprimir();
    if (noFiscalAbiertoDe(TipoDocumento::ReciboNoFiscal)) rechaza(Motivo::NoFiscalYaAbierto);
    sinDocumentoAbierto();
    compruebaDia();
    if (importe.valor == 0) rechaza(Motivo::ReciboNoFiscalNulo);

    Documento d = iniciaReciboNoFiscal({});
    cabeEnElDia(d, importe.valor);
    almacen_.agrega(d.id, RegistroNoFiscal{1, destino.indice, importe.valor, false});
    almacen_.agrega(d.id, Pago{1, forma.indice, forma.descripcion, importe.valor, importe.valor});
    d.subtotalizado = true;
    d.cifras.total = importe.valor;
    d.estado = EstadoDocumento::Cerrado;
    d.cerrado = momento_;
    almacen_.actualiza(d);
    contadores_.noFiscalAbierto.reset();
    almacen_.guarda(contadores_);

    papel_.columnas("001 " + ceros(destino.indice, 2) + " " + destino.descripcion, formateaMonto(importe.valor));
    papel_.separador();
    papel_.columnas("TOTAL", "Bs " + formateaMonto(importe.valor));
    papel_.separador();
    papel_.columnas(forma.descripcion, formateaMonto(importe.valor));
    imprimePieNoFiscal();
}

// ---- The managerial report -------------------------------------------------

void Impresora::informeGerencial(std::string_view texto) {
    const std::string t = mensaje(texto, kLargoTextoLibre);
    if (t.empty()) parametroInvalido();
    puedeImprimir();
    Documento d;
    if (std::optional<Documento> abierto = noFiscalAbiertoDe(TipoDocumento::Gerencial)) {
        d = *abierto;
    } else {
        sinDocumentoAbierto();
        compruebaDia();
        d = nuevoDocumento({.tipo = TipoDocumento::Gerencial, .estado = EstadoDocumento::Abierto});
        contadores_.noFiscalAbierto = d.id;
        almacen_.guarda(contadores_);
        imprimeCabecera(d, "INFORME GERENCIAL");
    }
    papel_.documento(d.coo);
    papel_.texto(t);
}

void Impresora::cierraInformeGerencial() {
    cierraNoFiscal(TipoDocumento::Gerencial);
}

// ---- Cash provision and withdrawal ------------------------------------------

void Impresora::fondoCaja(std::string_view valor, std::string_view formaPago) {
    const Numero importe = monto(valor);
    const FormaPago forma = formaProgramada(almacen_.formasPago(), formaPago);
    puedeImprimir();
    sinDocumentoAbierto();
    compruebaDia();
    if (importe.valor == 0) rechaza(Motivo::FormaPagoValorNulo);
    Documento d{.tipo = TipoDocumento::FondoCaja, .estado = EstadoDocumento::Cerrado};
    d.cifras.total = importe.valor;
    d = nuevoDocumento(d);
    almacen_.agrega(d.id, Pago{1, forma.indice, forma.descripcion, importe.valor, importe.valor});
    marcaMovimiento();
    almacen_.guarda(contadores_);
    imprimeCabecera(d, "FONDO DE CAJA");
    papel_.columnas(forma.descripcion, formateaMonto(importe.valor));
    imprimePieNoFiscal();
}

void Impresora::retiradaCaja(std::string_view valor) {
    const Numero importe = monto(valor);
    puedeImprimir();
    sinDocumentoAbierto();
    compruebaDia();
    if (importe.valor == 0) rechaza(Motivo::FormaPagoValorNulo);
    // No more than the cash the drawer holds now.
    if (importe.valor > almacen_.movimientosCaja(contadores_.jornada()).enCaja(kIndiceEfectivo))
        rechaza(Motivo::ValorFormaPagoExcesivo);
    const std::vector<FormaPago> formas = almacen_.formasPago();
    const auto efectivo =
        std::find_if(formas.begin(), formas.end(), [](const FormaPago& f) { return f.indice == kIndiceEfectivo; });
    const std::string nombre = efectivo != formas.end() ? efectivo->descripcion : "Efectivo";
    Documento d{.tipo = TipoDocumento::RetiradaCaja, .estado = EstadoDocumento::Cerrado};
    d.cifras.total = importe.valor;
    d = nuevoDocumento(d);
    almacen_.agrega(d.id, Pago{1, kIndiceEfectivo, nombre, importe.valor, importe.valor});
    marcaMovimiento();
    almacen_.guarda(contadores_);
    imprimeCabecera(d, "RETIRADA DE CAJA");
    papel_.columnas(nombre, formateaMonto(-importe.valor));
    imprimePieNoFiscal();
}

}  // namespace emulador
