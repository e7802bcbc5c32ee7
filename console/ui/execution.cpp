/*
 * Runs one press of Ejecutar. btnExecutarClick clears the outputs and resolves the selected tree
 * node to a catalogue entry. ejecutarFila passes that entry and the slots from leerRanuras to
 * ejecutarEntrada, and InterlocutorVentana wraps each library call in the busy window. The record
 * is added to the history before mostrarRegistro draws it, so a record that ends in a warning or a
 * ConsoleError is still kept. mostrarRegistro reads the shared ValoresConsola for the message and
 * status bytes, and fills the return memo only for query and serial entries.
 */
#include "console/ui/execution.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "common/console_error.h"
#include "common/cp1252.h"
#include "console/core/catalogue/catalogue.h"
#include "console/core/catalogue/command_table.h"
#include "console/core/session/call_history.h"
#include "console/ui/colores.h"
#include "console/ui/message_box.h"

namespace {

const QString kPidaFuncion = QStringLiteral("Por favor, seleccione una función para ejecutar.");

// Holds the wait cursor on the widget for exactly its own lifetime, so a ConsoleError thrown
// during the call still restores the cursor.
class CursorEspera {
  public:
    explicit CursorEspera(QWidget* w) : w_(w) { w_->setCursor(Qt::WaitCursor); }
    ~CursorEspera() { w_->unsetCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;

  private:
    QWidget* w_;
};

void limpiarSalidas(const Consola& c) {
    c.estado.memoST3->clear();
    c.memoRetorno->clear();
    for (QLabel* l : {c.estado.lblACK, c.estado.lblNACK}) {
        fijarColorFondo(l, clWhite);
        fijarColorFuente(l, clWindowText());
    }
    c.cmdRetorno->setEnabled(false);
}

void agregarLinea(QPlainTextEdit* memo, std::string linea) {
    // Drops the carriage return that CRLF text leaves after splitting on '\n', then converts the
    // Windows-1252 bytes for display.
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    memo->appendPlainText(QString::fromStdString(cp1252::toUtf8(linea)));
}

// The return file of a serial reading, line by line in the return memo; a
// file that could not be opened is warned, a read that failed ends the click.
void mostrarArchivoRetorno(const Consola& c, const RegistroLlamada& r) {
    using L = RegistroLlamada::Lectura;
    if (r.lectura == L::NoSeAbre) {
        avisar(c.ventana, QStringLiteral("Hay un error al abrir el archivo Returno.txt. Verificálo, por favor."));
        return;
    }
    // Any other reading state draws nothing and leaves the return button disabled.
    if (r.lectura != L::Leido && r.lectura != L::ErrorLectura) return;
    const std::string& bytes = *r.archivoRetorno;
    std::size_t inicio = 0;
    // Every complete line is shown before a read error is thrown, so the part that was read stays
    // visible.
    for (std::size_t fin; (fin = bytes.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
        agregarLinea(c.memoRetorno, bytes.substr(inicio, fin - inicio));
    if (r.lectura == L::ErrorLectura) throw ConsoleError("I/O error " + std::to_string(r.errorLectura));
    // An empty file stops here, with no scroll and the return button still disabled.
    if (bytes.empty()) return;
    // A last line without a newline is still shown; for "A\nB" the loop shows "A" and this shows
    // "B".
    if (inicio < bytes.size()) agregarLinea(c.memoRetorno, bytes.substr(inicio));
    // Appending leaves the view at the end; one page-up click above the thumb
    // then shows the page before it.
    c.memoRetorno->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    c.cmdRetorno->setEnabled(true);
}

// Draws a record the way the console always answered a call.
void mostrarRegistro(const Consola& c, const Entrada& e, const RegistroLlamada& r) {
    ValoresConsola& v = *c.valores;
    // A failed call becomes a ConsoleError carrying the record's text, after limpiarSalidas has
    // already cleared the panel.
    if (r.fallo != RegistroLlamada::Fallo::Ninguno) throw ConsoleError(r.error.toStdString());
    // Any return value other than 1 shows the library's message held in the values and leaves the
    // status panel untouched.
    if (r.retorno != 1) {
        avisar(c.ventana, v.sMensaje);
        return;
    }
    // AnalizaEstado paints the status panel from the values; when it reports a bad state the memo
    // stays empty.
    v.bEstadoOk = AnalizaEstado(c.estado, v.iACK, v.iST1, v.iST2, v.iST3);
    if (!v.bEstadoOk) return;
    if (e.variante == Variante::Consulta) {
        QStringList partes;
        for (const auto& b : r.respuestas) partes << textoMostrado(b);
        c.memoRetorno->setPlainText(partes.join(u' '));
    } else if (e.variante == Variante::Serial) {
        mostrarArchivoRetorno(c, r);
    }
}

void ejecutarFila(const Consola& c, const Entrada& e) {
    InterlocutorVentana interlocutor(c.ventana);
    std::optional<CursorEspera> espera;
    // Only serial entries put the wait cursor on the button; every call still gets the busy window
    // through the interlocutor.
    if (e.variante == Variante::Serial) espera.emplace(c.btnExecutar);
    const auto r = ejecutarEntrada(*c.api, e, leerRanuras(c.parametros, e), *c.valores, interlocutor);
    // An empty result has nothing to keep in the history or to draw.
    if (!r) return;
    if (c.historial != nullptr) c.historial->agregar(*r);
    mostrarRegistro(c, e, *r);
}

}  // namespace

bool InterlocutorVentana::confirmarReduccionZ() {
    const Caja pregunta{QStringLiteral("Atención"), QStringLiteral("¿Está seguro de que desea ejecutar el Reporte Z?"),
                        Icono::Pregunta, true};
    return mostrarCaja(ventana_, pregunta) == Respuesta::Si;
}

QString nodoSeleccionado(const QTreeWidget* tree) {
    const auto items = tree->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text(0);
}

std::vector<RanuraUsada> leerRanuras(const Parametros& p, const Entrada& e) {
    std::vector<RanuraUsada> r;
    for (std::size_t k = 0; k < e.ranuras.size(); ++k) {
        const QLineEdit* t = p.txt[k];
        const QVariant reloj = t->property(kPropiedadReloj);
        // A slot counts as an untouched clock default only when it carries the property and its
        // text still equals it; text edited back to the same value also counts as untouched.
        r.push_back({t->text(), reloj.isValid() && reloj.toString() == t->text()});
    }
    return r;
}

void btnExecutarClick(const Consola& c) {
    limpiarSalidas(c);
    const QString nodo = nodoSeleccionado(c.treeView);
    // A null node means nothing is selected.
    if (nodo.isNull() || esCategoria(nodo)) {
        avisar(c.ventana, kPidaFuncion);
    } else if (const Entrada* e = buscarEntrada(nodo)) {
        ejecutarFila(c, *e);
    }
    // Runs on every path that returns normally, including the warning and a node with no row; an
    // exception from ejecutarFila skips both this and the focus change.
    c.stsBarPanel2->setText(QStringLiteral(" Última función seleccionada: ") + nodo);
    // The panel keeps its 300 pixels and cuts a long entry's name; its hint
    // holds the whole of it.
    c.stsBarPanel2->setToolTip(c.stsBarPanel2->text().trimmed());
    c.treeView->setFocus();
}
