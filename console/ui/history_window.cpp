#include "console/ui/history_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "console/core/call_history.h"
#include "console/core/record_text.h"
#include "console/ui/message_box.h"
#include "console/ui/window_places.h"

namespace {

QString preguntarRuta(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Guardar sesión"), QStringLiteral("sesion.jsonl"),
                                        QStringLiteral("Sesiones (*.jsonl);;Todos los archivos (*)"));
}

}  // namespace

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

    auto* botones = new QHBoxLayout;
    botones->addWidget(btnCopiar);
    botones->addStretch();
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
    QString error;
    if (!historial_->guardar(ruta, &error)) avisar(this, error);
}

void VentanaHistorial::limpiar() {
    historial_->limpiar();
    detalle->clear();
    alFinal_ = true;
}
