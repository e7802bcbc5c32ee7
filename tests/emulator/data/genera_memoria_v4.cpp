// Made the fixture of the store's migration test (store_migration_test.cpp):
// a full business day on a printer of store version 4 and its Z report, then
// a receipt of the next day left open. Run once against libFiscalVE32.so of
// the last library that wrote version 4 (commit 6eeee2a), it left in the
// directory given the printer's files (impresora/), the whole audit roll as
// DownloadMFD wrote it (rollo_v4.mfd), and every query that reads the
// memory (respuestas_v4.txt, one a line: the function, its buffer widths and
// each answer, bytes outside printable ASCII and the backslash as \xHH).
// The fixture is those two files and, from impresora/, the memory as
// `sqlite3 FISCALVE32.db .dump` with its two PRAGMAs (application_id,
// user_version) added (memoria_v4.sql), Papel.txt (papel_v4.txt) and the
// fiscal-memory reading of Z 1 in Retorno.txt (retorno_v4.txt).
// It is kept for the record of how the fixture was made; it is not built:
//
//   g++ -std=c++20 -I. tests/emulator/data/genera_memoria_v4.cpp -L<lib> -lFiscalVE32 -o genera
//   ./genera /tmp/v4/
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/FiscalVE32.h"

namespace {

int fallos = 0;

void acepta(const char* que, int32_t r) {
    int32_t ack = 0, st1 = 0, st2 = 0, st3 = 0;
    FiscalVE_RetornoImpresoraMFD(&ack, &st1, &st2, &st3);
    if (r != 1 || ack != 6) {
        std::fprintf(stderr, "%s: %d ACK %d ST3 %d\n", que, r, ack, st3);
        ++fallos;
    }
}

std::string escapa(const std::string& s) {
    std::string r;
    char hex[8];
    for (const unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            r += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            r += hex;
        }
    }
    return r;
}

using Una = int32_t (*)(char*);
using Dos = int32_t (*)(char*, char*);
using Tres = int32_t (*)(char*, char*, char*);

struct Consulta {
    const char* nombre;
    std::vector<int> anchos;
    Una una = nullptr;
    Dos dos = nullptr;
    Tres tres = nullptr;
};

// The queries that answer from the memory (the printer's clock left out).
const std::vector<Consulta> kConsultas = {
    {"Agregado", {14}, FiscalVE_Agregado},
    {"Cancelamientos", {14}, FiscalVE_Cancelamientos},
    {"ClichePropietario", {186}, FiscalVE_ClichePropietario},
    {"ContadorCuponFiscalMFD", {6}, FiscalVE_ContadorCuponFiscalMFD},
    {"DatosUltimaReduccion", {665}, FiscalVE_DatosUltimaReduccion},
    {"DatosUltimaReduccionMFD", {1278}, FiscalVE_DatosUltimaReduccionMFD},
    {"Descuentos", {14}, FiscalVE_Descuentos},
    {"FechaHoraReduccion", {6, 6}, nullptr, FiscalVE_FechaHoraReduccion},
    {"FechaHoraUltimoDocumentoMFD", {12}, FiscalVE_FechaHoraUltimoDocumentoMFD},
    {"FechaMovimiento", {6}, FiscalVE_FechaMovimiento},
    {"FechaMovimientoUltimaReduccionMFD", {6}, FiscalVE_FechaMovimientoUltimaReduccionMFD},
    {"GranTotal", {18}, FiscalVE_GranTotal},
    {"GranTotalUltimaReduccionMFD", {18}, FiscalVE_GranTotalUltimaReduccionMFD},
    {"MarcaModeloTipoImpresoraMFD", {15, 20, 7}, nullptr, nullptr, FiscalVE_MarcaModeloTipoImpresoraMFD},
    {"NumeroCaja", {4}, FiscalVE_NumeroCaja},
    {"NumeroComprobanteFiscal", {6}, FiscalVE_NumeroComprobanteFiscal},
    {"NumeroCupon", {6}, FiscalVE_NumeroCupon},
    {"NumeroCuponsCancelados", {4}, FiscalVE_NumeroCuponsCancelados},
    {"NumeroReducciones", {4}, FiscalVE_NumeroReducciones},
    {"NumSerieMemoriaMFD", {20}, FiscalVE_NumSerieMemoriaMFD},
    {"NumeroSerieMFD", {20}, FiscalVE_NumeroSerieMFD},
    {"NumeroTienda", {4}, FiscalVE_NumeroTienda},
    {"PorcentualLibreMFD", {6}, FiscalVE_PorcentualLibreMFD},
    {"RetornoAlicuotas", {79}, FiscalVE_RetornoAlicuotas},
    {"SubTotal", {14}, FiscalVE_SubTotal},
    {"VentaBruta", {18}, FiscalVE_VentaBruta},
    {"VerificaFormasPagoMFD", {919}, FiscalVE_VerificaFormasPagoMFD},
    {"VerificaRecibimientoNoFiscalMFD", {1077}, FiscalVE_VerificaRecibimientoNoFiscalMFD},
    {"VerificaTotalizadoresNoFiscalesMFD", {599}, FiscalVE_VerificaTotalizadoresNoFiscalesMFD},
    {"VerificaTotalizadoresParcialesMFD", {889}, FiscalVE_VerificaTotalizadoresParcialesMFD},
    {"VersionFirmwareMFD", {6}, FiscalVE_VersionFirmwareMFD},
    {"ReducionesRestantesMFD", {4}, FiscalVE_ReducionesRestantesMFD},
};

