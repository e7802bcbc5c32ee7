// The fiscal receipt and the credit note: open, sell, change and void items,
// subtotal with a surcharge or discount, pay, close, void. The order of
// operations is the printer's: a receipt is open, then subtotalled, then paid
// in full, then closed; each command refused out of that order names why.
#include "emulator/printer/printer_receipt.h"

#include <algorithm>
#include <array>

#include "common/cp1252.h"
#include "emulator/model/amounts.h"
#include "emulator/model/receipt_math.h"
#include "emulator/model/text_rules.h"
#include "emulator/printer/printer_non_fiscal.h"

namespace emulador {
namespace {

// Longest accepted text for each field; the closing message is further limited to kLineasMensaje
// printed lines.
constexpr std::size_t kLargoCodigo = 14;
constexpr std::size_t kLargoDescripcion = 200;
constexpr std::size_t kLargoRif = 20;
constexpr std::size_t kLargoNombre = 80;
constexpr std::size_t kLargoDireccion = 120;
constexpr std::size_t kLargoSerial = 20;
constexpr std::size_t kLargoFormaPago = 16;
constexpr std::size_t kLargoMensaje = 512;
constexpr std::size_t kLineasMensaje = 8;
constexpr Centimos kMaximoArticulo = 99999999999;        // 11 digits
constexpr Centimos kMaximoComprobante = 99999999999999;  // 14 digits, the width of the subtotal

// Groups without tax print only their base in the subtotal block, with no IVA line.
bool esGrupoSinImpuesto(const std::string& grupo) {
    return grupo == kGrupoSustitucion || grupo == kGrupoExento || grupo == kGrupoNoSujeto;
}

// How the paper marks an item's tax group.
std::string marcaDeGrupo(const std::string& grupo) {
    if (grupo == kGrupoSustitucion) return "(F)";
    if (grupo == kGrupoExento) return "(E)";
    if (grupo == kGrupoNoSujeto) return "(N)";
    // A numbered rate group is marked with T and its index, so group "03" prints as "(T03)".
    return "(T" + grupo + ")";
}

std::string nombreDeGrupo(const TotalGrupo& g) {
    if (g.grupo == kGrupoSustitucion) return cp1252::fromUtf8("SUSTITUCIÓN TRIBUTARIA (F)");
    if (g.grupo == kGrupoExento) return "EXENTO (E)";
    if (g.grupo == kGrupoNoSujeto) return "NO SUJETO (N)";
    // Taxed groups show their index and their rate formatted with 2 decimals.
    return "T" + g.grupo + " (" + formateaDecimal(g.tasa, 2) + "%)";
}

// A bar code as the paper can show it: a band of bars drawn from the data,
// with the digits above, below, both or neither.
std::vector<std::string> dibujaCodigo(const std::string& datos, int posicion, bool bidimensional) {
    // Each data byte adds four characters from its two low bits; 'A' (0x41) has bit 0 set and bit
    // 1 clear, so it adds "||  ". The band stops growing once it reaches kColumnas-2 characters.
    std::string barras = "|";
    for (const char c : datos) {
        const auto b = static_cast<unsigned char>(c);
        barras += (b & 1) ? "||" : "| ";
        barras += (b & 2) ? " |" : "  ";
        if (barras.size() >= kColumnas - 2) break;
    }
    barras += "|";
    std::vector<std::string> lineas;
    // posicion 1 puts the text above the band, 2 below, 3 on both sides, and 0 nowhere; the text
    // is cut to kColumnas.
    if (posicion == 1 || posicion == 3) lineas.push_back(datos.substr(0, kColumnas));
    // A two-dimensional symbology repeats the band on three lines.
    for (int i = 0; i < (bidimensional ? 3 : 1); ++i) lineas.push_back(barras);
    if (posicion == 2 || posicion == 3) lineas.push_back(datos.substr(0, kColumnas));
    return lineas;
}

// Digits are weighted 3 and 1 alternately, starting from the rightmost digit. For "1234567" the
// sum is 21+6+15+4+9+2+3 = 60, so the check digit is 0; the outer modulo turns 10 into 0.
int digitoVerificadorEan(std::string_view digitos) {
    int suma = 0;
    for (std::size_t i = 0; i < digitos.size(); ++i) {
        const int d = digitos[digitos.size() - 1 - i] - '0';
        suma += (i % 2 == 0) ? 3 * d : d;
    }
    return (10 - suma % 10) % 10;
}

// The symbologies the printer draws, with what each takes.
struct Simbologia {
    const char* nombre;
    bool soloDigitos;
    // For EAN13, EAN8 and UPC-A the minimum is the length without the check digit, and the maximum
    // is the length with it.
    std::size_t minimo;
    std::size_t maximo;
    bool bidimensional;
};
// clang-format off
constexpr std::array kSimbologias = {
    Simbologia{"EAN13",   true,  12, 13,  false},
    Simbologia{"EAN8",    true,  7,  8,   false},
    Simbologia{"UPC-A",   true,  11, 12,  false},
    Simbologia{"ITF",     true,  2,  30,  false},
    Simbologia{"CODE39",  false, 1,  30,  false},
    Simbologia{"CODE93",  false, 1,  30,  false},
    Simbologia{"CODE128", false, 1,  30,  false},
    Simbologia{"CODABAR", false, 1,  30,  false},
    Simbologia{"PDF417",  false, 1,  200, true},
};
// clang-format on

// What an open receipt adds to the day's total of its kind once it ends,
// closed or voided: a sale receipt to the venta bruta (every other total of
// the day that a sale receipt moves is part of it), a credit note its total.
Centimos aportaAlDia(const Documento& d, const TotalesArticulos& totales, const Liquidacion& liquidacion) {
    if (d.tipo == TipoDocumento::NotaCredito) return liquidacion.total;
    // The amount is passed to cabeEnElDia before anything is stored, so a command that would push
    // the day past its limit is refused first.
    return cifrasDeCierre(totales, liquidacion).ventaBruta;
}

}  // namespace

void Comprobantes::abreDocumento(TipoDocumento tipo, const Cliente& cliente, const Referencia& referencia) {
    Documento d;
    // Every document, whatever its type, advances the shared COO; the invoice number and the
    // credit-note number come from separate counters.
    d.coo = n_.contadores.coo = siguienteCoo(n_.contadores.coo);
    d.tipo = tipo;
    d.numero = tipo == TipoDocumento::NotaCredito ? ++n_.contadores.notasCredito : ++n_.contadores.facturas;
    d.jornada = n_.contadores.jornada();
    d.emitido = n_.momento;
    d.cliente = cliente;
    d.referencia = referencia;
    // The store assigns the id, and the counters below refer to the document by that id.
    d.id = n_.almacen.agrega(d);
    n_.contadores.abierto = d.id;
    n_.contadores.ultimoFiscal = d.id;
    n_.contadores.ultimoDocumento = n_.momento;
    // Opening a document counts as movement, which then blocks programaAlicuota for the rest of
    // the day.
    n_.marcaMovimiento();
    n_.papel.documento(d.coo);
    imprimeEncabezado(d);
}

void Comprobantes::imprimeEncabezado(const Documento& d) {
    for (const std::string& linea : n_.almacen.identidad().cliche) n_.papel.centrado(linea);
    n_.papel.separador();
    if (!d.cliente.vacio()) {
        n_.imprimeCliente(d.cliente);
        n_.papel.separador();
    }
    const char* titulo = d.tipo == TipoDocumento::Factura       ? "FACTURA"
                         : d.tipo == TipoDocumento::NotaCredito ? "NOTA DE CRÉDITO"
                                                                : "ANULACIÓN";
    n_.papel.centrado(cp1252::fromUtf8(titulo));
    // A void carries the number of the sale receipt it voids.
    const std::string serie = cp1252::fromUtf8(d.tipo == TipoDocumento::Anulacion ? "FACTURA" : titulo);
    // The document number is padded to 8 digits and the COO to 6.
    n_.papel.columnas(serie + ": " + ceros(d.numero, 8), "FECHA: " + fechaImpresa(n_.ahora));
    n_.papel.columnas("COO: " + ceros(d.coo, 6), "HORA: " + horaImpresa(n_.ahora));
    if (d.tipo == TipoDocumento::NotaCredito) {
        n_.papel.texto("FACTURA AFECTADA: " + ceros(d.referencia.coo, 6));
        n_.papel.texto("SERIAL: " + d.referencia.serial);
        // The referenced invoice's date line is printed only when the stored moment can be read
        // back.
        if (const auto m = deTexto(d.referencia.momento))
            n_.papel.texto("FECHA FACTURA: " + fechaImpresa(*m) + " " + horaImpresa(*m));
    }
    n_.papel.separador();
}

void Comprobantes::imprimeArticulo(const Articulo& a) {
    const std::string numero = ceros(a.numero, 3);
    const std::string valor = formateaMonto(a.bruto);
    // The quantity is kept in thousandths: 2500 prints as 2,500, and 2000 prints as 2 with no
    // fraction.
    const std::string cantidad =
        formateaDecimal(a.cantidad / 1000, 0) + (a.cantidad % 1000 ? "," + ceros(a.cantidad % 1000, 3) : std::string());
    int64_t divisor = 1;
    // The price is kept with 3 decimals and divided down to the decimals it was sold with. With
    // decimales 2 the divisor is 10, so 12340 shows as 1234 with 2 places. Nothing is lost,
    // because vendeArticulo refuses prices with more decimals than casasDecimales.
    for (int i = a.decimales; i < 3; ++i) divisor *= 10;
    const std::string precio = formateaDecimal(a.precio / divisor, a.decimales);
    if (n_.contadores.ventaUnaLinea) {
        const std::string derecha = marcaDeGrupo(a.grupo) + " " + valor;
        // In one-line mode the description is cut so that the number, the description, the group
        // mark and the value fit in kColumnas with two blanks between them.
        const std::size_t espacio = kColumnas - numero.size() - derecha.size() - 2;
        n_.papel.columnas(numero + " " + a.descripcion.substr(0, espacio), derecha);
    } else {
        n_.papel.texto(numero + " " + a.codigo + " " + a.descripcion);
        n_.papel.columnas("    " + cantidad + " x " + precio + " " + marcaDeGrupo(a.grupo), valor);
    }
    if (a.descuento > 0) n_.papel.columnas("    DESCUENTO", formateaMonto(-a.descuento));
}

Cliente leeCliente(std::string_view rif, std::string_view nombre, std::string_view direccion) {
    // All three client fields are optional, so an invoice may open with no client at all.
    return {textoOpcional(rif, kLargoRif), textoOpcional(nombre, kLargoNombre),
            textoOpcional(direccion, kLargoDireccion)};
}

void Comprobantes::abreComprobante(std::string_view rif, std::string_view nombre, std::string_view direccion) {
    // The client text is read before exige, so malformed text is reported as an invalid parameter
    // even when the state would refuse the command.
    const Cliente cliente = leeCliente(rif, nombre, direccion);
    n_.exige(Orden::AbreComprobante);
    abreDocumento(TipoDocumento::Factura, cliente, {});
}

void Comprobantes::abreNotaCredito(std::string_view nombre, std::string_view serial, std::string_view rif,
                                   std::string_view dia, std::string_view mes, std::string_view anio,
                                   std::string_view hora, std::string_view minuto, std::string_view segundo,
                                   std::string_view coo) {
    Cliente cliente;
    // Unlike an invoice, a credit note requires the client's name and RIF and the serial of the
    // affected invoice.
    cliente.nombre = textoRequerido(nombre, kLargoNombre);
    Referencia referencia;
    referencia.serial = textoRequerido(serial, kLargoSerial);
    if (referencia.serial.find(' ') != std::string::npos) parametroInvalido();
    cliente.rif = textoRequerido(rif, kLargoRif);
    // The six parts of the affected invoice's date and time are each read as up to 2 digits; the
    // year is taken as 2000 plus its two digits.
    std::array<int64_t, 6> partes{};
    const std::array<std::string_view, 6> textos = {dia, mes, anio, hora, minuto, segundo};
    for (std::size_t i = 0; i < textos.size(); ++i) {
        const Numero n = leeEntero(textos[i], 2);
        exigeNumero(n);
        partes[i] = n.valor;
    }
    const Numero numeroCoo = leeEntero(coo, 6);
    exigeNumero(numeroCoo);
    // A COO of 0 never names a document, so it is an invalid parameter.
    if (numeroCoo.valor == 0) parametroInvalido();
    n_.exige(Orden::AbreNotaCredito);
    const Momento momento{2000 + static_cast<int>(partes[2]), static_cast<int>(partes[1]), static_cast<int>(partes[0]),
                          static_cast<int>(partes[3]),        static_cast<int>(partes[4]), static_cast<int>(partes[5])};
    // The calendar check runs after exige, so an impossible date such as 31/02 is a printer
    // refusal and not a parameter error.
    if (!fechaValida(momento.anio, momento.mes, momento.dia) || momento.hora > 23 || momento.minuto > 59 ||
        momento.segundo > 59)
        rechaza(Motivo::FechaHoraNoValidas);
    referencia.momento = comoTexto(momento);
    referencia.coo = numeroCoo.valor;
    abreDocumento(TipoDocumento::NotaCredito, cliente, referencia);
}

void Comprobantes::vendeArticulo(std::string_view codigo, std::string_view descripcion, std::string_view alicuota,
                                 std::string_view tipoCantidad, std::string_view cantidad, int32_t casasDecimales,
                                 std::string_view valor, std::string_view tipoDescuento,
                                 std::string_view valorDescuento) {
    // What the library can tell malformed on its own: -2.
    Articulo a;
    a.codigo = textoRequerido(codigo, kLargoCodigo);
    a.descripcion = textoRequerido(descripcion, kLargoDescripcion);
    const std::string grupo = minusculas(sinBlancos(alicuota));
    int indiceAlicuota = 0;
    // ff, ii and nn, in any letter case, pick the untaxed groups. Any other value must be a rate
    // index from 1 to kMaxAlicuotas, stored as two digits, so "3" becomes "03".
    if (grupo == "ff" || grupo == "ii" || grupo == "nn") {
        a.grupo = grupo == "ff" ? kGrupoSustitucion : grupo == "ii" ? kGrupoExento : kGrupoNoSujeto;
    } else {
        const Numero n = leeEntero(grupo, 2);
        exigeNumero(n);
        if (n.valor < 1 || n.valor > kMaxAlicuotas) parametroInvalido();
        indiceAlicuota = static_cast<int>(n.valor);
        a.grupo = ceros(indiceAlicuota, 2);
    }
    const char tipo = mayuscula(tipoCantidad);
    if (tipo != 'I' && tipo != 'F') parametroInvalido();
    const Numero numCantidad = leeDecimal(cantidad, 4, 3, 3);
    // Too many decimals in the quantity is let through here, so that the printer refuses it later
    // with DecimalesCantidad; the price is handled the same way with DecimalesPrecio.
    if (numCantidad.error != ErrorNumero::Decimales) exigeNumero(numCantidad);
    const Numero numPrecio = leeDecimal(valor, 6, 3, 3);
    if (numPrecio.error != ErrorNumero::Decimales) exigeNumero(numPrecio);
    // A blank discount type means no discount; a non-zero discount value without a type is an
    // invalid parameter.
    const char modoDescuento = sinBlancos(tipoDescuento).empty() ? '\0' : mayuscula(tipoDescuento);
    if (modoDescuento != '\0' && modoDescuento != '%' && modoDescuento != '$') parametroInvalido();
    Numero numDescuento;
    if (!sinBlancos(valorDescuento).empty()) {
        // A $ discount is read as an amount with up to 6 integer digits, and a % discount as a
        // rate with up to 2.
        numDescuento = modoDescuento == '$' ? leeDecimal(valorDescuento, 6, 2, 2) : leeDecimal(valorDescuento, 2, 2, 2);
        exigeNumero(numDescuento);
        if (numDescuento.valor != 0 && modoDescuento == '\0') parametroInvalido();
    }

    // A tax rate that was never programmed: -3.
    const std::vector<Alicuota> programadas = n_.almacen.alicuotas();
    // Untaxed groups need no programmed rate. A numbered group must exist in the table, and that
    // check comes before exige, so an unprogrammed rate gives -3 ahead of any state refusal.
    if (indiceAlicuota != 0) {
        const Alicuota* tasa = alicuotaDe(programadas, indiceAlicuota);
        if (!tasa) rechazaConRetorno(-3, Motivo::AlicuotaNoProgramada);
        a.tasa = tasa->tasa;
        a.incluido = tasa->incluido;
    }

    // What the printer refuses.
    n_.exige(Orden::VendeArticulo);
    // casasDecimales is only checked now, as a printer refusal, even though it arrives as a plain
    // number.
    if (casasDecimales != 2 && casasDecimales != 3) rechaza(Motivo::CasasDecimales);
    // An integer quantity ('I') may not carry any decimals.
    if (numCantidad.error == ErrorNumero::Decimales || (tipo == 'I' && numCantidad.decimales > 0))
        rechaza(Motivo::DecimalesCantidad);
    if (numPrecio.error == ErrorNumero::Decimales || numPrecio.decimales > casasDecimales)
        rechaza(Motivo::DecimalesPrecio);
    if (a.codigo.find(' ') != std::string::npos) rechaza(Motivo::CodigoConEspacios);
    if (!tieneLetra(a.descripcion)) rechaza(Motivo::DescripcionSinLetras);
    a.cantidad = numCantidad.valor;
    a.precio = numPrecio.valor;
    a.decimales = casasDecimales;
    a.bruto = valorArticulo(a.cantidad, a.precio);
    if (a.bruto == 0) rechaza(Motivo::VentaValorNulo);
    if (a.bruto > kMaximoArticulo) rechaza(Motivo::ValorArticuloExcesivo);
    // A $ discount is taken as given, and a % discount as that percentage of the gross value. A
    // discount equal to the gross would leave a zero item, so it is refused like a zero sale.
    a.descuento = modoDescuento == '$' ? numDescuento.valor : porcentaje(a.bruto, numDescuento.valor);
    if (a.descuento > a.bruto) rechaza(Motivo::DescuentoMayorQueArticulo);
    if (a.descuento == a.bruto) rechaza(Motivo::VentaValorNulo);

    // The first item opens a receipt when none is open.
    if (!n_.contadores.abierto) abreDocumento(TipoDocumento::Factura, {}, {});
    const Documento d = n_.documentoAbierto();
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    TotalesArticulos totales = n_.totalesArticulos(d);
    if (totales.articulos >= kMaxArticulos) rechaza(Motivo::MaximoArticulos);
    // The item count is also the number of the last item; a voided item keeps its number and stays
    // counted, so numbering never reuses a slot.
    a.numero = totales.articulos + 1;
    suma(totales, a);
    // There is no adjustment before the subtotal, so the receipt's total is checked here with an
    // adjustment of 0.
    const Liquidacion liquidacion = liquida(totales, 0);
    if (liquidacion.total > kMaximoComprobante) rechaza(Motivo::ValorArticuloExcesivo);
    n_.cabeEnElDia(d, aportaAlDia(d, totales, liquidacion));
    // The item and the updated totals are stored together, after every limit check has passed.
    n_.almacen.agrega(d.id, a, totales);
    n_.papel.documento(d.coo);
    imprimeArticulo(a);
}

void Comprobantes::modificaDescripcion(std::string_view descripcion) {
    const std::string nueva = textoRequerido(descripcion, kLargoDescripcion);
    n_.exige(Orden::ModificaDescripcion);
    // Only the last item can be renamed, and only while it is not voided and the receipt is not
    // subtotalled.
    const Documento d = n_.documentoAbierto();
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    const TotalesArticulos totales = n_.totalesArticulos(d);
    if (totales.articulos == 0) rechaza(Motivo::CuponSinArticulo);
    Articulo ultimo = n_.almacen.articulo(d.id, totales.articulos);
    if (ultimo.anulado) rechaza(Motivo::ArticuloInexistente);
    if (!tieneLetra(nueva)) rechaza(Motivo::DescripcionSinLetras);
    ultimo.descripcion = nueva;
    n_.almacen.actualiza(d.id, ultimo);
    n_.papel.documento(d.coo);
    n_.papel.texto(cp1252::fromUtf8("    NUEVA DESCRIPCIÓN ITEM ") + ceros(ultimo.numero, 3) + ":");
    n_.papel.texto("    " + nueva);
}

void Comprobantes::anulaArticuloNumero(const Documento& d, TotalesArticulos& totales, Articulo articulo) {
    // The totals are reduced and saved next to the item's voided flag, so later liquidations stop
    // counting the item. The item is taken by value because it is changed here.
    anula(totales, articulo);
    articulo.anulado = true;
    n_.almacen.actualiza(d.id, articulo);
    n_.almacen.guardaTotales(d.id, totales);
    const int numero = articulo.numero;
    n_.papel.documento(d.coo);
    // The voided item prints as its value, negated.
    n_.papel.columnas(cp1252::fromUtf8("ANULACIÓN ITEM ") + ceros(numero, 3), formateaMonto(-articulo.valor()));
}

void Comprobantes::anulaArticuloAnterior() {
    n_.exige(Orden::AnulaArticuloAnterior);
    const Documento d = n_.documentoAbierto();
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    TotalesArticulos totales = n_.totalesArticulos(d);
    if (totales.articulos == 0) rechaza(Motivo::CuponSinArticulo);
    Articulo ultimo = n_.almacen.articulo(d.id, totales.articulos);
    // Voiding the last item twice gives AnulacionYaEjecutada, whereas anulaArticulo answers the
    // same case with ArticuloInexistente.
    if (ultimo.anulado) rechaza(Motivo::AnulacionYaEjecutada);
    anulaArticuloNumero(d, totales, std::move(ultimo));
}

void Comprobantes::anulaArticulo(std::string_view numero) {
    const Numero n = leeEntero(numero, 3);
    exigeNumero(n);
    n_.exige(Orden::AnulaArticulo);
    const Documento d = n_.documentoAbierto();
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    // A syntactically valid 0 is a printer refusal, after exige, and not a parameter error.
    if (n.valor == 0) rechaza(Motivo::NumeroArticuloNulo);
    TotalesArticulos totales = n_.totalesArticulos(d);
    if (n.valor > totales.articulos) rechaza(Motivo::ArticuloInexistente);
    Articulo articulo = n_.almacen.articulo(d.id, static_cast<int>(n.valor));
    if (articulo.anulado) rechaza(Motivo::ArticuloInexistente);
    anulaArticuloNumero(d, totales, std::move(articulo));
}

void Comprobantes::iniciaCierre(std::string_view incrementoDescuento, std::string_view tipo, std::string_view valor) {
    // A means surcharge and D means discount. A % value takes up to 2 integer digits and a $ value
    // up to 12; every malformed part is reported with ParametroAjusteNoValido, except text that is
    // not a number.
    const char clase = mayuscula(incrementoDescuento);
    if (clase != 'A' && clase != 'D') parametroInvalido(Motivo::ParametroAjusteNoValido);
    const char modo = mayuscula(tipo);
    if (modo != '%' && modo != '$') parametroInvalido(Motivo::ParametroAjusteNoValido);
    const Numero n = modo == '%' ? leeDecimal(valor, 2, 2, 2) : leeDecimal(valor, 12, 2, 2);
    if (n.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
    if (n.error != ErrorNumero::Ninguno) parametroInvalido(Motivo::ParametroAjusteNoValido);

    n_.exige(Orden::IniciaCierre);
    Documento d = n_.documentoAbierto();
    if (d.subtotalizado) rechaza(Motivo::CuponYaSubtotalizado);
    const TotalesArticulos totales = n_.totalesArticulos(d);
    // The subtotal is the items' value before any adjustment, and the adjustment is computed on
    // it.
    const Centimos subtotal = liquida(totales, 0).valorArticulos;
    if (subtotal == 0) rechaza(Motivo::CuponSinArticulo);
    const Centimos monto = modo == '%' ? porcentaje(subtotal, n.valor) : n.valor;
    // A discount must leave something to pay: a discount equal to the subtotal is refused as well.
    // A surcharge is only limited by the 14-digit total below.
    if (clase == 'D' && monto >= subtotal) rechaza(Motivo::AjusteMayorQueTotal);
    // ajuste is signed, with a negative value for a discount, and liquida and every later
    // liquidation of the receipt apply it this way.
    d.ajuste = clase == 'D' ? -monto : monto;
    const Liquidacion liquidacion = liquida(totales, d.ajuste);
    if (liquidacion.total > kMaximoComprobante) rechaza(Motivo::AjusteMayorQueTotal);
    n_.cabeEnElDia(d, aportaAlDia(d, totales, liquidacion));
    // The subtotal mark is set only after every check has passed. From then on, items can no
    // longer be sold, renamed or voided, and payments are accepted.
    d.subtotalizado = true;
    n_.almacen.actualiza(d);

    n_.papel.documento(d.coo);
    n_.papel.separador();
    n_.papel.columnas("SUBTOTAL", formateaMonto(subtotal));
    // A zero adjustment is allowed; it subtotals the receipt but prints no adjustment line.
    if (monto != 0) {
        const std::string cuanto = modo == '%' ? " " + formateaDecimal(n.valor, 2) + "%" : std::string();
        n_.papel.columnas((clase == 'D' ? "DESCUENTO" : "RECARGO") + cuanto, formateaMonto(d.ajuste));
    }
    for (const TotalGrupo& g : liquidacion.grupos) {
        if (esGrupoSinImpuesto(g.grupo)) {
            n_.papel.columnas(nombreDeGrupo(g), formateaMonto(g.base));
        } else {
            n_.papel.columnas("BI " + nombreDeGrupo(g), formateaMonto(g.base));
            n_.papel.columnas("IVA " + nombreDeGrupo(g), formateaMonto(g.impuesto));
        }
    }
    n_.papel.columnas("TOTAL", "Bs " + formateaMonto(liquidacion.total));
    n_.papel.separador();
}

void Comprobantes::efectuaPago(std::string_view formaPago, std::string_view valor) {
    const std::string nombre = textoRequerido(formaPago, kLargoFormaPago);
    const Numero n = leeDecimal(valor, 12, 2, 2);
    exigeNumero(n);
    // The payment method is looked up by name before exige, so an unknown name is reported before
    // any state refusal.
    const FormaPago forma = formaProgramada(n_.almacen.formasPago(), nombre);

    n_.exige(Orden::EfectuaPago);
    // With no fiscal document open, a non-fiscal receipt is paid the same way.
    if (!n_.contadores.abierto) {
        // The payment is handed to the non-fiscal receipts, which apply their own rules to it.
        recibos_.paga(forma, n.valor);
        return;
    }
    const Documento d = n_.documentoAbierto();
    if (!d.subtotalizado) rechaza(Motivo::CuponNoTotalizado);
    const std::vector<Pago> pagos = n_.almacen.pagos(d.id);
    Centimos pagado = 0;
    for (const Pago& p : pagos) pagado += p.monto;
    const Centimos total = liquida(n_.totalesArticulos(d), d.ajuste).total;
    // Once the payments cover the total, no further payment is accepted.
    if (pagado >= total) rechaza(Motivo::FormasPagoCerradas);
    if (n.valor == 0) rechaza(Motivo::FormaPagoValorNulo);
    if (pagos.size() >= static_cast<std::size_t>(kMaxPagos)) rechaza(Motivo::ComandoNoEjecutado);
    // The payment that goes past the total gives the change: it is written
    // net of it now, so that the closing writes no payment again.
    const Pago pago{static_cast<int>(pagos.size()) + 1, forma.indice, forma.descripcion, n.valor,
                    std::min(n.valor, total - pagado)};
    n_.almacen.agrega(d.id, pago);
    n_.papel.documento(d.coo);
    n_.papel.columnas(pago.descripcion, formateaMonto(pago.monto));
}

void Comprobantes::finalizaCierre(std::string_view texto) {
    const std::string m = mensaje(texto, kLargoMensaje);
    // The message is limited both in characters and in the number of lines Papel::parte splits it
    // into.
    if (Papel::parte(m).size() > kLineasMensaje) parametroInvalido();
    cierra(m, {});
}

void Comprobantes::finalizaCierreConCodigo(std::string_view texto, std::string_view tipoCodigo, std::string_view codigo,
                                           int32_t altura, int32_t ancho, int32_t posicion, int32_t fuente,
                                           int32_t margen, int32_t correccion, int32_t columnas) {
    const std::string m = mensaje(texto, kLargoMensaje);
    if (Papel::parte(m).size() > kLineasMensaje) parametroInvalido();
    // The type name is upper-cased, and UPCA is accepted for UPC-A.
    std::string nombre(sinBlancos(tipoCodigo));
    for (char& c : nombre)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (nombre == "UPCA") nombre = "UPC-A";
    const auto simbologia =
        std::find_if(kSimbologias.begin(), kSimbologias.end(), [&](const Simbologia& s) { return nombre == s.nombre; });
    if (simbologia == kSimbologias.end()) parametroInvalido();
    // The data may not exceed the symbology's maximum. It must be only digits for the numeric
    // symbologies and printable ASCII for the others, and the minimum length and the even length
    // of ITF are checked after that.
    std::string datos = textoRequerido(codigo, simbologia->maximo);
    for (const char c : datos) {
        const bool digito = esDigito(c);
        const bool ascii = c >= 0x20 && c < 0x7F;
        if (simbologia->soloDigitos ? !digito : !ascii) parametroInvalido(Motivo::ParametroNoAscii);
    }
    if (datos.size() < simbologia->minimo) parametroInvalido();
    if (nombre == "ITF" && datos.size() % 2 != 0) parametroInvalido();
    // The check digit is the printer's to add when the code comes without it.
    if ((nombre == "EAN13" || nombre == "EAN8" || nombre == "UPC-A") && datos.size() == simbologia->minimo)
        datos += static_cast<char>('0' + digitoVerificadorEan(datos));
    // Each layout parameter must lie in its range, or the command is an invalid parameter, even
    // though only posicion changes what is drawn.
    if (altura < 1 || altura > 255 || ancho < 0 || ancho > 2 || posicion < 0 || posicion > 3 || fuente < 0 ||
        fuente > 1 || margen < 0 || margen > 255 || correccion < 0 || correccion > 8 || columnas < 0 || columnas > 30)
        parametroInvalido();
    cierra(m, dibujaCodigo(datos, posicion, simbologia->bidimensional));
}

void Comprobantes::cierra(std::string_view texto, const std::vector<std::string>& codigoBarras) {
    n_.exige(Orden::FinalizaCierre);
    Documento d = n_.documentoAbierto();
    if (!d.subtotalizado) rechaza(Motivo::CuponNoTotalizado);
    std::vector<Pago> pagos = n_.almacen.pagos(d.id);
    // At least one payment is required, even for a receipt whose payments must cover its total.
    if (pagos.empty()) rechaza(Motivo::FormaPagoNoIndicada);
    const TotalesArticulos totales = n_.totalesArticulos(d);
    const Liquidacion liquidacion = liquida(totales, d.ajuste);
    Centimos pagado = 0;
    for (const Pago& p : pagos) pagado += p.monto;
    if (pagado < liquidacion.total) rechaza(Motivo::FormaPagoAbierta);

    // The change comes out of the payment that went past the total, written
    // net of it when it was made (before store version 6, written now).
    const Centimos cambio = pagado - liquidacion.total;
    if (cambio > 0 && pagos.back().neto != pagos.back().monto - cambio) {
        pagos.back().neto = pagos.back().monto - cambio;
        n_.almacen.actualiza(d.id, pagos.back());
    }
    // The closing figures are kept on the document and the tax groups in the store, so the day's
    // totals and the queries read them after the receipt is closed.
    d.cifras = cifrasDeCierre(totales, liquidacion);
    d.cifras.cambio = cambio;
    d.estado = EstadoDocumento::Cerrado;
    d.cerrado = n_.momento;
    n_.almacen.actualiza(d);
    n_.almacen.agrega(d.id, liquidacion.grupos);
    // Clearing the open document lets the next item or opening command start a new receipt.
    n_.contadores.abierto.reset();
    n_.contadores.ultimoDocumento = n_.momento;
    // Credit notes build their own grand total and never count toward the sales grand total.
    if (d.tipo == TipoDocumento::NotaCredito)
        n_.contadores.granTotalNotas += liquidacion.total;
    else
        n_.contadores.granTotal += liquidacion.total;

    n_.papel.documento(d.coo);
    if (cambio > 0) n_.papel.columnas("CAMBIO", formateaMonto(cambio));
    if (!texto.empty()) {
        n_.papel.separador();
        n_.papel.texto(texto);
    }
    for (const std::string& linea : codigoBarras) n_.papel.centrado(linea);
    n_.imprimePie();
}

void Comprobantes::anulaCupon(const Cliente* cliente) {
    n_.exige(Orden::AnulaCupon);
    // An open document is voided in place. It takes no new COO and has no payments to check, and
    // only voided invoices raise the count of voided receipts.
    if (n_.contadores.abierto) {
        Documento d = n_.documentoAbierto();
        d.cifras = cifrasDeAnulacionAbierta(n_.totalesArticulos(d));
        d.estado = EstadoDocumento::Anulado;
        d.anulado = n_.momento;
        n_.almacen.actualiza(d);
        if (d.tipo == TipoDocumento::Factura) ++n_.contadores.anulados;
        n_.contadores.abierto.reset();
        n_.contadores.ultimoDocumento = n_.momento;
        n_.papel.documento(d.coo);
        n_.papel.separador();
        if (cliente && !cliente->vacio()) n_.imprimeCliente(*cliente);
        n_.papel.centrado(cp1252::fromUtf8(d.tipo == TipoDocumento::Factura ? "*** FACTURA ANULADA ***"
                                                                            : "*** NOTA DE CRÉDITO ANULADA ***"));
        n_.papel.columnas("TOTAL ANULADO", formateaMonto(d.cifras.cancelados));
        n_.imprimePie();
        return;
    }
    // A closed receipt may be voided only while nothing else was printed after it.
    const std::optional<Documento> ultimo = n_.almacen.ultimoDocumento();
    if (!ultimo) rechaza(Motivo::AnulacionNoInmediata);
    // An earlier void is detected before the general check, so repeating a void gives
    // AnulacionYaEjecutada and not AnulacionNoInmediata.
    if (ultimo->tipo == TipoDocumento::Anulacion ||
        (ultimo->tipo == TipoDocumento::Factura && ultimo->estado == EstadoDocumento::Anulado))
        rechaza(Motivo::AnulacionYaEjecutada);
    if (ultimo->tipo != TipoDocumento::Factura || ultimo->estado != EstadoDocumento::Cerrado)
        rechaza(Motivo::AnulacionNoInmediata);

    Documento original = *ultimo;
    original.estado = EstadoDocumento::Anulado;
    original.anulado = n_.momento;
    n_.almacen.actualiza(original);

    Documento anulacion;
    // The void is a new document with its own COO, but it keeps the voided invoice's number and
    // takes its closed total as the amount cancelled.
    anulacion.coo = n_.contadores.coo = siguienteCoo(n_.contadores.coo);
    anulacion.tipo = TipoDocumento::Anulacion;
    anulacion.numero = original.numero;
    anulacion.jornada = n_.contadores.jornada();
    anulacion.emitido = anulacion.cerrado = n_.momento;
    anulacion.estado = EstadoDocumento::Cerrado;
    // A client passed to the command replaces the invoice's client on the void.
    anulacion.cliente = cliente ? *cliente : original.cliente;
    anulacion.documentoAnulado = original.id;
    anulacion.cifras.cancelados = original.cifras.total;
    anulacion.id = n_.almacen.agrega(anulacion);
    ++n_.contadores.anulados;
    n_.contadores.ultimoDocumento = n_.momento;

    n_.papel.documento(anulacion.coo);
    imprimeEncabezado(anulacion);
    n_.papel.texto("COO ANULADO: " + ceros(original.coo, 6));
    n_.papel.columnas("TOTAL ANULADO", formateaMonto(original.cifras.total));
    n_.imprimePie();
}

const Alicuota* Comprobantes::alicuotaDe(const std::vector<Alicuota>& lista, int indice) const {
    const auto it = std::find_if(lista.begin(), lista.end(), [&](const Alicuota& a) { return a.indice == indice; });
    // The pointer refers to an element of lista and is only valid while that vector lives and is
    // not changed.
    return it == lista.end() ? nullptr : &*it;
}

}  // namespace emulador
