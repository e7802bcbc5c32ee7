// The non-fiscal receipt: amounts registered on the programmed totalizers,
// voided, adjusted, paid and closed like a sale receipt, or all in one call;
// voided while open or, closed, by a void document of its own.
#include "emulator/printer/printer_non_fiscal.h"

#include <algorithm>

#include "common/cp1252.h"
#include "emulator/model/receipt_math.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

// The closing message is limited both in characters and in the lines the paper splits it into.
constexpr std::size_t kLargoMensaje = 512;
constexpr std::size_t kLineasMensaje = 8;
// Limit of one receipt's total, checked for each amount and again after the adjustment.
constexpr Centimos kMaximoComprobante = 99999999999999;  // 14 digits

// A totalizer index: 1 or 2 digits ("03" and "3" alike), 1..30 (ST3 102),
// programmed (-25).
Rotulo totalizador(const std::vector<Rotulo>& programados, std::string_view indice) {
    // Reads at most two digits, then checks the range, then checks that the totalizer is
    // programmed. An unprogrammed totalizer returns -25 rather than the usual refusal.
    const Numero n = leeEntero(indice, 2);
    exigeNumero(n);
    if (n.valor < 1 || n.valor > kMaxTotalizadoresNoFiscales) rechaza(Motivo::NumeroTotalizadorNoValido);
    const auto it =
        std::find_if(programados.begin(), programados.end(), [&](const Rotulo& r) { return r.indice == n.valor; });
    if (it == programados.end()) rechazaConRetorno(-25, Motivo::TotalizadorNoFiscalNoProgramado);
    return *it;
}

// Only amounts not voided count toward the receipt.
Centimos registrado(const std::vector<RegistroNoFiscal>& registros) {
    Centimos suma = 0;
    for (const RegistroNoFiscal& r : registros)
        if (!r.anulado) suma += r.monto;
    return suma;
}

}  // namespace

// Total due: the live registrations plus the signed adjustment (surcharge minus discount) set when
// the receipt was subtotalized.
Centimos RecibosNoFiscales::totalNoFiscal(const Documento& d) {
    return registrado(n_.almacen.registrosNoFiscales(d.id)) + d.ajuste;
}

// Does not run the command's state check; each caller does that before calling. Opens the receipt,
// marks the day's movement and prints the header.
Documento RecibosNoFiscales::iniciaReciboNoFiscal(const Cliente& cliente) {
    Documento d = n_.nuevoDocumento(
        {.tipo = TipoDocumento::ReciboNoFiscal, .estado = EstadoDocumento::Abierto, .cliente = cliente});
    n_.contadores.noFiscalAbierto = d.id;
    n_.marcaMovimiento();
    n_.imprimeCabecera(d, "RECIBO NO FISCAL");
    return d;
}

void RecibosNoFiscales::abreReciboNoFiscal(const Cliente& cliente) {
    n_.exige(Orden::AbreReciboNoFiscal);
    iniciaReciboNoFiscal(cliente);
}

void RecibosNoFiscales::registraNoFiscal(std::string_view indice, std::string_view valor) {
    const Numero importe = montoDe(valor);
    const Rotulo destino = totalizador(n_.almacen.rotulos(TablaRotulos::TotalizadoresNoFiscales), indice);
    n_.exige(Orden::RegistraNoFiscal);
    // Like the first item of a sale, the first amount opens the receipt.
    std::optional<Documento> abierto = n_.noFiscalAbiertoDe(TipoDocumento::ReciboNoFiscal);
    // A receipt opened this way has no customer.
    Documento d = abierto ? *abierto : iniciaReciboNoFiscal({});
    // The checks run in a fixed order: subtotalized, zero amount, number of entries, the receipt's
    // 14 digits, then the day's total.
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    if (importe.valor == 0) rechaza(Motivo::ReciboNoFiscalNulo);
    const std::vector<RegistroNoFiscal> registros = n_.almacen.registrosNoFiscales(d.id);
    if (registros.size() >= static_cast<std::size_t>(kMaxRegistrosNoFiscales)) rechaza(Motivo::MaximoArticulos);
    if (registrado(registros) + importe.valor > kMaximoComprobante) rechaza(Motivo::ValorArticuloExcesivo);
    n_.cabeEnElDia(d, registrado(registros) + importe.valor);
    // The number is the count of entries plus one, voided entries included, so numbers are never
    // reused. For example, entries 1 to 3 with 2 voided give 4.
    const RegistroNoFiscal r{static_cast<int>(registros.size()) + 1, destino.indice, importe.valor, false};
    n_.almacen.agrega(d.id, r);
    n_.papel.documento(d.coo);
    n_.papel.columnas(ceros(r.numero, 3) + " " + ceros(destino.indice, 2) + " " + destino.descripcion,
                      formateaMonto(r.monto));
}

