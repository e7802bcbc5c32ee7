/*
 * Builds a top-level window that shows and edits the emulator's keys in its configuration file.
 * Fault keys appear as rows of exclusive buttons, with a number box for integer keys, and identity
 * keys as text fields. Each change goes through cambiar or grabarIdentidad, which write the key,
 * add a record to the history and call recargar; recargar has the library reload and then
 * refreshes the window. refrescar rereads every key from the file; it runs on show and, through a
 * zero-delay single-shot timer, when the file, its directory or the printer's directory change.
 * filas_ maps each key to the widgets of its row, which the lookup methods return.
 */
#include "console/ui/emulator_window.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/cp1252.h"
#include "console/core/printer/emulator_settings.h"
#include "console/core/printer/printer_backup.h"
#include "console/core/session/call_history.h"
#include "console/ui/execution.h"
#include "console/ui/message_box.h"
#include "console/ui/window_places.h"
#include "library/binding.h"

namespace {

using Clase = ClaveEmulador::Clase;

// The file holds Windows-1252 bytes, and these two helpers convert between those bytes and the
// widgets' Unicode text.
QString deBytes(const std::string& bytes) {
    return QString::fromStdString(cp1252::toUtf8(bytes));
}
std::string aBytes(const QString& texto) {
    return cp1252::fromUtf8(texto.toStdString());
}

// Tells an absent key apart from one that is present but empty, since an absent key takes its
// default value.
QString comoEnArchivo(const ValorClave& v) {
    if (!v.presente) return QStringLiteral("(no está en el archivo)");
    if (v.valor.empty()) return QStringLiteral("«» (vacío)");
    return QStringLiteral("«%1»").arg(deBytes(v.valor));
}

}  // namespace

