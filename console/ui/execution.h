// What the Ejecutar button does in the window: clear the last outputs, find
// the selected entry's row, run it through the execution cycle, keep its call
// record in the history, and draw the record: the status panel and the return
// memo, or a warning box.
#pragma once

#include <QString>

#include "console/core/call/call_record.h"
#include "console/core/call/console_values.h"
#include "console/core/call/execution_cycle.h"
#include "console/ui/busy_call.h"
#include "console/ui/entry_setup.h"
#include "console/ui/status_panel.h"

class Historial;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
struct Entrada;
struct FiscalVE32;

// The controls and values the cycle works on, all owned by the main window.
struct Consola {
    QWidget* ventana = nullptr;  // parent of the boxes
    const FiscalVE32* api = nullptr;
    ValoresConsola* valores = nullptr;
    Historial* historial = nullptr;  // where every call record goes; may be null
    QTreeWidget* treeView = nullptr;
    QPushButton* btnExecutar = nullptr;
    QPushButton* cmdRetorno = nullptr;
    QPlainTextEdit* memoRetorno = nullptr;
    QLabel* stsBarPanel2 = nullptr;
    Parametros parametros;
    PanelEstado estado;
};

// The window's side of the cycle: the Z question in its box, and the busy
// window around every library call.
class InterlocutorVentana : public Interlocutor {
  public:
    explicit InterlocutorVentana(QWidget* ventana) : ventana_(ventana) {}
    bool confirmarReduccionZ() override;
    void antesDeLlamar() override { ocupada_.emplace(); }
    void despuesDeLlamar() override { ocupada_.reset(); }

  private:
    QWidget* ventana_;
    std::optional<LlamadaEnCurso> ocupada_;
};

// The selected node's text, or a null QString when nothing is selected.
QString nodoSeleccionado(const QTreeWidget* tree);

// The slots an entry uses, as Ejecutar reads them now.
std::vector<RanuraUsada> leerRanuras(const Parametros& p, const Entrada& e);

// One press of Ejecutar. A slot that is not an integer ends it with
// ConsoleError before any call, leaving the status line and focus as they were.
void btnExecutarClick(const Consola& c);
