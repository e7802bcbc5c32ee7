// The main window as it opens, and the binding that must succeed first.
#include "console/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "console/core/printer/emulator_settings.h"
#include "console/ui/about_window.h"
#include "console/ui/colores.h"
#include "console/ui/translations.h"
#include "tests/console/console_fixture.h"
#include "tests/console/ver_fixture.h"

TEST_F(ConsolaTest, WindowOpensWithTheDesignedLayout) {
    EXPECT_EQ(w->centralWidget()->size(), QSize(1017, 653));
    EXPECT_EQ(w->statusBar()->height(), 19);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());  // fixed border
    EXPECT_EQ(w->palette().color(QPalette::Window), clWhite);

    const struct {
        const char* nombre;
        QRect geometria;
    } controles[] = {
        {"treeView", {16, 32, 393, 433}},   {"btnExecutar", {312, 472, 91, 25}}, {"cmdRetorno", {216, 472, 91, 25}},
        {"GroupBox1", {416, 24, 241, 473}}, {"GroupBox2", {664, 24, 337, 473}},  {"GroupBox3", {16, 504, 641, 137}},
        {"memoRetorno", {16, 24, 609, 97}}, {"memoST3", {16, 392, 305, 65}},     {"txtPar1", {8, 37, 225, 21}},
        {"txtPar11", {8, 442, 225, 21}},    {"lblACK", {280, 24, 41, 13}},       {"lblNACK", {280, 40, 42, 13}},
        {"Image1", {768, 528, 130, 97}},    {"Shape1", {16, 208, 305, 1}},       {"Shape2", {16, 367, 305, 1}},
    };
    // geometry() is relative to the parent, so a control inside a group box is given in that box's
    // coordinates.
    for (const auto& c : controles) EXPECT_EQ(control(c.nombre)->geometry(), c.geometria) << c.nombre;
    EXPECT_EQ(control<QLabel>("lblSt1Bit7")->pos(), QPoint(16, 72));
    EXPECT_EQ(control<QLabel>("lblSt2Bit0")->pos(), QPoint(16, 344));
    EXPECT_EQ(control<QLabel>("lblPar4")->pos(), QPoint(8, 148));

    EXPECT_EQ(control<QGroupBox>("GroupBox1")->title(), " Parámetros ");
    EXPECT_EQ(control<QGroupBox>("GroupBox2")->title(), " Situación de la Impresora Fiscal ");
    EXPECT_EQ(control<QGroupBox>("GroupBox3")->title(), " Retorno de Información ");
    EXPECT_TRUE(control<QGroupBox>("GroupBox1")->font().bold());
    EXPECT_FALSE(control<QLabel>("lblPar1")->font().bold());
    EXPECT_FALSE(control<QLabel>("lblSt1Bit7")->font().bold());
    EXPECT_TRUE(control<QLabel>("lblACK")->font().bold());
    EXPECT_EQ(control<QPlainTextEdit>("memoST3")->font().family(), "Courier New");
    EXPECT_FALSE(control<QPlainTextEdit>("memoRetorno")->font().bold());
    // The leading and trailing spaces are part of the label texts and are checked as such.
    EXPECT_EQ(control<QLabel>("lblACK")->text(), "   ACK ");
    EXPECT_EQ(control<QLabel>("lblNACK")->text(), " NACK ");
    EXPECT_FALSE(control<QPushButton>("cmdRetorno")->isEnabled());
    // As the default button, Ejecutar takes Enter pressed elsewhere in the window.
    EXPECT_TRUE(control<QPushButton>("btnExecutar")->isDefault());
    EXPECT_FALSE(control<QLabel>("Image1")->pixmap().isNull());
    EXPECT_EQ(control<QPlainTextEdit>("memoRetorno")->toolTip(), "Muestra el retorno de la impresora fiscal");

    const int anchos[] = {120, 120, 300};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w->stsBarPanel[i]->width(), anchos[i]);
    EXPECT_TRUE(w->stsBarPanel[2]->text().isEmpty());
    // Focus only means something in the active window, so the tree's focus is checked only when
    // the window is active.
    EXPECT_TRUE(w->treeView->hasFocus() || !w->treeView->isActiveWindow());
}

