/*
 * Drives the FISCALVE32.ini configuration dialog through its widgets and checks three things after
 * each action: the bytes in the file on disk, the message boxes raised and the reload counter. The
 * Dialogo fixture points the executable directory and XDG_CONFIG_HOME into a temporary directory.
 * It holds FISCALVE32_INI and WINDIR with no value, and installs a responder that records and
 * accepts every box, so no modal box ever waits for input. Each test writes a file with
 * escribirArchivo, then reads or saves through btnLerArquivoClick and btnSalvarAquivoClick or
 * through real clicks and keys, then compares file, boxes and gRecargas. Parameterized suites
 * cover which Log and EmulMFD values turn a switch on, and which typed characters make a save
 * refuse.
 */
#include "console/ui/config_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "common/test_hooks.h"
#include "console/ui/message_box.h"
#include "library/binding.h"
#include "tests/common/temp_dir.h"

namespace {

// Count of calls to recargarFalso. The fixture zeroes it, so each test starts at 0: a completed
// save is expected to leave it at 1, and any path that never saved at 0.
int gRecargas = 0;
// Installed as api_.ReloadINIFile, so the reload a save asks for is only counted and always
// reports 1.
int32_t recargarFalso() {
    ++gRecargas;
    return 1;
}

// The dialog on a file of its own, beside a stand-in executable directory,
// with every message box answered and recorded.
class Dialogo : public ::testing::Test {
  protected:
    // Members are initialized in declaration order, so dir_ already exists when xdg_ takes
    // dir_.ruta() + "xdg" as its value.
    Dialogo()
        : elegido_("FISCALVE32_INI", nullptr),
          windir_("WINDIR", nullptr),
          xdg_("XDG_CONFIG_HOME", (dir_.ruta() + "xdg").c_str()) {
        // Puts the executable directory at dir_/bin/, which is where alLado() places the file that
        // sits beside the program.
        ini::pruebas::fijarDirectorioEjecutable(dir_.ruta() + "bin/");
        gRecargas = 0;
        // dlg_ was built with &api_, so setting the member here still reaches every save the
        // dialog makes.
        api_.ReloadINIFile = &recargarFalso;
        // Every box is appended to cajas_ and answered with Aceptar, so tests can later compare
        // texts, titles, icons and order.
        fijarRespondedor([this](const Caja& caja) {
            cajas_.push_back(caja);
            return Respuesta::Aceptar;
        });
        // Starts each test from the state preparar() leaves, which CadaAperturaEmpiezaDeCero
        // spells out.
        dlg_.preparar();
    }
    // Clears the responder and the executable directory so the next test in the process installs
    // its own.
    ~Dialogo() override {
        fijarRespondedor({});
        ini::pruebas::fijarDirectorioEjecutable(std::nullopt);
    }

    // The file beside the executable, which reads and writes use when it exists.
    std::string alLado() const { return dir_.ruta() + "bin/FISCALVE32.ini"; }
    // The file under XDG_CONFIG_HOME; with nothing beside the executable, the first save is
    // expected to create it here along with its directories.
    std::string enXdg() const { return dir_.ruta() + "xdg/fiscalve32/FISCALVE32.ini"; }

    // Texts of the recorded boxes in the order they were raised, for comparing the whole sequence
    // in one expectation.
    std::vector<QString> textos() const {
        std::vector<QString> t;
        for (const Caja& c : cajas_) t.push_back(c.texto);
        return t;
    }

