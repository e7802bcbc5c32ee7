// The printer's preconditions over every call and every state: one printer
// brought to a state, then each of the 83 functions called in it as the
// console calls it. What a command meets first follows the documented order
// (docs/emulador.md, "The order of the rules"): the printer off, then for a
// printing command the paper out and the cover open, then the documents
// open, then the day rules for a command that opens a document. The expected
// answers are written here from that text, apart from the library's own
// table.
#include <filesystem>
#include <map>
#include <set>

#include "tests/emulator/all_calls.h"
#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

// Which document the state has open.
enum class Abierto { Ninguno, Fiscal, Vinculado, ReciboNoFiscal, Gerencial };
enum class Dia { Normal, Bloqueado, Esperando };

// What a command needs of the open documents, as its table in
// docs/emulador.md says.
enum class Necesita {
    Nada,                    // looks for itself (AnulaCupon)
    Ninguno,                 // 7, 82, 48
    Fiscal,                  // 8
    FiscalONinguno,          // goes on with the fiscal one, or opens one
    FiscalOReciboNoFiscal,   // pays either: 8
    Vinculado,               // 101
    Gerencial,               // 101
    GerencialONinguno,       // adds to it, or opens one
    ReciboNoFiscal,          // 96
    ReciboNoFiscalONinguno,  // goes on with it, or opens one (or voids the last)
    SinVinculado,            // 31, then as Ninguno
    SinReciboNoFiscal,       // 33, then as Ninguno
};

// The day rules a command meets.
enum class ReglaDia {
    No,
    AlAbrir,    // when it opens a new document: 66, then 63
    Reduccion,  // the Z report: 63 once today's Z closed the day
};

struct Comando {
    bool imprime;
    Necesita necesita;
    ReglaDia dia = ReglaDia::No;
};

