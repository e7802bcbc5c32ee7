#include "console/ui/history_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "console/core/call_history.h"
#include "console/core/record_text.h"
#include "console/ui/message_box.h"
#include "console/ui/window_places.h"

namespace {

const QString kClaveCarpeta = QStringLiteral("historial/carpeta_sesiones");

QString preguntarRuta(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Guardar sesión"),
                                        QDir(carpetaSesiones()).filePath(QStringLiteral("sesion.jsonl")),
                                        QStringLiteral("Sesiones (*.jsonl);;Todos los archivos (*)"));
}

}  // namespace

QString carpetaSesiones() {
    const QString ultima = QSettings(archivoLugares(), QSettings::IniFormat).value(kClaveCarpeta).toString();
    if (!ultima.isEmpty() && QFileInfo(ultima).isDir()) return ultima;
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documentos).isDir() ? documentos : QDir::homePath();
}

VentanaHistorial::VentanaHistorial(Historial* historial, QWidget* parent)
    : QWidget(parent, Qt::Window), pedirRuta(preguntarRuta), historial_(historial) {
    setObjectName(QStringLiteral("frmHistorial"));
    setWindowTitle(QStringLiteral("Historial de llamadas"));
    resize(900, 560);

    tabla = new QTableView(this);
    tabla->setObjectName(QStringLiteral("tablaHistorial"));
    tabla->setModel(historial_);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->verticalHeader()->hide();
    tabla->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    tabla->horizontalHeader()->setStretchLastSection(false);
    tabla->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    tabla->setWordWrap(false);
    const int anchos[] = {50, 90, 260, 60, 200, 40, 40, 40, 40, 200, 60};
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

    auto* botones = new QHBoxLayout;
    botones->addWidget(btnCopiar);
    botones->addWidget(lblGuardado, 1);
    botones->addWidget(btnGuardar);
    botones->addWidget(btnLimpiar);
    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(tabla);
    division->addWidget(detalle);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(division);
    raiz->addLayout(botones);

    auto* copiarAccion = new QAction(this);
    copiarAccion->setShortcut(QKeySequence::Copy);
    copiarAccion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tabla->addAction(copiarAccion);

    connect(copiarAccion, &QAction::triggered, this, [this] { ejecutarManejador(this, [this] { copiar(); }); });
    connect(btnCopiar, &QPushButton::clicked, this, [this] { ejecutarManejador(this, [this] { copiar(); }); });
    connect(btnGuardar, &QPushButton::clicked, this, [this] { ejecutarManejador(this, [this] { guardarSesion(); }); });
    connect(btnLimpiar, &QPushButton::clicked, this, [this] { ejecutarManejador(this, [this] { limpiar(); }); });
    connect(tabla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostrarDetalle(); });
    connect(tabla->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { alFinal_ = v == tabla->verticalScrollBar()->maximum(); });
    connect(historial_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (alFinal_ && isVisible()) tabla->scrollToBottom();
    });
    recordarLugar(this, QStringLiteral("historial"));
}

void VentanaHistorial::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Opened on the newest call, the one the operator just made.
    const int filas = historial_->rowCount();
    if (filas > 0 && !tabla->currentIndex().isValid()) tabla->selectRow(filas - 1);
    tabla->scrollToBottom();
}

void VentanaHistorial::mostrarDetalle() {
    const QModelIndex actual = tabla->currentIndex();
    detalle->setPlainText(
        actual.isValid() ? describirRegistro(historial_->registro(static_cast<std::size_t>(actual.row()))) : QString());
}

void VentanaHistorial::copiar() {
    QList<int> filas;
    for (const QModelIndex& i : tabla->selectionModel()->selectedRows()) filas << i.row();
    if (filas.isEmpty()) return;
    QApplication::clipboard()->setText(historial_->textoDeFilas(filas));
}

void VentanaHistorial::guardarSesion() {
    const QString ruta = pedirRuta(this);
    if (ruta.isEmpty()) return;
    const std::size_t registros = historial_->cuantos();
    QString error;
    if (!historial_->guardar(ruta, &error)) {
        lblGuardado->setText(QStringLiteral("La sesión no se guardó."));
        avisar(this, error);
        return;
    }
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    lblGuardado->setText(
        QStringLiteral("Sesión guardada en %1: %2.")
            .arg(QDir::toNativeSeparators(absoluta),
                 registros == 1 ? QStringLiteral("1 registro") : QStringLiteral("%1 registros").arg(registros)));
    QSettings(archivoLugares(), QSettings::IniFormat).setValue(kClaveCarpeta, QFileInfo(absoluta).absolutePath());
}

void VentanaHistorial::limpiar() {
    const std::size_t registros = historial_->cuantos();
    if (registros == 0) return;
    const QString cuantas =
        registros == 1 ? QStringLiteral("la llamada") : QStringLiteral("las %1 llamadas").arg(registros);
    Caja pregunta{
        QStringLiteral("Atención"),
        QStringLiteral("¿Borrar %1 del historial? Lo que no se guardó con «Guardar sesión…» se pierde.").arg(cuantas),
        Icono::Pregunta, true};
    pregunta.noPorDefecto = true;
    if (mostrarCaja(this, pregunta) != Respuesta::Si) return;
    historial_->limpiar();
    lblGuardado->clear();
    detalle->clear();
    alFinal_ = true;
}
