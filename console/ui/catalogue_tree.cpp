/*
 * Rebuilds the tree from the flat catalogue list, placing each node by its level.
 */
#include "console/ui/catalogue_tree.h"

#include <QTreeWidget>
#include <vector>

#include "console/core/catalogue/catalogue.h"

void construirCatalogo(QTreeWidget* tree) {
    tree->clear();
    std::vector<QTreeWidgetItem*> padres;  // the last node of each level
    for (const auto& nodo : catalogo()) {
        // Cutting the stack to the node's level leaves its parent last. Level 0 empties the stack
        // and makes a top item; level 2 keeps the last nodes of levels 0 and 1.
        padres.resize(static_cast<std::size_t>(nodo.nivel));
        auto* item = padres.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(padres.back());
        item->setText(0, QString::fromUtf8(nodo.texto));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        padres.push_back(item);
    }
    tree->collapseAll();
    tree->clearSelection();
    tree->setCurrentItem(nullptr);
}