    DirectorioTemporal dir_;
    VariableEntorno elegido_;
    VariableEntorno windir_;
    VariableEntorno xdg_;
    // Value-initialized, then given ReloadINIFile in the fixture's constructor.
    FiscalVE32 api_{};
    // Declared after api_, so &api_ names an already constructed member when the dialog is built.
    TfrmArquivoIni dlg_{&api_};
    std::vector<Caja> cajas_;
};

// Expected texts of the success box and of the three blank-field warnings; a save checks Puerta,
// Path and Pais in that order.
const QString kExito = QStringLiteral("Archivo FISCALVE32.ini guardado con éxito!");
const QString kSinPuerto = QStringLiteral("Ingrese con el puerto de comunicación!");
const QString kSinPath = QStringLiteral("Ingrese con el path!");
const QString kSinPais = QStringLiteral("Ingrese con el pais!");

// True when none of the four radio buttons is checked, the state preparar() must leave behind.
bool ningunoMarcado(const TfrmArquivoIni& d) {
    return !d.rbLogSim->isChecked() && !d.rbLogNao->isChecked() && !d.rbEmuladorSim->isChecked() &&
           !d.rbEmuladorNao->isChecked();
}

struct Geometria {
    const char* nombre;
    const char* padre;
    // Also compared: the widget's parent name, so a widget placed in the wrong group box fails
    // even at the right coordinates.
    QRect rect;  // an empty size: a label, only its position is fixed
};

// Expected parent and geometry per widget name; frmArquivoIni is the dialog itself, GroupBox1 to
// GroupBox3 hold the edits and switches.
const Geometria kGeometria[] = {
    {"btnLerArquivo", "frmArquivoIni", {344, 240, 97, 25}},
    {"btnSalvarAquivo", "frmArquivoIni", {448, 240, 97, 25}},
    {"GroupBox1", "frmArquivoIni", {16, 16, 345, 217}},
    {"Label1", "GroupBox1", {24, 41, 0, 0}},
    {"txtPuerta", "GroupBox1", {64, 38, 89, 21}},
    {"Label2", "GroupBox1", {24, 68, 0, 0}},
    {"txtPath", "GroupBox1", {64, 64, 257, 21}},
    {"Label3", "GroupBox1", {24, 95, 0, 0}},
    {"txtPais", "GroupBox1", {64, 91, 121, 21}},
    {"GroupBox2", "frmArquivoIni", {368, 16, 185, 105}},
    {"rbLogSim", "GroupBox2", {16, 32, 153, 17}},
    {"rbLogNao", "GroupBox2", {16, 56, 145, 17}},
    {"GroupBox3", "frmArquivoIni", {368, 128, 185, 105}},
    {"rbEmuladorSim", "GroupBox3", {16, 32, 137, 17}},
    {"rbEmuladorNao", "GroupBox3", {16, 56, 129, 17}},
};

// Checks names, title, fixed size, every geometry in kGeometria, fonts, captions, tooltips and the
// tab order.
TEST_F(Dialogo, DisposicionNombresYOrdenDeTabulacion) {
    EXPECT_EQ(dlg_.objectName(), "frmArquivoIni");
    EXPECT_EQ(dlg_.windowTitle(), QStringLiteral("Configuración del archivo FISCALVE32.ini"));
    // The minimum equal to the maximum makes 566 by 281 the only size, so the dialog cannot be
    // resized.
    EXPECT_EQ(dlg_.size(), QSize(566, 281));
    EXPECT_EQ(dlg_.minimumSize(), dlg_.maximumSize());
    for (const Geometria& g : kGeometria) {
        SCOPED_TRACE(g.nombre);
        const auto* w = dlg_.findChild<QWidget*>(QString::fromLatin1(g.nombre));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), g.padre);
        // For a rect of empty size only the corner is compared, e.g. Label1 must sit at (24, 41)
        // whatever its width.
        if (g.rect.isEmpty())
            EXPECT_EQ(w->pos(), g.rect.topLeft());
        else
            EXPECT_EQ(w->geometry(), g.rect);
        // Only the group boxes' captions are bold.
        EXPECT_EQ(w->font().bold(), QString::fromLatin1(g.nombre).startsWith("GroupBox"));
        // Every listed widget, bold or not, uses the same family.
        EXPECT_EQ(w->font().family(), "MS Sans Serif");
    }
    EXPECT_EQ(dlg_.GroupBox1->title(), " [Sistema] ");
    EXPECT_EQ(dlg_.rbLogSim->text(), QStringLiteral("Con generación de Log"));
    EXPECT_EQ(dlg_.txtPuerta->toolTip(), "USB o COM1 o COM2 o COM3...");
    // Only Puerta carries a tooltip; Pais has none.
    EXPECT_TRUE(dlg_.txtPais->toolTip().isEmpty());

    // Expected tab order: both buttons, then the three edits, then the four radio buttons.
    const std::vector<QWidget*> orden = {dlg_.btnLerArquivo, dlg_.btnSalvarAquivo, dlg_.txtPuerta,
                                         dlg_.txtPath,       dlg_.txtPais,         dlg_.rbLogSim,
                                         dlg_.rbLogNao,      dlg_.rbEmuladorSim,   dlg_.rbEmuladorNao};
    // Follows the focus chain from each widget, skipping those with Qt::NoFocus such as labels and
    // group boxes, and expects the next focusable one to be orden[i + 1].
    for (std::size_t i = 0; i + 1 < orden.size(); ++i) {
        QWidget* siguiente = orden[i]->nextInFocusChain();
        while (siguiente->focusPolicy() == Qt::NoFocus) siguiente = siguiente->nextInFocusChain();
        EXPECT_EQ(siguiente, orden[i + 1]) << orden[i]->objectName().toStdString();
    }
}

