// "Impresora emulada": every switch flips its key in the file byte-exactly,
// followed by exactly one reload, both kept in the history; a write the file
// refuses changes nothing and says why; the identity is locked once the
// printer exists; "Nueva impresora…" moves the printer aside and reloads.
#include "console/ui/emulator_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "console/core/session/call_history.h"
#include "console/ui/colores.h"
#include "tests/console/ver_fixture.h"

namespace {

// Each switch set to a value that none of its buttons gives first, so every
// click changes the file; spelt and spaced as a hand edit leaves them.
const std::string kEmulador =
    "\r\n"
    "[Emulador]\r\n"
    "; fallas a pedido\r\n"
    "Papel = poco\r\n"
    "tapa=1\r\n"
    "Apagada=1\r\n"
    "ErrorReloj=1\r\n"
    "Demora=1234\r\n"
    "DesfaseReloj=7\r\n"
    "\r\n"
    "[Otra]\r\n"
    "Papel=no se toca\r\n";

}  // namespace

// Each test rewrites the ini with kEmulador before it starts, so every switch begins at its
// hand-edited value.
class ImpresoraEmuladaTest : public VerTest {
  protected:
    void SetUp() override {
        VerTest::SetUp();
        // The file then holds a [Sistema] block followed by kEmulador, as the read-only case below
        // checks byte for byte.
        escribirIni(kEmulador);
    }
    // Opens the window through accionImpresora and finds it by object name. It returns null when
    // the window is not found, so each caller asserts on the result before using it.
    VentanaImpresoraEmulada* abrirImpresora() {
        auto* v = ventana<VentanaImpresoraEmulada>(w->accionImpresora, "frmImpresoraEmulada");
        if (v) {
            EXPECT_EQ(v->windowTitle(), "Impresora emulada");
        }
        return v;
    }
    // Counts recorded ReloadINIFile calls. Tests compare this count before and after an action to
    // confirm a single reload, or none.
    std::size_t recargas() const { return g->de("FiscalVE_ReloadINIFile").size(); }
    // Dereferences the read result, so it may only be called while the ini file exists.
    std::string archivo() const { return *leerArchivo(ini); }
};

