/*
 * Builds a five-column table above a detail pane, with a summary line and a first-difference
 * button below. comparar reads both sessions and drains the pairing into pares_. Only after
 * everything has succeeded does it replace the shown state, fill one row per pair and select a
 * row. Selecting a row calls mostrarDetalle, which reads both records again through the
 * SesionLeida objects kept in a_ and b_. Those objects must therefore outlive the rows that point
 * into them.
 */
#include "console/ui/session_compare_window.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "console/core/call/record_text.h"
#include "console/core/session/session_replay.h"
#include "console/ui/window_places.h"

namespace {

// The final empty return covers any value outside the four listed classes.
QString textoClase(ParComparado::Clase c) {
    switch (c) {
        case ParComparado::Clase::Igual:
            return QStringLiteral("igual");
        case ParComparado::Clase::Distinta:
            return QStringLiteral("distinta");
        case ParComparado::Clase::Falta:
            return QStringLiteral("falta en B");
        case ParComparado::Clase::Sobra:
            return QStringLiteral("sobra en B");
    }
    return {};
}

}  // namespace

VentanaComparacion::VentanaComparacion(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmComparacion"));
    setWindowTitle(QStringLiteral("Comparar sesiones"));
    resize(900, 560);

    // Starts with no rows until comparar fills it. Column 2, the call, takes the spare width.
    tabla = new QTableWidget(0, 5, this);
    tabla->setObjectName(QStringLiteral("tablaComparacion"));
    tabla->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Resultado"), QStringLiteral("Llamada"),
                                      QStringLiteral("Línea en A"), QStringLiteral("Línea en B")});
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->verticalHeader()->hide();
    tabla->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tabla->setWordWrap(false);

    detalle = new QPlainTextEdit(this);
    detalle->setObjectName(QStringLiteral("detalleComparacion"));
    detalle->setReadOnly(true);
    detalle->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    lblResumen = new QLabel(this);
    lblResumen->setObjectName(QStringLiteral("lblResumenComparacion"));
    lblResumen->setWordWrap(true);
    lblResumen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnPrimeraDiferencia = new QPushButton(QStringLiteral("Ir a la &primera diferencia"), this);
    btnPrimeraDiferencia->setObjectName(QStringLiteral("btnPrimeraDiferenciaComparacion"));
    btnPrimeraDiferencia->setEnabled(false);

    auto* division = new QSplitter(Qt::Vertical, this);
    division->addWidget(tabla);
    division->addWidget(detalle);
    division->setStretchFactor(0, 3);
    division->setStretchFactor(1, 2);
    auto* pie = new QHBoxLayout;
    pie->addWidget(lblResumen, 1);
    pie->addWidget(btnPrimeraDiferencia);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(division);
    raiz->addLayout(pie);

    // Every change of current row, including the selections made by comparar, rebuilds the detail
    // pane.
    connect(tabla, &QTableWidget::currentCellChanged, this, [this] { mostrarDetalle(); });
    connect(btnPrimeraDiferencia, &QPushButton::clicked, this, [this] { irAPrimeraDiferencia(); });
    recordarLugar(this, QStringLiteral("comparacion"));
}