TEST_F(Dialogo, CadaAperturaEmpiezaDeCero) {
    // Reads a full file and types into an edit so the dialog holds state that preparar() must
    // throw away.
    escribirArchivo(alLado(), "[Sistema]\nPuerta=COM1\nPath=/p\nPais=VE\nLog=1\nEmulMFD=1\n");
    dlg_.btnLerArquivoClick();
    dlg_.txtPuerta->setText("escrito");
    ASSERT_TRUE(dlg_.btnSalvarAquivo->isEnabled());

    // A second preparar() must clear the edits, uncheck all four switches, disable Grabar and make
    // Leer the default button.
    dlg_.preparar();
    EXPECT_TRUE(dlg_.txtPuerta->text().isEmpty());
    EXPECT_TRUE(dlg_.txtPath->text().isEmpty());
    EXPECT_TRUE(dlg_.txtPais->text().isEmpty());
    EXPECT_TRUE(ningunoMarcado(dlg_));
    EXPECT_FALSE(dlg_.btnSalvarAquivo->isEnabled());
    EXPECT_TRUE(dlg_.btnLerArquivo->isDefault());
    EXPECT_FALSE(dlg_.btnSalvarAquivo->isDefault());

    // A disabled "Grabar" does nothing when clicked.
    QTest::mouseClick(dlg_.btnSalvarAquivo, Qt::LeftButton);
    // No box and no reload prove the disabled button's click never reached the save.
    EXPECT_TRUE(cajas_.empty());
    EXPECT_EQ(gRecargas, 0);
}

// Configuracinini1Click runs the dialog modally, so the check runs from a zero-delay timer inside
// its event loop and closes the dialog to let the call return.
TEST_F(Dialogo, ElMenuAbreElDialogoModalYFresco) {
    bool visto = false;
    QTimer::singleShot(0, &dlg_, [&] {
        visto = dlg_.isVisible() && dlg_.isModal() && ningunoMarcado(dlg_) && !dlg_.btnSalvarAquivo->isEnabled();
        dlg_.close();
    });
    // Text left from before must be gone once the menu action has returned.
    dlg_.txtPais->setText("resto de antes");
    dlg_.Configuracinini1Click();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(dlg_.txtPais->text().isEmpty());
}