TEST_F(ImpresoraEmuladaTest, CadaInterruptorCambiaSuClaveYRecargaUnaVez) {
    VentanaImpresoraEmulada* v = abrirImpresora();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->valorMostrado("Papel"), "«poco»");
    EXPECT_TRUE(v->boton("Papel", "poco")->isChecked());
    EXPECT_EQ(v->valorMostrado("Demora"), "«1234»");
    EXPECT_EQ(v->numero("Demora")->value(), 1234);
    const QString panel = w->stsBarPanel[2]->text();
    const QColor ack = colorFondo(w->estado.lblACK);

    for (const ClaveEmulador& c : clavesEmulador()) {
        for (const OpcionClave& o : c.opciones) {
            const std::string antes = archivo();
            const std::size_t recargasAntes = recargas();
            const std::size_t registrosAntes = w->historial.cuantos();
            QAbstractButton* b = v->boton(c.clave, o.valor);
            ASSERT_NE(b, nullptr) << c.clave << "=" << o.valor;
            QTest::mouseClick(b, Qt::LeftButton);

            // Only the value after "=" of that key's line in [Emulador] changed.
            std::string esperado = antes;
            // Builds the expected file by hand. It finds [Emulador], then the key's line after it,
            // so the Papel under [Otra] is never the one matched.
            const std::size_t seccion = esperado.find("[Emulador]");
            std::string clave = c.clave;
            // The file spells this key "tapa" while the catalogue says "Tapa". The search is
            // case-sensitive, and the expected text keeps the file's spelling, only the value
            // changing.
            if (clave == "Tapa") clave = "tapa";
            // +2 skips the CRLF and the key's length skips its name. Then the code steps past '='
            // and any blanks and replaces the value up to the next CRLF. Example: "Papel = poco"
            // becomes "Papel = agotado", its spacing kept.
            std::size_t inicio = esperado.find("\r\n" + clave, seccion) + 2 + clave.size();
            inicio = esperado.find('=', inicio) + 1;
            while (esperado[inicio] == ' ') ++inicio;
            esperado.replace(inicio, esperado.find("\r\n", inicio) - inicio, o.valor);
            EXPECT_EQ(archivo(), esperado) << c.clave << "=" << o.valor;

            EXPECT_EQ(recargas(), recargasAntes + 1) << c.clave << "=" << o.valor;
            // Exactly two history records: the configuration change first, then the reload that
            // answered 1.
            ASSERT_EQ(w->historial.cuantos(), registrosAntes + 2);
            const RegistroLlamada cambio = w->historial.registro(registrosAntes);
            EXPECT_EQ(cambio.origen, OrigenLlamada::Configuracion);
            EXPECT_EQ(cambio.cambio, (CambioConfiguracion{"Emulador", c.clave, o.valor}));
            const RegistroLlamada recarga = w->historial.registro(registrosAntes + 1);
            EXPECT_EQ(recarga.origen, OrigenLlamada::Recarga);
            EXPECT_EQ(recarga.funcion, "FiscalVE_ReloadINIFile");
            EXPECT_EQ(recarga.retorno, 1);

            EXPECT_TRUE(b->isChecked()) << c.clave << "=" << o.valor;
            // An empty option value is displayed as "«» (vacío)"; any other value is shown between
            // guillemets.
            EXPECT_EQ(v->valorMostrado(c.clave), *o.valor ? QStringLiteral("«%1»").arg(o.valor) : "«» (vacío)");
            EXPECT_TRUE(v->lblRecarga->text().contains(QStringLiteral("respondió 1")))
                << v->lblRecarga->text().toStdString();
        }
    }

    // The value in force, clicked again: nothing to write, nothing to reload.
    const std::size_t recargasAntes = recargas();
    QTest::mouseClick(v->boton("Papel", "agotado"), Qt::LeftButton);
    // Clicking the value already in force writes nothing and triggers no reload.
    EXPECT_EQ(recargas(), recargasAntes);

    // A number of one's own.
    v->numero("Demora")->setValue(750);
    QTest::mouseClick(v->findChild<QPushButton*>("aplicarDemora"), Qt::LeftButton);
    EXPECT_EQ(leerClaveEmulador("Demora").valor, "750");
    // After a typed number, the preset button group shows no checked button.
    EXPECT_EQ(v->boton("Demora", "0")->group()->checkedButton(), nullptr);

    // The main window's panels change only through Ejecutar.
    EXPECT_EQ(w->stsBarPanel[2]->text(), panel);
    // Neither the ACK indicator nor panel 2 changes because of the emulator window.
    EXPECT_EQ(colorFondo(w->estado.lblACK), ack);
    EXPECT_TRUE(cajas.empty());
}

// A reload scripted to return -6 is reported in lblRecarga along with its return message and kept
// in the last history record, and no box is shown.
TEST_F(ImpresoraEmuladaTest, LaRecargaDiceComoFue) {
    VentanaImpresoraEmulada* v = abrirImpresora();
    ASSERT_NE(v, nullptr);
    guion("FiscalVE_ReloadINIFile").retornos = {-6};
    QTest::mouseClick(v->boton("Apagada", "0"), Qt::LeftButton);
    EXPECT_TRUE(v->lblRecarga->text().contains(
        QStringLiteral("respondió -6, La impresora fiscal está colgada o desconectada.")))
        << v->lblRecarga->text().toStdString();
    EXPECT_EQ(w->historial.registro(w->historial.cuantos() - 1).retorno, -6);
    EXPECT_TRUE(cajas.empty());
}

