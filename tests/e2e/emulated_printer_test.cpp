// The windows of "Ver" on the emulated printer itself: its paper switched
// off refuses a sale with its reason, switched on prints it into the paper
// window; the reload's answers; a fresh printer after the old one is moved
// aside, its memory intact in the backup.
#include <sqlite3.h>

#include <QAbstractButton>
#include <QLabel>

#include "console/core/call/status_texts.h"
#include "console/core/printer/emulator_settings.h"
#include "console/core/session/call_history.h"
#include "console/ui/emulator_window.h"
#include "console/ui/paper_window.h"
#include "tests/common/temp_dir.h"
#include "tests/e2e/e2e_fixture.h"

class VerEmulador : public ConsolaEmulador {
  protected:
    VentanaPapel* papel() {
        w->accionPapel->trigger();
        return w->findChild<VentanaPapel*>("frmPapel");
    }
    VentanaImpresoraEmulada* impresoraEmulada() {
        w->accionImpresora->trigger();
        return w->findChild<VentanaImpresoraEmulada*>("frmImpresoraEmulada");
    }
    void vender() {
        aceptado("FiscalVE_AbreComprobanteDeVentaEx(+)");
        aceptado("FiscalVE_VendeArticulo(+)");
        aceptado("FiscalVE_IniciaCierreCupon(+)");
        aceptado("FiscalVE_EfectuaFormaPago(+)");
        aceptado("FiscalVE_FinalizarCierreCupon(+)");
    }
    bool enPapel(VentanaPapel* p, const QString& linea) { return p->vista->lineasVisibles().contains(linea); }
};

TEST_F(VerEmulador, ElEmuladorSeReconocePorSuVersion) {
    EXPECT_EQ(w->versionLibreria, QString::fromLatin1(kVersionEmulador));
    EXPECT_EQ(situacionEmulador(w->versionLibreria), SituacionEmulador::Emulador);
}

TEST_F(VerEmulador, SinPapelRechazaLaVentaYConPapelSeImprime) {
    VentanaPapel* p = papel();
    VentanaImpresoraEmulada* e = impresoraEmulada();
    ASSERT_TRUE(p && e);
    EXPECT_FALSE(p->lblSituacion->isVisible());
    EXPECT_TRUE(p->lblEstado->text().contains(QStringLiteral("aún no ha impreso")));

    QTest::mouseClick(e->boton("Papel", "agotado"), Qt::LeftButton);
    EXPECT_EQ(leerClaveEmulador("Papel").valor, "agotado");
    EXPECT_TRUE(e->lblRecarga->text().contains(QStringLiteral("respondió 1"))) << e->lblRecarga->text().toStdString();
    clic("FiscalVE_VendeArticulo(+)");
    ejecutar();
    EXPECT_TRUE(nack());
    EXPECT_EQ(memoST3(), *textoSt3(11));
    EXPECT_EQ(memoST3(), "IMPRESORA SIN PAPEL");
    // Nothing printed: the paper is not there yet, or empty.
    EXPECT_FALSE(std::filesystem::exists(impresora / "Papel.txt") &&
                 std::filesystem::file_size(impresora / "Papel.txt") > 0);

    QTest::mouseClick(e->boton("Papel", ""), Qt::LeftButton);
    aceptado("FiscalVE_VendeArticulo(+)");
    QTRY_VERIFY2(enPapel(p, QStringLiteral("001 123 Producto de Prueba")),
                 qPrintable(p->vista->lineasVisibles().join(u'|')));
    EXPECT_TRUE(p->vista->filasVisibles().front().corte);
    EXPECT_EQ(p->vista->filasVisibles().front().texto, QStringLiteral("✂ FACTURA · COO 000001"));

    // The printer switched off answers -6 to the reload itself; back on, 1.
    QTest::mouseClick(e->boton("Apagada", "1"), Qt::LeftButton);
    EXPECT_TRUE(e->lblRecarga->text().contains(QStringLiteral("respondió -6"))) << e->lblRecarga->text().toStdString();
    QTest::mouseClick(e->boton("Apagada", "0"), Qt::LeftButton);
    EXPECT_TRUE(e->lblRecarga->text().contains(QStringLiteral("respondió 1"))) << e->lblRecarga->text().toStdString();
    EXPECT_TRUE(cajas.empty());
}