void RecibosNoFiscales::anulaRegistroNoFiscal(std::string_view numero) {
    // At most three digits. A zero is read here but is refused only after the state checks.
    const Numero n = leeEntero(numero, 3);
    exigeNumero(n);
    n_.exige(Orden::AnulaRegistroNoFiscal);
    const Documento d = n_.noFiscalAbierto(TipoDocumento::ReciboNoFiscal, Motivo::NoFiscalCerrado);
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    if (n.valor == 0) rechaza(Motivo::NumeroArticuloNulo);
    std::vector<RegistroNoFiscal> registros = n_.almacen.registrosNoFiscales(d.id);
    // The count is compared first, so the list is indexed only when the number is within it.
    if (n.valor > static_cast<int64_t>(registros.size()) || registros[static_cast<std::size_t>(n.valor - 1)].anulado)
        rechaza(Motivo::ArticuloInexistente);
    RegistroNoFiscal& r = registros[static_cast<std::size_t>(n.valor - 1)];
    // The entry is marked, not removed, so later entries keep their numbers.
    r.anulado = true;
    n_.almacen.actualiza(d.id, r);
    n_.papel.documento(d.coo);
    n_.papel.columnas(cp1252::fromUtf8("ANULACIÓN ITEM ") + ceros(r.numero, 3), formateaMonto(-r.monto));
}

void RecibosNoFiscales::iniciaCierreNoFiscal(std::string_view incrementoDescuento, std::string_view tipo,
                                             std::string_view incremento, std::string_view descuento) {
    // The class and mode are read, and the values parsed, before the state check.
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

    n_.exige(Orden::IniciaCierreNoFiscal);
    Documento d = n_.noFiscalAbierto(TipoDocumento::ReciboNoFiscal, Motivo::NoFiscalCerrado);
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    // A receipt whose every entry was voided sums to zero and is refused like an empty one.
    const Centimos subtotal = registrado(n_.almacen.registrosNoFiscales(d.id));
    if (subtotal == 0) rechaza(Motivo::NoFiscalSinArticulo);
    // In % mode, both values are percentages of the subtotal; in $ mode they are amounts.
    const Centimos recargo = modo == '%' ? porcentaje(subtotal, valorIncremento) : valorIncremento;
    const Centimos rebaja = modo == '%' ? porcentaje(subtotal, valorDescuento) : valorDescuento;
    // The discount must leave something to pay. For example, a subtotal of 1000 with no surcharge
    // refuses a discount of 1000 but accepts 999, which leaves a total of 1.
    if (rebaja > 0 && rebaja >= subtotal + recargo) rechaza(Motivo::AjusteMayorQueNoFiscal);
    if (subtotal + recargo - rebaja > kMaximoComprobante) rechaza(Motivo::AjusteMayorQueNoFiscal);
    // Subtotalizing freezes the receipt: no more amounts can be registered or voided, and it may
    // now be paid.
    d.subtotalizado = true;
    d.ajuste = recargo - rebaja;
    d.cifras.agregados = recargo;
    d.cifras.descuentos = rebaja;
    n_.almacen.actualiza(d);

    n_.papel.documento(d.coo);
    n_.papel.separador();
    n_.papel.columnas("SUBTOTAL", formateaMonto(subtotal));
    // In % mode the percentage follows the word; in $ mode the label stands alone.
    const auto cuanto = [&](int64_t valor) {
        std::string texto;
        if (modo == '%') texto.append(1, ' ').append(formateaDecimal(valor, 2)).append(1, '%');
        return texto;
    };
    if (recargo != 0) n_.papel.columnas("RECARGO" + cuanto(valorIncremento), formateaMonto(recargo));
    if (rebaja != 0) n_.papel.columnas("DESCUENTO" + cuanto(valorDescuento), formateaMonto(-rebaja));
    n_.papel.columnas("TOTAL", "Bs " + formateaMonto(subtotal + d.ajuste));
    n_.papel.separador();
}