TEST_F(ConsolaTest, ArchivoMenuHoldsConfigurationAndSalir) {
    auto* menu = control<QMenu>("Configuracin1");
    // Three actions with a separator between them; Salir hides the window rather than ending the
    // test process.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->title(), "&Archivo");
    EXPECT_EQ(menu->actions()[0]->text(), "Configuración FiscalVE32.ini");
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    EXPECT_EQ(menu->actions()[2]->text(), "Salir");
    w->Salir1->trigger();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ConsolaTest, SalirKeepsItsTextAndQuitsWithCtrlQ) {
    EXPECT_EQ(w->Salir1->text(), "Salir");
    EXPECT_EQ(w->Salir1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The shortcut reaches the action only while its window is active.
    w->activateWindow();
    QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(w->isVisible());
}

// The status bar's third panel keeps its 300 pixels, so a long entry's name
// is cut there; its hint holds the whole line.
TEST_F(ConsolaTest, TheThirdPanelsHintHoldsTheWholeSelection) {
    const QString largo = QStringLiteral("FiscalVE_FinalizaCierreCuponCodigoBarrasMFD(+)");
    clicYEjecutar(largo);
    QLabel* panel = w->stsBarPanel[2];
    EXPECT_EQ(panel->width(), 300);
    // The panel's line starts with a space, while its hint does not.
    EXPECT_EQ(lineaEstado(), " Última función seleccionada: " + largo);
    // The line is wider than the panel's content area, so it shows cut; the hint is the only place
    // the whole name can be read.
    EXPECT_GT(panel->fontMetrics().horizontalAdvance(lineaEstado()), panel->contentsRect().width());
    EXPECT_EQ(panel->toolTip(), "Última función seleccionada: " + largo);
}

// A menu "Ayuda" after "Ver", whose about box holds what a support request
// needs, each fact in a field that can be copied, and all of them at once.
class AcercaDeTest : public VerTest {};

TEST_F(AcercaDeTest, AyudaFollowsVerAndItsAboutBoxHoldsWhatSupportNeeds) {
    QStringList menus;
    // Only visible actions are counted, so a menu hidden from the bar does not break the expected
    // order.
    for (QAction* a : w->menuBar()->actions())
        if (a->isVisible()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Archivo", "&Ver", "Ay&uda"}));
    EXPECT_EQ(w->accionAcercaDe->text(), "&Acerca de consola-fiscal");
    w->accionAcercaDe->trigger();
    auto* acerca = w->findChild<VentanaAcercaDe*>("frmAcercaDe");
    ASSERT_NE(acerca, nullptr);
    EXPECT_TRUE(acerca->isVisible());
    EXPECT_EQ(acerca->windowTitle(), "Acerca de consola-fiscal");
    const struct {
        const char* titulo;
        QString valor;
    } datos[] = {
        {"Versión de consola-fiscal", QStringLiteral(CONSOLA_VERSION)},
        {"Licencia", QStringLiteral("MIT")},
        {"Librería", QFileInfo(QStringLiteral(RECORDING_LIB)).absoluteFilePath()},
        {"VersionDll", QString::fromLatin1(kVersionEmulador)},
        {"FISCALVE32.ini", QDir::cleanPath(QString::fromStdString(ini))},
        {"Directorio de la impresora", QDir::cleanPath(QString::fromStdString(impresora))},
    };
    for (const auto& d : datos) {
        QLineEdit* campo = acerca->campo(QString::fromUtf8(d.titulo));
        ASSERT_NE(campo, nullptr) << d.titulo;
        // Paths compared as paths: the fixture's may hold a doubled or a trailing '/'.
        EXPECT_EQ(d.valor.startsWith(u'/') ? QDir::cleanPath(campo->text()) : campo->text(), d.valor) << d.titulo;
        EXPECT_TRUE(campo->isReadOnly()) << d.titulo;
        // Each field must copy exactly its own text, proving the value can be selected even though
        // the field is read-only.
        campo->selectAll();
        campo->copy();
        EXPECT_EQ(QApplication::clipboard()->text(), campo->text()) << d.titulo;
    }
    // The button joins every field as "title: value" lines in the table's order, version first,
    // then licence.
    QTest::mouseClick(acerca->btnCopiar, Qt::LeftButton);
    const QString todo = QApplication::clipboard()->text();
    EXPECT_TRUE(todo.startsWith("Versión de consola-fiscal: " CONSOLA_VERSION "\nLicencia: MIT\n"))
        << todo.toStdString();
    EXPECT_TRUE(todo.contains("\nLibrería: " + QFileInfo(QStringLiteral(RECORDING_LIB)).absoluteFilePath() + "\n"));
}

// Qt's own texts (the file dialog of "Guardar sesión…", the edits' context
// menus, the standard buttons) in Spanish, from Debian's translations.
TEST(Traducciones, QtsOwnDialogsAndMenusSpeakSpanish) {
    QTranslator* traductor = instalarTraducciones();
    // A null translator means the Spanish Qt catalogue was not found under the printed
    // translations path.
    ASSERT_NE(traductor, nullptr) << "qtbase_es in "
                                  << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
    {
        QFileDialog dialogo(nullptr, QStringLiteral("Guardar sesión"));
        // The non-native dialog is built from Qt widgets, so its label and buttons can be found by
        // object name.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        auto* nombre = dialogo.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        ASSERT_NE(nombre, nullptr);
        EXPECT_EQ(nombre->text(), "&Nombre de fichero:");
        auto* botones = dialogo.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(botones, nullptr);
        EXPECT_EQ(botones->button(QDialogButtonBox::Save)->text(), "&Guardar");
        QLineEdit edicion;
        std::unique_ptr<QMenu> menu(edicion.createStandardContextMenu());
        QStringList acciones;
        // section drops the shortcut that Qt appends after a tab in menu texts.
        for (QAction* a : menu->actions()) acciones << a->text().section(u'\t', 0, 0);
        EXPECT_TRUE(acciones.contains("&Pegar")) << acciones.join(u'|').toStdString();
    }
    // Removed and deleted so later tests in the process run without it.
    QCoreApplication::removeTranslator(traductor);
    delete traductor;
}

TEST(Binding, NamesTheFirstMissingFunctionOrTheFile) {
    // A library missing a function fails to bind, and its error names the function; a missing
    // file's error names the path.
    const CargaLibreria incompleta = cargarLibreria(INCOMPLETE_LIB);
    EXPECT_FALSE(incompleta.api);
    EXPECT_NE(incompleta.error.find("FiscalVE_Sangria"), std::string::npos) << incompleta.error;
    const CargaLibreria ausente = cargarLibreria("/nonexistent/libFiscalVE32.so");
    EXPECT_FALSE(ausente.api);
    EXPECT_NE(ausente.error.find("/nonexistent/libFiscalVE32.so"), std::string::npos) << ausente.error;
    const CargaLibreria completa = cargarLibreria(RECORDING_LIB);
    ASSERT_TRUE(completa.api) << completa.error;
    // Binding the complete library resolves every entry, this one among them.
    EXPECT_NE(completa.api->ReducionesRestantesMFD, nullptr);
}

TEST_F(ConsolaTest, MenuOpensTheConfigurationDialogAndTheButtonTheEditor) {
    auto* dialogo = w->findChild<QDialog*>("frmArquivoIni");
    ASSERT_NE(dialogo, nullptr);
    EXPECT_FALSE(dialogo->isVisible());
    bool visto = false;
    // A zero timer fires only inside an event loop: if the dialog were shown non-modally, trigger
    // would return before the timer ran and visto would stay false. Rejecting closes the dialog
    // and lets trigger return.
    QTimer::singleShot(0, dialogo, [&] {
        visto = dialogo->isVisible() && dialogo->isModal();
        dialogo->reject();
    });
    w->Configuracinini1->trigger();
    EXPECT_TRUE(visto);

    // "Abrir Retorno.txt" starts the editor on the return file.
    const QString registro =
        QDir::temp().filePath("consola-editor-" + QString::number(QCoreApplication::applicationPid()));
    const QString editor = registro + ".sh";
    QFile script(editor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nprintf '%s' \"$1\" > '" + registro + "'\n").toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("CONSOLA_FISCAL_EDITOR", editor.toUtf8());
    w->cmdRetorno->setEnabled(true);
    QTest::mouseClick(w->cmdRetorno, Qt::LeftButton);
    QFile salida(registro);
    // The editor runs as a separate process; the test polls for up to 100×50 ms, five seconds in
    // all.
    for (int i = 0; i < 100 && !salida.exists(); ++i) QTest::qWait(50);
    qunsetenv("CONSOLA_FISCAL_EDITOR");
    ASSERT_TRUE(salida.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(salida.readAll()).endsWith("/Retorno.txt"));
    salida.remove();
    script.remove();
}

TEST(VentanaPrincipal, OpensCentredOnTheScreenButNeverOffItsTopLeft) {
    // (1280−1017)/2 = 131.5 → 131 and (800−690)/2 = 55; on the second screen (1920−1017)/2 = 451
    // is added to its left edge 1280; a screen smaller than the window would give negative values,
    // clamped to 0,0.
    EXPECT_EQ(posicionCentrada({0, 0, 1280, 800}, {1017, 690}), QPoint(131, 55));
    EXPECT_EQ(posicionCentrada({1280, 0, 1920, 1080}, {1017, 690}), QPoint(1280 + 451, 195));
    EXPECT_EQ(posicionCentrada({0, 0, 800, 600}, {1017, 690}), QPoint(0, 0));
}

TEST_F(ConsolaTest, GroupBoxesAreWhiteInsideTheirBorder) {
    for (const char* nombre : {"GroupBox1", "GroupBox2", "GroupBox3"}) {
        auto* grupo = control<QGroupBox>(nombre);
        const QImage imagen = grupo->grab().toImage();
        // Right of the left border line, below the caption, clear of any control.
        const int y = grupo->height() - 6;
        EXPECT_EQ(imagen.pixelColor(4, y), clWhite) << nombre;
        EXPECT_NE(imagen.pixelColor(1, y), clWhite) << nombre << ": the border itself stays";
    }
}
