// One press of Ejecutar: the bytes that reach the library, the conversion
// error, the message path and what the queries show.
#include "common/cp1252.h"
#include "console/core/call/return_messages.h"
#include "console/ui/colores.h"
#include "tests/console/console_fixture.h"

using TipoGrabado = ArgumentoGrabado::Tipo;

TEST_F(ConsolaTest, StartUpAsksTheVersionThenSwitchesOnTheExtendedStatus) {
    // The fixture's window has already made its two start-up calls; reiniciar clears them, so the
    // second window's start-up can be checked on its own.
    ASSERT_EQ(g->llamadas.size(), 2u);  // the fixture's own window
    g->reiniciar();
    // The scripted version ends in a zero byte, and the panel shows only the text before it.
    g->guiones["FiscalVE_VersionDll"].buffers = {std::string("01.00.03\0", 9)};
    TfrmPrincipal otra(api);
    ASSERT_EQ(g->llamadas.size(), 2u);
    EXPECT_EQ(g->llamadas[0].funcion, "FiscalVE_VersionDll");
    EXPECT_EQ(g->llamadas[0].argumentos, std::vector{buffer(8)});  // a text of 9 blanks
    EXPECT_EQ(g->llamadas[1].funcion, "FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD");
    EXPECT_EQ(g->llamadas[1].argumentos, std::vector{texto("1")});
    EXPECT_EQ(otra.stsBarPanel[0]->text(), "FiscalVE32.dll");
    EXPECT_EQ(otra.stsBarPanel[0]->toolTip().toStdString(), api->dll);  // the DLL's path through the bridge
    EXPECT_EQ(otra.stsBarPanel[1]->text(), "Versión: 01.00.03");
    // A version that fills all nine characters shows whole; failures show no box.
    g->guiones["FiscalVE_VersionDll"] = {{-6}, {"123456789"}, {}};
    // Both start-up calls are scripted to fail here, yet the version text still shows and no box
    // is raised.
    g->guiones["FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD"].retornos = {0};
    TfrmPrincipal tercera(api);
    EXPECT_EQ(tercera.stsBarPanel[1]->text(), "Versión: 123456789");
    EXPECT_TRUE(cajas.empty());
}

TEST_F(ConsolaTest, ArgumentsReachTheLibraryAsExactBytes) {
    clicYEjecutar("FiscalVE_CrearTotalizadorSinIcms(+)");  // integer "01" and a text with an accent
    clic("FiscalVE_ProgramaFormaPagoMFD(+)");
    txt(2)->clear();  // an empty text goes as a null pointer
    ejecutar();
    clic("FiscalVE_ProgramaAlicuota(+)");
    txt(2)->setText(" 12");  // leading blanks convert
    ejecutar();
    clicYEjecutar("FiscalVE_CrearInformeGerencialMFD(+)");  // "02" stays text
    const auto c = comandos();
    // Six commands: the fixture window's two start-up calls, then the four made here, at indexes 2
    // to 5.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[2].funcion, "FiscalVE_CrearTotalizadorSinIcms");
    EXPECT_EQ(c[2].argumentos, (std::vector{entero(1), texto("Factura Tel\xE9"
                                                             "fono")}));
    EXPECT_EQ(c[3].argumentos, (std::vector{texto("Tarjeta"), nulo()}));
    // ProgramaAlicuota's first slot stays text with its "12,00" default, while " 12" with a
    // leading blank becomes the integer 12.
    EXPECT_EQ(c[4].argumentos, (std::vector{texto("12,00"), entero(12)}));
    EXPECT_EQ(c[5].argumentos, (std::vector{texto("02"), texto("Resumen de Ventas")}));
    // Each success is followed by the status call with the four addresses.
    EXPECT_EQ(g->de("FiscalVE_RetornoImpresoraMFD").size(), 4u);
    EXPECT_EQ(g->llamadas.back().argumentos, std::vector(4, estado()));
    EXPECT_TRUE(memoRetorno().isEmpty());
    EXPECT_EQ(lineaEstado(), " Última función seleccionada: FiscalVE_CrearInformeGerencialMFD(+)");
}

