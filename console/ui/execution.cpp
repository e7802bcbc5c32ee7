#include "console/ui/execution.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>
#include <vector>

#include "common/cp1252.h"
#include "console/core/catalogue.h"
#include "console/core/command_table.h"
#include "console/core/integer_conversion.h"
#include "console/core/return_messages.h"
#include "console/ui/busy_call.h"
#include "console/ui/colores.h"
#include "console/ui/message_box.h"
#include "console/ui/return_file_capture.h"
#include "library/binding.h"

std::string Espacios(int32_t n) {
    return std::string(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, ' ');
}

QString textoMostrado(const std::string& buffer) {
    const auto cero = buffer.find('\0');
    return QString::fromStdString(cp1252::toUtf8(std::string_view(buffer).substr(0, cero)));
}

QString nodoSeleccionado(const QTreeWidget* tree) {
    const auto items = tree->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text(0);
}

namespace {

const QString kPidaFuncion = QStringLiteral("Por favor, seleccione una función para ejecutar.");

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

bool tomaEntero(const Entrada& e, int slot) {
    for (const auto& a : e.argumentos)
        if (a.tipo == Tipo::Entero && a.valor == slot) return true;
    return false;
}

void rutaMensaje(const Consola& c) {
    c.valores->sMensaje = MensajeRetorno(c.valores->iRetorno);
    avisar(c.ventana, c.valores->sMensaje);
}

void ejecutarFila(const Consola& c, const Entrada& e) {
    ValoresConsola& v = *c.valores;
    if (e.variante == Variante::ReduccionZ) {
        const Caja pregunta{QStringLiteral("Atención"),
                            QStringLiteral("¿Está seguro de que desea ejecutar el Reporte Z?"), Icono::Pregunta, true};
        if (mostrarCaja(c.ventana, pregunta) != Respuesta::Si) return;
    }
    std::optional<CursorEspera> espera;
    if (e.variante == Variante::Serial) espera.emplace(c.btnExecutar);

    std::vector<std::string> buffers;
    for (const auto& a : e.argumentos)
        if (a.tipo == Tipo::Buffer) buffers.push_back(Espacios(a.valor));

    // Highest slot first, each integer converted as it is read, so that the
    // error names the highest slot that does not convert.
    const int m = static_cast<int>(e.ranuras.size());
    std::vector<std::optional<std::string>> textos(static_cast<std::size_t>(m) + 1);
    std::vector<int32_t> enteros(static_cast<std::size_t>(m) + 1, 0);
    for (int slot = m; slot >= 1; --slot) {
        const QString texto = c.parametros.txt[slot - 1]->text();
        if (tomaEntero(e, slot))
            enteros[slot] = StrToInt(texto);
        else if (!texto.isEmpty())
            textos[slot] = cp1252::fromUtf8(texto.toStdString());
    }

    std::vector<Valor> valores;
    std::size_t siguienteBuffer = 0;
    for (const auto& a : e.argumentos) {
        switch (a.tipo) {
            case Tipo::Texto: {
                const auto& t = textos[static_cast<std::size_t>(a.valor)];
                valores.emplace_back(t ? t->c_str() : static_cast<const char*>(nullptr));
                break;
            }
            case Tipo::Entero:
                valores.emplace_back(enteros[static_cast<std::size_t>(a.valor)]);
                break;
            case Tipo::Buffer:
                valores.emplace_back(buffers[siguienteBuffer++].data());
                break;
            case Tipo::Estado:
                v.iACK = v.iST1 = v.iST2 = v.iST3 = 0;
                for (int32_t* p : {&v.iACK, &v.iST1, &v.iST2, &v.iST3}) valores.emplace_back(p);
                break;
        }
    }

    {
        const LlamadaEnCurso ocupada;
        v.iRetorno = e.invocar(*c.api, valores);
    }
    if (v.iRetorno != 1) {
        rutaMensaje(c);
        return;
    }
    if (e.variante != Variante::Estado) {
        const LlamadaEnCurso ocupada;
        v.iRetorno = c.api->RetornoImpresoraMFD(&v.iACK, &v.iST1, &v.iST2, &v.iST3);
    }
    v.bEstadoOk = AnalizaEstado(c.estado, v.iACK, v.iST1, v.iST2, v.iST3);
    if (!v.bEstadoOk) return;
    if (e.variante == Variante::Consulta) {
        QStringList partes;
        for (const auto& b : buffers) partes << textoMostrado(b);
        c.memoRetorno->setPlainText(partes.join(u' '));
    } else if (e.variante == Variante::Serial) {
        capturarRetorno(rutaRetorno(), c.memoRetorno, c.cmdRetorno, c.ventana);
    }
}

}  // namespace

void btnExecutarClick(const Consola& c) {
    limpiarSalidas(c);
    const QString nodo = nodoSeleccionado(c.treeView);
    if (nodo.isNull() || esCategoria(nodo)) {
        avisar(c.ventana, kPidaFuncion);
    } else if (const Entrada* e = buscarEntrada(nodo)) {
        ejecutarFila(c, *e);
    }
    c.stsBarPanel2->setText(QStringLiteral(" Última función seleccionada: ") + nodo);
    c.treeView->setFocus();
}
