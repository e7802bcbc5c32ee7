// A main window bound to the recording library, with every message box
// answered and remembered, and helpers that act as the operator does.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <dlfcn.h>
#include <memory>
#include <vector>

#include "library/binding.h"
#include "platform/message_box.h"
#include "tests/recording/recorder.h"
#include "ui/main_window.h"

class ConsolaTest : public ::testing::Test {
protected:
    void SetUp() override {
        static CargaLibreria carga = cargarLibreria(RECORDING_LIB);
        ASSERT_TRUE(carga.api) << carga.error;
        api = carga.api.get();
        g = reinterpret_cast<FuncionGrabador>(dlsym(api->handle, "grabador"))();
        g->reiniciar();
        fijarRespondedor([this](const Caja& c) {
            cajas.push_back(c);
            return respuestas.empty() ? (c.siNo ? Respuesta::Si : Respuesta::Aceptar) : siguienteRespuesta();
        });
        w = std::make_unique<TfrmPrincipal>(api);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        w.reset();
        fijarRespondedor({});
    }

    template <typename T = QWidget>
    T* control(const char* nombre) const {
        auto* c = w->findChild<T*>(QString::fromLatin1(nombre));
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    QLineEdit* txt(int slot) const { return control<QLineEdit>(("txtPar" + std::to_string(slot)).c_str()); }
    QLabel* lbl(int slot) const { return control<QLabel>(("lblPar" + std::to_string(slot)).c_str()); }

    QTreeWidgetItem* nodo(const QString& texto) const {
        const auto items = w->treeView->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(items.size(), 1) << texto.toStdString();
        return items.value(0);
    }
    // A real mouse click on the node, its parents expanded first.
    void clic(const QString& texto) {
        QTreeWidgetItem* item = nodo(texto);
        for (auto* p = item->parent(); p != nullptr; p = p->parent()) p->setExpanded(true);
        w->treeView->scrollToItem(item);
        const QPoint punto = w->treeView->visualItemRect(item).center();
        QTest::mouseClick(w->treeView->viewport(), Qt::LeftButton, {}, punto);
    }
    void ejecutar() { QTest::mouseClick(control<QPushButton>("btnExecutar"), Qt::LeftButton); }
    void clicYEjecutar(const QString& texto) {
        clic(texto);
        ejecutar();
    }
    QString memoRetorno() const { return control<QPlainTextEdit>("memoRetorno")->toPlainText(); }
    QString memoST3() const { return control<QPlainTextEdit>("memoST3")->toPlainText(); }
    QString lineaEstado() const { return control<QLabel>("stsBarPanel2")->text(); }
    // The calls of the library functions, the status call left out.
    std::vector<Llamada> comandos() const {
        std::vector<Llamada> r;
        for (const auto& l : g->llamadas)
            if (l.funcion != "FiscalVE_RetornoImpresoraMFD") r.push_back(l);
        return r;
    }
    Guion& guion(const std::string& funcion) { return g->guiones[funcion]; }

    const FiscalVE32* api = nullptr;
    Grabador* g = nullptr;
    std::unique_ptr<TfrmPrincipal> w;
    std::vector<Caja> cajas;
    std::vector<Respuesta> respuestas;

private:
    Respuesta siguienteRespuesta() {
        const Respuesta r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    }
};

// Readable failures for recorded arguments.
inline void PrintTo(const ArgumentoGrabado& a, std::ostream* os) {
    static const char* const kTipos[] = {"Texto", "Nulo", "Entero", "Buffer", "Estado"};
    *os << kTipos[static_cast<int>(a.tipo)] << "(";
    if (a.tipo == ArgumentoGrabado::Tipo::Entero)
        *os << a.entero;
    else
        *os << '"' << a.bytes << '"' << (a.tipo == ArgumentoGrabado::Tipo::Buffer ? "/" + std::to_string(a.ancho) : "");
    *os << ")";
}