TEST_F(ImpresoraEmuladaTest, LoQueElArchivoNoAceptaNoSeEscribe) {
    // One refused write: its name, how the file is put out of reach, the reason the box must give,
    // and whether the file should still exist afterwards.
    struct Caso {
        const char* que;
        std::function<void()> preparar;
        const char* motivo;
        bool quedaArchivo;
    };
    const Caso kCasos[] = {
        {"solo lectura", [&] { ::chmod(ini.c_str(), 0444); }, "es de solo lectura", true},
        {"sin archivo", [&] { std::filesystem::remove(ini); }, "no existe el archivo de configuración", false},
    };
    VentanaImpresoraEmulada* v = abrirImpresora();
    ASSERT_NE(v, nullptr);
    for (const Caso& c : kCasos) {
        ::chmod(ini.c_str(), 0644);
        escribirIni(kEmulador);
        v->refrescar();
        c.preparar();
        const std::size_t recargasAntes = recargas();
        const std::size_t registros = w->historial.cuantos();
        cajas.clear();
        QTest::mouseClick(v->boton("Papel", "agotado"), Qt::LeftButton);
        ASSERT_EQ(cajas.size(), 1u) << c.que;
        EXPECT_EQ(cajas[0].icono, Icono::Advertencia);
        EXPECT_TRUE(cajas[0].texto.contains(QString::fromUtf8(c.motivo))) << cajas[0].texto.toStdString();
        EXPECT_TRUE(cajas[0].texto.contains(QStringLiteral("«Papel=agotado»"))) << cajas[0].texto.toStdString();
        EXPECT_EQ(v->lblRecarga->text(), cajas[0].texto);
        // The read-only file must be unchanged byte for byte, including the [Sistema] block with
        // its Path line.
        if (c.quedaArchivo) {
            std::string esperado = "[Sistema]\r\nPuerta=COM1\r\nPath=" + impresora +
                                   "\r\nPais=Venezuela\r\nLog=0\r\nEmulMFD=1\r\n" + kEmulador;
            EXPECT_EQ(archivo(), esperado) << c.que;
            EXPECT_TRUE(v->boton("Papel", "poco")->isChecked()) << c.que;
        } else {
            EXPECT_FALSE(std::filesystem::exists(ini)) << c.que;
        }
        // A refused write leaves the clicked button unchecked, makes no reload, and adds no
        // history record.
        EXPECT_FALSE(v->boton("Papel", "agotado")->isChecked()) << c.que;
        EXPECT_EQ(recargas(), recargasAntes) << c.que;
        EXPECT_EQ(w->historial.cuantos(), registros) << c.que;
    }
}

