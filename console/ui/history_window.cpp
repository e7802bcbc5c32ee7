/*
 * Builds the history window as a table view over the Historial model, with a detail pane, copy,
 * save and clear buttons and a replay row. A ReproduccionEnVentana exists only when a library is
 * given; its avanzo signal drives the progress bar and its terminada signal drives alTerminar,
 * which shows the summary and the jump to the first difference. alFinal_ tracks whether the view
 * sits on its last row, and new rows are followed only then. File dialogs go through the
 * pedirRuta, pedirSesion and pedirSesiones members, and carpetaSesiones remembers the folder of
 * the last successful save in the console's settings.
 */
#include "console/ui/history_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "console/core/call/record_text.h"
#include "console/core/printer/emulator_settings.h"
#include "console/core/session/call_code.h"
#include "console/core/session/call_history.h"
#include "console/core/session/session_replay.h"
#include "console/ui/history_replay.h"
#include "console/ui/message_box.h"
#include "console/ui/session_compare_window.h"
#include "console/ui/window_places.h"

namespace {

// Read by carpetaSesiones and written only after a save succeeds.
const QString kClaveCarpeta = QStringLiteral("historial/carpeta_sesiones");
// The first filter, session files, is the one the dialogs start with.
const QString kFiltroSesiones = QStringLiteral("Sesiones (*.jsonl);;Todos los archivos (*)");

// QFileDialog returns an empty string on cancel, which guardarSesion takes as giving up.
QString preguntarRuta(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Guardar sesión"),
                                        QDir(carpetaSesiones()).filePath(QStringLiteral("sesion.jsonl")),
                                        kFiltroSesiones);
}

QString preguntarSesion(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Reproducir sesión"), carpetaSesiones(),
                                        kFiltroSesiones);
}

// A cancel on A skips the second dialog and returns two empty strings; B opens in A's folder. A
// cancel on B returns {a, ""}, which compararSesiones also treats as a cancel.
std::pair<QString, QString> preguntarSesiones(QWidget* parent) {
    const QString a = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Comparar sesiones: la sesión A (la guardada)"), carpetaSesiones(), kFiltroSesiones);
    if (a.isEmpty()) return {};
    return {a, QFileDialog::getOpenFileName(parent, QStringLiteral("Comparar sesiones: la sesión B"),
                                            QFileInfo(a).absolutePath(), kFiltroSesiones)};
}

}  // namespace

