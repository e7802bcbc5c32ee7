// A saved day replayed in the history window, on a new emulated printer, and
// the calls of a receipt copied as C and as fiscalve lines, which sell the
// same receipt: their calls, recorded by the emulator, compare equal to the
// console's.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "console/core/session/session_format.h"
#include "console/core/session/session_pairing.h"
#include "console/core/session/session_reader.h"
#include "console/ui/history_replay.h"
#include "console/ui/history_window.h"
#include "tests/common/temp_dir.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

QByteArray leer(const std::filesystem::path& ruta) {
    QFile f(QString::fromStdString(ruta.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class ReproduccionVentana : public ConsolaEmulador {
  protected:
    // A receipt of two items, one described beyond ASCII, paid and closed.
    void venderRecibo() {
        aceptado("FiscalVE_AbreComprobanteDeVentaEx(+)");
        aceptado("FiscalVE_VendeArticulo(+)", [this] { txt(2)->setText(QStringLiteral("Café con leche ñ")); });
        aceptado("FiscalVE_VendeArticulo(+)");
        aceptado("FiscalVE_IniciaCierreCupon(+)");
        aceptado("FiscalVE_EfectuaFormaPago(+)");
        aceptado("FiscalVE_FinalizarCierreCupon(+)");
    }
    // The day so far saved as a session file.
    QString guardar(const QString& nombre) {
        const QString ruta = QString::fromStdString((impresora / nombre.toStdString()).string());
        QString error;
        EXPECT_TRUE(w->historial.guardar(ruta, &error)) << error.toStdString();
        return ruta;
    }
    VentanaHistorial* historial() {
        w->abrirHistorial();
        return w->frmHistorial;
    }
    // Replays `sesion` from the window and waits for its end.
    void reproducir(VentanaHistorial* h, const QString& sesion, bool nueva) {
        h->pedirSesion = [sesion](QWidget*) { return sesion; };
        h->chkImpresoraNueva->setChecked(nueva);
        QTest::mouseClick(h->btnReproducir, Qt::LeftButton);
        ASSERT_TRUE(h->reproduccion->enCurso());
        EXPECT_TRUE(h->barraReproduccion->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([h] { return !h->reproduccion->enCurso(); }, 60000));
    }
    QString marca(std::size_t fila) {
        const MarcaReproduccion* m = w->historial.marca(fila);
        return m ? textoVeredicto(m->veredicto) : QStringLiteral("(sin marca)");
    }
};

TEST_F(ReproduccionVentana, ADayReplaysEqualOnANewPrinterAndAnAlteredAnswerIsMarkedWithItsWords) {
    venderRecibo();
    const QString dia = guardar(QStringLiteral("dia.jsonl"));
    const std::size_t grabadas = w->historial.cuantos();  // the start-up calls and the receipt
    const QByteArray papel = leer(impresora / "Papel.txt");
    DirectorioTemporal temporal;
    VariableEntorno tmpdir("TMPDIR", temporal.ruta().c_str());

    VentanaHistorial* h = historial();
    reproducir(h, dia, true);
    // A reload into the new printer, the day, a reload back.
    ASSERT_EQ(w->historial.cuantos(), 2 * grabadas + 2);
    EXPECT_EQ(w->historial.registro(grabadas).origen, OrigenLlamada::Recarga);
    for (std::size_t i = grabadas + 1; i <= 2 * grabadas; ++i) EXPECT_EQ(marca(i), "igual") << i;
    EXPECT_EQ(w->historial.registro(2 * grabadas + 1).origen, OrigenLlamada::Recarga);
    EXPECT_EQ(h->tabla->model()->headerData(11, Qt::Horizontal).toString(), "Reproducción");
    EXPECT_EQ(h->tabla->model()->index(static_cast<int>(grabadas) + 1, 11).data().toString(), "igual");
    EXPECT_EQ(h->lblResumen->text(), QStringLiteral("%1 llamadas: %1 iguales, 0 distintas.").arg(grabadas));
    EXPECT_FALSE(h->btnPrimeraDiferencia->isVisible());
    // The console's printer was left alone, and the new one is gone.
    EXPECT_EQ(leer(impresora / "Papel.txt"), papel);
    EXPECT_FALSE(qEnvironmentVariableIsSet("FISCALVE32_INI"));
    EXPECT_TRUE(std::filesystem::is_empty(temporal.ruta()));

    // The first sale's code saved as -6: that record is marked different,
    // and its detail names the field with both values and their words.
    QStringList lineas = QString::fromUtf8(leer(dia.toStdString())).split(u'\n', Qt::SkipEmptyParts);
    std::size_t venta = 0;
    while (venta < static_cast<std::size_t>(lineas.size()) &&
           !lineas[static_cast<int>(venta)].contains("VendeArticulo"))
        ++venta;
    ASSERT_LT(venta, static_cast<std::size_t>(lineas.size()));
    QJsonObject o = QJsonDocument::fromJson(lineas[static_cast<int>(venta)].toUtf8()).object();
    o["retorno"] = -6;
    lineas[static_cast<int>(venta)] = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    const QString alterada = QString::fromStdString((impresora / "alterada.jsonl").string());
    QFile f(alterada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lineas.join(u'\n') + u'\n').toUtf8());
    f.close();

    const std::size_t antes = w->historial.cuantos();
    reproducir(h, alterada, true);
    const std::size_t distinta = antes + 1 + venta;
    for (std::size_t i = antes + 1; i <= antes + grabadas; ++i)
        EXPECT_EQ(marca(i), i == distinta ? "distinta" : "igual") << i;
    EXPECT_EQ(h->lblResumen->text(),
              QStringLiteral("%1 llamadas: %2 iguales, 1 distinta.").arg(grabadas).arg(grabadas - 1));
    ASSERT_TRUE(h->btnPrimeraDiferencia->isVisible());
    QTest::mouseClick(h->btnPrimeraDiferencia, Qt::LeftButton);
    EXPECT_EQ(h->tabla->currentIndex().row(), static_cast<int>(distinta));
    const QString detalle = h->detalle->toPlainText();
    EXPECT_TRUE(detalle.startsWith(
        QStringLiteral("Reproducción: distinta (línea %1 de la sesión)\n"
                       "  retorno\n"
                       "    - guardado: -6 (La impresora fiscal está colgada o desconectada.  Verifícalo por favor.)\n"
                       "    + obtenido: 1 (Función ejecutada con éxito.)\n")
            .arg(venta + 1)))
        << detalle.toStdString();
    EXPECT_TRUE(detalle.contains(QStringLiteral("Entrada: FiscalVE_VendeArticulo(+)"))) << detalle.toStdString();
}

// Cancel stops between two calls: the calls made are in the history, marked,
// the new printer is given back and removed, and the console goes on with
// its own printer. Meanwhile a press of Ejecutar in the main window makes no
// call into the day being replayed.
TEST_F(ReproduccionVentana, CancelStopsBetweenTwoCallsAndLeavesEverythingConsistent) {
    venderRecibo();
    const QString dia = guardar(QStringLiteral("dia.jsonl"));
    const std::size_t grabadas = w->historial.cuantos();
    DirectorioTemporal temporal;
    VariableEntorno tmpdir("TMPDIR", temporal.ruta().c_str());

    VentanaHistorial* h = historial();
    h->reproduccion->rebanadaMs = 0;  // one call a step
    bool ejecutado = false;
    QObject::connect(h->reproduccion, &ReproduccionEnVentana::avanzo, h, [&](std::size_t hechas, std::size_t) {
        if (hechas != 2 || ejecutado) return;
        ejecutado = true;
        clic("FiscalVE_LecturaX(-)");
        ejecutar();
        QTest::mouseClick(h->btnCancelar, Qt::LeftButton);
    });
    reproducir(h, dia, true);
    EXPECT_TRUE(ejecutado);
    // A reload, two calls, a reload: nothing of the click in the main window.
    ASSERT_EQ(w->historial.cuantos(), grabadas + 4);
    EXPECT_EQ(marca(grabadas + 1), "igual");
    EXPECT_EQ(marca(grabadas + 2), "igual");
    EXPECT_EQ(w->historial.registro(grabadas + 3).origen, OrigenLlamada::Recarga);
    EXPECT_EQ(h->lblResumen->text(),
              QStringLiteral("Reproducción cancelada tras 2 de %1 llamadas. 2 llamadas: 2 iguales, 0 distintas.")
                  .arg(grabadas));
    EXPECT_FALSE(h->barraReproduccion->isVisible());
    EXPECT_TRUE(h->btnReproducir->isEnabled());
    EXPECT_FALSE(qEnvironmentVariableIsSet("FISCALVE32_INI"));
    EXPECT_TRUE(std::filesystem::is_empty(temporal.ruta()));

    // The console's own printer answers as before.
    const auto papel = leer(impresora / "Papel.txt").size();
    aceptado("FiscalVE_LecturaX(-)");
    EXPECT_GT(leer(impresora / "Papel.txt").size(), papel);
}

namespace {

// A printer of its own for a program run outside the console, recording
// every call it serves.
struct ImpresoraGrabando {
    DirectorioTemporal dir;
    std::string ini() const { return dir.ruta() + "FISCALVE32.ini"; }
    std::string sesion() const { return dir.ruta() + "grabada.jsonl"; }
    ImpresoraGrabando() {
        escribirArchivo(ini(), "[Sistema]\nPuerta=COM1\nPath=" + dir.ruta() +
                                   "\nPais=Venezuela\nLog=0\nEmulMFD=1\n[Emulador]\nSesion=" + sesion() + "\n");
    }
    QProcessEnvironment entorno() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("FISCALVE32_INI"), QString::fromStdString(ini()));
        e.remove(QStringLiteral("CONSOLA_FISCAL_LIBRERIA"));
        return e;
    }
};

// Whether the calls that `grabada` recorded compare equal to `original`;
// `sinArranque` leaves out of `grabada` the extended status switched on,
// which each `fiscalve ejecutar` does before its entry as the console does
// at its start (the emulator's recording leaves out the version).
void mismasLlamadas(const QString& original, const std::string& grabada, bool sinArranque = false) {
    QString error;
    const auto a = leerSesion(original, {true, {}}, &error);
    ASSERT_TRUE(a) << error.toStdString();
    QString ruta = QString::fromStdString(grabada);
    if (sinArranque) {
        // The recording without those calls, beside it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray sin;
        int quitadas = 0;
        for (const QByteArray& linea : f.readAll().split('\n')) {
            if (linea.contains(R"("funcion":"FiscalVE_HabilitaInhabilitaRetornoExtendidoMFD")"))
                ++quitadas;
            else if (!linea.isEmpty())
                sin += linea + '\n';
        }
        EXPECT_EQ(static_cast<std::size_t>(quitadas), a->size()) << "one start-up call per run";
        ruta += QStringLiteral(".sin-arranque");
        escribirArchivo(ruta.toStdString(), sin.toStdString());
    }
    const auto b = leerSesion(ruta, {true, {}}, &error);
    ASSERT_TRUE(b) << error.toStdString();
    ComparacionSesiones c(*a, *b);
    while (!c.terminada()) {
        const auto p = c.siguiente();
        ASSERT_TRUE(p) << c.error().toStdString();
        if (p->clase != ParComparado::Clase::Igual)
            ADD_FAILURE() << p->llamada.toStdString() << "\n" << textoDiferencias(p->diferencias).toStdString();
    }
    EXPECT_TRUE(c.cuenta().igual())
        << resumenComparacion(c.cuenta(), a->size(), "original", b->size(), "grabada").toStdString();
}

}  // namespace