// NumeroSerie starts out absent from the file and editable. Saving the identity writes both keys
// and reloads once.
TEST_F(ImpresoraEmuladaTest, LaIdentidadSoloCambiaAntesDeLaPrimeraLlamada) {
    VentanaImpresoraEmulada* v = abrirImpresora();
    ASSERT_NE(v, nullptr);
    QLineEdit* serie = v->campoIdentidad("NumeroSerie");
    ASSERT_NE(serie, nullptr);
    EXPECT_FALSE(serie->isReadOnly());
    EXPECT_EQ(v->valorMostrado("NumeroSerie"), "(no está en el archivo)");
    QTest::keyClicks(serie, QStringLiteral("ZZ0000001"));
    QTest::keyClicks(v->campoIdentidad("Cliche1"), QStringLiteral("CAFÉ ÑANDÚ"));
    const std::size_t recargasAntes = recargas();
    QTest::mouseClick(v->btnGrabarIdentidad, Qt::LeftButton);
    // The typed accented letters are stored as single bytes, not as UTF-8.
    EXPECT_EQ(leerClaveEmulador("NumeroSerie").valor, "ZZ0000001");
    EXPECT_EQ(leerClaveEmulador("Cliche1").valor,
              "CAF\xc9 \xd1"
              "AND\xda");
    EXPECT_EQ(recargas(), recargasAntes + 1);
    EXPECT_EQ(v->valorMostrado("NumeroSerie"), "«ZZ0000001»");

    // An empty memory is a printer not yet made; one with data is fixed.
    escribirArchivo(impresora + "FISCALVE32.db", "");
    v->refrescar();
    EXPECT_FALSE(serie->isReadOnly());
    const QColor editable = serie->palette().color(QPalette::Base);
    const QString ayuda = serie->toolTip();
    // A database with content locks the identity: the fields become read-only and the save button
    // is disabled.
    escribirArchivo(impresora + "FISCALVE32.db", "SQLite format 3");
    v->refrescar();
    EXPECT_TRUE(serie->isReadOnly());
    EXPECT_FALSE(v->btnGrabarIdentidad->isEnabled());
    EXPECT_TRUE(v->lblIdentidad->text().contains(QStringLiteral("ya existe"))) << v->lblIdentidad->text().toStdString();
    // Locked, the fields look it: the window's shade, the reason in the hint.
    for (const char* clave : {"NumeroSerie", "Cliche1"}) {
        QLineEdit* campo = v->campoIdentidad(clave);
        EXPECT_TRUE(campo->isReadOnly()) << clave;
        EXPECT_EQ(campo->palette().color(QPalette::Base), v->palette().color(QPalette::Window)) << clave;
        EXPECT_TRUE(campo->toolTip().contains(QStringLiteral("Fija: esta impresora ya existe"))) << clave;
    }
    // The locked shade must differ from the editable base colour, or the lock would not show.
    EXPECT_NE(v->palette().color(QPalette::Window), editable);
    // A new printer's identity is editable again, and looks it.
    std::filesystem::remove(impresora + "FISCALVE32.db");
    v->refrescar();
    EXPECT_FALSE(serie->isReadOnly());
    EXPECT_EQ(serie->palette().color(QPalette::Base), editable);
    EXPECT_EQ(serie->toolTip(), ayuda);
}

// Answering No leaves every file in place and makes no reload. Answering Yes moves the printer's
// files into one "respaldo-" subdirectory, reloads once, reports the backup path and unlocks the
// identity.
TEST_F(ImpresoraEmuladaTest, NuevaImpresoraGuardaAparteTrasPreguntar) {
    for (const char* n : {"FISCALVE32.db", "FISCALVE32.db-wal", "Papel.txt", "FISCALVE32.log"})
        escribirArchivo(impresora + n, n);
    VentanaImpresoraEmulada* v = abrirImpresora();
    ASSERT_NE(v, nullptr);
    const std::size_t recargasAntes = recargas();

    respuestas = {Respuesta::No};
    QTest::mouseClick(v->btnNuevaImpresora, Qt::LeftButton);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].icono, Icono::Pregunta);
    EXPECT_TRUE(cajas[0].siNo);
    EXPECT_TRUE(cajas[0].texto.contains(QStringLiteral("nada se borra"))) << cajas[0].texto.toStdString();
    EXPECT_TRUE(std::filesystem::exists(impresora + "FISCALVE32.db"));
    EXPECT_EQ(recargas(), recargasAntes);

    QTest::mouseClick(v->btnNuevaImpresora, Qt::LeftButton);  // Yes
    EXPECT_FALSE(std::filesystem::exists(impresora + "FISCALVE32.db"));
    std::vector<std::filesystem::path> respaldos;
    // Exactly one subdirectory must appear; it holds the files that were moved, and Papel.txt
    // keeps its contents.
    for (const auto& e : std::filesystem::directory_iterator(impresora))
        if (e.is_directory()) respaldos.push_back(e.path());
    ASSERT_EQ(respaldos.size(), 1u);
    EXPECT_TRUE(respaldos[0].filename().string().starts_with("respaldo-"));
    EXPECT_EQ(leerArchivo((respaldos[0] / "Papel.txt").string()), "Papel.txt");
    EXPECT_EQ(recargas(), recargasAntes + 1);
    EXPECT_TRUE(v->lblRecarga->text().contains(QString::fromStdString(respaldos[0].string())))
        << v->lblRecarga->text().toStdString();
    EXPECT_TRUE(v->campoIdentidad("NumeroSerie")->isReadOnly() == false);
}