// clang-format off
const std::map<std::string, Comando> kComandos = {
    {"ActivaDesactivaVentaUnaLineaMFD",      {false, Necesita::Ninguno, ReglaDia::No}},
    {"CrearInformeGerencialMFD",             {false, Necesita::Ninguno, ReglaDia::No}},
    {"CrearTotalizadorSinIcms",              {false, Necesita::Ninguno, ReglaDia::No}},
    {"ProgramaAlicuota",                     {false, Necesita::Ninguno, ReglaDia::No}},
    {"ProgramaFormaPagoMFD",                 {false, Necesita::Ninguno, ReglaDia::No}},
    {"CrearDepartamento",                    {false, Necesita::Ninguno, ReglaDia::No}},
    {"AbreComprobanteDeVentaEx",             {true,  Necesita::Ninguno, ReglaDia::AlAbrir}},
    {"AbreNotaDeCredito",                    {true,  Necesita::Ninguno, ReglaDia::AlAbrir}},
    {"VendeArticulo",                        {true,  Necesita::FiscalONinguno, ReglaDia::AlAbrir}},
    {"ModificaDescripcion",                  {true,  Necesita::Fiscal, ReglaDia::No}},
    {"AnulaArticuloAnterior",                {true,  Necesita::Fiscal, ReglaDia::No}},
    {"AnulaArticuloGenerico",                {true,  Necesita::Fiscal, ReglaDia::No}},
    {"IniciaCierreCupon",                    {true,  Necesita::Fiscal, ReglaDia::No}},
    {"EfectuaFormaPago",                     {true,  Necesita::FiscalOReciboNoFiscal, ReglaDia::No}},
    {"FinalizarCierreCupon",                 {true,  Necesita::Fiscal, ReglaDia::No}},
    {"FinalizaCierreCuponCodigoBarrasMFD",   {true,  Necesita::Fiscal, ReglaDia::No}},
    {"AnulaCupon",                           {true,  Necesita::Nada, ReglaDia::No}},
    {"AnulaCuponMFD",                        {true,  Necesita::Nada, ReglaDia::No}},
    {"LecturaX",                             {true,  Necesita::Ninguno, ReglaDia::No}},
    {"LecturaMemoriaFiscalFecha",            {true,  Necesita::Ninguno, ReglaDia::No}},
    {"LecturaMemoriaFiscalReduccion",        {true,  Necesita::Ninguno, ReglaDia::No}},
    {"ReduccionZ",                           {true,  Necesita::Ninguno, ReglaDia::Reduccion}},
    {"AbreComprobanteNoFiscalVinculado",     {true,  Necesita::SinVinculado, ReglaDia::AlAbrir}},
    {"AbreComprobanteNoFiscalVinculadoMFD",  {true,  Necesita::SinVinculado, ReglaDia::AlAbrir}},
    {"ImprimeComprobanteNoFiscalVinculado",  {true,  Necesita::Vinculado, ReglaDia::No}},
    {"CierraComprobanteNoFiscalVinculado",   {true,  Necesita::Vinculado, ReglaDia::No}},
    {"ReimpresionNoFiscalVinculadoMFD",      {true,  Necesita::Ninguno, ReglaDia::No}},
    {"SegundaViaNoFiscalVinculadoMFD",       {true,  Necesita::Ninguno, ReglaDia::No}},
    {"AbreRecibimientoNoFiscalMFD",          {true,  Necesita::SinReciboNoFiscal, ReglaDia::AlAbrir}},
    {"EfectuaRecibimientoNoFiscalMFD",       {true,  Necesita::ReciboNoFiscalONinguno, ReglaDia::AlAbrir}},
    {"AnulaArticuloNoFiscalMFD",             {true,  Necesita::ReciboNoFiscal, ReglaDia::No}},
    {"IniciaCierreRecibimientoNoFiscalMFD",  {true,  Necesita::ReciboNoFiscal, ReglaDia::No}},
    {"CierraRecibimientoNoFiscalMFD",        {true,  Necesita::ReciboNoFiscal, ReglaDia::No}},
    {"AnulaRecibimientoNoFiscalMFD",         {true,  Necesita::ReciboNoFiscalONinguno, ReglaDia::No}},
    {"RecibimientoNoFiscal",                 {true,  Necesita::SinReciboNoFiscal, ReglaDia::AlAbrir}},
    {"InformeGerencial",                     {true,  Necesita::GerencialONinguno, ReglaDia::AlAbrir}},
    {"CierraInformeGerencial",               {true,  Necesita::Gerencial, ReglaDia::No}},
    {"Provision",                            {true,  Necesita::Ninguno, ReglaDia::AlAbrir}},
    {"Sangria",                              {true,  Necesita::Ninguno, ReglaDia::AlAbrir}},
    {"ImpresionCintaDetalle",                {true,  Necesita::Ninguno, ReglaDia::No}},
};
// clang-format on

// Every code a precondition gives: a command that meets them all is refused,
// if at all, for a reason of its own.
const std::set<int32_t> kPrecondiciones = {7, 8, 11, 12, 31, 33, 48, 63, 66, 82, 96, 101};

// 7, 82 or 48 for whatever is open; 0 with nothing open.
int32_t porLoAbierto(Abierto a) {
    switch (a) {
        case Abierto::Ninguno:
            return 0;
        case Abierto::Fiscal:
            return 7;
        case Abierto::Vinculado:
            return 82;
        case Abierto::ReciboNoFiscal:
        case Abierto::Gerencial:
            return 48;
    }
    return 0;
}

struct Situacion {
    const char* nombre;
    std::function<bool()> prepara;  // on a new printer, totalizer 03 and the card programmed too
    int diasReloj;                  // the clock at noon that many days from today, when preparing
    std::string fallas;             // section "Emulador" once prepared
    Abierto abierto;
    Dia dia;
    bool apagada = false;
    bool sinPapel = false;
    bool tapa = false;
};

