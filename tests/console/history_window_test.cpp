// "Historial de llamadas": the calls of the session in order with their raw
// numbers, the detail of one, copied rows, a saved session, Limpiar.
#include "console/ui/history_window.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <thread>

#include "console/ui/config_dialog.h"
#include "console/ui/window_places.h"
#include "tests/console/console_fixture.h"

// Adds two helpers to the console fixture: one opens the history window the way the operator does,
// and one reads a table cell as the operator sees it.
class HistorialTest : public ConsolaTest {
  protected:
    // Opens the window through its action, not by building it, so the "&Ver" menu, the object name
    // frmHistorial and the window's title and top-level state are all checked each time a test
    // starts.
    VentanaHistorial* abrirHistorial() {
        auto* ver = control<QMenu>("menuVer");
        EXPECT_EQ(ver->title(), "&Ver");
        w->accionHistorial->trigger();
        auto* h = w->findChild<VentanaHistorial*>("frmHistorial");
        EXPECT_NE(h, nullptr);
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->windowTitle(), "Historial de llamadas");
        EXPECT_TRUE(h->isWindow());
        return h;
    }
    // Goes through the model rather than the view, so hidden or scrolled rows still read; an index
    // outside the model gives an invalid QVariant and so an empty string.
    QString celda(VentanaHistorial* h, int fila, int columna) {
        return h->tabla->model()->index(fila, columna).data().toString();
    }
};

TEST_F(HistorialTest, CallsAppearInOrderWithTheirNumbersAndWords) {
    // The window is opened only after start-up, yet it already holds the start-up calls: the
    // history is kept apart from the window and shown whole when it opens.
    VentanaHistorial* h = abrirHistorial();
    // The two calls of the start come first.
    ASSERT_EQ(h->tabla->model()->rowCount(), 2);
    EXPECT_EQ(celda(h, 0, 2), "FiscalVE_VersionDll");
    EXPECT_EQ(celda(h, 1, 2), "FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD");

    // The first value shows as the ACK column ("6") and 0x40 as ST1 in decimal ("64"); 0x40 is
    // 1<<6, which is why the detail at row 2 explains ST1 bit 6.
    g->estado = {6, 0x40, 0, 0};
    clicYEjecutar("FiscalVE_LecturaX(-)");
    // A scripted -2 gives the row its return and the matching message; the status columns stay
    // empty because no status was read after the failed call.
    guion("FiscalVE_AnulaCupon").retornos = {-2};
    clicYEjecutar("FiscalVE_AnulaCupon(-)");
    // "dos" in an integer slot is refused before any call is made, yet the attempt still gets a
    // row: empty return, and the conversion error as its message.
    clic("FiscalVE_VendeArticulo(+)");
    txt(6)->setText("dos");
    ejecutar();

    // Two start-up rows plus the three attempts above make five; row index 2 is call number 3, so
    // the first column is 1-based.
    ASSERT_EQ(h->tabla->model()->rowCount(), 5);
    EXPECT_EQ(celda(h, 2, 0), "3");
    EXPECT_EQ(celda(h, 2, 2), "FiscalVE_LecturaX(-)");
    EXPECT_EQ(celda(h, 2, 3), "1");
    EXPECT_EQ(celda(h, 2, 5), "6");
    EXPECT_EQ(celda(h, 2, 6), "64");
    EXPECT_EQ(celda(h, 3, 3), "-2");
    EXPECT_EQ(celda(h, 3, 4), "Se informó un parámetro no válido. Verifícalo por favor.");
    EXPECT_EQ(celda(h, 3, 5), "");  // not read
    EXPECT_EQ(celda(h, 4, 3), "");  // no call made
    EXPECT_EQ(celda(h, 4, 4), "'dos' is not a valid integer value");

    // Selecting a row is enough to fill the detail pane; no click or Enter is needed.
    h->tabla->selectRow(2);
    EXPECT_TRUE(h->detalle->toPlainText().contains("Función: FiscalVE_LecturaX"))
        << h->detalle->toPlainText().toStdString();
    EXPECT_TRUE(h->detalle->toPlainText().contains("ST1 bit 6: La impresora fiscal tiene poco papel en el rollo."));
}

TEST_F(HistorialTest, CopyPutsTheSelectedRowsOnTheClipboard) {
    VentanaHistorial* h = abrirHistorial();
    clicYEjecutar("FiscalVE_LecturaX(-)");
    // After the two start-up calls the reading is row index 2, and only that row is selected.
    h->tabla->selectRow(2);
    QTest::mouseClick(h->btnCopiar, Qt::LeftButton);
    // Three pieces: the header, the one selected row, and the empty piece that split keeps after
    // the final newline.
    const QStringList lineas = QApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_TRUE(lineas[0].startsWith("Nº\tHora\tEntrada\tRetorno\tMensaje\tACK\tST1\tST2\tST3"))
        << lineas[0].toStdString();
    const QStringList celdas = lineas[1].split(u'\t');
    // The header is checked only by its first nine names, and a row holds 11 cells, so columns
    // beyond ST3 exist and are copied too.
    ASSERT_EQ(celdas.size(), 11);
    EXPECT_EQ(celdas[0], "3");
    EXPECT_EQ(celdas[2], "FiscalVE_LecturaX(-)");
    EXPECT_EQ(celdas[3], "1");
    EXPECT_EQ(celdas[5], "6");
}