TEST_F(Dialogo, LeerLogUnoEmuladorCeroYGrabarSinCambios) {
    // CRLF lines, a comment, a non-ASCII Windows-1252 byte and an unknown section, all of which a
    // save without edits must leave byte for byte.
    const std::string antes =
        "; config\r\n[Sistema]\r\nPuerta=COM1\r\nPath=/var/impresora\r\nPais=Per\xFA\r\nLog=1\r\n"
        "EmulMFD=0\r\n[Emulador]\r\nSerial=X\r\n";
    escribirArchivo(alLado(), antes);
    // A real click on Leer, not the slot called directly.
    QTest::mouseClick(dlg_.btnLerArquivo, Qt::LeftButton);
    EXPECT_EQ(dlg_.txtPuerta->text(), "COM1");
    EXPECT_EQ(dlg_.txtPath->text(), "/var/impresora");
    EXPECT_EQ(dlg_.txtPais->text(), QStringLiteral("Perú"));
    EXPECT_TRUE(dlg_.rbLogSim->isChecked());
    EXPECT_FALSE(dlg_.rbLogNao->isChecked());
    EXPECT_FALSE(dlg_.rbEmuladorSim->isChecked());
    EXPECT_TRUE(dlg_.rbEmuladorNao->isChecked());
    EXPECT_TRUE(dlg_.btnSalvarAquivo->isEnabled());
    // A successful read raises no box at all.
    EXPECT_TRUE(cajas_.empty());

    // Shown so the test can see a successful save hide the dialog with Accepted.
    dlg_.show();
    QTest::mouseClick(dlg_.btnSalvarAquivo, Qt::LeftButton);
    EXPECT_EQ(leerArchivo(alLado()), antes);
    EXPECT_EQ(textos(), std::vector<QString>{kExito});
    EXPECT_EQ(cajas_[0].titulo, QStringLiteral("Información"));
    EXPECT_EQ(cajas_[0].icono, Icono::Informacion);
    // The success box is titled Información with the information icon, and the reload runs once
    // after the write.
    EXPECT_EQ(gRecargas, 1);
    EXPECT_FALSE(dlg_.isVisible());
    EXPECT_EQ(dlg_.result(), QDialog::Accepted);
}

struct CasoInterruptor {
    // A null valor writes no keys at all, so the missing-key path is covered by the same body.
    const char* valor;  // nullptr: the key is missing
    bool encendido;
};
// Gives each instance a readable name in gtest's output.
void PrintTo(const CasoInterruptor& caso, std::ostream* os) {
    *os << (caso.valor ? caso.valor : "<sin clave>");
}

class Interruptores : public Dialogo, public ::testing::WithParamInterface<CasoInterruptor> {};

// For every value the read state and the saved value must agree: on reads back as 1, off as 0.
TEST_P(Interruptores, SoloUnUnoExactoEnciende) {
    std::string contenido = "[Sistema]\n";
    // Writes the same value to both keys, or neither key when valor is null.
    if (GetParam().valor) contenido += std::string("Log=") + GetParam().valor + "\nEmulMFD=" + GetParam().valor + "\n";
    escribirArchivo(alLado(), contenido);
    dlg_.btnLerArquivoClick();
    EXPECT_EQ(dlg_.rbLogSim->isChecked(), GetParam().encendido);
    EXPECT_EQ(dlg_.rbLogNao->isChecked(), !GetParam().encendido);
    EXPECT_EQ(dlg_.rbEmuladorSim->isChecked(), GetParam().encendido);
    EXPECT_EQ(dlg_.rbEmuladorNao->isChecked(), !GetParam().encendido);
    // Saving writes the switch state as 1 or 0, so "01" or "true", read as off, come back as 0.
    dlg_.btnSalvarAquivoClick();
    const char* guardado = GetParam().encendido ? "1" : "0";
    EXPECT_EQ(ini::readString(alLado(), "Sistema", "Log"), guardado);
    EXPECT_EQ(ini::readString(alLado(), "Sistema", "EmulMFD"), guardado);
}

