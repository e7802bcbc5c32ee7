// What the Ejecutar button does: clear the last outputs, find the selected
// entry's row, make its one library call from the slots, and report the
// outcome in the status panel and the return memo or in a warning box.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "console/core/console_values.h"
#include "console/ui/entry_setup.h"
#include "console/ui/status_panel.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QWidget;
struct FiscalVE32;

// The controls and values the cycle works on, all owned by the main window.
struct Consola {
    QWidget* ventana = nullptr;  // parent of the boxes
    const FiscalVE32* api = nullptr;
    ValoresConsola* valores = nullptr;
    QTreeWidget* treeView = nullptr;
    QPushButton* btnExecutar = nullptr;
    QPushButton* cmdRetorno = nullptr;
    QPlainTextEdit* memoRetorno = nullptr;
    QLabel* stsBarPanel2 = nullptr;
    Parametros parametros;
    PanelEstado estado;
};

// n+1 blanks: the output buffer for an answer of width n. Its c_str() adds the
// zero byte the library expects after them.
std::string Espacios(int32_t n);

// A buffer as it is shown: up to its first zero byte, or whole without one,
// decoded from Windows-1252.
QString textoMostrado(const std::string& buffer);

// The selected node's text, or a null QString when nothing is selected.
QString nodoSeleccionado(const QTreeWidget* tree);

// One press of Ejecutar. A slot that is not an integer ends it with
// ConsoleError before any call, leaving the status line and focus as they were.
void btnExecutarClick(const Consola& c);
