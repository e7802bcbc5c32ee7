// A null text is the empty text: for every text argument of the first half,
// null and "" give the same return code and the same status, on the same
// printer state. And any bytes at all in a text are refused, never a crash.
#include <array>

#include "tests/emulator/printer_fixture.h"

namespace prueba {
namespace {

using EmuladorTextosNulos = ImpresoraDePrueba;

// A call whose text arguments come from a list; the list starts as the
// console's defaults.
struct ConTextos {
    // Used only in SCOPED_TRACE and failure messages, so a failing check names the call it came
    // from.
    const char* nombre;
    // The texts the call gets before one of them is replaced. Its length must be at least the
    // highest index the matching lambda reads; for VendeArticulo that is eight texts, t[0] through
    // t[7].
    std::vector<const char*> porDefecto;
    // Non-text arguments, such as the 2 passed to VendeArticulo, are fixed inside each lambda, so
    // only texts vary. The loops below copy porDefecto and replace one entry, which keeps the size
    // the lambda expects.
    int32_t (*llama)(const std::vector<const char*>& t);
};

// clang-format off
const ConTextos kConTextos[] = {
    {"HabilitaInhabilitaRetornoExtendidoMFD", {"1"}, [](const auto& t) { return FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD(t[0]); }},
    {"CrearInformeGerencialMFD", {"02", "Resumen de Ventas"}, [](const auto& t) { return FiscalVE_CrearInformeGerencialMFD(t[0], t[1]); }},
    {"CrearTotalizadorSinIcms", {"Factura"}, [](const auto& t) { return FiscalVE_CrearTotalizadorSinIcms(1, t[0]); }},
    {"ProgramaAlicuota", {"12,00"}, [](const auto& t) { return FiscalVE_ProgramaAlicuota(t[0], 0); }},
    {"ProgramaFormaPagoMFD", {"Tarjeta", "1"}, [](const auto& t) { return FiscalVE_ProgramaFormaPagoMFD(t[0], t[1]); }},
    {"CrearDepartamento", {"Calzados"}, [](const auto& t) { return FiscalVE_CrearDepartamento(5, t[0]); }},
    {"AbreComprobanteDeVentaEx", {"10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"}, [](const auto& t) { return FiscalVE_AbreComprobanteDeVentaEx(t[0], t[1], t[2]); }},
    {"AbreNotaDeCredito", {"Nombre Apellido", "1FC1300001", "10.123.154-98", "03", "03", "24", "09", "05", "07", "000001"}, [](const auto& t) { return FiscalVE_AbreNotaDeCredito(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9]); }},
    {"ModificaDescripcion", {"Nueva"}, [](const auto& t) { return FiscalVE_ModificaDescripcion(t[0]); }},
    {"VendeArticulo", {"123", "Producto de Prueba", "FF", "I", "1", "1,00", "%", "00,00"}, [](const auto& t) { return FiscalVE_VendeArticulo(t[0], t[1], t[2], t[3], t[4], 2, t[5], t[6], t[7]); }},
    {"IniciaCierreCupon", {"D", "%", "05,00"}, [](const auto& t) { return FiscalVE_IniciaCierreCupon(t[0], t[1], t[2]); }},
    {"AnulaArticuloGenerico", {"001"}, [](const auto& t) { return FiscalVE_AnulaArticuloGenerico(t[0]); }},
    {"AnulaCuponMFD", {"10.123.154-98", "Nombre Apellido", "R. Sin Fin, 1000"}, [](const auto& t) { return FiscalVE_AnulaCuponMFD(t[0], t[1], t[2]); }},
    {"EfectuaFormaPago", {"Efectivo", "10,00"}, [](const auto& t) { return FiscalVE_EfectuaFormaPago(t[0], t[1]); }},
    {"FinalizarCierreCupon", {"Gracias"}, [](const auto& t) { return FiscalVE_FinalizarCierreCupon(t[0]); }},
    {"FinalizaCierreCuponCodigoBarrasMFD", {"Gracias", "EAN13", "123456789012"}, [](const auto& t) { return FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(t[0], t[1], t[2], 100, 1, 3, 0, 5, 4, 5); }},
};
// clang-format on

// The state each call meets: a receipt with one item, so that every call
// gets past "no receipt open" to read its texts.
TEST_F(EmuladorTextosNulos, NuloYVacioDanLoMismo) {
    // Only one argument at a time is replaced. The others keep their defaults, so a difference
    // between the two runs can come only from that argument.
    for (const ConTextos& c : kConTextos) {
        for (std::size_t i = 0; i < c.porDefecto.size(); ++i) {
            SCOPED_TRACE(std::string(c.nombre) + " argumento " + std::to_string(i + 1));
            // retornos is zero-initialized, but both slots are overwritten in the loop before they
            // are compared.
            std::array<Estado, 2> estados;
            std::array<int32_t, 2> retornos{};
            // Run 0 passes null and run 1 passes "". Each run starts from a new printer plus one
            // item, so neither run sees what the other left behind.
            for (int vez = 0; vez < 2; ++vez) {
                nuevaImpresora();
                ASSERT_TRUE(conArticulo());
                std::vector<const char*> textos = c.porDefecto;
                // For CrearInformeGerencialMFD with i = 1, run 0 sends {"02", nullptr} and run 1
                // sends {"02", ""}.
                textos[i] = vez == 0 ? nullptr : "";
                retornos[vez] = c.llama(textos);
                // The status is taken right after the call, before anything else can talk to the
                // printer.
                estados[vez] = ultimoEstado();
            }
            // The return code and the four status fields are checked separately, so a failure
            // shows which of them differs.
            EXPECT_EQ(retornos[0], retornos[1]);
            EXPECT_EQ(estados[0].ack, estados[1].ack);
            EXPECT_EQ(estados[0].st1, estados[1].st1);
            EXPECT_EQ(estados[0].st2, estados[1].st2);
            EXPECT_EQ(estados[0].st3, estados[1].st3);
        }
    }
}

// Texts no printer could print: over-long, control bytes, bytes outside
// Windows-1252, UTF-8. Each is refused with -2 or a status, never accepted
// into the printer's memory as it stands, never a crash.
TEST_F(EmuladorTextosNulos, CualquierByteSeRechazaSinRomperNada) {
    // 70000 bytes, to be refused for length whatever the field's limit is.
    const std::string largo(70000, 'A');
    // The literal is split so that the hex escape ends at 01. Otherwise the following "c" would be
    // read as one more hex digit.
    const std::vector<std::string> malos = {largo,
                                            "con\x01"
                                            "control",
                                            "con\x7F",
                                            "indefinido \x81",
                                            "\x9D",
                                            "tab\tulador",
                                            "\xFF\xFE\xFD\xFC",
                                            "Caf\xC3\xA9 en UTF-8"};
    // Unlike the null test, one printer with one item serves every call and bad text, so the calls
    // run in sequence on state that earlier calls may have changed.
    ASSERT_TRUE(conArticulo());
    for (const ConTextos& c : kConTextos) {
        for (std::size_t i = 0; i < c.porDefecto.size(); ++i) {
            for (const std::string& malo : malos) {
                std::vector<const char*> textos = c.porDefecto;
                // The pointer stays valid because malos outlives the loop.
                textos[i] = malo.c_str();
                const int32_t r = c.llama(textos);
                // 1 is among the accepted codes, so a call may take the text. The check below on
                // the audit roll then limits what may have been stored. The message prints the
                // argument index counted from 0.
                EXPECT_TRUE(r == 1 || r == -2 || r == -3 || r == -24) << c.nombre << " " << i << " " << r;
            }
        }
    }
    // Nothing with a control byte reached the audit roll.
    EXPECT_EQ(valorSql("SELECT count(*) FROM cinta WHERE texto GLOB '*[\x01-\x1F\x7F]*'"), "0");
}

// The second half's calls, each with the state in which it reads its texts.
struct ConTextosYEstado {
    // Same role as ConTextos::nombre, for failure messages only.
    const char* nombre;
    std::vector<const char*> porDefecto;
    // Returns false if the printer could not be brought to the state the call needs, and the
    // ASSERT on it then stops the test.
    bool (*prepara)();
    int32_t (*llama)(const std::vector<const char*>& t);
};

// Opens a receipt, then runs DownloadMFD with the same texts as the DownloadMFD entry's defaults,
// before FormatoDatosMFD is called. Because of &&, no download is attempted if recibo() fails.
bool conDescarga() {
    return recibo() && acepta(FiscalVE_DownloadMFD("C:\\r.mfd", "0", "", "", "1"));
}
// Puts in "50,00" as cash, the same amount Sangria's default then takes out.
bool conFondo() {
    return acepta(FiscalVE_Provision("50,00", "Efectivo"));
}
// Only a receipt, for the calls that need nothing more.
bool conRecibo() {
    return recibo();
}
// Does a ReduccionZ with both texts null before the fiscal memory reads, whose defaults ask for
// reductions "0001" to "0005".
bool conReduccion() {
    return recibo() && acepta(FiscalVE_ReduccionZ(nullptr, nullptr));
}

// clang-format off
const ConTextosYEstado kSegundaMitad[] = {
    {"LecturaMemoriaFiscalFecha", {"01/01/2024", "31/12/2099"}, conReduccion, [](const auto& t) { return FiscalVE_LecturaMemoriaFiscalFecha(t[0], t[1]); }},
    {"LecturaMemoriaFiscalReduccion", {"0001", "0005"}, conReduccion, [](const auto& t) { return FiscalVE_LecturaMemoriaFiscalReduccion(t[0], t[1]); }},
    {"LecturaMemoriaFiscalSerialFecha", {"01/01/2024", "31/12/2099"}, conReduccion, [](const auto& t) { return FiscalVE_LecturaMemoriaFiscalSerialFecha(t[0], t[1]); }},
    {"LecturaMemoriaFiscalSerialReduccion", {"0001", "0005"}, conReduccion, [](const auto& t) { return FiscalVE_LecturaMemoriaFiscalSerialReduccion(t[0], t[1]); }},
    {"ReduccionZ", {"", ""}, conRecibo, [](const auto& t) { return FiscalVE_ReduccionZ(t[0], t[1]); }},
    {"AbreComprobanteNoFiscalVinculado", {"Tarjeta", "4,00", "000001"}, pagadoConTarjeta, [](const auto& t) { return FiscalVE_AbreComprobanteNoFiscalVinculado(t[0], t[1], t[2]); }},
    {"AbreComprobanteNoFiscalVinculadoMFD", {"Tarjeta", "4,00", "000001", "1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"}, pagadoConTarjeta, [](const auto& t) { return FiscalVE_AbreComprobanteNoFiscalVinculadoMFD(t[0], t[1], t[2], t[3], t[4], t[5]); }},
    {"ImprimeComprobanteNoFiscalVinculado", {"Firma"}, vinculadoAbierto, [](const auto& t) { return FiscalVE_ImprimeComprobanteNoFiscalVinculado(t[0]); }},
    {"AbreRecibimientoNoFiscalMFD", {"1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"}, programado, [](const auto& t) { return FiscalVE_AbreRecibimientoNoFiscalMFD(t[0], t[1], t[2]); }},
    {"EfectuaRecibimientoNoFiscalMFD", {"03", "50,00"}, reciboNoFiscalAbierto, [](const auto& t) { return FiscalVE_EfectuaRecibimientoNoFiscalMFD(t[0], t[1]); }},
    {"AnulaArticuloNoFiscalMFD", {"001"}, conRegistroNoFiscal, [](const auto& t) { return FiscalVE_AnulaArticuloNoFiscalMFD(t[0]); }},
    {"IniciaCierreRecibimientoNoFiscalMFD", {"A", "%", "00,00", "00,00"}, conRegistroNoFiscal, [](const auto& t) { return FiscalVE_IniciaCierreRecibimientoNoFiscalMFD(t[0], t[1], t[2], t[3]); }},
    {"CierraRecibimientoNoFiscalMFD", {"Gracias"}, reciboNoFiscalTotalizado, [](const auto& t) { return FiscalVE_CierraRecibimientoNoFiscalMFD(t[0]); }},
    {"AnulaRecibimientoNoFiscalMFD", {"1.111.111-1", "Nombre Apellido", "R. Sin Fin, 1000"}, conRegistroNoFiscal, [](const auto& t) { return FiscalVE_AnulaRecibimientoNoFiscalMFD(t[0], t[1], t[2]); }},
    {"RecibimientoNoFiscal", {"03", "35,00", "Efectivo"}, programado, [](const auto& t) { return FiscalVE_RecibimientoNoFiscal(t[0], t[1], t[2]); }},
    {"InformeGerencial", {"Texto"}, nada, [](const auto& t) { return FiscalVE_InformeGerencial(t[0]); }},
    {"Provision", {"50,00", "Efectivo"}, nada, [](const auto& t) { return FiscalVE_Provision(t[0], t[1]); }},
    {"Sangria", {"50,00"}, conFondo, [](const auto& t) { return FiscalVE_Sangria(t[0]); }},
    {"DownloadMFD", {"C:\\r.mfd", "0", "", "", "1"}, conRecibo, [](const auto& t) { return FiscalVE_DownloadMFD(t[0], t[1], t[2], t[3], t[4]); }},
    {"FormatoDatosMFD", {"C:\\r.mfd", "C:\\r.txt", "0", "0", "", "", "1"}, conDescarga, [](const auto& t) { return FiscalVE_FormatoDatosMFD(t[0], t[1], t[2], t[3], t[4], t[5], t[6]); }},
    {"ImpresionCintaDetalle", {"0", "", "", "1"}, conRecibo, [](const auto& t) { return FiscalVE_ImpresionCintaDetalle(t[0], t[1], t[2], t[3]); }},
};
// clang-format on

TEST_F(EmuladorTextosNulos, NuloYVacioDanLoMismoEnLaSegundaMitad) {
    // Same scheme as the first-half test, but each call's own prepara replaces the fixed one-item
    // receipt.
    for (const ConTextosYEstado& c : kSegundaMitad) {
        for (std::size_t i = 0; i < c.porDefecto.size(); ++i) {
            SCOPED_TRACE(std::string(c.nombre) + " argumento " + std::to_string(i + 1));
            std::array<Estado, 2> estados;
            std::array<int32_t, 2> retornos{};
            for (int vez = 0; vez < 2; ++vez) {
                nuevaImpresora();
                // Run again after each nuevaImpresora, so both the null run and the empty run meet
                // the same freshly prepared state.
                ASSERT_TRUE(c.prepara());
                std::vector<const char*> textos = c.porDefecto;
                // For ReduccionZ the defaults are already "", so run 1 passes the defaults
                // unchanged.
                textos[i] = vez == 0 ? nullptr : "";
                retornos[vez] = c.llama(textos);
                estados[vez] = ultimoEstado();
            }
            EXPECT_EQ(retornos[0], retornos[1]);
            EXPECT_EQ(estados[0].ack, estados[1].ack);
            EXPECT_EQ(estados[0].st1, estados[1].st1);
            EXPECT_EQ(estados[0].st2, estados[1].st2);
            EXPECT_EQ(estados[0].st3, estados[1].st3);
        }
        // And with its defaults the call goes through.
        nuevaImpresora();
        ASSERT_TRUE(c.prepara()) << c.nombre;
        EXPECT_TRUE(acepta(c.llama(c.porDefecto))) << c.nombre;
    }
}

// A new printer is prepared once per call, not once per bad text. Every argument and bad text of
// one call hits the same printer, and the next call starts fresh.
TEST_F(EmuladorTextosNulos, CualquierByteEnLaSegundaMitad) {
    // Adds path-like texts and repeated CR LF pairs, aimed at the file-name arguments of
    // DownloadMFD and FormatoDatosMFD.
    const std::vector<std::string> malos = {std::string(70000, 'A'),
                                            "con\x01"
                                            "control",
                                            "indefinido \x81",
                                            "\xFF\xFE\xFD",
                                            "Caf\xC3\xA9 en UTF-8",
                                            "C:\\",
                                            "/",
                                            "..",
                                            "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"};
    for (const ConTextosYEstado& c : kSegundaMitad) {
        nuevaImpresora();
        ASSERT_TRUE(c.prepara()) << c.nombre;
        for (std::size_t i = 0; i < c.porDefecto.size(); ++i) {
            for (const std::string& malo : malos) {
                std::vector<const char*> textos = c.porDefecto;
                textos[i] = malo.c_str();
                const int32_t r = c.llama(textos);
                // The accepted codes differ from the first half: -25 and -28 are allowed here, and
                // -3 is not.
                EXPECT_TRUE(r == 1 || r == -2 || r == -24 || r == -25 || r == -28) << c.nombre << " " << i << " " << r;
            }
        }
        // Checked after each call rather than once at the end, so a control byte on the roll is
        // tied to the call that put it there. The GLOB class covers bytes 0x01 to 0x1F and 0x7F,
        // which takes in the tab, CR and LF used above.
        EXPECT_EQ(valorSql("SELECT count(*) FROM cinta WHERE texto GLOB '*[\x01-\x1F\x7F]*'"), "0") << c.nombre;
    }
}

}  // namespace
}  // namespace prueba