// Takes an already resolved payment method and runs no state check of its own. With no receipt
// open, the refusal is CuponFiscalCerrado, not NoFiscalCerrado.
void RecibosNoFiscales::paga(const FormaPago& forma, Centimos importe) {
    const Documento d = n_.noFiscalAbierto(TipoDocumento::ReciboNoFiscal, Motivo::CuponFiscalCerrado);
    if (!d.subtotalizado) rechaza(Motivo::CuponNoTotalizado);
    const std::vector<Pago> pagos = n_.almacen.pagos(d.id);
    Centimos pagado = 0;
    for (const Pago& p : pagos) pagado += p.monto;
    // Once the payments reach the total, no further payment is accepted, even a new one.
    if (pagado >= totalNoFiscal(d)) rechaza(Motivo::FormasPagoCerradas);
    if (importe == 0) rechaza(Motivo::FormaPagoValorNulo);
    if (pagos.size() >= static_cast<std::size_t>(kMaxPagos)) rechaza(Motivo::ComandoNoEjecutado);
    // The net equals the amount until closing subtracts the change.
    const Pago pago{static_cast<int>(pagos.size()) + 1, forma.indice, forma.descripcion, importe, importe};
    n_.almacen.agrega(d.id, pago);
    n_.papel.documento(d.coo);
    n_.papel.columnas(pago.descripcion, formateaMonto(pago.monto));
}

void RecibosNoFiscales::cierraReciboNoFiscal(std::string_view texto) {
    const std::string m = mensaje(texto, kLargoMensaje);
    // The message is split the way the paper prints it, and more than 8 lines is refused.
    if (Papel::parte(m).size() > kLineasMensaje) parametroInvalido();
    n_.exige(Orden::CierraReciboNoFiscal);
    Documento d = n_.noFiscalAbierto(TipoDocumento::ReciboNoFiscal, Motivo::NoFiscalCerrado);
    if (!d.subtotalizado) rechaza(Motivo::CuponNoTotalizado);
    const Centimos total = totalNoFiscal(d);
    std::vector<Pago> pagos = n_.almacen.pagos(d.id);
    n_.papel.documento(d.coo);
    // Closing a receipt that nobody paid by a method takes its total in cash.
    if (pagos.empty()) {
        const std::vector<FormaPago> formas = n_.almacen.formasPago();
        const auto efectivo =
            std::find_if(formas.begin(), formas.end(), [](const FormaPago& f) { return f.indice == kIndiceEfectivo; });
        const Pago pago{1, kIndiceEfectivo, efectivo != formas.end() ? efectivo->descripcion : "Efectivo", total,
                        total};
        n_.almacen.agrega(d.id, pago);
        pagos.push_back(pago);
        n_.papel.columnas(pago.descripcion, formateaMonto(pago.monto));
    }
    Centimos pagado = 0;
    for (const Pago& p : pagos) pagado += p.monto;
    // The change comes off the last payment's net. For example, a total of 1500 paid with 1000 by
    // card and 1000 in cash gives 500 of change, and the cash net falls to 500.
    if (pagado < total) rechaza(Motivo::FormaPagoAbierta);
    const Centimos cambio = pagado - total;
    if (cambio > 0) {
        pagos.back().neto -= cambio;
        n_.almacen.actualiza(d.id, pagos.back());
    }
    d.cifras.total = total;
    d.cifras.cambio = cambio;
    d.estado = EstadoDocumento::Cerrado;
    d.cerrado = n_.momento;
    n_.almacen.actualiza(d);
    n_.contadores.noFiscalAbierto.reset();
    n_.contadores.ultimoDocumento = n_.momento;

    if (cambio > 0) n_.papel.columnas("CAMBIO", formateaMonto(cambio));
    if (!m.empty()) {
        n_.papel.separador();
        n_.papel.texto(m);
    }
    n_.imprimePieNoFiscal();
}

