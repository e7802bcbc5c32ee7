// The printer's tables: tax rates, payment methods, non-fiscal totalizers,
// managerial reports, departments, and the one-line sale switch. None of them
// may change while a fiscal document is open; tax rates only in a day
// without movement, since the day's totals are kept per rate.
#include "emulator/printer/printer_programming.h"

#include <algorithm>

#include "emulator/model/amounts.h"
#include "emulator/model/text_rules.h"

namespace emulador {
namespace {

// The longest name each table accepts, handed to nombreDeTabla by the command that fills that
// table.
constexpr std::size_t kLargoFormaPago = 16;
constexpr std::size_t kLargoTotalizador = 16;
constexpr std::size_t kLargoInforme = 20;
constexpr std::size_t kLargoDepartamento = 16;

// Returns the lowest index from 1 to maximo that is not in usados, or 0 when every one is taken;
// for example, usados {1, 3} with maximo 16 gives 2. The callers refuse a full table before
// calling, so they always get a real slot.
int primerIndiceLibre(const std::vector<int>& usados, int maximo) {
    for (int i = 1; i <= maximo; ++i)
        if (std::find(usados.begin(), usados.end(), i) == usados.end()) return i;
    return 0;
}

// A name for a table: printable, within its length (-2)...
std::string nombreDeTabla(std::string_view descripcion, std::size_t maximo) {
    return textoOpcional(descripcion, maximo);
}

// ... and not blank, which the printer itself refuses.
void noEnBlanco(const std::string& nombre) {
    if (sinBlancos(nombre).empty()) rechaza(Motivo::DescripcionEnBlanco);
}

}  // namespace

// The flag is checked before exige, so a value other than 0 or 1 is reported as an invalid
// parameter whatever state the printer is in.
void Programacion::activaDesactivaVentaUnaLinea(int32_t flag) {
    if (flag != 0 && flag != 1) parametroInvalido();
    n_.exige(Orden::ActivaDesactivaVentaUnaLinea);
    n_.contadores.ventaUnaLinea = flag == 1;
}

// The index comes as text of up to 2 digits. Text that is not a number gets ParametroNoNumerico,
// and any other read error gets the plain invalid parameter. A well-formed index out of range is
// only refused after exige, as a printer refusal.
void Programacion::creaInformeGerencial(std::string_view indice, std::string_view descripcion) {
    const Numero numero = leeEntero(indice, 2);
    if (numero.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
    if (numero.error != ErrorNumero::Ninguno) parametroInvalido();
    const std::string nombre = nombreDeTabla(descripcion, kLargoInforme);
    n_.exige(Orden::CreaInformeGerencial);
    noEnBlanco(nombre);
    if (numero.valor < 1 || numero.valor > kMaxInformesGerenciales) rechaza(Motivo::NumeroReporteGeneralNoValido);
    // An index is programmed at most once per table; a repeat is refused rather than replacing the
    // stored name.
    for (const Rotulo& r : n_.almacen.rotulos(TablaRotulos::InformesGerenciales))
        if (r.indice == numero.valor) rechaza(Motivo::ReporteGeneralYaProgramado);
    n_.almacen.agrega(TablaRotulos::InformesGerenciales, {static_cast<int>(numero.valor), nombre});
}

// The index arrives already numeric, so an out-of-range value here is a printer refusal after
// exige and not an invalid parameter.
void Programacion::creaTotalizadorNoFiscal(int32_t indice, std::string_view descripcion) {
    const std::string nombre = nombreDeTabla(descripcion, kLargoTotalizador);
    n_.exige(Orden::CreaTotalizadorNoFiscal);
    noEnBlanco(nombre);
    if (indice < 1 || indice > kMaxTotalizadoresNoFiscales) rechaza(Motivo::NumeroTotalizadorNoValido);
    for (const Rotulo& r : n_.almacen.rotulos(TablaRotulos::TotalizadoresNoFiscales))
        if (r.indice == indice) rechaza(Motivo::TotalizadorNoFiscalYaProgramado);
    n_.almacen.agrega(TablaRotulos::TotalizadoresNoFiscales, {indice, nombre});
}

void Programacion::programaAlicuota(std::string_view valor, int32_t incluido) {
    const Numero tasa = leeDecimal(valor, 2, 2, 2);
    if (tasa.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
    if (tasa.error != ErrorNumero::Ninguno) parametroInvalido();
    if (incluido != 0 && incluido != 1) parametroInvalido();
    n_.exige(Orden::ProgramaAlicuota);
    if (tasa.valor == 0) rechaza(Motivo::AlicuotaValorNulo);
    // Any recorded movement date for the day blocks a new rate, because the day's totals are kept
    // per rate index.
    if (!n_.contadores.fechaMovimiento.empty()) rechaza(Motivo::HuboMovimiento);
    const std::vector<Alicuota> programadas = n_.almacen.alicuotas();
    // The same rate asked for again is already there: nothing to add.
    for (const Alicuota& a : programadas)
        if (a.tasa == tasa.valor && a.incluido == (incluido == 1)) return;
    // A full table is checked only after the duplicate search, so asking again for a stored rate
    // still succeeds when all slots are used.
    if (programadas.size() >= static_cast<std::size_t>(kMaxAlicuotas)) rechaza(Motivo::TodasAlicuotasProgramadas);
    std::vector<int> usados;
    for (const Alicuota& a : programadas) usados.push_back(a.indice);
    // The new rate takes the lowest free index; with rates at 1 and 2 it gets 3.
    n_.almacen.agrega(Alicuota{primerIndiceLibre(usados, kMaxAlicuotas), static_cast<int>(tasa.valor), incluido == 1});
}

void Programacion::programaFormaPago(std::string_view descripcion, std::string_view vinculacion) {
    // Only a trimmed "0" or "1" is accepted, and "1" marks the payment method as vinculado.
    const std::string_view vinculo = sinBlancos(vinculacion);
    if (vinculo != "0" && vinculo != "1") parametroInvalido();
    const std::string nombre = nombreDeTabla(descripcion, kLargoFormaPago);
    n_.exige(Orden::ProgramaFormaPago);
    noEnBlanco(nombre);
    const std::vector<FormaPago> programadas = n_.almacen.formasPago();
    // Names are compared after minusculas and sinBlancos are applied, so two names that differ
    // only in letter case count as the same.
    const std::string clave = minusculas(sinBlancos(nombre));
    for (const FormaPago& f : programadas)
        if (minusculas(sinBlancos(f.descripcion)) == clave) rechaza(Motivo::DescripcionFormaPagoRepetida);
    if (programadas.size() >= static_cast<std::size_t>(kMaxFormasPago)) rechaza(Motivo::SinEspacioFormasPago);
    std::vector<int> usados;
    for (const FormaPago& f : programadas) usados.push_back(f.indice);
    n_.almacen.agrega(FormaPago{primerIndiceLibre(usados, kMaxFormasPago), nombre, vinculo == "1"});
}

void Programacion::creaDepartamento(int32_t indice, std::string_view descripcion) {
    // Unlike creaTotalizadorNoFiscal, an out-of-range department index is an invalid parameter,
    // detected before exige.
    if (indice < 1 || indice > kMaxDepartamentos) parametroInvalido();
    const std::string nombre = nombreDeTabla(descripcion, kLargoDepartamento);
    n_.exige(Orden::CreaDepartamento);
    noEnBlanco(nombre);
    for (const Rotulo& r : n_.almacen.rotulos(TablaRotulos::Departamentos))
        if (r.indice == indice) rechaza(Motivo::ComandoNoEjecutado);
    n_.almacen.agrega(TablaRotulos::Departamentos, {indice, nombre});
}

}  // namespace emulador