VentanaImpresoraEmulada::VentanaImpresoraEmulada(const FiscalVE32* api, Historial* historial,
                                                 const QString& versionLibreria, QWidget* parent)
    : QWidget(parent, Qt::Window), api_(api), historial_(historial), version_(versionLibreria) {
    setObjectName(QStringLiteral("frmImpresoraEmulada"));
    setWindowTitle(QStringLiteral("Impresora emulada"));

    lblSituacion = new QLabel(this);
    lblSituacion->setObjectName(QStringLiteral("lblSituacionEmulador"));
    lblSituacion->setWordWrap(true);
    QFont llamativa = lblSituacion->font();
    llamativa.setBold(true);
    lblSituacion->setFont(llamativa);
    lblArchivo = new QLabel(this);
    lblArchivo->setObjectName(QStringLiteral("lblArchivoEmulador"));
    lblArchivo->setWordWrap(true);
    lblArchivo->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* fallas = new QGroupBox(QStringLiteral("Fallas a pedido (sección «Emulador»)"), this);
    auto* rejillaFallas = new QGridLayout(fallas);
    auto* identidad = new QGroupBox(QStringLiteral("Identidad de una impresora nueva"), this);
    auto* rejillaIdentidad = new QGridLayout(identidad);
    lblIdentidad = new QLabel(identidad);
    lblIdentidad->setObjectName(QStringLiteral("lblIdentidad"));
    rejillaIdentidad->addWidget(lblIdentidad, 0, 0, 1, 3);
    // This is the header of the third column, over the file values of the fault rows.
    auto* enArchivo = new QLabel(QStringLiteral("En el archivo"), fallas);
    enArchivo->setForegroundRole(QPalette::PlaceholderText);
    rejillaFallas->addWidget(enArchivo, 0, 2);

    // Row 0 of each grid holds a header or the identity note, so the key rows start at 1.
    int filaFalla = 1, filaIdentidad = 1;
    for (const ClaveEmulador& c : clavesEmulador()) {
        Fila f;
        const QString clave = QString::fromLatin1(c.clave);
        auto* titulo = new QLabel(QString::fromUtf8(c.titulo) + u':', this);
        titulo->setToolTip(QString::fromUtf8(c.ayuda));
        f.enArchivo = new QLabel(this);
        f.enArchivo->setObjectName(QStringLiteral("enArchivo") + clave);
        f.enArchivo->setToolTip(QStringLiteral("El valor de «%1» tal como está en el archivo").arg(clave));
        // Identity keys get a text field in the identity box and skip the button row built below.
        if (c.clase == Clase::Identidad) {
            f.identidad = new QLineEdit(identidad);
            f.identidad->setObjectName(QStringLiteral("txt") + clave);
            f.identidad->setToolTip(QString::fromUtf8(c.ayuda));
            f.identidad->setPlaceholderText(QStringLiteral("(por defecto)"));
            titulo->setBuddy(f.identidad);
            rejillaIdentidad->addWidget(titulo, filaIdentidad, 0);
            rejillaIdentidad->addWidget(f.identidad, filaIdentidad, 1);
            rejillaIdentidad->addWidget(f.enArchivo, filaIdentidad, 2);
            // Enter in any identity field saves all the identity fields at once.
            connect(f.identidad, &QLineEdit::returnPressed, this,
                    [this] { ejecutarManejador(this, [this] { grabarIdentidad(); }); });
            ++filaIdentidad;
            filas_[c.clave] = f;
            continue;
        }
        auto* botones = new QHBoxLayout;
        botones->setSpacing(2);
        // Button i of the group has id i, the index of its option, which refrescar and boton use
        // to find the button for a value.
        f.grupo = new QButtonGroup(this);
        f.grupo->setExclusive(true);
        for (std::size_t i = 0; i < c.opciones.size(); ++i) {
            auto* b = new QPushButton(QString::fromUtf8(c.opciones[i].titulo), this);
            b->setObjectName(QStringLiteral("op%1_%2").arg(clave).arg(i));
            b->setCheckable(true);
            b->setAutoDefault(false);
            b->setToolTip(QStringLiteral("Escribe %1=%2 y recarga la configuración")
                              .arg(clave, QString::fromUtf8(c.opciones[i].valor)));
            f.grupo->addButton(b, static_cast<int>(i));
            // The value in force stands out, not only by the button's shade.
            connect(b, &QPushButton::toggled, b, [b](bool marcado) {
                QFont fuente = b->font();
                fuente.setBold(marcado);
                b->setFont(fuente);
            });
            botones->addWidget(b);
            // The key and the value are copied into the lambda, which outlives this loop's locals.
            const std::string clav = c.clave, valor = c.opciones[i].valor;
            connect(b, &QPushButton::clicked, this,
                    [this, clav, valor] { ejecutarManejador(this, [&] { cambiar(clav, valor); }); });
        }
        // Integer keys add a spin box and an Aplicar button after their fixed options, with the
        // box limited to the key's minimum and maximum.
        if (c.clase == Clase::Entero) {
            f.numero = new QSpinBox(this);
            f.numero->setObjectName(QStringLiteral("num") + clave);
            f.numero->setRange(c.minimo, c.maximo);
            f.numero->setToolTip(QString::fromUtf8(c.ayuda));
            // Typing emits no valueChanged for each digit; the value is written only by Aplicar or
            // by Enter.
            f.numero->setKeyboardTracking(false);
            auto* aplicar = new QPushButton(QStringLiteral("Aplicar"), this);
            aplicar->setObjectName(QStringLiteral("aplicar") + clave);
            aplicar->setAutoDefault(false);
            aplicar->setToolTip(QStringLiteral("Escribe el número de la izquierda en «%1» y recarga").arg(clave));
            botones->addSpacing(8);
            botones->addWidget(f.numero);
            botones->addWidget(aplicar);
            QSpinBox* numero = f.numero;
            const std::string clav = c.clave;
            const auto escribir = [this, numero, clav] {
                ejecutarManejador(this, [&] { cambiar(clav, std::to_string(numero->value())); });
            };
            connect(aplicar, &QPushButton::clicked, this, escribir);
            connect(numero, &QSpinBox::editingFinished, this, [numero, escribir] {
                if (numero->hasFocus()) escribir();  // Enter in the box; leaving it writes nothing
            });
        }
        botones->addStretch();
        rejillaFallas->addWidget(titulo, filaFalla, 0);
        rejillaFallas->addLayout(botones, filaFalla, 1);
        rejillaFallas->addWidget(f.enArchivo, filaFalla, 2);
        ++filaFalla;
        filas_[c.clave] = f;
    }
    // The button column takes the spare width.
    rejillaFallas->setColumnStretch(1, 1);
    rejillaIdentidad->setColumnStretch(1, 1);

    btnGrabarIdentidad = new QPushButton(QStringLiteral("Grabar &identidad"), identidad);
    btnGrabarIdentidad->setObjectName(QStringLiteral("btnGrabarIdentidad"));
    btnGrabarIdentidad->setAutoDefault(false);
    // The button sits below the last identity row, in the field column.
    rejillaIdentidad->addWidget(btnGrabarIdentidad, filaIdentidad, 1, Qt::AlignLeft);

    lblRecarga = new QLabel(this);
    lblRecarga->setObjectName(QStringLiteral("lblRecarga"));
    lblRecarga->setWordWrap(true);
    lblRecarga->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnNuevaImpresora = new QPushButton(QStringLiteral("Nueva i&mpresora…"), this);
    btnNuevaImpresora->setObjectName(QStringLiteral("btnNuevaImpresora"));
    btnNuevaImpresora->setAutoDefault(false);
    btnNuevaImpresora->setToolTip(
        QStringLiteral("Guarda aparte los archivos de esta impresora (nada se borra) y empieza una nueva"));

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(lblRecarga, 1);
    abajo->addWidget(btnNuevaImpresora, 0, Qt::AlignTop);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(lblSituacion);
    raiz->addWidget(lblArchivo);
    raiz->addWidget(fallas);
    raiz->addWidget(identidad);
    raiz->addLayout(abajo);
    raiz->addStretch();

    connect(btnGrabarIdentidad, &QPushButton::clicked, this,
            [this] { ejecutarManejador(this, [this] { grabarIdentidad(); }); });
    connect(btnNuevaImpresora, &QPushButton::clicked, this,
            [this] { ejecutarManejador(this, [this] { nuevaImpresora(); }); });
    // Several watcher signals in one turn of the event loop restart the same timer and cause a
    // single refrescar. A hidden window skips that refrescar and refreshes when it is shown.
    agrupa_.setSingleShot(true);
    agrupa_.setInterval(0);
    connect(&agrupa_, &QTimer::timeout, this, [this] {
        if (isVisible()) refrescar();
    });
    connect(&vigia_, &QFileSystemWatcher::fileChanged, this, [this] { agrupa_.start(); });
    connect(&vigia_, &QFileSystemWatcher::directoryChanged, this, [this] { agrupa_.start(); });

    // The window is at least 760 pixels wide before recordarLugar is applied.
    resize(sizeHint().expandedTo(QSize(760, 0)));
    recordarLugar(this, QStringLiteral("impresora_emulada"));
    refrescar();
}