// Every failure returns before any member is assigned, so the window keeps its previous
// comparison. The error text comes either from leerSesion or from the pairing.
bool VentanaComparacion::comparar(const QString& a, const QString& b, QString* error) {
    // Nothing is written: a key of any name is only compared.
    auto leidaA = leerSesion(a, {true, {}}, error);
    if (!leidaA) return false;
    auto leidaB = leerSesion(b, {true, {}}, error);
    if (!leidaB) return false;
    std::vector<ParComparado> pares;
    ComparacionSesiones comparacion(*leidaA, *leidaB);
    // siguiente may yield nothing on a step. Such steps are skipped, and the loop runs until the
    // pairing says it has finished.
    while (!comparacion.terminada())
        if (auto par = comparacion.siguiente()) pares.push_back(std::move(*par));
    // An error reported by the end discards every pair collected so far.
    if (!comparacion.error().isEmpty()) {
        *error = comparacion.error();
        return false;
    }
    cuenta_ = comparacion.cuenta();
    pares_ = std::move(pares);
    a_ = std::move(leidaA);
    b_ = std::move(leidaB);
    nombreA_ = QFileInfo(a).fileName();
    nombreB_ = QFileInfo(b).fileName();
    setWindowTitle(QStringLiteral("Comparar sesiones: A %1, B %2").arg(nombreA_, nombreB_));

    tabla->clearContents();
    tabla->setRowCount(static_cast<int>(pares_.size()));
    for (int i = 0; i < tabla->rowCount(); ++i) {
        const ParComparado& p = pares_[static_cast<std::size_t>(i)];
        // Cells are the 1-based row number, the class, the call, and each side's line number from
        // numero(). A side absent from the pair leaves its cell empty.
        const QString celdas[] = {QString::number(i + 1), textoClase(p.clase), p.llamada,
                                  p.a ? QString::number(a_->numero(*p.a)) : QString(),
                                  p.b ? QString::number(b_->numero(*p.b)) : QString()};
        for (int c = 0; c < 5; ++c) tabla->setItem(i, c, new QTableWidgetItem(celdas[c]));
    }
    QString resumen = resumenComparacion(cuenta_, a_->size(), nombreA_, b_->size(), nombreB_);
    // When the sessions could not be aligned, the summary explains the pairing in order, giving
    // kCambiosMaximos as the limit that was passed.
    if (!cuenta_.alineado)
        resumen += QStringLiteral(
                       " Difieren en más de %1 llamadas añadidas o quitadas: pasado su comienzo común se "
                       "emparejan en orden.")
                       .arg(kCambiosMaximos);
    lblResumen->setText(resumen);
    // With differences, the first one is selected. Without them, row 0 is selected so its detail
    // still shows; an empty table selects nothing.
    btnPrimeraDiferencia->setEnabled(!cuenta_.igual());
    if (!cuenta_.igual())
        irAPrimeraDiferencia();
    else if (tabla->rowCount() > 0)
        tabla->selectRow(0);
    return true;
}

// Linear scan from the top. When every pair is equal, the selection stays as it was.
void VentanaComparacion::irAPrimeraDiferencia() {
    for (std::size_t i = 0; i < pares_.size(); ++i) {
        if (pares_[i].clase == ParComparado::Clase::Igual) continue;
        tabla->selectRow(static_cast<int>(i));
        tabla->scrollTo(tabla->model()->index(static_cast<int>(i), 0));
        return;
    }
}

void VentanaComparacion::mostrarDetalle() {
    const int fila = tabla->currentRow();
    // currentRow is -1 when nothing is selected, and the row may be past pares_ after a refill, so
    // the detail is cleared instead of read.
    if (fila < 0 || static_cast<std::size_t>(fila) >= pares_.size()) {
        detalle->clear();
        return;
    }
    const ParComparado& p = pares_[static_cast<std::size_t>(fila)];
    QString t = QStringLiteral("Resultado: %1\n").arg(textoClase(p.clase));
    t += textoDiferencias(p.diferencias, nombreA_, nombreB_);
    // Both records read again from their files, as shown.
    const auto registro = [&t](const char* lado, const QString& nombre, const SesionLeida& s, std::size_t i) {
        QString error;
        const auto r = s.registro(i, &error);
        t += QStringLiteral("\nEn %1, %2, línea %3:\n").arg(QLatin1String(lado), nombre, QString::number(s.numero(i))) +
             (r ? describirRegistro(*r) : error) + u'\n';
    };
    if (p.a) registro("A", nombreA_, *a_, *p.a);
    if (p.b) registro("B", nombreB_, *b_, *p.b);
    detalle->setPlainText(t);
}