// The first refusal the documented order gives the command in that state;
// 0 when it meets every precondition.
int32_t esperado(const Comando& c, const Situacion& s) {
    if (c.imprime && s.sinPapel) return 11;
    if (c.imprime && s.tapa) return 12;
    bool abre = false;
    const auto ninguno = [&] {
        abre = s.abierto == Abierto::Ninguno;
        return porLoAbierto(s.abierto);
    };
    int32_t codigo = 0;
    switch (c.necesita) {
        case Necesita::Nada:
            break;
        case Necesita::Ninguno:
            codigo = ninguno();
            break;
        case Necesita::Fiscal:
            codigo = s.abierto == Abierto::Fiscal ? 0 : 8;
            break;
        case Necesita::FiscalONinguno:
            codigo = s.abierto == Abierto::Fiscal ? 0 : ninguno();
            break;
        case Necesita::FiscalOReciboNoFiscal:
            codigo = s.abierto == Abierto::Fiscal || s.abierto == Abierto::ReciboNoFiscal ? 0 : 8;
            break;
        case Necesita::Vinculado:
            codigo = s.abierto == Abierto::Vinculado ? 0 : 101;
            break;
        case Necesita::Gerencial:
            codigo = s.abierto == Abierto::Gerencial ? 0 : 101;
            break;
        case Necesita::GerencialONinguno:
            codigo = s.abierto == Abierto::Gerencial ? 0 : ninguno();
            break;
        case Necesita::ReciboNoFiscal:
            codigo = s.abierto == Abierto::ReciboNoFiscal ? 0 : 96;
            break;
        case Necesita::ReciboNoFiscalONinguno:
            codigo = s.abierto == Abierto::ReciboNoFiscal ? 0 : ninguno();
            break;
        case Necesita::SinVinculado:
            codigo = s.abierto == Abierto::Vinculado ? 31 : ninguno();
            break;
        case Necesita::SinReciboNoFiscal:
            codigo = s.abierto == Abierto::ReciboNoFiscal ? 33 : ninguno();
            break;
    }
    if (codigo != 0) return codigo;
    if (c.dia == ReglaDia::AlAbrir && abre && s.dia == Dia::Esperando) return 66;
    if (c.dia == ReglaDia::AlAbrir && abre && s.dia == Dia::Bloqueado) return 63;
    if (c.dia == ReglaDia::Reduccion && s.dia == Dia::Bloqueado) return 63;
    return 0;
}

class EmuladorReglas : public ImpresoraDePrueba {
  protected:
    std::string plantilla() const { return temporal_.ruta() + "plantilla/"; }

    // The printer's directory as the state left it, kept aside; the store is
    // closed first, so that the files alone are the printer.
    void guardaPlantilla() {
        ASSERT_EQ(FiscalVE_ReloadINIFile(), 1);
        std::filesystem::remove_all(plantilla());
        std::filesystem::create_directories(plantilla());
        for (const auto& e : std::filesystem::directory_iterator(directorio()))
            if (!e.path().string().ends_with("-shm"))
                std::filesystem::copy_file(e.path(), plantilla() + e.path().filename().string());
    }
    // The printer back as the state left it.
    void restaura(const Situacion& s) {
        configura(s.fallas);
        std::filesystem::remove_all(directorio());
        std::filesystem::create_directories(directorio());
        for (const auto& e : std::filesystem::directory_iterator(plantilla()))
            std::filesystem::copy_file(e.path(), directorio() + e.path().filename().string());
    }
};

// Totalizer 03 and the card programmed, so that every call's lookup finds
// what it names, and then `f`.
std::function<bool()> yProgramado(std::function<bool()> f) {
    return [f] { return programado() && f(); };
}

bool unaVenta() {
    return conArticulo() && acepta(FiscalVE_IniciaCierreCupon("D", "%", "0")) &&
           acepta(FiscalVE_EfectuaFormaPago("Efectivo", "1,00")) && acepta(FiscalVE_FinalizarCierreCupon(""));
}