TEST_F(HistorialTest, SavedSessionIsValidJsonLinesAndLimpiarStartsAnew) {
    VentanaHistorial* h = abrirHistorial();
    QTemporaryDir dir;
    const QString ruta = dir.filePath("sesion.jsonl");
    // Replacing the path prompt keeps any file dialog from opening; every save in this test goes
    // where the lambda says.
    h->pedirRuta = [&](QWidget*) { return ruta; };
    // Two start-up records plus this call make the three records checked below.
    clic("FiscalVE_ModificaDescripcion(+)");
    txt(1)->setText(QStringLiteral("Café ñ"));
    ejecutar();
    QTest::mouseClick(h->btnGuardar, Qt::LeftButton);

    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    // Each record ends in '\n', so the split leaves an empty fourth piece and no partial line.
    ASSERT_EQ(lineas.size(), 4);  // three records and the end
    EXPECT_TRUE(lineas[3].isEmpty());
    for (int i = 0; i < 3; ++i) {
        QJsonParseError e{};
        const QJsonDocument doc = QJsonDocument::fromJson(lineas[i], &e);
        ASSERT_EQ(e.error, QJsonParseError::NoError) << lineas[i].toStdString();
        EXPECT_EQ(doc.object().value("v").toInt(), 1);
    }
    // Twelve hex digits for the six characters of "Café ñ": one byte each, so é and ñ are not kept
    // as multibyte UTF-8.
    EXPECT_TRUE(lineas[2].contains("\"hex\":\"436166e920f1\"")) << lineas[2].toStdString();

    // After Limpiar and one new call, the same file ends up with a single line: a save replaces
    // the file rather than appending to it.
    QTest::mouseClick(h->btnLimpiar, Qt::LeftButton);
    EXPECT_EQ(h->tabla->model()->rowCount(), 0);
    clicYEjecutar("FiscalVE_LecturaX(-)");
    QTest::mouseClick(h->btnGuardar, Qt::LeftButton);
    // Closed and reopened so the read starts from the beginning of the rewritten content.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 1);

    // A file that cannot be written is said in a box.
    h->pedirRuta = [&](QWidget*) { return dir.filePath("no/hay/tal/sesion.jsonl"); };
    // A path under folders that do not exist cannot be opened for writing; the failure is reported
    // in exactly one box.
    cajas.clear();
    QTest::mouseClick(h->btnGuardar, Qt::LeftButton);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_TRUE(cajas[0].texto.startsWith("No se pudo escribir")) << cajas[0].texto.toStdString();
}

// "Limpiar" cannot be undone: it asks first, No the default, and a No keeps
// every call.
TEST_F(HistorialTest, LimpiarAsksFirstAndNoKeepsEveryCall) {
    VentanaHistorial* h = abrirHistorial();
    clicYEjecutar("FiscalVE_LecturaX(-)");
    const int filas = h->tabla->model()->rowCount();
    // Two start-up calls plus the reading give 3, the number the question must quote.
    ASSERT_EQ(filas, 3);  // the start-up calls and the reading
    cajas.clear();
    // The queued answer is consumed by the box that Limpiar raises; No must leave the rows
    // untouched.
    respuestas = {Respuesta::No};
    QTest::mouseClick(h->btnLimpiar, Qt::LeftButton);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_TRUE(cajas[0].siNo);
    EXPECT_TRUE(cajas[0].noPorDefecto);
    EXPECT_EQ(cajas[0].icono, Icono::Pregunta);
    EXPECT_TRUE(cajas[0].texto.contains("las 3 llamadas")) << cajas[0].texto.toStdString();
    EXPECT_EQ(h->tabla->model()->rowCount(), filas);

    respuestas = {Respuesta::Si};
    QTest::mouseClick(h->btnLimpiar, Qt::LeftButton);
    EXPECT_EQ(h->tabla->model()->rowCount(), 0);
    // Nothing left to lose: nothing asked.
    cajas.clear();
    // With zero rows Limpiar raises no box at all.
    QTest::mouseClick(h->btnLimpiar, Qt::LeftButton);
    EXPECT_TRUE(cajas.empty());
}

