// Every one of the 83 functions, called as the console calls it with its
// default slots, each output buffer exactly as wide as the console makes it.
// For the tests that hold a rule over all of them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/emulator/printer_fixture.h"

namespace prueba {

// Which of two halves an entry is filed under. Every entry in todasLasLlamadas names one, and
// nothing in this header branches on it.
enum class Mitad { Primera, Segunda };

// What a call is, as docs/emulador.md tells them apart.
enum class Tipo {
    // The four Libreria entries in the list (VersionDll, HabilitaInhabilitaRetornoExtendidoMFD,
    // RetornoImpresoraMFD, ReloadINIFile) are all filed under the first half.
    Libreria,  // answered by the library itself: no status of the printer
    // Consulta entries fall in both halves. The buffer queries are in the first; the serial
    // readings, DownloadMFD and FormatoDatosMFD are in the second.
    Consulta,  // asks the printer and changes nothing: queries, serial readings, the download
    // Orden entries also fall in both halves. None of them passes an output buffer, so each one is
    // wrapped with sinBuffer.
    Orden,     // a command that changes the printer
};

// One entry of the list: enough to call a function and sort it by half and kind without knowing
// its signature, because llama hides its arguments and buffers behind one shape.
struct Llamada {
    // The exported function's name without its FiscalVE_ prefix, as every entry below spells it.
    std::string nombre;
    // Lets a test pick one half of the list, for example only the first-half queries.
    Mitad mitad;
    // Combined with mitad, this picks out a class of calls, such as every Orden in the second
    // half.
    Tipo tipo;
    // Calls the function; true in `buffersIntactos` when no buffer was
    // written past its width, and every buffer of an answer (return 1) ends
    // with a zero byte within it.
    std::function<int32_t(bool& buffersIntactos)> llama;
};

namespace detalle {

// Wraps a call that takes no output buffer. The return code passes straight through, and intactos
// is always true because there is nothing that could be overrun.
inline std::function<int32_t(bool&)> sinBuffer(std::function<int32_t()> f) {
    // The returned function takes the flag by reference and writes it on every run.
    return [f](bool& intactos) {
        // Set before f runs, so the flag is defined whatever f returns, including any error code.
        intactos = true;
        return f();
    };
}

// Wraps a call that writes into output buffers, one Buffer per width in anchos, handed to f in
// that order. For example, {15, 20, 7} gives MarcaModeloTipoImpresoraMFD three buffers of those
// widths as its first, second and third arguments.
template <typename F>
std::function<int32_t(bool&)> conBuffers(std::vector<std::size_t> anchos, F f) {
    // anchos and f are captured by value, so the returned function keeps its widths after the
    // caller's vector is gone and can be run any number of times.
    return [anchos, f](bool& intactos) {
        // Allocated anew on each run, so a repeated call never reads, or is judged by, bytes left
        // from an earlier one.
        std::vector<std::unique_ptr<Buffer>> buffers;
        // Held through unique_ptr, so each Buffer stays at the address where it was made while the
        // vector grows.
        for (const std::size_t n : anchos) buffers.push_back(std::make_unique<Buffer>(n));
        // f receives the whole vector and decides which buffer feeds which argument; r is the
        // function's own return code.
        const int32_t r = f(buffers);
        // Starts true, so an empty width list leaves it true, the same as sinBuffer.
        intactos = true;
        // Every buffer must be intacto, but terminado is demanded only when r is 1, since any
        // other return is not an answer. Example: FechaHoraImpresora with widths {6, 6} returning
        // 1 needs both buffers intact and terminated. Once one check fails, && skips the remaining
        // checks and the flag stays false.
        for (const auto& b : buffers) intactos = intactos && b->intacto() && (r != 1 || b->terminado());
        // The return code goes out unchanged; the buffer verdict goes out only through intactos.
        return r;
    };
}

using Buffers = std::vector<std::unique_ptr<Buffer>>;

// Shorthand for the common query with a single char* output: consulta(6, FiscalVE_NumeroCupon) is
// conBuffers({6}, ...) calling FiscalVE_NumeroCupon with that buffer's data().
inline std::function<int32_t(bool&)> consulta(std::size_t n, int32_t (*f)(char*)) {
    return conBuffers({n}, [f](Buffers& b) { return f(b[0]->data()); });
}

}  // namespace detalle

// Builds a new vector on every call, so a test can filter or reorder its copy freely. The library
// calls and commands come first, then the fixed-width queries, then the download, conversion and
// tape print. Amounts are written with a decimal comma, such as "10,00".
inline std::vector<Llamada> todasLasLlamadas() {
    using namespace detalle;
    using M = Mitad;
    using T = Tipo;
    // A static local needs no capture, so the captureless lambdas below can use it. It is the text
    // passed by both ImprimeComprobanteNoFiscalVinculado and InformeGerencial, and it ends in a
    // carriage return and line feed.
    static const char kMensaje[] = "Escriba el mensaje que quieres imprimir aqu\xED!\r\n";
    // clang-format off
    return {
        {"VersionDll", M::Primera, T::Libreria, conBuffers({8}, [](Buffers& b) { return FiscalVE_VersionDll(b[0]->data()); })},
        {"HabilitaInhabilitaRetornoExtendidoMFD", M::Primera, T::Libreria, sinBuffer([] { return FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1"); })},
        {"RetornoImpresoraMFD", M::Primera, T::Libreria, sinBuffer([] { int32_t a, b, c, d; return FiscalVE_RetornoImpresoraMFD(&a, &b, &c, &d); })},
        {"ReloadINIFile", M::Primera, T::Libreria, sinBuffer([] { return FiscalVE_ReloadINIFile(); })},
        {"ActivaDesactivaVentaUnaLineaMFD", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_ActivaDesactivaVentaUnaLineaMFD(0); })},
        {"CrearInformeGerencialMFD", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_CrearInformeGerencialMFD("02", "Resumen de Ventas"); })},
        {"CrearTotalizadorSinIcms", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_CrearTotalizadorSinIcms(1, "Factura Tel\xE9" "fono"); })},
        {"ProgramaAlicuota", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_ProgramaAlicuota("12,00", 0); })},
        {"ProgramaFormaPagoMFD", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"); })},
        {"CrearDepartamento", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_CrearDepartamento(5, "Calzados"); })},
        {"AbreComprobanteDeVentaEx", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_AbreComprobanteDeVentaEx("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"); })},
        {"AbreNotaDeCredito", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_AbreNotaDeCredito("Nombre Apellido", "1FC1300001", "10.123.154-98", "03", "03", "24", "09", "05", "07", "000001"); })},
        {"ModificaDescripcion", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_ModificaDescripcion("Nueva descripci\xF3n"); })},
        {"VendeArticulo", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_VendeArticulo("123", "Producto de Prueba", "FF", "I", "1", 2, "1,00", "%", "00,00"); })},
        {"IniciaCierreCupon", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_IniciaCierreCupon("D", "%", "05,00"); })},
        {"AnulaArticuloAnterior", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_AnulaArticuloAnterior(); })},
        {"AnulaArticuloGenerico", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_AnulaArticuloGenerico("001"); })},
        {"AnulaCupon", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_AnulaCupon(); })},
        {"AnulaCuponMFD", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_AnulaCuponMFD("10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"); })},
        {"EfectuaFormaPago", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_EfectuaFormaPago("Efectivo", "10,00"); })},
        {"FinalizarCierreCupon", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_FinalizarCierreCupon("Gracias, vuelve siempre!"); })},
        {"FinalizaCierreCuponCodigoBarrasMFD", M::Primera, T::Orden, sinBuffer([] { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Gracias, vuelve siempre!", "EAN13", "123456789012", 100, 1, 3, 0, 5, 4, 5); })},
        {"LecturaX", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_LecturaX(); })},
        {"LecturaXSerial", M::Segunda, T::Consulta, sinBuffer([] { return FiscalVE_LecturaXSerial(); })},
        {"LecturaMemoriaFiscalFecha", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_LecturaMemoriaFiscalFecha("05/03/2024", "05/03/2024"); })},
        {"LecturaMemoriaFiscalReduccion", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_LecturaMemoriaFiscalReduccion("0001", "0005"); })},
        {"LecturaMemoriaFiscalSerialFecha", M::Segunda, T::Consulta, sinBuffer([] { return FiscalVE_LecturaMemoriaFiscalSerialFecha("05/03/2024", "05/03/2024"); })},
        {"LecturaMemoriaFiscalSerialReduccion", M::Segunda, T::Consulta, sinBuffer([] { return FiscalVE_LecturaMemoriaFiscalSerialReduccion("0001", "0005"); })},
        {"ReduccionZ", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_ReduccionZ("05/03/2024", "09:05:07"); })},
        {"AbreComprobanteNoFiscalVinculado", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_AbreComprobanteNoFiscalVinculado("Tarjeta", "10,00", "000001"); })},
        {"AbreComprobanteNoFiscalVinculadoMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_AbreComprobanteNoFiscalVinculadoMFD("Tarjeta", "10,00", "000001", "1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"); })},
        {"ImprimeComprobanteNoFiscalVinculado", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_ImprimeComprobanteNoFiscalVinculado(kMensaje); })},
        {"CierraComprobanteNoFiscalVinculado", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_CierraComprobanteNoFiscalVinculado(); })},
        {"ReimpresionNoFiscalVinculadoMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_ReimpresionNoFiscalVinculadoMFD(); })},
        {"SegundaViaNoFiscalVinculadoMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_SegundaViaNoFiscalVinculadoMFD(); })},
        {"AbreRecibimientoNoFiscalMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_AbreRecibimientoNoFiscalMFD("1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"); })},
        {"EfectuaRecibimientoNoFiscalMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "50,00"); })},
        {"AnulaArticuloNoFiscalMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_AnulaArticuloNoFiscalMFD("001"); })},
        {"IniciaCierreRecibimientoNoFiscalMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "00,00", "00,00"); })},
        {"CierraRecibimientoNoFiscalMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_CierraRecibimientoNoFiscalMFD("Gracias, vuelve siempre!"); })},
        {"AnulaRecibimientoNoFiscalMFD", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_AnulaRecibimientoNoFiscalMFD("1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"); })},
        {"RecibimientoNoFiscal", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_RecibimientoNoFiscal("03", "35,00", "Efectivo"); })},
        {"InformeGerencial", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_InformeGerencial(kMensaje); })},
        {"CierraInformeGerencial", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_CierraInformeGerencial(); })},
        {"Provision", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_Provision("50,00", "Efectivo"); })},
        {"Sangria", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_Sangria("50,00"); })},
        {"Agregado", M::Primera, T::Consulta, consulta(14, FiscalVE_Agregado)},
        {"Cancelamientos", M::Primera, T::Consulta, consulta(14, FiscalVE_Cancelamientos)},
        {"ClichePropietario", M::Primera, T::Consulta, consulta(186, FiscalVE_ClichePropietario)},
        {"ContadorCuponFiscalMFD", M::Primera, T::Consulta, consulta(6, FiscalVE_ContadorCuponFiscalMFD)},
        {"DatosUltimaReduccion", M::Primera, T::Consulta, consulta(665, FiscalVE_DatosUltimaReduccion)},
        {"DatosUltimaReduccionMFD", M::Primera, T::Consulta, consulta(1278, FiscalVE_DatosUltimaReduccionMFD)},
        {"Descuentos", M::Primera, T::Consulta, consulta(14, FiscalVE_Descuentos)},
        {"FechaHoraImpresora", M::Primera, T::Consulta, conBuffers({6, 6}, [](Buffers& b) { return FiscalVE_FechaHoraImpresora(b[0]->data(), b[1]->data()); })},
        {"FechaHoraReduccion", M::Primera, T::Consulta, conBuffers({6, 6}, [](Buffers& b) { return FiscalVE_FechaHoraReduccion(b[0]->data(), b[1]->data()); })},
        {"FechaHoraUltimoDocumentoMFD", M::Primera, T::Consulta, consulta(12, FiscalVE_FechaHoraUltimoDocumentoMFD)},
        {"FechaMovimiento", M::Primera, T::Consulta, consulta(6, FiscalVE_FechaMovimiento)},
        {"FechaMovimientoUltimaReduccionMFD", M::Primera, T::Consulta, consulta(6, FiscalVE_FechaMovimientoUltimaReduccionMFD)},
        {"GranTotal", M::Primera, T::Consulta, consulta(18, FiscalVE_GranTotal)},
        {"GranTotalUltimaReduccionMFD", M::Primera, T::Consulta, consulta(18, FiscalVE_GranTotalUltimaReduccionMFD)},
        {"MarcaModeloTipoImpresoraMFD", M::Primera, T::Consulta, conBuffers({15, 20, 7}, [](Buffers& b) { return FiscalVE_MarcaModeloTipoImpresoraMFD(b[0]->data(), b[1]->data(), b[2]->data()); })},
        {"NumeroCaja", M::Primera, T::Consulta, consulta(4, FiscalVE_NumeroCaja)},
        {"NumeroComprobanteFiscal", M::Primera, T::Consulta, consulta(6, FiscalVE_NumeroComprobanteFiscal)},
        {"NumeroCupon", M::Primera, T::Consulta, consulta(6, FiscalVE_NumeroCupon)},
        {"NumeroCuponsCancelados", M::Primera, T::Consulta, consulta(4, FiscalVE_NumeroCuponsCancelados)},
        {"NumeroReducciones", M::Primera, T::Consulta, consulta(4, FiscalVE_NumeroReducciones)},
        {"NumSerieMemoriaMFD", M::Primera, T::Consulta, consulta(20, FiscalVE_NumSerieMemoriaMFD)},
        {"NumeroSerieMFD", M::Primera, T::Consulta, consulta(20, FiscalVE_NumeroSerieMFD)},
        {"NumeroTienda", M::Primera, T::Consulta, consulta(4, FiscalVE_NumeroTienda)},
        {"PorcentualLibreMFD", M::Primera, T::Consulta, consulta(6, FiscalVE_PorcentualLibreMFD)},
        {"RetornoAlicuotas", M::Primera, T::Consulta, consulta(79, FiscalVE_RetornoAlicuotas)},
        {"SubTotal", M::Primera, T::Consulta, consulta(14, FiscalVE_SubTotal)},
        {"VentaBruta", M::Primera, T::Consulta, consulta(18, FiscalVE_VentaBruta)},
        {"VerificaEstadoImpresoraMFD", M::Primera, T::Consulta, sinBuffer([] { int32_t a = 0, b = 0, c = 0, d = 0; return FiscalVE_VerificaEstadoImpresoraMFD(&a, &b, &c, &d); })},
        {"VerificaFormasPagoMFD", M::Primera, T::Consulta, consulta(919, FiscalVE_VerificaFormasPagoMFD)},
        {"VerificaRecibimientoNoFiscalMFD", M::Primera, T::Consulta, consulta(1077, FiscalVE_VerificaRecibimientoNoFiscalMFD)},
        {"VerificaTotalizadoresNoFiscalesMFD", M::Primera, T::Consulta, consulta(599, FiscalVE_VerificaTotalizadoresNoFiscalesMFD)},
        {"VerificaTotalizadoresParcialesMFD", M::Primera, T::Consulta, consulta(889, FiscalVE_VerificaTotalizadoresParcialesMFD)},
        {"VersionFirmwareMFD", M::Primera, T::Consulta, consulta(6, FiscalVE_VersionFirmwareMFD)},
        {"ReducionesRestantesMFD", M::Primera, T::Consulta, consulta(4, FiscalVE_ReducionesRestantesMFD)},
        // The console's Windows names: they land in the printer's directory, the test's own.
        {"DownloadMFD", M::Segunda, T::Consulta, sinBuffer([] { return FiscalVE_DownloadMFD("C:\\rolloauditoria.mfd", "1", "05/03/2024", "05/03/2024", "1"); })},
        {"FormatoDatosMFD", M::Segunda, T::Consulta, sinBuffer([] { return FiscalVE_FormatoDatosMFD("C:\\rolloauditoria.mfd", "C:\\rolloauditoria.txt", "0", "1", "05/03/2024", "05/03/2024", "1"); })},
        {"ImpresionCintaDetalle", M::Segunda, T::Orden, sinBuffer([] { return FiscalVE_ImpresionCintaDetalle("1", "050324", "050324", "1"); })},
    };
    // clang-format on
}

}  // namespace prueba