std::string llama(const Consulta& c) {
    std::vector<std::string> b;
    for (const int n : c.anchos) b.emplace_back(static_cast<std::size_t>(n) + 1, ' ');
    const int32_t r = c.una   ? c.una(b[0].data())
                      : c.dos ? c.dos(b[0].data(), b[1].data())
                              : c.tres(b[0].data(), b[1].data(), b[2].data());
    if (r != 1) std::fprintf(stderr, "%s: %d\n", c.nombre, r), ++fallos;
    std::string linea = std::string(c.nombre) + "\t";
    for (std::size_t i = 0; i < c.anchos.size(); ++i) linea += (i ? "," : "") + std::to_string(c.anchos[i]);
    for (const std::string& x : b) linea += "\t" + escapa(x.substr(0, x.find('\0')));
    return linea;
}

// Seconds from now to noon today: the printer's day starts at noon, so that
// the Z report may set its clock to the next morning.
long hastaElMediodia() {
    const std::time_t ahora = std::time(nullptr);
    std::tm tm{};
    localtime_r(&ahora, &tm);
    tm.tm_hour = 12, tm.tm_min = 0, tm.tm_sec = 0, tm.tm_isdst = -1;
    return static_cast<long>(std::mktime(&tm) - ahora);
}

std::string manana() {
    const std::time_t t = std::time(nullptr) + hastaElMediodia() + 86400;
    std::tm tm{};
    localtime_r(&t, &tm);
    char texto[16];
    std::strftime(texto, sizeof texto, "%d/%m/%Y", &tm);
    return texto;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string salida = argv[1];
    const std::string dir = salida + "impresora/";
    ::mkdir(salida.c_str(), 0755);
    ::mkdir(dir.c_str(), 0755);
    std::ofstream(salida + "FISCALVE32.ini")
        << "[Sistema]\nPath=" << dir << "\nLog=0\nEmulMFD=1\n[Emulador]\nDesfaseReloj=" << hastaElMediodia() << "\n";
    ::setenv("FISCALVE32_INI", (salida + "FISCALVE32.ini").c_str(), 1);

    if (FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1") != 1) return 1;
    acepta("alicuota 1", FiscalVE_ProgramaAlicuota("16,00", 0));
    acepta("alicuota 2", FiscalVE_ProgramaAlicuota("8,00", 1));
    acepta("tarjeta", FiscalVE_ProgramaFormaPagoMFD("Tarjeta", "1"));
    acepta("totalizador", FiscalVE_CrearTotalizadorSinIcms(3, "Recibos"));
    acepta("gerencial", FiscalVE_CrearInformeGerencialMFD("01", "Ventas"));
    acepta("departamento", FiscalVE_CrearDepartamento(1, "V\xEDveres"));
    acepta("fondo", FiscalVE_Provision("100,00", "Efectivo"));

    // A receipt with a customer, a voided item, a changed description, a
    // discount on the subtotal, paid by card and in cash with change.
    acepta("abre 1", FiscalVE_AbreComprobanteDeVentaEx("V-12345678", "Cliente Uno", "Calle 1, Caracas"));
    acepta("art 1", FiscalVE_VendeArticulo("001", "Caf\xE9 molido", "01", "I", "2", 2, "12,50", "%", "0"));
    acepta("art 2", FiscalVE_VendeArticulo("002",
                                           "Az\xFA"
                                           "car",
                                           "02", "F", "1,500", 3, "3,125", "$", "0,10"));
    acepta("art 3", FiscalVE_VendeArticulo("003", "Pan", "II", "I", "3", 2, "1,00", "%", "0"));
    acepta("anula 2", FiscalVE_AnulaArticuloGenerico("2"));
    acepta("art 4", FiscalVE_VendeArticulo("004", "Leche", "FF", "I", "1", 2, "2,40", "%", "5,00"));
    acepta("modifica", FiscalVE_ModificaDescripcion("Leche entera"));
    acepta("subtotal 1", FiscalVE_IniciaCierreCupon("D", "%", "5,00"));
    acepta("tarjeta 1", FiscalVE_EfectuaFormaPago("Tarjeta", "10,00"));
    acepta("efectivo 1", FiscalVE_EfectuaFormaPago("Efectivo", "50,00"));
    acepta("cierra 1", FiscalVE_FinalizarCierreCupon("Gracias\nVuelva pronto"));
    std::string coo(7, ' ');
    FiscalVE_NumeroCupon(coo.data());
    coo.resize(6);

    // Its linked voucher, printed again once.
    acepta("vinculado", FiscalVE_AbreComprobanteNoFiscalVinculadoMFD("Tarjeta", "10,00", coo.c_str(), "V-12345678",
                                                                     "Cliente Uno", ""));
    acepta("texto vinculado", FiscalVE_ImprimeComprobanteNoFiscalVinculado("Firma: ____________"));
    acepta("cierra vinculado", FiscalVE_CierraComprobanteNoFiscalVinculado());
    acepta("reimpresion", FiscalVE_ReimpresionNoFiscalVinculadoMFD());

    // A receipt closed with a bar code, then voided by a document of its own.
    acepta("abre 2", FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr));
    acepta("art 2.1", FiscalVE_VendeArticulo("010", "Arroz", "01", "I", "4", 2, "2,00", "%", "0"));
    acepta("recargo 2", FiscalVE_IniciaCierreCupon("A", "$", "1,00"));
    acepta("efectivo 2", FiscalVE_EfectuaFormaPago("Efectivo", "20,00"));
    acepta("cierra 2",
           FiscalVE_FinalizaCierreCuponCodigoBarrasMFD("Hasta luego", "EAN13", "750123456789", 40, 1, 2, 0, 10, 0, 0));
    acepta("anula 2", FiscalVE_AnulaCupon());

    // A receipt voided while open.
    acepta("abre 3", FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr));
    acepta("art 3.1", FiscalVE_VendeArticulo("011", "Harina", "NN", "I", "1", 2, "3,00", "%", "0"));
    acepta("anula 3", FiscalVE_AnulaCuponMFD("J-000", "Otro cliente", ""));

    // A credit note against the first receipt.
    acepta("nota", FiscalVE_AbreNotaDeCredito("Cliente Uno", "1FC1300001", "V-12345678", "05", "03", "24", "09", "05",
                                              "07", coo.c_str()));
    acepta("art nota", FiscalVE_VendeArticulo("003", "Pan", "II", "I", "1", 2, "1,00", "%", "0"));
    acepta("subtotal nota", FiscalVE_IniciaCierreCupon("D", "%", "0"));
    acepta("pago nota", FiscalVE_EfectuaFormaPago("Efectivo", "1,00"));
    acepta("cierra nota", FiscalVE_FinalizarCierreCupon(""));

    // Non-fiscal receipts, a managerial report, a withdrawal, an X reading.
    acepta("abre nf", FiscalVE_AbreRecibimientoNoFiscalMFD("V-1", "Socio", ""));
    acepta("nf 1", FiscalVE_EfectuaRecibimientoNoFiscalMFD("03", "50,00"));
    acepta("nf 2", FiscalVE_EfectuaRecibimientoNoFiscalMFD("3", "25,00"));
    acepta("anula nf", FiscalVE_AnulaArticuloNoFiscalMFD("1"));
    acepta("cierre nf", FiscalVE_IniciaCierreRecibimientoNoFiscalMFD("A", "%", "10", "5"));
    acepta("pago nf", FiscalVE_EfectuaFormaPago("Tarjeta", "30,00"));
    acepta("cierra nf", FiscalVE_CierraRecibimientoNoFiscalMFD("Recibido"));
    acepta("nf directo", FiscalVE_RecibimientoNoFiscal("03", "20,00", "Efectivo"));
    acepta("informe", FiscalVE_InformeGerencial("Resumen del d\xED"
                                                "a\nSin novedad"));
    acepta("cierra informe", FiscalVE_CierraInformeGerencial());
    acepta("retiro", FiscalVE_Sangria("30,00"));
    acepta("lectura x", FiscalVE_LecturaX());

    // The Z report closes the day and sets the clock to the next morning;
    // that day's first receipt is left open.
    acepta("z", FiscalVE_ReduccionZ(manana().c_str(), "08:00:00"));
    acepta("abre 4", FiscalVE_AbreComprobanteDeVentaEx(nullptr, nullptr, nullptr));
    acepta("art 4.1", FiscalVE_VendeArticulo("001", "Caf\xE9 molido", "01", "I", "1", 2, "12,50", "%", "0"));

    std::ofstream respuestas(salida + "respuestas_v4.txt", std::ios::binary);
    for (const Consulta& c : kConsultas) respuestas << llama(c) << '\n';
    acepta("descarga", FiscalVE_DownloadMFD((salida + "rollo_v4.mfd").c_str(), "0", nullptr, nullptr, "1"));
    acepta("lectura serial", FiscalVE_LecturaMemoriaFiscalSerialReduccion("1", "1"));
    std::printf("%d fallos\n", fallos);
    return fallos == 0 ? 0 : 1;
}