QString carpetaSesiones() {
    // A remembered folder is used only while it still exists as a directory.
    const QString ultima = QSettings(archivoLugares(), QSettings::IniFormat).value(kClaveCarpeta).toString();
    if (!ultima.isEmpty() && QFileInfo(ultima).isDir()) return ultima;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty or missing documents location falls back to the home directory.
    return QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

// The three asking functions default to the file dialogs above; tests replace them after
// construction.
VentanaHistorial::VentanaHistorial(Historial* historial, QWidget* parent, const FiscalVE32* api,
                                   const RelojConsola* reloj, const QString& versionLibreria)
    : QWidget(parent, Qt::Window),
      pedirRuta(preguntarRuta),
      pedirSesion(preguntarSesion),
      pedirSesiones(preguntarSesiones),
      historial_(historial),
      api_(api),
      reloj_(reloj),
      versionLibreria_(versionLibreria) {
    setObjectName(QStringLiteral("frmHistorial"));
    setWindowTitle(QStringLiteral("Historial de llamadas"));
    resize(900, 560);

    tabla = new QTableView(this);
    tabla->setObjectName(QStringLiteral("tablaHistorial"));
    // The table is only a view: its rows are the Historial's, and they change whenever the model
    // does.
    tabla->setModel(historial_);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->verticalHeader()->hide();
    // Row height is the font's line height plus 4 pixels, so the rows stay compact.
    tabla->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    tabla->horizontalHeader()->setStretchLastSection(false);
    tabla->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    tabla->setWordWrap(false);
    const int anchos[] = {50, 90, 260, 60, 200, 40, 40, 40, 40, 200, 60};
    // The loop count matches the eleven widths in anchos, one per column.
    for (int i = 0; i < 11; ++i) tabla->setColumnWidth(i, anchos[i]);

    detalle = new QPlainTextEdit(this);
    detalle->setObjectName(QStringLiteral("detalleHistorial"));
    detalle->setReadOnly(true);
    detalle->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    detalle->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    detalle->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    btnCopiar = new QPushButton(QStringLiteral("&Copiar"), this);
    btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    btnGuardar = new QPushButton(QStringLiteral("&Guardar sesión…"), this);
    btnGuardar->setObjectName(QStringLiteral("btnGuardarSesion"));
    btnLimpiar = new QPushButton(QStringLiteral("&Limpiar"), this);
    btnLimpiar->setObjectName(QStringLiteral("btnLimpiar"));

    lblGuardado = new QLabel(this);
    lblGuardado->setObjectName(QStringLiteral("lblGuardado"));
    lblGuardado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblGuardado->setWordWrap(true);

    btnCopiarC = new QPushButton(QStringLiteral("Copiar como C"), this);
    btnCopiarC->setObjectName(QStringLiteral("btnCopiarC"));
    btnCopiarC->setToolTip(QStringLiteral("Las llamadas elegidas como código C para FiscalVE32.h"));
    btnCopiarFiscalve = new QPushButton(QStringLiteral("Copiar como fiscalve"), this);
    btnCopiarFiscalve->setObjectName(QStringLiteral("btnCopiarFiscalve"));
    btnCopiarFiscalve->setToolTip(QStringLiteral("Las llamadas elegidas como órdenes «fiscalve ejecutar»"));
    btnReproducir = new QPushButton(QStringLiteral("&Reproducir sesión…"), this);
    btnReproducir->setObjectName(QStringLiteral("btnReproducirSesion"));
    // A replay needs the library, so without one the button stays disabled.
    btnReproducir->setEnabled(api_ != nullptr);
    chkImpresoraNueva = new QCheckBox(QStringLiteral("En una impresora emulada &nueva"), this);
    chkImpresoraNueva->setObjectName(QStringLiteral("chkImpresoraNueva"));
    // A new printer is the emulator's, made in a temporary directory and removed afterwards.
    chkImpresoraNueva->setEnabled(api_ != nullptr && esNuestroEmulador(versionLibreria_));
    // Chosen after the enabled state, so a disabled box explains why it is off.
    chkImpresoraNueva->setToolTip(
        chkImpresoraNueva->isEnabled()
            ? QStringLiteral("Reproduce en una impresora emulada nueva, en un directorio temporal que se borra al "
                             "terminar; la impresora de la consola queda como estaba.")
            : QStringLiteral("Solo con el emulador de la consola."));
    btnComparar = new QPushButton(QStringLiteral("Co&mparar sesiones…"), this);
    btnComparar->setObjectName(QStringLiteral("btnCompararSesiones"));

    barraReproduccion = new QProgressBar(this);
    barraReproduccion->setObjectName(QStringLiteral("barraReproduccion"));
    // %v and %m are QProgressBar's value and maximum, so the bar reads, for example, "12 de 40
    // llamadas".
    barraReproduccion->setFormat(QStringLiteral("%v de %m llamadas"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelarReproduccion"));
    lblResumen = new QLabel(this);
    lblResumen->setObjectName(QStringLiteral("lblResumenReproduccion"));
    lblResumen->setWordWrap(true);
    lblResumen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnPrimeraDiferencia = new QPushButton(QStringLiteral("Ir a la &primera diferencia"), this);
    btnPrimeraDiferencia->setObjectName(QStringLiteral("btnPrimeraDiferencia"));
    // The progress row stays hidden until a replay starts or ends.
    for (QWidget* w : std::initializer_list<QWidget*>{barraReproduccion, btnCancelar, lblResumen, btnPrimeraDiferencia})
        w->hide();

    auto* botones = new QHBoxLayout;
    botones->addWidget(btnCopiar);
    botones->addWidget(btnCopiarC);
    botones->addWidget(btnCopiarFiscalve);
    botones->addWidget(lblGuardado, 1);
    botones->addWidget(btnGuardar);
    botones->addWidget(btnLimpiar);
    auto* sesiones = new QHBoxLayout;
    sesiones->addWidget(btnReproducir);
    sesiones->addWidget(chkImpresoraNueva);
    sesiones->addStretch();
    sesiones->addWidget(btnComparar);
    auto* progreso = new QHBoxLayout;
    progreso->addWidget(barraReproduccion, 1);
    progreso->addWidget(btnCancelar);
    progreso->addWidget(lblResumen, 1);
    progreso->addWidget(btnPrimeraDiferencia);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(tabla);
    division->addWidget(detalle);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(division);
    raiz->addLayout(progreso);
    raiz->addLayout(botones);
    raiz->addLayout(sesiones);

    // Without a library, reproduccion stays null, and every use of it checks for that.
    if (api_ != nullptr) {
        reproduccion = new ReproduccionEnVentana(*api_, *historial_, this);
        connect(reproduccion, &ReproduccionEnVentana::avanzo, this, [this](std::size_t hechas, std::size_t total) {
            // The bar repaints itself at once whenever the count it shows
            // changes; held, its repaint joins the table's at the step's end.
            barraReproduccion->setUpdatesEnabled(false);
            barraReproduccion->setMaximum(static_cast<int>(total));
            barraReproduccion->setValue(static_cast<int>(hechas));
            barraReproduccion->setUpdatesEnabled(true);
            // Scrolls once per step, and only if the operator was already at the bottom.
            if (alFinal_ && isVisible()) tabla->scrollToBottom();
        });
        connect(reproduccion, &ReproduccionEnVentana::terminada, this,
                [this](const QString& resumen, int fila) { alTerminar(resumen, fila); });
    }

    auto* copiarAccion = new QAction(this);
    copiarAccion->setShortcut(QKeySequence::Copy);
    // WidgetWithChildrenShortcut makes the copy shortcut act only while the table has focus.
    copiarAccion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tabla->addAction(copiarAccion);

    connect(copiarAccion, &QAction::triggered, this, [this] { ejecutarManejador(this, [this] { copiar(); }); });
    connect(btnCopiar, &QPushButton::clicked, this, [this] { ejecutarManejador(this, [this] { copiar(); }); });
    connect(btnGuardar, &QPushButton::clicked, this, [this] { ejecutarManejador(this, [this] { guardarSesion(); }); });
    connect(btnLimpiar, &QPushButton::clicked, this, [this] { ejecutarManejador(this, [this] { limpiar(); }); });
    connect(btnReproducir, &QPushButton::clicked, this,
            [this] { ejecutarManejador(this, [this] { reproducirSesion(); }); });
    // Cancel and the jump to the first difference are connected directly, not through
    // ejecutarManejador.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { cancelarReproduccion(); });
    connect(btnComparar, &QPushButton::clicked, this,
            [this] { ejecutarManejador(this, [this] { compararSesiones(); }); });
    connect(btnCopiarC, &QPushButton::clicked, this, [this] { ejecutarManejador(this, [this] { copiarComoC(); }); });
    connect(btnCopiarFiscalve, &QPushButton::clicked, this,
            [this] { ejecutarManejador(this, [this] { copiarComoFiscalve(); }); });
    connect(btnPrimeraDiferencia, &QPushButton::clicked, this, [this] { irAPrimeraDiferencia(); });
    // The detail follows the current row, not the whole selection, so with several rows selected
    // it shows the one with focus.
    connect(tabla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostrarDetalle(); });
    connect(tabla->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { alFinal_ = v == tabla->verticalScrollBar()->maximum(); });
    connect(historial_, &QAbstractItemModel::rowsInserted, this, [this] {
        // A replay adds rows by the hundred between two turns of the event
        // loop: it follows them once a step, not once a row.
        if (reproduccion != nullptr && reproduccion->enCurso()) return;
        // Outside a replay, each inserted row is followed only if the view was at the bottom and
        // the window is shown.
        if (alFinal_ && isVisible()) tabla->scrollToBottom();
    });
    recordarLugar(this, QStringLiteral("historial"));
}

void VentanaHistorial::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Opened on the newest call, the one the operator just made.
    const int filas = historial_->rowCount();
    // A row is selected only when none is current, so reopening the window keeps the row the
    // operator left.
    if (filas > 0 && !tabla->currentIndex().isValid()) tabla->selectRow(filas - 1);
    tabla->scrollToBottom();
}

void VentanaHistorial::mostrarDetalle() {
    const QModelIndex actual = tabla->currentIndex();
    if (!actual.isValid()) {
        detalle->clear();
        return;
    }
    const auto fila = static_cast<std::size_t>(actual.row());
    const MarcaReproduccion* marca = historial_->marca(fila);
    // A replayed record shows the description of its mark first, then the record itself.
    detalle->setPlainText((marca ? describirMarca(*marca) + u'\n' : QString()) +
                          describirRegistro(historial_->registro(fila)));
}

void VentanaHistorial::copiar() {
    QList<int> filas;
    // selectedRows counts only fully selected rows, which the SelectRows behaviour makes every
    // selection; nothing selected copies nothing.
    for (const QModelIndex& i : tabla->selectionModel()->selectedRows()) filas << i.row();
    if (filas.isEmpty()) return;
    QApplication::clipboard()->setText(historial_->textoDeFilas(filas));
}

void VentanaHistorial::guardarSesion() {
    const QString ruta = pedirRuta(this);
    if (ruta.isEmpty()) return;
    // The count is taken before saving so the message can report it.
    const std::size_t registros = historial_->cuantos();
    QString error;
    if (!historial_->guardar(ruta, &error)) {
        // On failure the remembered folder is left as it was, and the error goes to a box.
        lblGuardado->setText(QStringLiteral("La sesión no se guardó."));
        avisar(this, error);
        return;
    }
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    lblGuardado->setText(
        QStringLiteral("Sesión guardada en %1: %2.")
            .arg(QDir::toNativeSeparators(absoluta),
                 registros == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(registros)));
    // The next "Guardar sesión…" opens in this folder.
    QSettings(archivoLugares(), QSettings::IniFormat).setValue(kClaveCarpeta, QFileInfo(absoluta).absolutePath());
}

void VentanaHistorial::limpiar() {
    if (reproduccion != nullptr && reproduccion->enCurso()) return;  // its rows are being added
    const std::size_t registros = historial_->cuantos();
    // An empty history asks no question.
    if (registros == 0) return;
    const QString cuantas =
        registros == 1 ? QStringLiteral("la llamada") : QStringLiteral("las %1 llamadas").arg(registros);
    Caja pregunta{
        QStringLiteral("Atención"),
        QStringLiteral("¿Borrar %1 del historial? Lo que no se guardó con «Guardar sesión…» se pierde.").arg(cuantas),
        Icono::Pregunta, true};
    // No is the default, so a stray Enter keeps the rows.
    pregunta.noPorDefecto = true;
    if (mostrarCaja(this, pregunta) != Respuesta::Si) return;
    historial_->limpiar();
    lblGuardado->clear();
    // Everything tied to the cleared rows is reset; with alFinal_ true, the next calls are
    // followed again.
    filaPrimeraDiferencia_ = -1;
    lblResumen->hide();
    btnPrimeraDiferencia->hide();
    detalle->clear();
    alFinal_ = true;
}

void VentanaHistorial::closeEvent(QCloseEvent* event) {
    // The other windows wait for the replay: a closed history must not keep them waiting.
    cancelarReproduccion();
    QWidget::closeEvent(event);
}

std::vector<RegistroLlamada> VentanaHistorial::seleccionados() const {
    QList<int> filas;
    for (const QModelIndex& i : tabla->selectionModel()->selectedRows()) filas << i.row();
    // Sorted, so the records come out in call order whatever order the rows were selected in.
    std::sort(filas.begin(), filas.end());
    std::vector<RegistroLlamada> r;
    for (int fila : filas) r.push_back(historial_->registro(static_cast<std::size_t>(fila)));
    return r;
}

void VentanaHistorial::copiarComoC() {
    const auto registros = seleccionados();
    if (!registros.empty()) QApplication::clipboard()->setText(comoC(registros));
}

void VentanaHistorial::copiarComoFiscalve() {
    const auto registros = seleccionados();
    if (!registros.empty()) QApplication::clipboard()->setText(comoFiscalve(registros));
}

void VentanaHistorial::reproducirSesion() {
    // Does nothing without a library or while a replay runs.
    if (reproduccion == nullptr || reproduccion->enCurso()) return;
    const QString ruta = pedirSesion(this);
    if (ruta.isEmpty()) return;
    QString error;
    auto sesion = leerSesion(ruta, {}, &error);
    if (!sesion) {
        avisar(this, error);
        return;
    }
    // Without a console clock, a default-constructed RelojConsola is used.
    const RelojConsola reloj = reloj_ != nullptr ? *reloj_ : RelojConsola{};
    if (!reproduccion->comenzar(std::move(*sesion), reloj, chkImpresoraNueva->isChecked(), &error)) {
        avisar(this, error);
        return;
    }
    // Disabled while the replay adds rows: a second replay, a change of printer option and a
    // clear; alTerminar enables them again.
    for (QWidget* w : std::initializer_list<QWidget*>{btnReproducir, chkImpresoraNueva, btnLimpiar})
        w->setEnabled(false);
    lblResumen->hide();
    btnPrimeraDiferencia->hide();
    barraReproduccion->show();
    btnCancelar->show();
    // A replay starts with the view following its rows.
    alFinal_ = true;
}

void VentanaHistorial::cancelarReproduccion() {
    if (reproduccion != nullptr) reproduccion->cancelar();
}

void VentanaHistorial::alTerminar(const QString& resumen, int filaPrimeraDiferencia) {
    filaPrimeraDiferencia_ = filaPrimeraDiferencia;
    barraReproduccion->hide();
    btnCancelar->hide();
    lblResumen->setText(resumen);
    lblResumen->show();
    // The jump is offered only when some replayed call was not equal.
    btnPrimeraDiferencia->setVisible(filaPrimeraDiferencia >= 0);
    btnReproducir->setEnabled(true);
    // Reapplies the constructor's rule; api_ is set here, since reproduccion exists only with a
    // library.
    chkImpresoraNueva->setEnabled(esNuestroEmulador(versionLibreria_));
    btnLimpiar->setEnabled(true);
}

void VentanaHistorial::irAPrimeraDiferencia() {
    // Guards against a row the table no longer has.
    if (filaPrimeraDiferencia_ < 0 || filaPrimeraDiferencia_ >= historial_->rowCount()) return;
    tabla->selectRow(filaPrimeraDiferencia_);
    tabla->scrollTo(historial_->index(filaPrimeraDiferencia_, 0));
}

void VentanaHistorial::compararSesiones() {
    const auto [a, b] = pedirSesiones(this);
    if (a.isEmpty() || b.isEmpty()) return;
    // Made on first use with this window as parent, then reused for every later comparison.
    if (frmComparacion == nullptr) frmComparacion = new VentanaComparacion(this);
    QString error;
    // On failure the error goes to a box and the comparison window is not shown.
    if (!frmComparacion->comparar(a, b, &error)) {
        avisar(this, error);
        return;
    }
    frmComparacion->show();
    frmComparacion->raise();
    frmComparacion->activateWindow();
}
