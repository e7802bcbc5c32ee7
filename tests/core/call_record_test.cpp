// The record the execution cycle makes of each call, on the recording library:
// the exact bytes and numbers that crossed, both return codes, the status, the
// answers whole, and the failures that made no call.
#include <filesystem>
#include <fstream>

#include "common/cp1252.h"
#include "tests/core/core_fixture.h"

namespace {

using C = ArgumentoPasado::Clase;
// Each helper builds the expected argument of one class: t holds the text bytes, n is a null, i
// carries an integer value, b a buffer of the given width, and e a status slot; unused fields stay
// zero.
ArgumentoPasado t(std::string b) {
    return {C::Texto, std::move(b), 0, 0};
}
ArgumentoPasado n() {
    return {C::Nulo, {}, 0, 0};
}
ArgumentoPasado i(int32_t v) {
    return {C::Entero, {}, v, 0};
}
ArgumentoPasado b(int32_t ancho) {
    return {C::Buffer, {}, 0, ancho};
}
ArgumentoPasado e() {
    return {C::Estado, {}, 0, 0};
}

// Slot replacements are keyed by 1-based slot number, since correr writes slot k at index k - 1.
struct Caso {
    const char* nodo;
    std::map<int, QString> cambios;
    std::vector<ArgumentoPasado> argumentos;
};

}  // namespace

// In VendeArticulo, slot 2 in UTF-8 must reach the library as CP1252 bytes, and slot 5 set to an
// empty QString must pass as a null. In ProgramaAlicuota, slot 2 " 0x1" must pass as the integer
// 1.
TEST_F(NucleoTest, RecordHoldsEveryArgumentAsPassed) {
    const Caso casos[] = {
        {"FiscalVE_VendeArticulo(+)",
         {{2, QStringLiteral("Café ñandú €")}, {5, QString()}},
         {t("123"), t(cp1252::fromUtf8("Café ñandú €")), t("FF"), t("I"), n(), i(2), t("1,00"), t("%"), t("00,00")}},
        {"FiscalVE_ProgramaAlicuota(+)",
         {{1, QStringLiteral("16,00")}, {2, QStringLiteral(" 0x1")}},
         {t("16,00"), i(1)}},
        {"FiscalVE_AbreNotaDeCredito(+)",
         {},
         {t("Nombre Apellido"), t("1FC1300001"), t("10.123.154-98"), t("03"), t("03"), t("24"), t("09"), t("05"),
          t("07"), t("000001")}},
        {"FiscalVE_AnulaCupon(-)", {}, {}},
        {"FiscalVE_Agregado(-)", {}, {b(14)}},
        {"FiscalVE_MarcaModeloTipoImpresoraMFD(-)", {}, {b(15), b(20), b(7)}},
        {"FiscalVE_VerificaEstadoImpresoraMFD(-)", {}, {e(), e(), e(), e()}},
    };
    for (const auto& c : casos) {
        // Clearing the recorder makes front() the first call of this case alone.
        g->reiniciar();
        const auto r = correr(c.nodo, c.cambios);
        ASSERT_TRUE(r) << c.nodo;
        EXPECT_EQ(r->nodo, QString::fromUtf8(c.nodo));
        EXPECT_EQ(r->argumentos, c.argumentos) << c.nodo;
        EXPECT_EQ(r->fallo, RegistroLlamada::Fallo::Ninguno) << c.nodo;
        // The record says what the library saw: same function, same bytes.
        ASSERT_FALSE(g->llamadas.empty()) << c.nodo;
        EXPECT_EQ(g->llamadas.front().funcion, r->funcion);
        // Only text arguments are compared byte for byte with what the library received; other
        // classes are checked through r->argumentos above.
        for (std::size_t k = 0; k < c.argumentos.size(); ++k) {
            if (c.argumentos[k].clase == C::Texto) {
                EXPECT_EQ(g->llamadas.front().argumentos[k].bytes, c.argumentos[k].bytes);
            }
        }
    }
}

TEST_F(NucleoTest, RecordKeepsBothCodesTheStatusAndTheAnswersWhole) {
    g->estado = {6, 0x40, 0x01, 0};
    // The status query is scripted to return 7, and Agregado fills its 15-byte buffer ending in a
    // zero byte.
    g->guiones["FiscalVE_RetornoImpresoraMFD"].retornos = {7};
    g->guiones["FiscalVE_Agregado"].buffers = {std::string("00000000012345\0", 15)};
    auto r = correr("FiscalVE_Agregado(-)");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->retorno, 1);
    EXPECT_EQ(r->retornoEstado, 7);
    EXPECT_EQ(r->estado, (EstadoImpresora{6, 0x40, 0x01, 0}));
    ASSERT_EQ(r->respuestas.size(), 1u);
    // The record keeps all 15 bytes, while textoMostrado stops at the zero and shows 14
    // characters.
    EXPECT_EQ(r->respuestas[0], std::string("00000000012345\0", 15));
    EXPECT_EQ(textoMostrado(r->respuestas[0]), "00000000012345");
    // The console values take the status query's return code and ST1 from the same call.
    EXPECT_EQ(v.iRetorno, 7);
    EXPECT_EQ(v.iST1, 0x40);
    EXPECT_EQ(interlocutor.antes, 2);
    EXPECT_EQ(interlocutor.despues, 2);

    // The state query passes the status values itself: no status call.
    g->guiones["FiscalVE_VerificaEstadoImpresoraMFD"].estado = EstadoImpresora{21, 4, 1, 1};
    r = correr("FiscalVE_VerificaEstadoImpresoraMFD(-)");
    EXPECT_EQ(r->estado, (EstadoImpresora{21, 4, 1, 1}));
    // No status call was made, so no status return code is recorded.
    EXPECT_FALSE(r->retornoEstado);
}