void VentanaImpresoraEmulada::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is read again on every show, since the timer skips changes made while it was
    // hidden.
    refrescar();
}

void VentanaImpresoraEmulada::refrescar() {
    // The situation line is hidden when its text is empty.
    const QString situacion = textoSituacion(situacionEmulador(version_));
    lblSituacion->setText(situacion);
    lblSituacion->setVisible(!situacion.isEmpty());
    const QString ini = rutaConfiguracion();
    const QString directorio = directorioImpresora();
    lblArchivo->setText(QStringLiteral("Archivo: %1\nImpresora: %2").arg(ini, directorio));

    for (const ClaveEmulador& c : clavesEmulador()) {
        Fila& f = filas_[c.clave];
        const ValorClave v = leerClaveEmulador(c.clave);
        f.enArchivo->setText(comoEnArchivo(v));
        if (f.identidad) {
            // What the operator is typing stays until it is written.
            if (!f.identidad->isModified()) f.identidad->setText(deBytes(v.valor));
            continue;
        }
        // opcionVigente gives the index of the option that matches the file's value, or a negative
        // number when none matches.
        const int vigente = opcionVigente(c, v.valor);
        if (vigente >= 0) {
            f.grupo->button(vigente)->setChecked(true);
        } else if (QAbstractButton* marcado = f.grupo->checkedButton()) {
            // A value no button gives: none of them lit.
            f.grupo->setExclusive(false);
            marcado->setChecked(false);
            f.grupo->setExclusive(true);
        }
        // The box shows the matching option's number; otherwise it shows the file's text, trimmed
        // and read as an integer, which is 0 when the text is not a number. A focused box keeps
        // what is being typed. For example, a file value of " 7" that matches no option shows 7,
        // within the box's range.
        if (f.numero && !f.numero->hasFocus())
            f.numero->setValue(vigente >= 0
                                   ? QString::fromLatin1(c.opciones[static_cast<std::size_t>(vigente)].valor).toInt()
                                   : QString::fromLatin1(v.valor.c_str()).trimmed().toInt());
    }

    // A printer's identity is fixed when its memory is made. Read-only alone
    // looks the same as editable: the fields take the window's shade and say
    // why in their hints, and stay selectable, to be copied.
    const bool creada = impresoraCreada();
    for (const ClaveEmulador& c : clavesEmulador()) {
        QLineEdit* campo = filas_[c.clave].identidad;
        if (campo == nullptr) continue;
        campo->setReadOnly(creada);
        QPalette p = palette();
        // When read-only, Base takes the Window colour; when editable, the plain palette brings
        // back the editable shade.
        if (creada) p.setColor(QPalette::Base, p.color(QPalette::Window));
        campo->setPalette(p);
        campo->setToolTip(creada ? QString::fromUtf8(c.ayuda) +
                                       QStringLiteral("\nFija: esta impresora ya existe y su identidad está en su "
                                                      "memoria (FISCALVE32.db).")
                                 : QString::fromUtf8(c.ayuda));
    }
    btnGrabarIdentidad->setEnabled(!creada);
    lblIdentidad->setText(creada ? QStringLiteral("Esta impresora ya existe: su identidad quedó fija en su memoria "
                                                  "(FISCALVE32.db).\n«Nueva impresora…» la guarda aparte; la "
                                                  "siguiente tomará la identidad de aquí.")
                                 : QStringLiteral("La impresora aún no existe: tomará esta identidad en la primera "
                                                  "llamada que la necesite.\nUna clave que no está en el archivo "
                                                  "toma su valor por defecto."));

    // Changes by another hand: the file, its directory (an editor's
    // replacement) and the printer's directory (its memory made).
    QStringList rutas{ini, QFileInfo(ini).absolutePath(), directorio};
    for (const QString& r : rutas)
        if (QFileInfo::exists(r) && !vigia_.files().contains(r) && !vigia_.directories().contains(r)) vigia_.addPath(r);
}