TEST_F(EmuladorReglas, CadaOrdenEnCadaEstadoSigueElOrdenDocumentado) {
    const std::vector<Situacion> situaciones = {
        {"nada abierto", yProgramado(nada), 0, "", Abierto::Ninguno, Dia::Normal},
        {"comprobante abierto", yProgramado(conArticulo), 0, "", Abierto::Fiscal, Dia::Normal},
        {"sin papel, comprobante abierto", yProgramado(conArticulo), 0, "Papel=agotado", Abierto::Fiscal, Dia::Normal,
         false, true},
        {"tapa abierta, comprobante abierto", yProgramado(conArticulo), 0, "Tapa=1", Abierto::Fiscal, Dia::Normal,
         false, false, true},
        {"sin papel y tapa abierta", yProgramado(nada), 0, "Papel=agotado\nTapa=1", Abierto::Ninguno, Dia::Normal,
         false, true, true},
        {"vinculado abierto", vinculadoAbierto, 0, "", Abierto::Vinculado, Dia::Normal},
        {"tapa abierta, vinculado abierto", vinculadoAbierto, 0, "Tapa=1", Abierto::Vinculado, Dia::Normal, false,
         false, true},
        {"recibo no fiscal abierto", conRegistroNoFiscal, 0, "", Abierto::ReciboNoFiscal, Dia::Normal},
        {"informe gerencial abierto", yProgramado(gerencialAbierto), 0, "", Abierto::Gerencial, Dia::Normal},
        {"día cerrado por la Z",
         yProgramado([] { return unaVenta() && acepta(FiscalVE_ReduccionZ(nullptr, nullptr)); }), 0, "",
         Abierto::Ninguno, Dia::Bloqueado},
        {"día esperando su Z", yProgramado(unaVenta), -1, "", Abierto::Ninguno, Dia::Esperando},
        {"día esperando su Z, comprobante abierto", yProgramado([] { return unaVenta() && conArticulo(); }), -1, "",
         Abierto::Fiscal, Dia::Esperando},
        {"apagada, comprobante abierto", yProgramado(conArticulo), 0, "Apagada=1", Abierto::Fiscal, Dia::Normal, true},
    };
    const std::vector<Llamada> llamadas = todasLasLlamadas();
    for (const Llamada& l : llamadas)
        if (l.tipo == Tipo::Orden) {
            EXPECT_EQ(kComandos.count(l.nombre), 1u) << l.nombre;
        }

    for (const Situacion& s : situaciones) {
        SCOPED_TRACE(s.nombre);
        nuevaImpresora();
        ASSERT_EQ(relojAlMediodia(s.diasReloj), 1);
        ASSERT_EQ(FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD("1"), 1);
        ASSERT_TRUE(s.prepara()) << "preparación";
        // The day of the state is the day before today: today waits for its Z.
        if (s.diasReloj != 0) {
            ASSERT_EQ(relojAlMediodia(0), 1);
        }
        guardaPlantilla();
        for (const Llamada& l : llamadas) {
            if (l.tipo == Tipo::Libreria) continue;
            SCOPED_TRACE(l.nombre);
            restaura(s);
            bool intactos = false;
            const int32_t r = l.llama(intactos);
            EXPECT_TRUE(intactos);
            if (s.apagada) {
                EXPECT_EQ(r, -6);
                continue;
            }
            const Estado e = ultimoEstado();
            if (l.tipo == Tipo::Consulta) {
                EXPECT_EQ(kPrecondiciones.count(e.st3), 0u) << "ST3 " << e.st3;
                continue;
            }
            const int32_t codigo = esperado(kComandos.at(l.nombre), s);
            if (codigo != 0) {
                EXPECT_EQ(r, 1);
                EXPECT_EQ(e.ack, 21);
                EXPECT_EQ(e.st3, codigo);
            } else {
                EXPECT_EQ(kPrecondiciones.count(e.st3), 0u) << "retorno " << r << ", ST3 " << e.st3;
            }
        }
    }
    configura();
}

// The COO has six digits: after 999999 the next document is 000001, and the
// other counters go on.
TEST_F(EmuladorReglas, ElCooVuelveAUnoDespuesDe999999) {
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000000");
    ASSERT_EQ(sql("UPDATE contadores SET coo = 999998"), SQLITE_OK);
    ASSERT_TRUE(recibo());
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "999999");
    ASSERT_TRUE(recibo());
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000001");
    EXPECT_EQ(consulta(FiscalVE_ContadorCuponFiscalMFD, 6), "000002");
    ASSERT_TRUE(acepta(FiscalVE_LecturaX()));
    EXPECT_EQ(consulta(FiscalVE_NumeroCupon, 6), "000002");
    const std::string papel = leeArchivo(archivo("Papel.txt"));
    EXPECT_NE(papel.find("COO: 999999"), std::string::npos);
    EXPECT_NE(papel.find("COO: 000001"), std::string::npos);
    EXPECT_NE(papel.find("COO: 000002"), std::string::npos);
    EXPECT_TRUE(papelIgualALaCinta());
}

}  // namespace
}  // namespace prueba
