/*
 * A search window over the catalogue. Each change of the text refills the list from buscarEntradas
 * and marks the first match. Enter or an activated row hides the window and emits elegida with the
 * node text kept in the row's data. Arrow and page keys typed in the text are forwarded to the
 * list. seleccionarEnArbol finds a node's text anywhere in a tree, expands its ancestors, and then
 * selects the node and scrolls to it.
 */
#include "console/ui/function_finder.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "console/core/catalogue/function_search.h"
#include "console/ui/window_places.h"

VentanaBuscarFuncion::VentanaBuscarFuncion(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmBuscarFuncion"));
    setWindowTitle(QStringLiteral("Buscar función"));
    resize(560, 420);

    auto* etiqueta = new QLabel(QStringLiteral("&Nombre o categoría:"), this);
    txtBuscar = new QLineEdit(this);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setPlaceholderText(QStringLiteral("vende, informes, serial, no fiscal…"));
    txtBuscar->setClearButtonEnabled(true);
    etiqueta->setBuddy(txtBuscar);
    lstFunciones = new QTreeWidget(this);
    lstFunciones->setObjectName(QStringLiteral("lstFunciones"));
    lstFunciones->setColumnCount(2);
    lstFunciones->setHeaderLabels({QStringLiteral("Función"), QStringLiteral("Categoría")});
    lstFunciones->setRootIsDecorated(false);
    lstFunciones->setUniformRowHeights(true);
    lstFunciones->setSelectionMode(QAbstractItemView::SingleSelection);
    // The category is read whole ("Operaciones No Fiscales › Recibimiento No
    // Fiscal"); the name takes what is left of the window.
    lstFunciones->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstFunciones->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Without this, the last column would stretch as well and the name column would not take all
    // of the remaining width.
    lstFunciones->header()->setStretchLastSection(false);
    lblCuantas = new QLabel(this);
    lblCuantas->setObjectName(QStringLiteral("lblCuantas"));

    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(etiqueta);
    raiz->addWidget(txtBuscar);
    raiz->addWidget(lstFunciones, 1);
    raiz->addWidget(lblCuantas);

    // Up, Down and the page keys in the text move through the list, so the
    // hands stay on the keys that type.
    txtBuscar->installEventFilter(this);
    // filtrar runs on every keystroke and rebuilds the list from scratch.
    connect(txtBuscar, &QLineEdit::textChanged, this, [this] { filtrar(); });
    connect(txtBuscar, &QLineEdit::returnPressed, this, [this] { elegir(); });
    connect(lstFunciones, &QTreeWidget::itemActivated, this, [this] { elegir(); });
    // The list is filled with the empty search before sizing, so the column size hints below
    // measure real rows.
    filtrar();
    // Wide enough at first for the longest name beside the longest category.
    const int margen = 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * raiz->contentsMargins().left();
    const QAbstractItemView* vista = lstFunciones;
    // The window only ever grows here: a width already larger than both columns plus the margin is
    // kept.
    resize(std::max(width(), vista->sizeHintForColumn(0) + vista->sizeHintForColumn(1) + margen), height());
    recordarLugar(this, QStringLiteral("buscar_funcion"));
}

void VentanaBuscarFuncion::abrir() {
    show();
    raise();
    activateWindow();
    txtBuscar->setFocus();
    txtBuscar->selectAll();
}

void VentanaBuscarFuncion::filtrar() {
    lstFunciones->clear();
    const std::vector<EntradaBuscable> halladas = buscarEntradas(txtBuscar->text());
    for (const EntradaBuscable& e : halladas) {
        auto* item = new QTreeWidgetItem(lstFunciones);
        item->setText(0, e.nodo);
        item->setText(1, e.grupo.isEmpty() ? e.categoria : e.categoria + QStringLiteral(" › ") + e.grupo);
        // The node is kept under UserRole, so elegir reads it from the row's data rather than from
        // the shown column.
        item->setData(0, Qt::UserRole, e.nodo);
    }
    // Marking the first row lets Enter pick it at once; with no match nothing is current and
    // elegir returns without emitting.
    if (lstFunciones->topLevelItemCount() > 0) lstFunciones->setCurrentItem(lstFunciones->topLevelItem(0));
    lblCuantas->setText(halladas.empty() ? QStringLiteral("Ninguna función tiene ese nombre o categoría.")
                        : halladas.size() == 1
                            ? QStringLiteral("1 función. Intro la elige.")
                            : QStringLiteral("%1 funciones. Intro elige la marcada.").arg(halladas.size()));
}

void VentanaBuscarFuncion::elegir() {
    QTreeWidgetItem* item = lstFunciones->currentItem();
    if (item == nullptr) return;
    const QString nodo = item->data(0, Qt::UserRole).toString();
    // The window hides before emitting, so whatever reacts to elegida finds the finder already
    // closed.
    hide();
    emit elegida(nodo);
}

bool VentanaBuscarFuncion::eventFilter(QObject* objeto, QEvent* event) {
    if (objeto == txtBuscar && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        switch (tecla->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown: {
                // A copy with the same key and modifiers goes to the list, and returning true
                // keeps the line edit from also handling the key.
                QKeyEvent copia(QEvent::KeyPress, tecla->key(), tecla->modifiers());
                QCoreApplication::sendEvent(lstFunciones, &copia);
                return true;
            }
            default:
                break;
        }
    }
    return QWidget::eventFilter(objeto, event);
}

void VentanaBuscarFuncion::keyPressEvent(QKeyEvent* event) {
    // Escape only hides the window; the text and list remain for the next abrir, which selects the
    // old text.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool seleccionarEnArbol(QTreeWidget* arbol, const QString& nodo) {
    // findItems searches column 0 at every depth, and only the first exact match is used.
    const auto items = arbol->findItems(nodo, Qt::MatchExactly | Qt::MatchRecursive);
    if (items.isEmpty()) return false;
    QTreeWidgetItem* item = items.first();
    for (auto* p = item->parent(); p != nullptr; p = p->parent()) p->setExpanded(true);
    arbol->setCurrentItem(item);
    // Both current and selected are set, because making an item current does not by itself
    // guarantee that it is selected.
    item->setSelected(true);
    arbol->scrollToItem(item);
    return true;
}
