// The printer's tables: tax rates, payment methods, non-fiscal totalizers,
// managerial reports, departments, and the one-line sale switch. None of them
// may change while a fiscal document is open; tax rates only in a day
// without movement, since the day's totals are kept per rate.
#include <algorithm>

#include "emulator/model/amounts.h"
#include "emulator/model/text_rules.h"
#include "emulator/printer/printer.h"

namespace emulador {
namespace {

constexpr std::size_t kLargoFormaPago = 16;
constexpr std::size_t kLargoTotalizador = 16;
constexpr std::size_t kLargoInforme = 20;
constexpr std::size_t kLargoDepartamento = 16;

int primerIndiceLibre(const std::vector<int>& usados, int maximo) {
    for (int i = 1; i <= maximo; ++i)
        if (std::find(usados.begin(), usados.end(), i) == usados.end()) return i;
    return 0;
}

// A name for a table: printable, not blank, within its length.
std::string nombreDeTabla(std::string_view descripcion, std::size_t maximo) {
    std::string nombre = textoOpcional(descripcion, maximo);
    if (sinBlancos(nombre).empty()) rechaza(Motivo::DescripcionEnBlanco);
    return nombre;
}

}  // namespace

void Impresora::activaDesactivaVentaUnaLinea(int32_t flag) {
    if (flag != 0 && flag != 1) parametroInvalido();
    sinDocumentoAbierto();
    contadores_.ventaUnaLinea = flag == 1;
    almacen_.guarda(contadores_);
}

void Impresora::creaInformeGerencial(std::string_view indice, std::string_view descripcion) {
    const Numero numero = leeEntero(indice, 2);
    if (numero.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
    if (numero.error != ErrorNumero::Ninguno) parametroInvalido();
    const std::string nombre = nombreDeTabla(descripcion, kLargoInforme);
    sinDocumentoAbierto();
    if (numero.valor < 1 || numero.valor > kMaxInformesGerenciales) rechaza(Motivo::NumeroReporteGeneralNoValido);
    for (const Rotulo& r : almacen_.rotulos(TablaRotulos::InformesGerenciales))
        if (r.indice == numero.valor) rechaza(Motivo::ReporteGeneralYaProgramado);
    almacen_.agrega(TablaRotulos::InformesGerenciales, {static_cast<int>(numero.valor), nombre});
}

void Impresora::creaTotalizadorNoFiscal(int32_t indice, std::string_view descripcion) {
    const std::string nombre = nombreDeTabla(descripcion, kLargoTotalizador);
    sinDocumentoAbierto();
    if (indice < 1 || indice > kMaxTotalizadoresNoFiscales) rechaza(Motivo::NumeroTotalizadorNoValido);
    for (const Rotulo& r : almacen_.rotulos(TablaRotulos::TotalizadoresNoFiscales))
        if (r.indice == indice) rechaza(Motivo::TotalizadorNoFiscalYaProgramado);
    almacen_.agrega(TablaRotulos::TotalizadoresNoFiscales, {indice, nombre});
}

void Impresora::programaAlicuota(std::string_view valor, int32_t incluido) {
    const Numero tasa = leeDecimal(valor, 2, 2, 2);
    if (tasa.error == ErrorNumero::Sintaxis) parametroInvalido(Motivo::ParametroNoNumerico);
    if (tasa.error != ErrorNumero::Ninguno) parametroInvalido();
    if (incluido != 0 && incluido != 1) parametroInvalido();
    sinDocumentoAbierto();
    if (tasa.valor == 0) rechaza(Motivo::AlicuotaValorNulo);
    if (!contadores_.fechaMovimiento.empty()) rechaza(Motivo::HuboMovimiento);
    const std::vector<Alicuota> programadas = almacen_.alicuotas();
    // The same rate asked for again is already there: nothing to add.
    for (const Alicuota& a : programadas)
        if (a.tasa == tasa.valor && a.incluido == (incluido == 1)) return;
    if (programadas.size() >= static_cast<std::size_t>(kMaxAlicuotas)) rechaza(Motivo::TodasAlicuotasProgramadas);
    std::vector<int> usados;
    for (const Alicuota& a : programadas) usados.push_back(a.indice);
    almacen_.agrega(Alicuota{primerIndiceLibre(usados, kMaxAlicuotas), static_cast<int>(tasa.valor), incluido == 1});
}

void Impresora::programaFormaPago(std::string_view descripcion, std::string_view vinculacion) {
    const std::string_view vinculo = sinBlancos(vinculacion);
    if (vinculo != "0" && vinculo != "1") parametroInvalido();
    const std::string nombre = nombreDeTabla(descripcion, kLargoFormaPago);
    sinDocumentoAbierto();
    const std::vector<FormaPago> programadas = almacen_.formasPago();
    const std::string clave = minusculas(sinBlancos(nombre));
    for (const FormaPago& f : programadas)
        if (minusculas(sinBlancos(f.descripcion)) == clave) rechaza(Motivo::DescripcionFormaPagoRepetida);
    if (programadas.size() >= static_cast<std::size_t>(kMaxFormasPago)) rechaza(Motivo::SinEspacioFormasPago);
    std::vector<int> usados;
    for (const FormaPago& f : programadas) usados.push_back(f.indice);
    almacen_.agrega(FormaPago{primerIndiceLibre(usados, kMaxFormasPago), nombre, vinculo == "1"});
}

void Impresora::creaDepartamento(int32_t indice, std::string_view descripcion) {
    if (indice < 1 || indice > kMaxDepartamentos) parametroInvalido();
    const std::string nombre = nombreDeTabla(descripcion, kLargoDepartamento);
    sinDocumentoAbierto();
    for (const Rotulo& r : almacen_.rotulos(TablaRotulos::Departamentos))
        if (r.indice == indice) rechaza(Motivo::ComandoNoEjecutado);
    almacen_.agrega(TablaRotulos::Departamentos, {indice, nombre});
}

}  // namespace emulador