TEST_F(ReproduccionVentana, AReceiptCopiedAsCAndAsFiscalveSellsTheSameReceipt) {
    const std::size_t inicio = w->historial.cuantos();
    venderRecibo();
    VentanaHistorial* h = historial();
    h->tabla->selectionModel()->clearSelection();
    for (std::size_t i = inicio; i < w->historial.cuantos(); ++i)
        h->tabla->selectionModel()->select(h->tabla->model()->index(static_cast<int>(i), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The receipt alone, as the console's session keeps it.
    const QString recibo = QString::fromStdString((impresora / "recibo.jsonl").string());
    {
        QFile f(recibo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (std::size_t i = inicio; i < w->historial.cuantos(); ++i)
            f.write(lineaDeSesion(w->historial.registro(i)) + '\n');
    }

    QTest::mouseClick(h->btnCopiarC, Qt::LeftButton);
    const QString c = QApplication::clipboard()->text();
    EXPECT_TRUE(c.contains(QStringLiteral("\"Caf\\351 con leche \\361\""))) << c.toStdString();
    DirectorioTemporal programa;
    escribirArchivo(
        programa.ruta() + "venta.c",
        "#include <stdint.h>\n#include <string.h>\n\n#include \"library/FiscalVE32.h\"\n\nint main(void) {\n" +
            c.toStdString() + "    return 0;\n}\n");
    QProcess cc;
    cc.start(
        QStringLiteral(C_COMPILER),
        QString::fromLatin1(C_FLAGS).split(u' ', Qt::SkipEmptyParts) +
            QStringList{"-Wall", "-Werror", "-I" SOURCE_DIR, QString::fromStdString(programa.ruta() + "venta.c"), "-o",
                        QString::fromStdString(programa.ruta() + "venta"), EMULATOR_LIB, "-Wl,-rpath," EMULATOR_DIR});
    ASSERT_TRUE(cc.waitForFinished(120000));
    ASSERT_EQ(cc.exitCode(), 0) << cc.readAllStandardError().toStdString() << c.toStdString();
    const ImpresoraGrabando enC;
    QProcess venta;
    venta.setProcessEnvironment(enC.entorno());
    venta.start(QString::fromStdString(programa.ruta() + "venta"), {});
    ASSERT_TRUE(venta.waitForFinished(60000));
    ASSERT_EQ(venta.exitCode(), 0) << venta.readAllStandardError().toStdString();
    mismasLlamadas(recibo, enC.sesion());
    EXPECT_TRUE(leer(enC.dir.ruta() + "Papel.txt").contains("Caf\xe9 con leche \xf1"));

    QTest::mouseClick(h->btnCopiarFiscalve, Qt::LeftButton);
    const QString lineas = QApplication::clipboard()->text();
    EXPECT_TRUE(lineas.contains(QStringLiteral("fiscalve ejecutar VendeArticulo '1=")) ||
                lineas.contains(QStringLiteral("fiscalve ejecutar VendeArticulo")))
        << lineas.toStdString();
    const ImpresoraGrabando enShell;
    QProcess sh;
    QProcessEnvironment entorno = enShell.entorno();
    entorno.insert(QStringLiteral("PATH"), QStringLiteral(FISCALVE_DIR ":") + entorno.value(QStringLiteral("PATH")));
    sh.setProcessEnvironment(entorno);
    sh.start(QStringLiteral("sh"), {"-e", "-c", lineas});
    ASSERT_TRUE(sh.waitForFinished(120000));
    ASSERT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString() << lineas.toStdString();
    mismasLlamadas(recibo, enShell.sesion(), true);
}
