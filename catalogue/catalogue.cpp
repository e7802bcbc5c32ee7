/*
 * Fills a QTreeWidget with the catalogue's nodes, nesting each node by its level, and tells
 * category headings apart by matching their exact text against a fixed list of five names.
 */
#include "catalogue/catalogue.h"

#include <QTreeWidget>
#include <vector>

bool esCategoria(const QString& texto) {
    static const QString kCategorias[] = {
        QStringLiteral("Inicialización"),          QStringLiteral("Venta"),         QStringLiteral("Informes"),
        QStringLiteral("Operaciones No Fiscales"), QStringLiteral("Informaciones"),
    };
    for (const auto& c : kCategorias)
        if (texto == c) return true;
    return false;
}

void construirCatalogo(QTreeWidget* tree) {
    tree->clear();
    std::vector<QTreeWidgetItem*> padres;  // the last node of each level
    for (const auto& nodo : catalogo()) {
        // Cutting the stack to the node's level drops deeper parents, so back() is the last item
        // one level up. For example, after nodes at levels 0, 1 and 2, a level-1 node keeps only
        // the level-0 item and hangs under it.
        padres.resize(static_cast<std::size_t>(nodo.nivel));
        auto* item = padres.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(padres.back());
        item->setText(0, QString::fromUtf8(nodo.texto));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        padres.push_back(item);
    }
    // The tree starts with every branch folded and with nothing selected or current.
    tree->collapseAll();
    tree->clearSelection();
    tree->setCurrentItem(nullptr);
}