// The save says in the window where the session went and how many records
// it holds; the next save starts in that folder, the first in the user's
// documents.
TEST_F(HistorialTest, TheSaveSaysWhereAndHowManyAndTheNextStartsThere) {
    // Removing the "historial" group forgets the last save folder, so carpetaSesiones falls back
    // to Documents when that is an existing directory, otherwise to the home folder.
    QSettings(archivoLugares(), QSettings::IniFormat).remove(QStringLiteral("historial"));
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(carpetaSesiones(), QFileInfo(documentos).isDir() ? documentos : QDir::homePath());

    VentanaHistorial* h = abrirHistorial();
    QTemporaryDir dir;
    const QString ruta = dir.filePath("dia.jsonl");
    h->pedirRuta = [&](QWidget*) { return ruta; };
    QTest::mouseClick(h->btnGuardar, Qt::LeftButton);
    // Two records here are the two start-up calls; the folder of a successful save becomes the
    // next starting folder.
    EXPECT_EQ(h->lblGuardado->text(), "Sesión guardada en " + ruta + ": 2 registros.");
    EXPECT_EQ(carpetaSesiones(), dir.path());

    QTest::mouseClick(h->btnLimpiar, Qt::LeftButton);
    // Limpiar also clears the saved-to line, and the count after it uses the singular "registro".
    EXPECT_TRUE(h->lblGuardado->text().isEmpty());
    clicYEjecutar("FiscalVE_LecturaX(-)");
    QTest::mouseClick(h->btnGuardar, Qt::LeftButton);
    EXPECT_EQ(h->lblGuardado->text(), "Sesión guardada en " + ruta + ": 1 registro.");

    h->pedirRuta = [&](QWidget*) { return dir.filePath("no/hay/tal/sesion.jsonl"); };
    QTest::mouseClick(h->btnGuardar, Qt::LeftButton);
    // A failed save replaces the line with a notice and leaves the remembered folder as it was.
    EXPECT_EQ(h->lblGuardado->text(), "La sesión no se guardó.");
    EXPECT_EQ(carpetaSesiones(), dir.path());
    // Removed again so other tests start from the fallback folder.
    QSettings(archivoLugares(), QSettings::IniFormat).remove(QStringLiteral("historial"));
}

TEST_F(HistorialTest, TheDialogsWritesAndItsReloadAreRecords) {
    auto* dialogo = w->frmArquivoIni;
    dialogo->preparar();
    dialogo->txtPuerta->setText("COM2");
    dialogo->txtPath->setText("/tmp");
    dialogo->txtPais->setText("Venezuela");
    dialogo->rbLogSim->setChecked(true);
    dialogo->rbEmuladorNao->setChecked(true);
    const std::size_t antes = w->historial.cuantos();
    // One save gives six records: the configuration changes first (the first is Puerta, the fifth
    // EmulMFD with "0" for the No button), then one reload call that returned 1 and reached the
    // library once.
    dialogo->btnSalvarAquivoClick();
    ASSERT_EQ(w->historial.cuantos(), antes + 6);
    const RegistroLlamada puerta = w->historial.registro(antes);
    EXPECT_EQ(puerta.origen, OrigenLlamada::Configuracion);
    EXPECT_EQ(puerta.cambio, (CambioConfiguracion{"Sistema", "Puerta", "COM2"}));
    EXPECT_EQ(w->historial.registro(antes + 4).cambio, (CambioConfiguracion{"Sistema", "EmulMFD", "0"}));
    const RegistroLlamada recarga = w->historial.registro(antes + 5);
    EXPECT_EQ(recarga.origen, OrigenLlamada::Recarga);
    EXPECT_EQ(recarga.funcion, "FiscalVE_ReloadINIFile");
    EXPECT_EQ(recarga.retorno, 1);
    EXPECT_EQ(g->de("FiscalVE_ReloadINIFile").size(), 1u);
}

// A FIFO where the windows' places are kept would block the window thread in
// its open for good: it is never opened, and the window opens and closes as
// ever. A writer waits on the FIFO so that, were it opened, the test would
// see it (inotify) instead of hanging.
TEST_F(HistorialTest, AFifoInPlaceOfThePlacesFileIsNeverOpened) {
    const QByteArray ruta = QFile::encodeName(archivoLugares());
    QDir().mkpath(QFileInfo(archivoLugares()).path());
    QFile::remove(archivoLugares());
    // The FIFO takes the place of the places file, so any open of it for reading would block until
    // a writer came.
    ASSERT_EQ(::mkfifo(ruta.constData(), 0600), 0);
    // Non-blocking, so the read at the end returns -1 at once when no open event was queued,
    // instead of waiting.
    const int vigia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(vigia, 0);
    ASSERT_GE(::inotify_add_watch(vigia, ruta.constData(), IN_OPEN), 0);
    // An open for writing blocks until some reader opens the FIFO; this thread is what would
    // release a window stuck in such an open.
    std::thread escritor([&] {
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    });

    VentanaHistorial* h = abrirHistorial();
    // Moving the window gives it a new place to save when it closes, so the places file is really
    // wanted here.
    h->move(h->pos() + QPoint(10, 10));
    h->close();
    alignas(inotify_event) char eventos[4096];
    // Read before the test's own open below, so that open's IN_OPEN cannot be counted.
    const ssize_t vistos = ::read(vigia, eventos, sizeof eventos);

    // The writer goes once a reader comes: this one.
    const int lector = ::open(ruta.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    escritor.join();
    ::close(lector);
    ::close(vigia);
    QFile::remove(archivoLugares());
    EXPECT_LT(vistos, 0) << "the FIFO was opened";
}
