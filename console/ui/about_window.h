// "Ayuda > Acerca de consola-fiscal": what a support request needs, each fact
// in a field of its own that can be selected and copied, and all of them at
// once with "Copiar todo".
#pragma once

#include <QDialog>
#include <vector>

class QFormLayout;
class QLineEdit;
class QPushButton;
struct FiscalVE32;

class VentanaAcercaDe : public QDialog {
    Q_OBJECT
  public:
    VentanaAcercaDe(const FiscalVE32* api, const QString& versionLibreria, QWidget* parent);

    // Reads the facts again: the configuration may have moved the printer.
    void refrescar();
    // Every fact as text, on the clipboard.
    void copiarTodo();

    // The field of the fact with that title; null for none.
    QLineEdit* campo(const QString& titulo) const;

    QPushButton* btnCopiar = nullptr;

  private:
    const FiscalVE32* api_;
    QString version_;
    QFormLayout* datos_ = nullptr;
};