TEST_F(ConsolaTest, TheFiveBytesThatWindows1252LeavesUndefinedReachTheLibraryAsThemselves) {
    clic("FiscalVE_ModificaDescripcion(+)");
    // The five bytes are converted to UTF-8 for the edit field and back again; each must come out
    // as the same byte.
    txt(1)->setText(QString::fromStdString(cp1252::toUtf8("\x81\x8D\x8F\x90\x9D \x80")));
    ejecutar();
    const auto llamadas = g->de("FiscalVE_ModificaDescripcion");
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].argumentos, std::vector{texto("\x81\x8D\x8F\x90\x9D \x80")});
}

TEST_F(ConsolaTest, ConversionErrorEndsTheClickBeforeAnyCall) {
    // A first query leaves "COMANDO INVÁLIDO" in ST3. The later checks then show that a refused
    // click clears the memos but keeps iRetorno, the status line and the call record as they were.
    guion("FiscalVE_GranTotal").buffers = {std::string("5\0", 2)};
    g->estado = {6, 0, 0, 1};
    clicYEjecutar("FiscalVE_GranTotal(-)");
    ASSERT_EQ(memoST3(), "COMANDO INVÁLIDO");
    const QString lineaAntes = lineaEstado();
    const auto llamadasAntes = g->llamadas.size();
    w->valores.iRetorno = 77;

    const struct {
        const char* texto;
        const char* mensaje;
    } casos[] = {{"abc", "'abc' is not a valid integer value."},
                 {"12 ", "'12 ' is not a valid integer value."},
                 {"", "'' is not a valid integer value."},
                 {"2,5", "'2,5' is not a valid integer value."}};
    for (const auto& caso : casos) {
        clic("FiscalVE_ProgramaAlicuota(+)");
        txt(2)->setText(QString::fromUtf8(caso.texto));
        txt(2)->setFocus();  // the click moves it to the button; the error leaves it there
        cajas.clear();
        ejecutar();
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_EQ(cajas[0].titulo, "consola-fiscal");
        EXPECT_EQ(cajas[0].icono, Icono::Error);
        EXPECT_FALSE(cajas[0].siNo);
        EXPECT_EQ(cajas[0].texto, QString::fromUtf8(caso.mensaje));
    }
    EXPECT_EQ(g->llamadas.size(), llamadasAntes);
    EXPECT_EQ(w->valores.iRetorno, 77);
    EXPECT_EQ(lineaEstado(), lineaAntes);
    // The focus stays on the slot; the tree does not take it.
    EXPECT_FALSE(w->treeView->hasFocus());
    EXPECT_TRUE(memoST3().isEmpty());
    EXPECT_TRUE(memoRetorno().isEmpty());
}

// A first success with status {6, 129, 0, 7} lights ACK green. A following -6 raises the warning
// box, turns ACK and NACK back to white, keeps the bit labels from the earlier status, and adds no
// status call.
TEST_F(ConsolaTest, FailureAfterSuccessLeavesTheBitsAndClearsTheIndicator) {
    g->estado = {6, 129, 0, 7};
    clicYEjecutar("FiscalVE_AnulaCupon(-)");
    auto* ack = control<QLabel>("lblACK");
    auto* nack = control<QLabel>("lblNACK");
    EXPECT_EQ(colorFondo(ack), clGreen);
    guion("FiscalVE_AnulaCupon").retornos = {-6};
    ejecutar();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].titulo, "Atención");
    EXPECT_EQ(cajas[0].icono, Icono::Advertencia);
    EXPECT_EQ(cajas[0].texto, "La impresora fiscal está colgada o desconectada.  Verifícalo por favor.");
    EXPECT_EQ(w->valores.sMensaje, cajas[0].texto);
    EXPECT_EQ(w->valores.iRetorno, -6);
    for (QLabel* l : {ack, nack}) {
        EXPECT_EQ(colorFondo(l), clWhite);
        EXPECT_EQ(colorFuente(l), clWindowText());
    }
    EXPECT_TRUE(memoST3().isEmpty());
    EXPECT_TRUE(control<QLabel>("lblSt1Bit7")->isEnabled());
    EXPECT_TRUE(control<QLabel>("lblSt1Bit0")->isEnabled());
    EXPECT_EQ(colorFuente(control<QLabel>("lblSt1Bit7")), clRed);
    EXPECT_EQ(g->de("FiscalVE_RetornoImpresoraMFD").size(), 1u);  // none after the failure
}

