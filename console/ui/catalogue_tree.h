// The catalogue drawn as the operator's tree.
#pragma once

class QTreeWidget;

// Fills the tree in order, every node collapsed, nothing selected.
void construirCatalogo(QTreeWidget* tree);
