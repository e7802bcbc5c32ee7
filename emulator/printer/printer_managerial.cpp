// The managerial report, free text in a document of its own, and the cash
// provision and withdrawal, which move money into and out of the drawer.
#include "emulator/printer/printer_managerial.h"

#include <algorithm>

#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

// The longest free text one managerial call accepts.
constexpr std::size_t kLargoTextoLibre = 618;

}  // namespace

// The text is read before the printer's state is checked, so an empty or malformed text is refused
// as a parameter first. The first call opens the report and prints its header; later calls append
// to the report already open.
void InformesYCaja::informeGerencial(std::string_view texto) {
    const std::string t = mensaje(texto, kLargoTextoLibre);
    if (t.empty()) parametroInvalido();
    n_.exige(Orden::InformeGerencial);
    Documento d;
    if (std::optional<Documento> abierto = n_.noFiscalAbiertoDe(TipoDocumento::Gerencial)) {
        d = *abierto;
    } else {
        d = n_.nuevoDocumento({.tipo = TipoDocumento::Gerencial, .estado = EstadoDocumento::Abierto});
        n_.contadores.noFiscalAbierto = d.id;
        n_.imprimeCabecera(d, "INFORME GERENCIAL");
    }
    // Pointing the paper at the report's COO again keeps lines from a continuing call within the
    // same report.
    n_.papel.documento(d.coo);
    n_.papel.texto(t);
}

// Closing is the common closing of a non-fiscal document of this kind.
void InformesYCaja::cierraInformeGerencial() {
    n_.exige(Orden::CierraInformeGerencial);
    n_.cierraNoFiscal(TipoDocumento::Gerencial);
}

// The amount and the payment method are checked as parameters before the command's state check; a
// zero amount is refused only after it.
void InformesYCaja::fondoCaja(std::string_view valor, std::string_view formaPago) {
    const Numero importe = montoDe(valor);
    const FormaPago forma = formaProgramada(n_.almacen.formasPago(), formaPago);
    n_.exige(Orden::FondoCaja);
    if (importe.valor == 0) rechaza(Motivo::FormaPagoValorNulo);
    Documento d{.tipo = TipoDocumento::FondoCaja, .estado = EstadoDocumento::Cerrado};
    d.cifras.total = importe.valor;
    d = n_.nuevoDocumento(d);
    // The whole amount is recorded as payment 1, with the same gross and net.
    n_.almacen.agrega(d.id, Pago{1, forma.indice, forma.descripcion, importe.valor, importe.valor});
    n_.marcaMovimiento();
    n_.imprimeCabecera(d, "FONDO DE CAJA");
    n_.papel.columnas(forma.descripcion, formateaMonto(importe.valor));
    n_.imprimePieNoFiscal();
}

// The limit is the cash held in the current day's cash movements. For example, with 5000 in cash,
// a withdrawal of 5001 is refused.
void InformesYCaja::retiradaCaja(std::string_view valor) {
    const Numero importe = montoDe(valor);
    n_.exige(Orden::RetiradaCaja);
    if (importe.valor == 0) rechaza(Motivo::FormaPagoValorNulo);
    // No more than the cash the drawer holds now.
    if (importe.valor > n_.almacen.movimientosCaja(n_.contadores.jornada()).enCaja(kIndiceEfectivo))
        rechaza(Motivo::ValorFormaPagoExcesivo);
    // The printed name comes from the programmed cash method, or "Efectivo" when that method is
    // not programmed.
    const std::vector<FormaPago> formas = n_.almacen.formasPago();
    const auto efectivo =
        std::find_if(formas.begin(), formas.end(), [](const FormaPago& f) { return f.indice == kIndiceEfectivo; });
    const std::string nombre = efectivo != formas.end() ? efectivo->descripcion : "Efectivo";
    Documento d{.tipo = TipoDocumento::RetiradaCaja, .estado = EstadoDocumento::Cerrado};
    d.cifras.total = importe.valor;
    d = n_.nuevoDocumento(d);
    n_.almacen.agrega(d.id, Pago{1, kIndiceEfectivo, nombre, importe.valor, importe.valor});
    n_.marcaMovimiento();
    n_.imprimeCabecera(d, "RETIRADA DE CAJA");
    // The amount is printed as negative because it leaves the drawer.
    n_.papel.columnas(nombre, formateaMonto(-importe.valor));
    n_.imprimePieNoFiscal();
}

}  // namespace emulador
