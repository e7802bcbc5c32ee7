/*
 * Builds, at fixed pixel positions, the dialog for section kSeccionSistema of FISCALVE32.ini, and
 * reads and writes its three texts and two switches. The tables of member pointers kCampos and
 * kInterruptores let clearing, reading and saving walk the same keys in one order. Each opening
 * goes through preparar, which clears every field and disables Grabar, so Grabar can be pressed
 * only after Leer. Saving first checks that every text fits Windows-1252. It then writes each key,
 * reporting each write through registrar, asks the library to reload, and closes the dialog.
 */
#include "console/ui/config_dialog.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <string>

#include "common/cp1252.h"
#include "common/ini_file.h"
#include "common/ruta_archivo_ini.h"
#include "console/core/call/execution_cycle.h"
#include "console/core/printer/configuration_keys.h"
#include "console/ui/execution.h"
#include "console/ui/message_box.h"
#include "library/binding.h"

namespace {

constexpr const char* kSeccion = kSeccionSistema;

// The three free-text keys, in the order they are read and written.
struct CampoTexto {
    const char* clave;
    // A pointer to a member of the dialog, so one table serves any instance.
    QLineEdit* TfrmArquivoIni::*edicion;
    const char* mensajeVacio;
};
// Saving writes the keys in this order. A blank text shows its message and is skipped, which
// leaves that key as the file had it.
const CampoTexto kCampos[] = {
    {"Puerta", &TfrmArquivoIni::txtPuerta, "Ingrese con el puerto de comunicación!"},
    {"Path", &TfrmArquivoIni::txtPath, "Ingrese con el path!"},
    {"Pais", &TfrmArquivoIni::txtPais, "Ingrese con el pais!"},
};

// The two "1"/"0" switches, after the texts.
struct Interruptor {
    const char* clave;
    QRadioButton* TfrmArquivoIni::*si;
    QRadioButton* TfrmArquivoIni::*no;
};
// Each switch is written as 1 when its first button is checked and 0 otherwise. On reading, only
// the value 1 checks the first button; any other value checks the second.
const Interruptor kInterruptores[] = {
    {"Log", &TfrmArquivoIni::rbLogSim, &TfrmArquivoIni::rbLogNao},
    {"EmulMFD", &TfrmArquivoIni::rbEmuladorSim, &TfrmArquivoIni::rbEmuladorNao},
};

QFont fuente(bool negrita = false) {
    // The size is given in pixels, to match the pixel geometry of the controls.
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    f.setBold(negrita);
    return f;
}

// Every control inside a group box sets the regular font itself: it would
// otherwise inherit the bold of the box's caption.
template <typename W>
W* control(QWidget* padre, const char* nombre, const QRect& geometria) {
    auto* w = new W(padre);
    w->setObjectName(QString::fromLatin1(nombre));
    w->setFont(fuente());
    w->setGeometry(geometria);
    return w;
}

QPushButton* boton(QWidget* padre, const char* nombre, const char* texto, const QRect& g) {
    auto* b = control<QPushButton>(padre, nombre, g);
    b->setText(QString::fromUtf8(texto));
    return b;
}

QGroupBox* grupo(QWidget* padre, const char* nombre, const char* titulo, const QRect& g) {
    auto* gb = control<QGroupBox>(padre, nombre, g);
    gb->setTitle(QString::fromUtf8(titulo));
    // The box itself is bold, and its children keep the regular font that control gave them.
    gb->setFont(fuente(true));
    return gb;
}

// Labels size themselves to their caption, from the position given.
QLabel* etiqueta(QWidget* padre, const char* nombre, const char* texto, const QPoint& posicion) {
    // The size starts empty, and adjustSize then gives the width and height of the caption.
    auto* l = control<QLabel>(padre, nombre, QRect(posicion, QSize()));
    l->setText(QString::fromUtf8(texto));
    l->adjustSize();
    return l;
}

QLineEdit* edicion(QWidget* padre, const char* nombre, const QRect& g, const char* pista) {
    auto* e = control<QLineEdit>(padre, nombre, g);
    e->setToolTip(QString::fromUtf8(pista));
    return e;
}

QRadioButton* opcion(QWidget* padre, const char* nombre, const char* texto, const QRect& g) {
    auto* r = control<QRadioButton>(padre, nombre, g);
    r->setText(QString::fromUtf8(texto));
    return r;
}

// An exclusive radio button refuses to be unchecked on its own; both of a
// pair unchecked is the dialog's fresh state.
void desmarcar(QRadioButton* r) {
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

// Blank as the original toolkit's trim sees it: nothing but codes 0 to 32.
bool enBlanco(const std::string& texto) {
    // An empty text counts as blank too, since all_of holds on an empty range; so does a text of
    // spaces and tabs only.
    return std::all_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

std::string codificar(const QString& texto) {
    // The field is turned into the bytes the file holds, and both the blank check and the write
    // use these bytes.
    return cp1252::fromUtf8(texto.toStdString());
}

// The characters of a text that Windows-1252 lacks, each once, in order: the
// library reads the file in that code page, so they would reach it as '?'.
QString sinWindows1252(const QString& texto) {
    QString faltan;
    // Each code point is tried alone: it goes to Windows-1252 and back, and a result other than
    // its own UTF-8 means the code page lacks it. A letter such as é survives the round trip,
    // while a character outside the code page comes back changed and is listed once.
    for (const char32_t cp : texto.toUcs4()) {
        const QString caracter = QString::fromUcs4(&cp, 1);
        const std::string utf8 = caracter.toStdString();
        if (cp1252::toUtf8(cp1252::fromUtf8(utf8)) != utf8 && !faltan.contains(caracter)) faltan += caracter;
    }
    return faltan;
}

}  // namespace

TfrmArquivoIni::TfrmArquivoIni(const FiscalVE32* api, QWidget* parent) : QDialog(parent), api_(api) {
    setObjectName(QStringLiteral("frmArquivoIni"));
    setWindowTitle(QStringLiteral("Configuración del archivo FISCALVE32.ini"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The size is fixed and there is no layout: every control below is placed by pixel.
    setFixedSize(566, 281);
    setFont(fuente());
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Active, QPalette::Button));
    setPalette(p);
    setAutoFillBackground(true);

    // clang-format off
    btnLerArquivo   = boton(this, "btnLerArquivo", "Leer", {344, 240, 97, 25});
    btnSalvarAquivo = boton(this, "btnSalvarAquivo", "Grabar", {448, 240, 97, 25});
    GroupBox1       = grupo(this, "GroupBox1", " [Sistema] ", {16, 16, 345, 217});
    Label1          = etiqueta(GroupBox1, "Label1", "Puerta: ", {24, 41});
    txtPuerta       = edicion(GroupBox1, "txtPuerta", {64, 38, 89, 21}, "USB o COM1 o COM2 o COM3...");
    Label2          = etiqueta(GroupBox1, "Label2", "Path:", {24, 68});
    txtPath         = edicion(GroupBox1, "txtPath", {64, 64, 257, 21},
                              "Ingrese con el Path donde se guarda el archivo FISCALVE32.log, STATUS.txt o RETORNO.txt");
    Label3          = etiqueta(GroupBox1, "Label3", "Pais:", {24, 95});
    txtPais         = edicion(GroupBox1, "txtPais", {64, 91, 121, 21}, "");
    GroupBox2       = grupo(this, "GroupBox2", " Archivo de Log ", {368, 16, 185, 105});
    rbLogSim        = opcion(GroupBox2, "rbLogSim", "Con generación de Log", {16, 32, 153, 17});
    rbLogNao        = opcion(GroupBox2, "rbLogNao", "Sin generación de Log", {16, 56, 145, 17});
    GroupBox3       = grupo(this, "GroupBox3", " Emulador ", {368, 128, 185, 105});
    rbEmuladorSim   = opcion(GroupBox3, "rbEmuladorSim", "Con uso del Emulador", {16, 32, 137, 17});
    rbEmuladorNao   = opcion(GroupBox3, "rbEmuladorNao", "Sin uso del Emulador", {16, 56, 129, 17});
    // clang-format on

    setTabOrder(btnLerArquivo, btnSalvarAquivo);
    setTabOrder(btnSalvarAquivo, txtPuerta);
    setTabOrder(txtPuerta, txtPath);
    setTabOrder(txtPath, txtPais);
    setTabOrder(txtPais, rbLogSim);
    setTabOrder(rbLogSim, rbLogNao);
    setTabOrder(rbLogNao, rbEmuladorSim);
    setTabOrder(rbEmuladorSim, rbEmuladorNao);

    // Enter anywhere but on a focused button presses "Leer": it is the one
    // default. A focused button still takes Enter itself, as buttons do.
    btnLerArquivo->setAutoDefault(true);
    btnSalvarAquivo->setAutoDefault(true);
    btnLerArquivo->setDefault(true);

    connect(btnLerArquivo, &QPushButton::clicked, this, &TfrmArquivoIni::btnLerArquivoClick);
    connect(btnSalvarAquivo, &QPushButton::clicked, this, &TfrmArquivoIni::btnSalvarAquivoClick);

    // The new dialog starts in the same state as every later opening.
    preparar();
}

void TfrmArquivoIni::limpiarCampos() {
    // The texts are emptied and each pair is left with no button checked, the state that Leer then
    // fills.
    for (const CampoTexto& c : kCampos) (this->*c.edicion)->clear();
    for (const Interruptor& i : kInterruptores) {
        desmarcar(this->*i.si);
        desmarcar(this->*i.no);
    }
}

void TfrmArquivoIni::preparar() {
    limpiarCampos();
    // Leer is made the default again on every opening, and Grabar stays disabled until the file
    // has been read.
    btnLerArquivo->setDefault(true);
    btnSalvarAquivo->setEnabled(false);
    btnLerArquivo->setFocus();
}

void TfrmArquivoIni::Configuracinini1Click() {
    preparar();
    // The dialog is centred on the parent's screen, or on the primary screen when there is no
    // parent, before exec shows it.
    if (const QScreen* pantalla = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(pantalla->geometry().center() - rect().center());
    exec();
}

void TfrmArquivoIni::btnLerArquivoClick() {
    // The fields are cleared before anything is read, so a read that stops partway shows no values
    // from an earlier one.
    ejecutarManejador(this, [this] {
        limpiarCampos();
        const std::string archivo = RutaArchivoIni();
        const ini::Instantanea leido = ini::leer(archivo);
        // A path that is not a regular file is reported, but the fields are still filled from
        // whatever the snapshot holds.
        if (leido.estado() == ini::Estado::NoEsArchivo)
            avisar(this, QStringLiteral("No se puede leer \"%1\": no es un archivo normal, sino una tubería, "
                                        "un dispositivo o un directorio.")
                             .arg(QString::fromStdString(archivo)));
        for (const CampoTexto& c : kCampos)
            (this->*c.edicion)->setText(QString::fromStdString(leido.readUtf8(kSeccion, c.clave)));
        // Exactly one button of each pair ends checked.
        for (const Interruptor& i : kInterruptores)
            (leido.readString(kSeccion, i.clave) == "1" ? this->*i.si : this->*i.no)->setChecked(true);
    });
    // Grabar becomes available only here, after a read; preparar turns it off again on each
    // opening.
    btnSalvarAquivo->setEnabled(true);
}

// Writes one key and, when registrar is set, records the change with its time and the
// configuration as its origin.
void TfrmArquivoIni::escribir(const std::string& archivo, const char* clave, const std::string& valor) {
    ini::writeString(archivo, kSeccion, clave, valor);
    if (!registrar) return;
    RegistroLlamada r;
    r.cuando = ahoraMs();
    r.origen = OrigenLlamada::Configuracion;
    r.cambio = CambioConfiguracion{kSeccion, clave, valor};
    registrar(r);
}

void TfrmArquivoIni::btnSalvarAquivoClick() {
    // Checked before any write, so that a refused text leaves the file, the
    // library and the dialog as they were, with the field ready to correct.
    for (const CampoTexto& c : kCampos) {
        QLineEdit* e = this->*c.edicion;
        // The message lists each missing character once, in the order the characters appear.
        if (const QString faltan = sinWindows1252(e->text()); !faltan.isEmpty()) {
            avisar(this, QStringLiteral("El campo \"%1\" tiene caracteres que el archivo FISCALVE32.ini no admite: "
                                        "%2. Use solo caracteres de Windows-1252.")
                             .arg(QString::fromUtf8(c.clave), faltan));
            e->setFocus();
            return;
        }
    }
    // The reload and the close follow every save, a refused one too; only the
    // success box waits for every write to have gone through.
    const auto cerrar = [this](bool exito) {
        if (exito)
            mostrarCaja(this,
                        {QStringLiteral("Información"), QStringLiteral("Archivo FISCALVE32.ini guardado con éxito!"),
                         Icono::Informacion, false});
        // Without a library, or without ReloadINIFile, the reload is skipped and the dialog still
        // closes.
        if (api_ && api_->ReloadINIFile) {
            // The reload goes through llamadaSuelta with the dialog as its window, and its record
            // reaches registrar after the records of the key writes.
            InterlocutorVentana ocupada(this);
            const RegistroLlamada r = llamadaSuelta(OrigenLlamada::Recarga, "FiscalVE_ReloadINIFile", {}, ocupada,
                                                    [this](RegistroLlamada&) { return api_->ReloadINIFile(); });
            if (registrar) registrar(r);
        }
        accept();
    };
    // The lambda captures by reference, because cerrar and the loop run before ejecutarManejador
    // returns.
    ejecutarManejador(this, [&] {
        try {
            const std::string archivo = RutaArchivoIni();
            for (const CampoTexto& c : kCampos) {
                QLineEdit* e = this->*c.edicion;
                const std::string valor = codificar(e->text());
                // A blank text is reported, focus goes to its field, and the loop goes on with the
                // other keys.
                if (enBlanco(valor)) {
                    avisar(this, QString::fromUtf8(c.mensajeVacio));
                    e->setFocus();
                    continue;
                }
                escribir(archivo, c.clave, valor);
            }
            // The first button checked writes 1; anything else writes 0.
            for (const Interruptor& i : kInterruptores)
                escribir(archivo, i.clave, (this->*i.si)->isChecked() ? "1" : "0");
        } catch (...) {
            cerrar(false);
            throw;
        }
        cerrar(true);
    });
}