// An open non-fiscal document is voided in place, with no new COO; its total is the live
// registrations plus the adjustment.
void RecibosNoFiscales::anulaReciboNoFiscal(const Cliente& cliente) {
    n_.exige(Orden::AnulaReciboNoFiscal);
    if (n_.contadores.noFiscalAbierto) {
        Documento d = n_.almacen.documento(*n_.contadores.noFiscalAbierto);
        const Centimos total = totalNoFiscal(d);
        d.estado = EstadoDocumento::Anulado;
        d.anulado = n_.momento;
        n_.almacen.actualiza(d);
        n_.contadores.noFiscalAbierto.reset();
        n_.contadores.ultimoDocumento = n_.momento;
        n_.papel.documento(d.coo);
        n_.papel.separador();
        if (!cliente.vacio()) n_.imprimeCliente(cliente);
        n_.papel.centrado("*** RECIBO NO FISCAL ANULADO ***");
        n_.papel.columnas("TOTAL ANULADO", formateaMonto(total));
        n_.imprimePieNoFiscal();
        return;
    }
    // A closed one only while nothing else was printed after it.
    const std::optional<Documento> ultimo = n_.almacen.ultimoDocumento();
    // An already voided receipt, or a void printed last, is checked first so it gets the more
    // specific reason.
    if (ultimo && (ultimo->tipo == TipoDocumento::AnulacionNoFiscal ||
                   (ultimo->tipo == TipoDocumento::ReciboNoFiscal && ultimo->estado == EstadoDocumento::Anulado)))
        rechaza(Motivo::AnulacionYaEjecutada);
    // Only a closed receipt that is the last document printed can be voided.
    if (!ultimo || ultimo->tipo != TipoDocumento::ReciboNoFiscal || ultimo->estado != EstadoDocumento::Cerrado)
        rechaza(Motivo::AnulacionNoInmediata);
    Documento original = *ultimo;
    original.estado = EstadoDocumento::Anulado;
    original.anulado = n_.momento;
    n_.almacen.actualiza(original);
    // The void points to the voided receipt and keeps its customer unless a new one is given.
    Documento anulacion{.tipo = TipoDocumento::AnulacionNoFiscal,
                        .estado = EstadoDocumento::Cerrado,
                        .cliente = cliente.vacio() ? original.cliente : cliente,
                        .documentoAnulado = original.id};
    anulacion = n_.nuevoDocumento(anulacion);
    n_.imprimeCabecera(anulacion, cp1252::fromUtf8("ANULACIÓN RECIBO NO FISCAL"));
    n_.papel.texto("COO ANULADO: " + ceros(original.coo, 6));
    n_.papel.columnas("TOTAL ANULADO", formateaMonto(original.cifras.total));
    n_.imprimePieNoFiscal();
}

// The receipt is opened, registered, paid and closed in one call: one entry, numbered 1, one exact
// payment, no adjustment and no change. Only the day's limit is checked for the single amount.
void RecibosNoFiscales::reciboNoFiscal(std::string_view indice, std::string_view valor, std::string_view formaPago) {
    const Numero importe = montoDe(valor);
    const Rotulo destino = totalizador(n_.almacen.rotulos(TablaRotulos::TotalizadoresNoFiscales), indice);
    const FormaPago forma = formaProgramada(n_.almacen.formasPago(), formaPago);
    n_.exige(Orden::ReciboNoFiscal);
    if (importe.valor == 0) rechaza(Motivo::ReciboNoFiscalNulo);

    Documento d = iniciaReciboNoFiscal({});
    n_.cabeEnElDia(d, importe.valor);
    n_.almacen.agrega(d.id, RegistroNoFiscal{1, destino.indice, importe.valor, false});
    n_.almacen.agrega(d.id, Pago{1, forma.indice, forma.descripcion, importe.valor, importe.valor});
    d.subtotalizado = true;
    d.cifras.total = importe.valor;
    d.estado = EstadoDocumento::Cerrado;
    d.cerrado = n_.momento;
    n_.almacen.actualiza(d);
    n_.contadores.noFiscalAbierto.reset();

    n_.papel.columnas("001 " + ceros(destino.indice, 2) + " " + destino.descripcion, formateaMonto(importe.valor));
    n_.papel.separador();
    n_.papel.columnas("TOTAL", "Bs " + formateaMonto(importe.valor));
    n_.papel.separador();
    n_.papel.columnas(forma.descripcion, formateaMonto(importe.valor));
    n_.imprimePieNoFiscal();
}

}  // namespace emulador