// Only a value that is exactly 1 after the reader trims blanks and one pair of quotes turns a
// switch on; "01", "true", empty, "0" and a missing key all read as off.
INSTANTIATE_TEST_SUITE_P(Dialogo, Interruptores,
                         ::testing::Values(CasoInterruptor{"1", true}, CasoInterruptor{" 1 ", true},
                                           CasoInterruptor{"\"1\"", true}, CasoInterruptor{"01", false},
                                           CasoInterruptor{"true", false}, CasoInterruptor{"", false},
                                           CasoInterruptor{"0", false}, CasoInterruptor{nullptr, false}));

// Reading with no file anywhere is not an error.
TEST_F(Dialogo, LeerSinArchivo) {
    dlg_.txtPath->setText("escrito");
    // Reading clears the edits, selects both No switches and enables Grabar, without a box and
    // without creating the XDG file.
    dlg_.btnLerArquivoClick();
    EXPECT_TRUE(dlg_.txtPuerta->text().isEmpty());
    EXPECT_TRUE(dlg_.txtPath->text().isEmpty());
    EXPECT_TRUE(dlg_.txtPais->text().isEmpty());
    EXPECT_TRUE(dlg_.rbLogNao->isChecked());
    EXPECT_TRUE(dlg_.rbEmuladorNao->isChecked());
    EXPECT_FALSE(dlg_.rbLogSim->isChecked() || dlg_.rbEmuladorSim->isChecked());
    EXPECT_TRUE(dlg_.btnSalvarAquivo->isEnabled());
    EXPECT_TRUE(cajas_.empty());
    EXPECT_FALSE(std::filesystem::exists(enXdg()));
}

TEST_F(Dialogo, TresAvisosDeCamposEnBlancoYLuegoElExito) {
    // Reading with no file enables Grabar while all three edits stay empty.
    dlg_.btnLerArquivoClick();
    // Blanks and a tab count as an empty Puerta.
    dlg_.txtPuerta->setText(" \t ");
    dlg_.btnSalvarAquivoClick();
    // Each blank field gives its own warning, then the save still goes on and ends with the
    // success box.
    EXPECT_EQ(textos(), (std::vector<QString>{kSinPuerto, kSinPath, kSinPais, kExito}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cajas_[i].titulo, QStringLiteral("Atención"));
        EXPECT_EQ(cajas_[i].icono, Icono::Advertencia);
        // Warnings are plain boxes, never yes/no questions.
        EXPECT_FALSE(cajas_[i].siNo);
    }
    // Nothing was there: the first write made the file and its directory.
    EXPECT_EQ(leerArchivo(enXdg()), "[Sistema]\nLog=0\nEmulMFD=0\n");
    EXPECT_EQ(gRecargas, 1);
    EXPECT_EQ(dlg_.result(), QDialog::Accepted);
}

TEST_F(Dialogo, PuertoDeBlancosQuedaSinEscribir) {
    escribirArchivo(alLado(), "[Sistema]\nPuerta=COM1\nPath=/p\nPais=VE\nLog=0\nEmulMFD=1\n");
    dlg_.btnLerArquivoClick();
    // A blank Puerta is warned about and left unwritten, so COM1 stays while the Log change is
    // saved.
    dlg_.txtPuerta->setText("    ");
    dlg_.rbLogSim->setChecked(true);
    dlg_.btnSalvarAquivoClick();
    EXPECT_EQ(textos(), (std::vector<QString>{kSinPuerto, kExito}));
    EXPECT_EQ(leerArchivo(alLado()), "[Sistema]\nPuerta=COM1\nPath=/p\nPais=VE\nLog=1\nEmulMFD=1\n");
    EXPECT_EQ(gRecargas, 1);
}

