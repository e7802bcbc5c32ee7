// "Comparar sesiones…": two session files held against each other without a
// library, as `fiscalve comparar` does it (the same pairing and the same
// masking rules): each pair or lone call a row, the selected one's
// differences with their words and both records below, and the closing
// sentence, with the first difference one click away.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "console/core/session/session_pairing.h"
#include "console/core/session/session_reader.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class VentanaComparacion : public QWidget {
    Q_OBJECT
  public:
    explicit VentanaComparacion(QWidget* parent);

    // Reads both files and shows their comparison; false and why in Spanish
    // when a file does not read (the window then keeps what it showed).
    bool comparar(const QString& a, const QString& b, QString* error);
    // Selects the first pair that is not equal.
    void irAPrimeraDiferencia();

    QTableWidget* tabla = nullptr;
    QPlainTextEdit* detalle = nullptr;
    QLabel* lblResumen = nullptr;
    QPushButton* btnPrimeraDiferencia = nullptr;

  private:
    void mostrarDetalle();

    std::optional<SesionLeida> a_, b_;
    QString nombreA_, nombreB_;
    std::vector<ParComparado> pares_;  // one a row
    CuentaComparacion cuenta_;
};
