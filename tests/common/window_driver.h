// Drives the main window as the operator does: real mouse clicks on tree
// nodes and on Ejecutar, every message box answered (from `respuestas`, else
// OK or Yes) and remembered in `cajas`.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include <string>
#include <vector>

#include "console/ui/main_window.h"
#include "console/ui/message_box.h"

class ManejoVentana : public ::testing::Test {
  protected:
    // Opens the window on the library, boxes answered from now on.
    void abrir(const FiscalVE32* api) {
        fijarRespondedor([this](const Caja& c) {
            cajas.push_back(c);
            if (respuestas.empty()) return c.siNo ? Respuesta::Si : Respuesta::Aceptar;
            const Respuesta r = respuestas.front();
            respuestas.erase(respuestas.begin());
            return r;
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
        if (item == nullptr) return;
        for (auto* p = item->parent(); p != nullptr; p = p->parent()) p->setExpanded(true);
        w->treeView->scrollToItem(item);
        QTest::mouseClick(w->treeView->viewport(), Qt::LeftButton, {}, w->treeView->visualItemRect(item).center());
    }
    void ejecutar() { QTest::mouseClick(control<QPushButton>("btnExecutar"), Qt::LeftButton); }
    void clicYEjecutar(const QString& texto) {
        clic(texto);
        ejecutar();
    }
    QString memoRetorno() const { return control<QPlainTextEdit>("memoRetorno")->toPlainText(); }
    QString memoST3() const { return control<QPlainTextEdit>("memoST3")->toPlainText(); }
    QString lineaEstado() const { return control<QLabel>("stsBarPanel2")->text(); }

    std::unique_ptr<TfrmPrincipal> w;
    std::vector<Caja> cajas;
    std::vector<Respuesta> respuestas;
};
