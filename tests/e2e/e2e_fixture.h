// A main window bound to the emulated printer, with the printer's files in a
// directory of the test's own, every box answered and remembered.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "library/binding.h"
#include "platform/colores.h"
#include "platform/message_box.h"
#include "ui/main_window.h"

class ConsolaEmulador : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        char plantilla[] = "/tmp/consola-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        raiz = plantilla;
        setenv("XDG_CONFIG_HOME", plantilla, 1);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        std::filesystem::remove_all(raiz, ec);
    }
    void SetUp() override {
        // A fresh printer per test: its own directory named in "Path".
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        impresora = raiz / info->name();
        std::filesystem::create_directories(impresora);
        std::filesystem::create_directories(raiz / "fiscalve32");
        std::ofstream(raiz / "fiscalve32" / "FISCALVE32.ini")
            << "[Sistema]\nPuerta=COM1\nPath=" << impresora.string() << "\nPais=Venezuela\nLog=1\nEmulMFD=1\n";
        static CargaLibreria carga = cargarLibreria(EMULATOR_LIB);
        ASSERT_TRUE(carga.api) << carga.error;
        api = carga.api.get();
        api->ReloadINIFile();
        fijarRespondedor([this](const Caja& c) {
            cajas.push_back(c);
            return c.siNo ? Respuesta::Si : Respuesta::Aceptar;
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
    QLineEdit* txt(int slot) const { return w->parametros.txt[static_cast<std::size_t>(slot - 1)]; }
    void clic(const QString& texto) {
        const auto items = w->treeView->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << texto.toStdString();
        QTreeWidgetItem* item = items[0];
        for (auto* p = item->parent(); p != nullptr; p = p->parent()) p->setExpanded(true);
        w->treeView->scrollToItem(item);
        QTest::mouseClick(w->treeView->viewport(), Qt::LeftButton, {}, w->treeView->visualItemRect(item).center());
    }
    void ejecutar() { QTest::mouseClick(w->btnExecutar, Qt::LeftButton); }
    // Clicks the entry, lets the caller edit the slots, runs Ejecutar and
    // expects the printer to accept: no box, ACK lit, no ST3 text.
    template <typename Editar = void (*)()>
    void aceptado(const QString& nodo, Editar editar = [] {}) {
        clic(nodo);
        editar();
        cajas.clear();
        ejecutar();
        for (const auto& c : cajas) ADD_FAILURE() << nodo.toStdString() << ": " << c.texto.toStdString();
        EXPECT_EQ(colorFondo(control<QLabel>("lblACK")), clGreen) << nodo.toStdString() << " ST3: " << memoST3().toStdString();
        EXPECT_EQ(memoST3(), "") << nodo.toStdString();
    }
    QString memoRetorno() const { return w->memoRetorno->toPlainText(); }
    QString memoST3() const { return w->estado.memoST3->toPlainText(); }
    bool nack() const { return colorFondo(w->estado.lblNACK) == clRed; }

    static inline std::filesystem::path raiz;
    std::filesystem::path impresora;
    const FiscalVE32* api = nullptr;
    std::unique_ptr<TfrmPrincipal> w;
    std::vector<Caja> cajas;
};