TEST_F(ConsolaTest, EveryReturnCodeIsWordedInTheWarningBox) {
    clic("FiscalVE_LecturaX(-)");
    // Every code from -32 to 4 except 1 raises a box whose text is MensajeRetorno of that code.
    for (int codigo = -32; codigo <= 4; ++codigo) {
        if (codigo == 1) continue;
        guion("FiscalVE_LecturaX").retornos = {codigo};
        cajas.clear();
        ejecutar();
        ASSERT_EQ(cajas.size(), 1u) << codigo;
        EXPECT_EQ(cajas[0].titulo, "Atención");
        EXPECT_EQ(cajas[0].texto, MensajeRetorno(codigo)) << codigo;
    }
    // -27 raises a box with empty text, while -28 has its own fixed wording.
    guion("FiscalVE_LecturaX").retornos = {-27};
    cajas.clear();
    ejecutar();
    EXPECT_EQ(cajas.at(0).texto, "");
    guion("FiscalVE_LecturaX").retornos = {-28};
    cajas.clear();
    ejecutar();
    EXPECT_EQ(cajas.at(0).texto, "No hay informaciones para serem impresas. Verifícalo por favor.");
}

// The answer is shown up to its first zero byte. Without a zero it is shown whole, including the
// blanks the buffer already held: "12345" becomes 19 characters.
TEST_F(ConsolaTest, QueryShowsItsAnswerUpToTheZeroOrWhole) {
    const struct {
        std::string escrito;
        const char* mostrado;
    } casos[] = {
        {std::string("000000000012345\0", 16), "000000000012345"},
        {"1234567890123456789", "1234567890123456789"},  // 19 bytes, no zero: whole
        {"12345", "12345              "},                // no zero: the blanks left stay
        {std::string("Tel\xE9\0", 5), "Telé"},
    };
    for (const auto& caso : casos) {
        guion("FiscalVE_GranTotal").buffers = {caso.escrito};
        clicYEjecutar("FiscalVE_GranTotal(-)");
        EXPECT_EQ(memoRetorno(), QString::fromUtf8(caso.mostrado));
    }
    EXPECT_EQ(g->de("FiscalVE_GranTotal").back().argumentos, std::vector{buffer(18)});
    // A failing query shows nothing and keeps its own code.
    guion("FiscalVE_GranTotal") = {{-1}, {"999"}, {}};
    ejecutar();
    EXPECT_TRUE(memoRetorno().isEmpty());
    EXPECT_EQ(w->valores.iRetorno, -1);
}

