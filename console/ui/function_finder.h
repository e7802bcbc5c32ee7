// "Buscar función" (Ctrl+F): type part of a function's name or of its
// category, pick one of the entries found, and the main window's tree goes
// there and sets it up as a click does. A keyboard user reaches every entry
// this way, the ones deep in the tree's groups too.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeWidget;

class VentanaBuscarFuncion : public QWidget {
    Q_OBJECT
  public:
    explicit VentanaBuscarFuncion(QWidget* parent);

    // Shows the window ready to type, what was typed before selected.
    void abrir();
    // Picks the selected entry: the window hides and `elegida` is emitted.
    void elegir();

    QLineEdit* txtBuscar = nullptr;
    QTreeWidget* lstFunciones = nullptr;
    QLabel* lblCuantas = nullptr;

  signals:
    void elegida(const QString& nodo);

  protected:
    bool eventFilter(QObject* objeto, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void filtrar();
};

// Expands the entry's category and group in the tree and makes it the
// selected, current and visible item, as the operator's click does; false
// when the tree has no such entry.
bool seleccionarEnArbol(QTreeWidget* arbol, const QString& nodo);
