// The second half of the printer: fiscal reports, non-fiscal documents and
// the audit roll. Until it is built each of these answers -1 ("error de
// ejecución") with ST3 1, COMANDO INVÁLIDO, and does nothing: none answers 1
// without doing its job.
#include "emulator/boundary.h"
#include "library/FiscalVE32.h"

using namespace emulador;

namespace {

// Every stub goes through here. atiende still receives the export's name and arguments, but the
// operation only calls rechazaConRetorno(-1, Motivo::ComandoInvalido) and never uses the context.
int32_t pendiente(const char* funcion, const std::vector<Argumento>& argumentos) {
    return atiende(funcion, argumentos, Clase::Consulta,
                   [](Contexto&) { rechazaConRetorno(-1, Motivo::ComandoInvalido); });
}

// A short alias for argTexto so each stub fits on one line.
Argumento t(const char* texto) {
    return argTexto(texto);
}

}  // namespace

// clang-format off
int32_t FiscalVE_LecturaX(void) { return pendiente("FiscalVE_LecturaX", {}); }
// Takes no arguments, so it passes an empty list like FiscalVE_LecturaX.
int32_t FiscalVE_LecturaXSerial(void) { return pendiente("FiscalVE_LecturaXSerial", {}); }
// Each pointer is wrapped with t() and listed in parameter order, even though the operation reads
// none of them.
int32_t FiscalVE_LecturaMemoriaFiscalFecha(const char* a, const char* b) { return pendiente("FiscalVE_LecturaMemoriaFiscalFecha", {t(a), t(b)}); }
int32_t FiscalVE_LecturaMemoriaFiscalReduccion(const char* a, const char* b) { return pendiente("FiscalVE_LecturaMemoriaFiscalReduccion", {t(a), t(b)}); }
int32_t FiscalVE_LecturaMemoriaFiscalSerialFecha(const char* a, const char* b) { return pendiente("FiscalVE_LecturaMemoriaFiscalSerialFecha", {t(a), t(b)}); }
int32_t FiscalVE_LecturaMemoriaFiscalSerialReduccion(const char* a, const char* b) { return pendiente("FiscalVE_LecturaMemoriaFiscalSerialReduccion", {t(a), t(b)}); }
// The Z report stub lists its two texts and answers -1 like the readings.
int32_t FiscalVE_ReduccionZ(const char* a, const char* b) { return pendiente("FiscalVE_ReduccionZ", {t(a), t(b)}); }
// The linked voucher's three texts are listed and otherwise ignored.
int32_t FiscalVE_AbreComprobanteNoFiscalVinculado(const char* a, const char* b, const char* c) { return pendiente("FiscalVE_AbreComprobanteNoFiscalVinculado", {t(a), t(b), t(c)}); }
// Six texts, in order from a to f.
int32_t FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f) { return pendiente("FiscalVE_AbreComprobanteNoFiscalVinculadoMFD", {t(a), t(b), t(c), t(d), t(e), t(f)}); }
int32_t FiscalVE_ImprimeComprobanteNoFiscalVinculado(const char* a) { return pendiente("FiscalVE_ImprimeComprobanteNoFiscalVinculado", {t(a)}); }
int32_t FiscalVE_CierraComprobanteNoFiscalVinculado(void) { return pendiente("FiscalVE_CierraComprobanteNoFiscalVinculado", {}); }
// Stubs without parameters pass {} and differ only in the name.
int32_t FiscalVE_ReimpresionNoFiscalVinculadoMFD(void) { return pendiente("FiscalVE_ReimpresionNoFiscalVinculadoMFD", {}); }
int32_t FiscalVE_SegundaViaNoFiscalVinculadoMFD(void) { return pendiente("FiscalVE_SegundaViaNoFiscalVinculadoMFD", {}); }
int32_t FiscalVE_AbreRecibimientoNoFiscalMFD(const char* a, const char* b, const char* c) { return pendiente("FiscalVE_AbreRecibimientoNoFiscalMFD", {t(a), t(b), t(c)}); }
int32_t FiscalVE_EfectuaRecibimientoNoFiscalMFD(const char* a, const char* b) { return pendiente("FiscalVE_EfectuaRecibimientoNoFiscalMFD", {t(a), t(b)}); }
int32_t FiscalVE_AnulaArticuloNoFiscalMFD(const char* a) { return pendiente("FiscalVE_AnulaArticuloNoFiscalMFD", {t(a)}); }
// Four texts, a to d, all recorded and unused.
int32_t FiscalVE_IniciaCierreRecibimientoNoFiscalMFD(const char* a, const char* b, const char* c, const char* d) { return pendiente("FiscalVE_IniciaCierreRecibimientoNoFiscalMFD", {t(a), t(b), t(c), t(d)}); }
int32_t FiscalVE_CierraRecibimientoNoFiscalMFD(const char* a) { return pendiente("FiscalVE_CierraRecibimientoNoFiscalMFD", {t(a)}); }
int32_t FiscalVE_AnulaRecibimientoNoFiscalMFD(const char* a, const char* b, const char* c) { return pendiente("FiscalVE_AnulaRecibimientoNoFiscalMFD", {t(a), t(b), t(c)}); }
// The one-call receipt's three texts are listed like the others and rejected with -1.
int32_t FiscalVE_RecibimientoNoFiscal(const char* a, const char* b, const char* c) { return pendiente("FiscalVE_RecibimientoNoFiscal", {t(a), t(b), t(c)}); }
int32_t FiscalVE_InformeGerencial(const char* a) { return pendiente("FiscalVE_InformeGerencial", {t(a)}); }
int32_t FiscalVE_CierraInformeGerencial(void) { return pendiente("FiscalVE_CierraInformeGerencial", {}); }
// The provision's two texts are recorded; the withdrawal below has one.
int32_t FiscalVE_Provision(const char* a, const char* b) { return pendiente("FiscalVE_Provision", {t(a), t(b)}); }
int32_t FiscalVE_Sangria(const char* a) { return pendiente("FiscalVE_Sangria", {t(a)}); }
// The download's five texts are listed; no file is written because the operation only rejects.
int32_t FiscalVE_DownloadMFD(const char* a, const char* b, const char* c, const char* d, const char* e) { return pendiente("FiscalVE_DownloadMFD", {t(a), t(b), t(c), t(d), t(e)}); }
// Seven texts, a to g, the widest argument list among the stubs.
int32_t FiscalVE_FormatoDatosMFD(const char* a, const char* b, const char* c, const char* d, const char* e, const char* f, const char* g) { return pendiente("FiscalVE_FormatoDatosMFD", {t(a), t(b), t(c), t(d), t(e), t(f), t(g)}); }
// The last stub: four texts are recorded and the answer is the same -1 with COMANDO INVÁLIDO.
int32_t FiscalVE_ImpresionCintaDetalle(const char* a, const char* b, const char* c, const char* d) { return pendiente("FiscalVE_ImpresionCintaDetalle", {t(a), t(b), t(c), t(d)}); }
// clang-format on