TEST_F(Dialogo, TextosConBlancosSeEscribenComoSeTecleanEnWindows1252) {
    // Only Puerta exists, so Path, Pais and the switches are added with the file's own CRLF
    // ending.
    escribirArchivo(alLado(), "[Sistema]\r\nPuerta=COM1\r\n");
    dlg_.btnLerArquivoClick();
    dlg_.txtPuerta->setText("  COM2 ");
    dlg_.txtPath->setText(QStringLiteral(" /var/mi impresión "));
    dlg_.txtPais->setText(QStringLiteral("Perú"));
    dlg_.btnSalvarAquivoClick();
    EXPECT_EQ(textos(), std::vector<QString>{kExito});
    // Values keep the blanks typed around them, and the accented letters go out as single
    // Windows-1252 bytes because the file holds no UTF-8.
    EXPECT_EQ(leerArchivo(alLado()),
              "[Sistema]\r\nPuerta=  COM2 \r\nPath= /var/mi impresi\xF3n \r\nPais=Per\xFA\r\nLog=0\r\nEmulMFD=0\r\n");
}

TEST_F(Dialogo, EscrituraRechazadaVaALaCajaDeErrorSinExito) {
    const std::string antes = "[Sistema]\nPuerta=COM1\nLog=1\n";
    escribirArchivo(alLado(), antes);
    ::chmod(alLado().c_str(), 0444);
    // Shown so the test can see whether a failed write still hides the dialog.
    dlg_.show();
    dlg_.btnLerArquivoClick();
    dlg_.txtPuerta->setText("USB");
    // The write to the read-only file fails inside the save.
    dlg_.btnSalvarAquivoClick();
    ASSERT_EQ(cajas_.size(), 1u);
    // One error box, titled with the application title and carrying the library's write error
    // text; no success box follows it.
    EXPECT_EQ(cajas_[0].texto, QString::fromStdString("Unable to write to " + alLado() + "."));
    EXPECT_EQ(cajas_[0].titulo, tituloAplicacion());
    EXPECT_EQ(cajas_[0].icono, Icono::Error);
    EXPECT_EQ(leerArchivo(alLado()), antes);
    // The reload still runs once and the dialog closes, while the file keeps its old bytes.
    EXPECT_EQ(gRecargas, 1);
    EXPECT_FALSE(dlg_.isVisible());
}

TEST_F(Dialogo, LaCajaDeCierreNoEscribeNiRecarga) {
    const std::string antes = "[Sistema]\nPuerta=COM1\n";
    escribirArchivo(alLado(), antes);
    dlg_.show();
    dlg_.btnLerArquivoClick();
    dlg_.txtPuerta->setText("USB");
    dlg_.rbLogSim->setChecked(true);
    // Closing through the window rejects the dialog and drops the edits: no write, no reload, no
    // box.
    EXPECT_TRUE(dlg_.close());
    EXPECT_FALSE(dlg_.isVisible());
    EXPECT_EQ(dlg_.result(), QDialog::Rejected);
    EXPECT_EQ(leerArchivo(alLado()), antes);
    EXPECT_EQ(gRecargas, 0);
    EXPECT_TRUE(cajas_.empty());
}

// Enter in an edit reloads the file over what was typed, also after the focus
// has passed through "Grabar", which takes Enter only while it has the focus.
TEST_F(Dialogo, EnterEnUnaEdicionPulsaLeer) {
    escribirArchivo(alLado(), "[Sistema]\nPuerta=COM1\nPath=/p\nPais=VE\n");
    dlg_.show();
    dlg_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg_));
    // Return on Leer reads the file, so COM1 proves the key press worked.
    QTest::keyClick(dlg_.btnLerArquivo, Qt::Key_Return);
    ASSERT_EQ(dlg_.txtPuerta->text(), "COM1");

    dlg_.btnSalvarAquivo->setFocus();
    // Each edit is tried with both Return and keypad Enter; the typed x makes the reload visible,
    // because the text must go back to the file's value.
    for (QLineEdit* e : {dlg_.txtPuerta, dlg_.txtPath, dlg_.txtPais}) {
        for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
            e->setFocus();
            ASSERT_TRUE(e->hasFocus());
            QTest::keyClicks(e, "x");
            ASSERT_TRUE(e->text().endsWith('x'));
            QTest::keyClick(e, tecla);
            EXPECT_EQ(dlg_.txtPuerta->text(), "COM1");
            EXPECT_EQ(dlg_.txtPath->text(), "/p");
            EXPECT_EQ(dlg_.txtPais->text(), "VE");
        }
    }
    // Enter never saved and never closed the dialog.
    EXPECT_TRUE(dlg_.isVisible());
    EXPECT_TRUE(cajas_.empty());
    EXPECT_EQ(gRecargas, 0);
}