TEST_F(ConsolaTest, JoinedQueriesPutOneBlankBetweenTheirAnswers) {
    guion("FiscalVE_FechaHoraImpresora").buffers = {std::string("030324\0", 7), std::string("090507\0", 7)};
    clicYEjecutar("FiscalVE_FechaHoraImpresora(-)");
    EXPECT_EQ(memoRetorno(), "030324 090507");
    guion("FiscalVE_FechaHoraReduccion").buffers = {"0303245", "0905076"};
    clicYEjecutar("FiscalVE_FechaHoraReduccion(-)");
    EXPECT_EQ(memoRetorno(), "0303245 0905076");
    EXPECT_EQ(g->de("FiscalVE_FechaHoraReduccion")[0].argumentos, (std::vector{buffer(6), buffer(6)}));
    clicYEjecutar("FiscalVE_MarcaModeloTipoImpresoraMFD(-)");
    // The three blank answers of 16, 21 and 8 characters plus two separating blanks make 47. Each
    // buffer is one longer than its recorded width, as with the nine blanks of buffer(8).
    EXPECT_EQ(memoRetorno().size(), 47);
    EXPECT_EQ(g->de("FiscalVE_MarcaModeloTipoImpresoraMFD")[0].argumentos,
              (std::vector{buffer(15), buffer(20), buffer(7)}));
    guion("FiscalVE_MarcaModeloTipoImpresoraMFD").buffers = {std::string("ACME\0", 5), std::string("IF-40 TH\0", 9),
                                                             std::string("ECF-IF\0", 7)};
    ejecutar();
    EXPECT_EQ(memoRetorno(), "ACME IF-40 TH ECF-IF");
}

// The state query's own four values are painted: iACK becomes 21 and NACK turns red, with no
// separate status call. A later return of 0 raises a box and clears NACK and ST3.
TEST_F(ConsolaTest, StateQueryPaintsItsOwnValuesWithoutStatusCall) {
    w->valores.iACK = 9;
    guion("FiscalVE_VerificaEstadoImpresoraMFD").estado = std::array<int32_t, 4>{21, 4, 1, 1};
    clicYEjecutar("FiscalVE_VerificaEstadoImpresoraMFD(-)");
    EXPECT_TRUE(g->de("FiscalVE_RetornoImpresoraMFD").empty());
    EXPECT_EQ(g->de("FiscalVE_VerificaEstadoImpresoraMFD")[0].argumentos, std::vector(4, estado()));
    EXPECT_EQ(w->valores.iACK, 21);
    EXPECT_EQ(colorFondo(control<QLabel>("lblNACK")), clRed);
    EXPECT_TRUE(control<QLabel>("lblSt1Bit2")->isEnabled());
    EXPECT_TRUE(control<QLabel>("lblSt2Bit0")->isEnabled());
    EXPECT_EQ(memoST3(), "COMANDO INVÁLIDO");
    EXPECT_TRUE(memoRetorno().isEmpty());
    guion("FiscalVE_VerificaEstadoImpresoraMFD").retornos = {0};
    ejecutar();
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(colorFondo(control<QLabel>("lblNACK")), clWhite);
    EXPECT_TRUE(memoST3().isEmpty());
}

TEST_F(ConsolaTest, EnterInASlotRunsEjecutar) {
    clic("FiscalVE_ActivaDesactivaVentaUnaLineaMFD(+)");
    txt(1)->setText("1");
    txt(1)->setFocus();
    // Return in a slot runs Ejecutar with the slot's text, and the focus goes back to the tree.
    QTest::keyClick(txt(1), Qt::Key_Return);
    const auto llamadas = g->de("FiscalVE_ActivaDesactivaVentaUnaLineaMFD");
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].argumentos, std::vector{entero(1)});
    EXPECT_TRUE(w->treeView->hasFocus());
}

TEST_F(ConsolaTest, AnyExceptionOfAHandlerIsShownAndTheConsoleGoesOn) {
    // A std::exception's what() text goes into the error box. Any other thrown value gets the
    // plain message, and the console still runs the next entry.
    ejecutarManejador(w.get(), [] { throw std::logic_error("argument kinds do not match"); });
    ejecutarManejador(w.get(), [] { throw 42; });
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[0].icono, Icono::Error);
    EXPECT_EQ(cajas[0].titulo, "consola-fiscal");
    EXPECT_EQ(cajas[0].texto, "Error interno de la consola: argument kinds do not match.");
    EXPECT_EQ(cajas[1].texto, "Error interno de la consola.");
    clicYEjecutar("FiscalVE_LecturaX(-)");
    EXPECT_EQ(g->de("FiscalVE_LecturaX").size(), 1u);
}