// Returns the button of an option, found by its value. It returns null when the key is unknown,
// when its row has no button group, or when no option has that value.
QAbstractButton* VentanaImpresoraEmulada::boton(const std::string& clave, const std::string& valor) const {
    const ClaveEmulador* c = buscarClaveEmulador(clave);
    const auto f = filas_.find(clave);
    if (c == nullptr || f == filas_.end() || f->second.grupo == nullptr) return nullptr;
    for (std::size_t i = 0; i < c->opciones.size(); ++i)
        if (valor == c->opciones[i].valor) return f->second.grupo->button(static_cast<int>(i));
    return nullptr;
}

QString VentanaImpresoraEmulada::valorMostrado(const std::string& clave) const {
    const auto f = filas_.find(clave);
    // The text of the In-file column, or an empty text for an unknown key.
    return f == filas_.end() ? QString() : f->second.enArchivo->text();
}

// The identity field of a key, or null for an unknown key or for a key shown with buttons.
QLineEdit* VentanaImpresoraEmulada::campoIdentidad(const std::string& clave) const {
    const auto f = filas_.find(clave);
    return f == filas_.end() ? nullptr : f->second.identidad;
}

QSpinBox* VentanaImpresoraEmulada::numero(const std::string& clave) const {
    const auto f = filas_.find(clave);
    return f == filas_.end() ? nullptr : f->second.numero;
}

void VentanaImpresoraEmulada::cambiar(const std::string& clave, const std::string& valor) {
    // Writing the value the file already holds only refreshes, with no history record and no
    // reload. The key must also be present to count, so choosing the default for an absent key
    // still writes it.
    const ValorClave antes = leerClaveEmulador(clave);
    if (antes.presente && antes.valor == valor) {
        refrescar();
        return;  // the file says so already
    }
    QString error;
    // A failed write shows in the reload line and in a message box, after refrescar has put the
    // buttons back to the file's value.
    if (!escribirClaveEmulador(clave, valor, &error)) {
        refrescar();
        lblRecarga->setText(error);
        avisar(this, error);
        return;
    }
    // The change is recorded before the reload, so the history lists it ahead of the reload's
    // record.
    historial_->agregar(registroCambio(clave, valor));
    recargar();
}