// A button with the focus takes Enter itself: "Grabar" reached by Tab saves.
TEST_F(Dialogo, EnterEnGrabarConElFocoGraba) {
    escribirArchivo(alLado(), "[Sistema]\nPuerta=COM1\nPath=/p\nPais=VE\n");
    dlg_.show();
    dlg_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg_));
    dlg_.btnLerArquivoClick();
    dlg_.txtPuerta->setText("USB");
    dlg_.btnSalvarAquivo->setFocus();
    // Return on the focused Grabar saves USB and reloads once.
    QTest::keyClick(dlg_.btnSalvarAquivo, Qt::Key_Return);
    EXPECT_EQ(ini::readString(alLado(), "Sistema", "Puerta"), "USB");
    EXPECT_EQ(gRecargas, 1);
}

struct CasoFueraDeWindows1252 {
    const char* nombre;
    // A pointer to member, so one test body can reach whichever edit the case names.
    QLineEdit* TfrmArquivoIni::*campo;
    const char* texto;    // UTF-8, as typed or pasted
    const char* mensaje;  // the one warning
};
void PrintTo(const CasoFueraDeWindows1252& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Each message lists only the characters outside Windows-1252, each once in order of first
// appearance: the path case names 名前 although 名 appears twice, and leaves out € and ñ, which
// Windows-1252 has.
const CasoFueraDeWindows1252 kCasosFueraDeWindows1252[] = {
    {"puerta", &TfrmArquivoIni::txtPuerta, "COM①",
     "El campo \"Puerta\" tiene caracteres que el archivo FISCALVE32.ini no admite: ①. Use solo caracteres de "
     "Windows-1252."},
    {"path", &TfrmArquivoIni::txtPath, "/home/名前/€ñ/名",
     "El campo \"Path\" tiene caracteres que el archivo FISCALVE32.ini no admite: 名前. Use solo caracteres de "
     "Windows-1252."},
    {"paisConEmoji", &TfrmArquivoIni::txtPais, "Venezuela 🇻🇪",
     "El campo \"Pais\" tiene caracteres que el archivo FISCALVE32.ini no admite: 🇻🇪. Use solo caracteres de "
     "Windows-1252."},
};

class FueraDeWindows1252 : public Dialogo, public ::testing::WithParamInterface<CasoFueraDeWindows1252> {};

// Such a character would reach the library as '?': the save is refused before
// anything is written, and the operator is taken to the field to mend it.
TEST_P(FueraDeWindows1252, AvisaEnfocaElCampoYNoEscribeNada) {
    const std::string antes = "[Sistema]\r\nPuerta=COM1\r\nPath=/p\r\nPais=VE\r\nLog=1\r\nEmulMFD=1\r\n";
    escribirArchivo(alLado(), antes);
    dlg_.show();
    dlg_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg_));
    dlg_.btnLerArquivoClick();
    // The edit the case names, reached through the member pointer.
    QLineEdit* campo = dlg_.*GetParam().campo;
    campo->setText(QString::fromUtf8(GetParam().texto));
    // A switch change that must not be saved either.
    dlg_.rbLogNao->setChecked(true);
    dlg_.btnSalvarAquivo->setFocus();
    // Saving by Return on the focused button, so the test can see the focus move to the faulty
    // edit.
    QTest::keyClick(dlg_.btnSalvarAquivo, Qt::Key_Return);

    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].texto, QString::fromUtf8(GetParam().mensaje));
    EXPECT_EQ(cajas_[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(cajas_[0].icono, Icono::Advertencia);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    // File, reload count, visibility and the typed text are all left as they were.
    EXPECT_EQ(leerArchivo(alLado()), antes);
    EXPECT_EQ(gRecargas, 0);
    EXPECT_TRUE(dlg_.isVisible());
    EXPECT_EQ(campo->text(), QString::fromUtf8(GetParam().texto));
}

// Names each instance after its case's nombre.
INSTANTIATE_TEST_SUITE_P(Dialogo, FueraDeWindows1252, ::testing::ValuesIn(kCasosFueraDeWindows1252),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// A FIFO at the configuration path would block an ordinary open for ever.
TEST_F(Dialogo, UnaFifoSeRechazaSinBloquearConUnAviso) {
    // Creates the XDG directory so the FIFO sits exactly where RutaArchivoIni resolves when
    // nothing lies beside the executable.
    std::filesystem::create_directories(dir_.ruta() + "xdg/fiscalve32");
    ASSERT_EQ(::mkfifo(enXdg().c_str(), 0666), 0);
    ASSERT_EQ(RutaArchivoIni(), enXdg());
    // A blocked open ends this test instead of stalling the run.
    struct Alarma {
        Alarma() { ::alarm(60); }
        // Cancels the pending alarm so it cannot fire during a later test.
        ~Alarma() { ::alarm(0); }
    } alarma;
    // Reading the FIFO gives one warning and leaves the fields as with no file at all.
    dlg_.btnLerArquivoClick();
    ASSERT_EQ(cajas_.size(), 1u);
    EXPECT_EQ(cajas_[0].texto, QString::fromStdString("No se puede leer \"" + enXdg() +
                                                      "\": no es un archivo normal, sino una tubería, un "
                                                      "dispositivo o un directorio."));
    EXPECT_EQ(cajas_[0].icono, Icono::Advertencia);
    EXPECT_TRUE(dlg_.txtPuerta->text().isEmpty());
    EXPECT_TRUE(dlg_.rbLogNao->isChecked());

    dlg_.txtPuerta->setText("USB");
    dlg_.txtPath->setText("/p");
    dlg_.txtPais->setText("VE");
    // Saving over the FIFO is refused with the library's write error text, shown with the error
    // icon.
    dlg_.btnSalvarAquivoClick();
    ASSERT_EQ(cajas_.size(), 2u);
    EXPECT_EQ(cajas_[1].texto, QString::fromStdString("Unable to write to " + enXdg() + "."));
    EXPECT_EQ(cajas_[1].icono, Icono::Error);
}

// A file a Linux editor saved as UTF-8 shows as it reads, and stays UTF-8.
TEST_F(Dialogo, UnArchivoEnUtf8SeLeeYSeGuardaEnUtf8) {
    // Path holds a two-byte UTF-8 sequence and nothing else is non-ASCII, so the whole file reads
    // as UTF-8.
    escribirArchivo(alLado(), "[Sistema]\nPuerta=COM1\nPath=/home/jos\xC3\xA9\nPais=VE\nLog=1\nEmulMFD=1\n");
    dlg_.btnLerArquivoClick();
    EXPECT_EQ(dlg_.txtPath->text(), QStringLiteral("/home/josé"));
    dlg_.txtPais->setText(QStringLiteral("Perú"));
    // The new Pais is saved in UTF-8 like the rest, and every other line keeps its bytes.
    dlg_.btnSalvarAquivoClick();
    EXPECT_EQ(textos(), std::vector<QString>{kExito});
    EXPECT_EQ(leerArchivo(alLado()),
              "[Sistema]\nPuerta=COM1\nPath=/home/jos\xC3\xA9\nPais=Per\xC3\xBA\nLog=1\nEmulMFD=1\n");
}

}  // namespace