TEST_F(NucleoTest, FailingAndUnknownCodesAreWordedOrLeftBlankWithoutStatus) {
    // The two scripted codes are used in order: -3 by the first run and 99 by the second.
    g->guiones["FiscalVE_LecturaX"].retornos = {-3, 99};
    auto r = correr("FiscalVE_LecturaX(-)");
    EXPECT_EQ(r->retorno, -3);
    EXPECT_EQ(r->mensaje, "Alícuota no programada previamente. Verifícalo por favor.");
    EXPECT_FALSE(r->estado);
    EXPECT_FALSE(r->retornoEstado);
    r = correr("FiscalVE_LecturaX(-)");
    EXPECT_EQ(r->retorno, 99);
    EXPECT_TRUE(r->mensaje.isEmpty());
    // Neither a failing code nor an unknown one leads to a status query.
    EXPECT_EQ(g->de("FiscalVE_RetornoImpresoraMFD").size(), 0u);
}

TEST_F(NucleoTest, ARefusedSlotIsARecordWithoutACall) {
    // Slot 6 expects an integer, so "dos" fails conversion before the interlocutor is told of any
    // call.
    const auto r = correr("FiscalVE_VendeArticulo(+)", {{6, QStringLiteral("dos")}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fallo, RegistroLlamada::Fallo::Conversion);
    EXPECT_EQ(r->error, "'dos' is not a valid integer value");
    EXPECT_FALSE(r->retorno);
    EXPECT_TRUE(g->llamadas.empty());
    EXPECT_EQ(interlocutor.antes, 0);
}

TEST_F(NucleoTest, TheZReportAsksFirstAndADeclineMakesNoRecord) {
    interlocutor.si = false;
    // A declined question yields no record at all, not a failure record.
    EXPECT_FALSE(correr("FiscalVE_ReduccionZ(+)"));
    EXPECT_TRUE(g->llamadas.empty());
    interlocutor.si = true;
    const auto r = correr("FiscalVE_ReduccionZ(+)");
    ASSERT_TRUE(r);
    EXPECT_EQ(interlocutor.preguntas, 2);
    // The fixture clock, 2024-03-03 09:05:07 in Spanish (Venezuela), gives "3/3/24" and "9:05:07
    // A. M." with a no-break space, passed as CP1252.
    EXPECT_EQ(r->argumentos, (std::vector{t("3/3/24"), t(cp1252::fromUtf8("9:05:07 A.\u00a0M."))}));
    // Both slots held their untouched clock defaults.
    EXPECT_EQ(r->ranuras, (std::vector<RanuraUsada>{{QStringLiteral("3/3/24"), true},
                                                    {QStringLiteral("9:05:07 A.\u00a0M."), true}}));
}

TEST_F(NucleoTest, ASerialReadingKeepsTheReturnFileItRead) {
    const std::string ruta = rutaRetorno().toStdString();
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    // The return file is written where the serial reading looks for it, with CP1252 bytes and CR
    // LF, which must come back unchanged.
    std::ofstream(ruta, std::ios::binary) << "L\xcdNEA 1\r\nL\xcdNEA 2";
    auto r = correr("FiscalVE_LecturaXSerial(-)");
    EXPECT_EQ(r->lectura, RegistroLlamada::Lectura::Leido);
    EXPECT_EQ(r->archivoRetorno, "L\xcdNEA 1\r\nL\xcdNEA 2");
    std::remove(ruta.c_str());
    // With the file removed, the record says no file was found and holds no content.
    r = correr("FiscalVE_LecturaXSerial(-)");
    EXPECT_EQ(r->lectura, RegistroLlamada::Lectura::SinArchivo);
    EXPECT_FALSE(r->archivoRetorno);
}

TEST_F(NucleoTest, AThrowingCallIsARecordOfItsFailure) {
    // The exception is thrown from inside the library call, in the middle of the cycle.
    g->guiones["FiscalVE_LecturaX"].durante = [] { throw std::runtime_error("la línea se cortó"); };
    const auto r = correr("FiscalVE_LecturaX(-)");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fallo, RegistroLlamada::Fallo::Excepcion);
    EXPECT_EQ(r->error, "Error interno de la consola: la línea se cortó");
    // Equal counts show that the after-call hook still runs when the call throws.
    EXPECT_EQ(interlocutor.antes, interlocutor.despues);
}