void VentanaImpresoraEmulada::grabarIdentidad() {
    // An existing printer's identity is fixed, so nothing is written and the window is only
    // refreshed.
    if (impresoraCreada()) {
        refrescar();
        return;
    }
    bool escrita = false;
    for (const ClaveEmulador& c : clavesEmulador()) {
        if (c.clase != Clase::Identidad) continue;
        QLineEdit* campo = filas_[c.clave].identidad;
        const std::string valor = aBytes(campo->text());
        const ValorClave antes = leerClaveEmulador(c.clave);
        // A field is not written when nothing changed: the same bytes and the key present, or an
        // empty field and the key absent. So an empty field for an absent key leaves it absent,
        // and the key keeps its default instead of becoming empty.
        if (antes.valor == valor && (antes.presente || valor.empty())) {
            campo->setModified(false);
            continue;
        }
        QString error;
        if (!escribirClaveEmulador(c.clave, valor, &error)) {
            // What was written before stays written, and is told to the library.
            if (escrita) recargar();
            refrescar();
            lblRecarga->setText(error);
            avisar(this, error);
            return;
        }
        // The flag is cleared after the write, so refrescar takes the file's value again.
        campo->setModified(false);
        historial_->agregar(registroCambio(c.clave, valor));
        escrita = true;
    }
    // The library reloads once after all the writes, not once per key; when nothing was written,
    // the window only refreshes.
    if (escrita)
        recargar();
    else
        refrescar();
}

// antes is placed ahead of the reload's text in lblRecarga, as nuevaImpresora does with the backup
// folder.
void VentanaImpresoraEmulada::recargar(const QString& antes) {
    InterlocutorVentana interlocutor(this);
    // The reload's record goes to the history like the key writes before it, and refrescar runs
    // afterwards so the window shows the file as it is after the reload.
    const RegistroLlamada r = recargarConfiguracion(*api_, interlocutor);
    historial_->agregar(r);
    refrescar();
    lblRecarga->setText(antes + textoRecarga(r));
}

void VentanaImpresoraEmulada::nuevaImpresora() {
    // The directory is read once, so the question, the move and the messages all name the same
    // one.
    const QString directorio = directorioImpresora();
    const Caja pregunta{
        QStringLiteral("Nueva impresora"),
        QStringLiteral("¿Guardar aparte la impresora emulada de %1 y empezar una nueva?\n\n"
                       "Su memoria, su papel, su registro y sus descargas pasan a una carpeta «respaldo-…» dentro "
                       "de esa misma carpeta; nada se borra. La próxima llamada crea una impresora nueva con la "
                       "identidad de esta ventana.")
            .arg(directorio),
        Icono::Pregunta, true};
    // Any answer other than yes leaves the files untouched.
    if (mostrarCaja(this, pregunta) != Respuesta::Si) return;
    const Respaldo r = guardarImpresoraAparte(directorio, QDateTime::currentDateTime());
    switch (r.resultado) {
        // When nothing was moved, no reload is needed, only the message and a refresh.
        case Respaldo::Resultado::NadaQueMover:
            lblRecarga->setText(
                QStringLiteral("No hay archivos de una impresora en %1: la próxima llamada ya empieza una nueva.")
                    .arg(directorio));
            refrescar();
            return;
        // On failure, the error goes to the reload line and to a message box.
        case Respaldo::Resultado::Fallo:
            refrescar();
            lblRecarga->setText(r.error);
            avisar(this, r.error);
            return;
        case Respaldo::Resultado::Hecho:
            // After the move the library reloads, and the reload line shows the backup folder and
            // the number of moved files ahead of the reload's result.
            recargar(QStringLiteral("La impresora anterior quedó en %1 (%2 archivos).\n")
                         .arg(r.carpeta)
                         .arg(r.movidos.size()));
            return;
    }
}