TEST_F(VerEmulador, NuevaImpresoraEmpiezaDeCeroYGuardaLaAnterior) {
    vender();
    aceptado("FiscalVE_NumeroCupon(-)");
    EXPECT_EQ(memoRetorno().trimmed(), "000001");
    VentanaPapel* p = papel();
    VentanaImpresoraEmulada* e = impresoraEmulada();
    ASSERT_TRUE(p && e);
    EXPECT_TRUE(e->campoIdentidad("NumeroSerie")->isReadOnly());

    const std::size_t antes = w->historial.cuantos();
    QTest::mouseClick(e->btnNuevaImpresora, Qt::LeftButton);  // answered Yes
    ASSERT_EQ(w->historial.cuantos(), antes + 1);
    EXPECT_EQ(w->historial.registro(antes).origen, OrigenLlamada::Recarga);
    EXPECT_EQ(w->historial.registro(antes).retorno, 1);
    std::vector<std::filesystem::path> respaldos;
    for (const auto& d : std::filesystem::directory_iterator(impresora))
        if (d.is_directory()) respaldos.push_back(d.path());
    ASSERT_EQ(respaldos.size(), 1u);
    for (const char* n : {"FISCALVE32.db", "Papel.txt", "FISCALVE32.log", "Status.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(respaldos[0] / n)) << n;
        EXPECT_FALSE(std::filesystem::exists(impresora / n) && std::string_view(n) != "FISCALVE32.log") << n;
    }
    // The new printer's log starts with the reload.
    EXPECT_EQ(leerArchivo((impresora / "FISCALVE32.log").string()).value_or("").find("FiscalVE_Vende"),
              std::string::npos);
    QTRY_VERIFY2(p->lblEstado->text().contains(QStringLiteral("ya no está")), qPrintable(p->lblEstado->text()));
    EXPECT_FALSE(e->campoIdentidad("NumeroSerie")->isReadOnly());

    // The old printer's memory, whole in the backup.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((respaldos[0] / "FISCALVE32.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM documento WHERE tipo = 'factura'", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_close(db);

    // The next call makes a new printer: no document yet, then its first.
    aceptado("FiscalVE_NumeroCupon(-)");
    EXPECT_EQ(memoRetorno().trimmed(), "000000");
    vender();
    QTRY_VERIFY(!p->vista->filasVisibles().empty() && p->vista->filasVisibles().front().corte);
    EXPECT_EQ(p->vista->filasVisibles().front().texto, QStringLiteral("✂ FACTURA · COO 000001"));
}

// The emulated printer cannot record its calls (Sesion= names a directory):
// the call goes through as ever, and the history shows a line saying so, once,
// right after the call; the main window shows nothing of it.
TEST_F(VerEmulador, UnaGrabacionQueFallaSeVeEnElHistorial) {
    std::filesystem::create_directories(impresora / "no-es-archivo");
    std::ofstream(raiz / "fiscalve32" / "FISCALVE32.ini", std::ios::app)
        << "[Emulador]\nSesion=" << (impresora / "no-es-archivo").string() << "\n";
    const std::size_t antes = w->historial.cuantos();
    aceptado("FiscalVE_LecturaX(-)");
    aceptado("FiscalVE_LecturaX(-)");
    EXPECT_TRUE(cajas.empty());
    QStringList avisos;
    for (std::size_t i = antes; i < w->historial.cuantos(); ++i) {
        const int fila = static_cast<int>(i);
        if (w->historial.data(w->historial.index(fila, 2), Qt::DisplayRole).toString() == "Aviso de la librería")
            avisos << w->historial.data(w->historial.index(fila, 4), Qt::DisplayRole).toString();
    }
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos[0].contains("FiscalVE_LecturaX no quedó grabada en la sesión")) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains("no-es-archivo no es un archivo regular")) << avisos[0].toStdString();
    EXPECT_EQ(w->historial.data(w->historial.index(static_cast<int>(antes) + 1, 2), Qt::DisplayRole).toString(),
              "Aviso de la librería");
}
