// The credit or debit voucher linked to a payment of a sale receipt: opened
// for that payment, printed, closed, and copied once as a reprint and once as
// a second copy.
#include "emulator/printer/printer_voucher.h"

#include "common/cp1252.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

// The limit handed to mensaje for the text of a single imprimeVinculado call.
constexpr std::size_t kLargoTextoLibre = 618;
// The cap on the printed lines a voucher's body may hold across all its imprimeVinculado calls.
constexpr std::size_t kLineasVinculado = 300;

// A voucher's body is kept as its printed lines, each ended by a line feed.
std::vector<std::string> renglones(const std::string& texto) {
    // Text after the last line feed is dropped, but stored bodies always end in one. For example,
    // "A\nB\n" gives {"A", "B"}, and an empty body gives no lines.
    std::vector<std::string> lista;
    std::size_t inicio = 0;
    for (std::size_t fin; (fin = texto.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
        lista.push_back(texto.substr(inicio, fin - inicio));
    return lista;
}

}  // namespace

void Vinculados::abreVinculado(std::string_view formaPago, std::string_view valor, std::string_view coo,
                               const Cliente& cliente) {
    const Numero importe = montoDe(valor);
    const Numero numero = leeEntero(coo, 6);
    exigeNumero(numero);
    // A COO of zero names no receipt, so it counts as a malformed argument rather than a state
    // refusal.
    if (numero.valor == 0) parametroInvalido();
    const FormaPago forma = formaProgramada(n_.almacen.formasPago(), formaPago);

    // The state checks come only after every argument has parsed, so a malformed argument is
    // reported ahead of any refusal from the printer's state.
    n_.exige(Orden::AbreVinculado);
    if (!forma.vinculado) rechaza(Motivo::FormaPagoSinVinculado);
    // A closed sale receipt of the day, paid (in part) by that method.
    const std::optional<Documento> factura =
        n_.almacen.documentoPorCoo(n_.contadores.jornada(), TipoDocumento::Factura, numero.valor);
    if (!factura || factura->estado != EstadoDocumento::Cerrado) rechaza(Motivo::VinculadoNoPermitido);
    // The amount allowed is the sum of all this receipt's payments made with the chosen method.
    // Payments of 10.00 and 5.00 allow a voucher of up to 15.00.
    Centimos pagado = 0;
    for (const Pago& p : n_.almacen.pagos(factura->id))
        if (p.formaPago == forma.indice) pagado += p.monto;
    if (pagado == 0) rechaza(Motivo::VinculadoNoPermitido);
    if (importe.valor == 0) rechaza(Motivo::FormaPagoValorNulo);
    if (importe.valor > pagado) rechaza(Motivo::ValorFormaPagoExcesivo);
    // Only one voucher is allowed per receipt and payment method in a day.
    if (n_.almacen.hayVinculado(n_.contadores.jornada(), numero.valor, forma.indice)) rechaza(Motivo::SegundoVinculado);

    Documento d{.tipo = TipoDocumento::Vinculado, .estado = EstadoDocumento::Abierto, .cliente = cliente};
    d.referencia.coo = numero.valor;
    d.cifras.total = importe.valor;
    d = n_.nuevoDocumento(d);
    // The payment row keeps the method, and copiaVinculado prints its description again.
    n_.almacen.agrega(d.id, Pago{1, forma.indice, forma.descripcion, importe.valor, importe.valor});
    // This marks the voucher as the open non-fiscal document, which imprimeVinculado and
    // cierraVinculado then look up.
    n_.contadores.noFiscalAbierto = d.id;

    n_.imprimeCabecera(d, cp1252::fromUtf8("COMPROBANTE DE CRÉDITO O DÉBITO"));
    n_.papel.columnas("COO VINCULADO:", ceros(numero.valor, 6));
    n_.papel.columnas("FORMA DE PAGO:", forma.descripcion);
    n_.papel.columnas("VALOR", formateaMonto(importe.valor));
    n_.papel.separador();
}

void Vinculados::imprimeVinculado(std::string_view texto) {
    const std::string t = mensaje(texto, kLargoTextoLibre);
    if (t.empty()) parametroInvalido();
    n_.exige(Orden::ImprimeVinculado);
    Documento d = n_.noFiscalAbierto(TipoDocumento::Vinculado, Motivo::SinGerencialNiVinculado);
    const std::vector<std::string> nuevas = Papel::parte(t);
    // The check counts the lines already stored plus the new ones, and an overflow refuses the
    // whole call with nothing stored or printed. With 290 lines stored, 15 more makes 305, which
    // is over 300.
    if (renglones(d.texto).size() + nuevas.size() > kLineasVinculado) rechaza(Motivo::CapacidadVinculado);
    for (const std::string& linea : nuevas) d.texto += linea + "\n";
    // The text is stored before it is printed.
    n_.almacen.actualiza(d);
    n_.papel.documento(d.coo);
    for (const std::string& linea : nuevas) n_.papel.linea(linea);
}

void Vinculados::cierraVinculado() {
    n_.exige(Orden::CierraVinculado);
    n_.cierraNoFiscal(TipoDocumento::Vinculado);
}

void Vinculados::copiaVinculado(bool segundaVia) {
    n_.exige(Orden::CopiaVinculado);
    // Only the last document printed, once as a reprint and once as a second copy.
    std::optional<Documento> ultimo = n_.almacen.ultimoDocumento();
    if (!ultimo || ultimo->tipo != TipoDocumento::Vinculado || ultimo->estado != EstadoDocumento::Cerrado)
        rechaza(Motivo::ReimpresionNoPermitida);
    Documento& d = *ultimo;
    const int copia = segundaVia ? kSegundaVia : kReimpreso;
    // Reprint and second copy are separate bits, so each can happen once and in either order. A
    // second reprint is refused even after a second copy.
    if (d.copias & copia) rechaza(Motivo::ReimpresionNoPermitida);
    d.copias |= copia;
    // The copy is recorded before anything is printed.
    n_.almacen.actualiza(d);
    const std::vector<Pago> pagos = n_.almacen.pagos(d.id);

    n_.papel.documento(d.coo);
    for (const std::string& linea : n_.almacen.identidad().cliche) n_.papel.centrado(linea);
    n_.papel.separador();
    if (!d.cliente.vacio()) {
        n_.imprimeCliente(d.cliente);
        n_.papel.separador();
    }
    n_.papel.centrado(cp1252::fromUtf8("COMPROBANTE DE CRÉDITO O DÉBITO"));
    n_.papel.centrado(cp1252::fromUtf8(segundaVia ? "SEGUNDA VÍA" : "REIMPRESIÓN"));
    const std::optional<Momento> emitido = deTexto(d.emitido);
    n_.papel.columnas("COO: " + ceros(d.coo, 6),
                      emitido ? fechaImpresa(*emitido) + " " + horaImpresa(*emitido) : d.emitido);
    n_.papel.separador();
    n_.papel.columnas("COO VINCULADO:", ceros(d.referencia.coo, 6));
    if (!pagos.empty()) n_.papel.columnas("FORMA DE PAGO:", pagos.front().descripcion);
    n_.papel.columnas("VALOR", formateaMonto(d.cifras.total));
    n_.papel.separador();
    // The body is reprinted from the stored lines, not from the paper.
    for (const std::string& linea : renglones(d.texto)) n_.papel.linea(linea);
    n_.imprimePieNoFiscal();
}

}  // namespace emulador
